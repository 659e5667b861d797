/*
 * Creates and removes the photo mode object, switches its overlays, copies camera settings and
 * sets the mouse cursor. The running instance is found through PhotoMode::Instance(), and the
 * overlay calls do nothing without one. Creation and removal both finish in CursorAfterPhotoMode,
 * which may pass the request on to SetCursorState; that function looks at the instance again
 * before it hides the cursor.
 */
#include "photomode/PhotoMode.h"
#include "photomode/VeldraAPI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/postfx/PostProcessLayer.h"
#include "ui/UIConfiguration.h"
#include "world/streaming/VeldraGlobal.h"

namespace Veldra
{
namespace
{
// The cursor changes only when the configuration has m_hideMouseCursor set or there is no
// configuration at all; otherwise it stays as it is.
void CursorAfterPhotoMode(engine::Engine& engine, bool setCursorActive)
{
    const UIConfiguration* config = UIConfiguration::Instance();
    if (!config || config->m_hideMouseCursor)
        VeldraAPI::SetCursorState(engine, setCursorActive);
}
} // namespace

engine::SceneObject* VeldraAPI::InstantiatePhotoMode(engine::Engine& engine, const engine::Template* tmpl,
                                                     bool setCursorActive)
{
    if (!tmpl)
        return nullptr;
    engine::SceneObject* photoMode = engine.Instantiate(*tmpl);
    CursorAfterPhotoMode(engine, setCursorActive);
    return photoMode;
}

void VeldraAPI::RemovePhotoMode(engine::Engine& engine, bool setCursorActive)
{
    // The object goes at the end of the frame: the button or key handler that asked is still
    // running on it now.
    if (PhotoMode* live = PhotoMode::Instance())
        engine.Destroy(&live->Object());
    CursorAfterPhotoMode(engine, setCursorActive);
}

// Showing and unlocking always take effect, but a request to hide is ignored while a PhotoMode
// instance exists. The return value echoes the request, not the cursor's actual state.
bool VeldraAPI::SetCursorState(engine::Engine& engine, bool enabled)
{
    engine::CursorState& cursor = engine.GetInput().Cursor();
    if (enabled)
    {
        cursor.visible = true;
        cursor.lockState = engine::CursorLockMode::None;
    }
    else if (!PhotoMode::Instance())
    {
        cursor.visible = false;
        cursor.lockState = engine::CursorLockMode::Locked;
    }
    return enabled;
}

void VeldraAPI::SetShowOrHidePhotoModeReticule(bool value)
{
    if (PhotoMode* live = PhotoMode::Instance())
        if (engine::SceneObject* overlay = live->m_reticule.Get())
            overlay->SetActive(value);
}

void VeldraAPI::SetShowOrHidePhotoModeRuleOfThirds(bool value)
{
    if (PhotoMode* live = PhotoMode::Instance())
        if (engine::SceneObject* overlay = live->m_ruleOfThirds.Get())
            overlay->SetActive(value);
}

void VeldraAPI::CopyCameraSettings(const engine::Camera* source, engine::Camera* dest)
{
    if (!source || !dest)
        return;
    dest->SetFieldOfView(source->FieldOfView());
    dest->SetFarClipPlane(source->FarClipPlane());
    dest->SetAllowMSAA(source->AllowMSAA());
    dest->SetAllowHDR(source->AllowHDR());
    // A source without a layer leaves dest's own layer, if it has one, as it was. Otherwise dest
    // gets a layer when it lacks one, and only the antialiasing and the tone mapper are carried
    // over.
    const auto* layer = source->Object().GetComponent<engine::PostProcessLayer>();
    if (!layer)
        return;
    auto* copy = dest->Object().GetComponent<engine::PostProcessLayer>();
    if (!copy)
        copy = dest->Object().AddComponent<engine::PostProcessLayer>();
    copy->SetAntialiasing(layer->Antialiasing());
    copy->SetToneMapper(layer->GetToneMapper());
}

void VeldraAPI::CopyCameraSettingsUniversal(const engine::Camera* source, engine::Camera* dest)
{
    (void)source;
    (void)dest;
}

void VeldraAPI::SetRuntimePlayerAndCamera(engine::SceneObject* player, engine::Camera* camera,
                                          bool closePhotoMode)
{
    (void)camera;
    (void)closePhotoMode;
    VeldraGlobal::FinalizePlayerObjectRuntime(player, false);
}

} // namespace Veldra
