/*
 * Polls keys each frame and turns them into toggles of the help text, the pause menu and photo
 * mode. Creation gathers the canvas's texts and the free camera, prepares the blur volume and the
 * tooltip manager, then copies the photo mode profile; enabling repeats only that copy and the
 * claim of the static instance. The gathered texts are the ones the colour and size setters reach.
 * Pause and ReturnToGame form a pair chosen by whether the menu is active, and m_photoModeEnabled
 * blocks their cursor changes while photo mode is on.
 */
#include "ui/UIConfiguration.h"

#include "platform/engine/Engine.h"
#include "platform/engine/KeyCodeName.h"
#include "platform/engine/LayerNames.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/postfx/PostProcessVolume.h"
#include "ui/TooltipManager.h"

#include <string_view>

namespace Veldra
{
namespace
{
/// The game draws with the engine's one renderer, which counts as the built-in pipeline.
EnvironmentRenderer ActivePipeline()
{
    return EnvironmentRenderer::BuiltIn;
}

// Searches depth first, the object itself before its children, and returns the first hit. The part
// may stand anywhere in the name and case counts: "Text Layout" also finds "Main Text Layout".
engine::SceneObject* FirstNamedContaining(engine::SceneObject& object, std::string_view part)
{
    if (object.Name().find(part) != std::string::npos)
        return &object;
    for (const auto& child : object.Children())
        if (engine::SceneObject* found = FirstNamedContaining(*child, part))
            return found;
    return nullptr;
}
} // namespace

// Runs on creation and on each enabling, so a re-enabled configuration takes the static instance
// back from another. When a profile is set, its four flags overwrite values changed on the
// component since the last copy; without one they stay.
void UIConfiguration::ClaimAndCopyProfile()
{
    m_instance = this;
    m_renderPipeline = ActivePipeline();
    // The profile carries no key: the configuration's own photo mode key stays.
    if (m_currentPhotoModeProfile)
    {
        m_loadFromLastSaved = m_currentPhotoModeProfile->m_loadSavedSettings;
        m_resetOnDisable = m_currentPhotoModeProfile->m_revertOnDisabled;
        m_showReticule = m_currentPhotoModeProfile->m_showReticle;
        m_showRuleOfThirds = m_currentPhotoModeProfile->m_showRuleOfThirds;
    }
}

void UIConfiguration::OnCreated()
{
    m_instance = this;
    m_renderPipeline = ActivePipeline();
    ExecuteUIRefresh();
    SetupBlur(m_renderPipeline);
    ProcessShowTooltips();
    ClaimAndCopyProfile();
    SetCursorVisible(!m_hideMouseCursor);
}

void UIConfiguration::OnEnabled()
{
    ClaimAndCopyProfile();
}

void UIConfiguration::OnFrame()
{
    const engine::Input& input = GetEngine().GetInput();
    if (input.GetKeyDown(m_uiToggleButton))
        if (engine::SceneObject* text = m_textContent.Get())
            text->SetActive(!text->ActiveInHierarchy());
    if (m_showPauseMenu != engine::KeyCode::None && input.GetKeyDown(m_showPauseMenu))
        if (engine::SceneObject* menu = m_pauseMenu.Get())
        {
            // The menu's own active state decides, not a separate paused flag, so a menu opened or
            // closed by other code is still toggled the right way.
            if (menu->ActiveInHierarchy())
                ReturnToGame();
            else
                Pause();
        }
    if (m_usePhotoMode && input.GetKeyDown(m_enablePhotoMode))
        ExecuteShowPhotoMode();
}

void UIConfiguration::UITextColor(engine::Color color)
{
    m_uiTextColor = color;
    for (const auto& ref : m_allTexts)
        if (engine::ui::Text* text = ref.Get())
            text->SetColor(color);
}

void UIConfiguration::TextSize(int size)
{
    if (size == m_textSize)
        return;
    m_textSize = size;
    for (const auto& ref : m_allTexts)
        if (engine::ui::Text* text = ref.Get())
            text->SetFontSize(size);
}

// The list is rebuilt from scratch, so calling this again adds no duplicates, while a help text
// block or camera already set is kept. After m_enablePhotoMode changes, the hint shows the old key
// until this runs again.
void UIConfiguration::ExecuteUIRefresh()
{
    // The toolkit's scene profile, which names the scene's controller type, belongs to the
    // authoring tools; the game sets its controller's help text through m_uiControllerSelection.
    m_allTexts.clear();
    // Inactive texts are included so that a menu recoloured or resized while closed opens with the
    // new look.
    for (engine::ui::Text* text :
         Object().GetComponentsInChildren<engine::ui::Text>(/*includeInactive*/ true))
        m_allTexts.emplace_back(text);
    if (!m_textContent)
        m_textContent = FirstNamedContaining(Object(), "Text Layout");
    if (engine::ui::Text* hint = m_photoModeText.Get())
    {
        hint->SetText("Photo Mode: " + engine::KeyCodeName(m_enablePhotoMode) + " key to enable photo mode");
        hint->Object().SetActive(m_usePhotoMode);
    }
    if (!m_freeCamera)
        m_freeCamera = GetEngine().FindComponent<FreeCamera>();
}

void UIConfiguration::SetupBlur(EnvironmentRenderer renderPipeline)
{
    if (renderPipeline != EnvironmentRenderer::BuiltIn || !m_backgroundBlur)
        return;
    if (engine::PostProcessVolume* volume =
            GetPostProcessVolumeBuiltIn(m_backgroundBlur.Get(), "TransparentFX"))
        volume->sharedProfile = BuiltInBlurProfile();
}

engine::PostProcessVolume* UIConfiguration::GetPostProcessVolumeBuiltIn(engine::SceneObject* blurPostObject,
                                                                        const std::string& layer)
{
    if (!blurPostObject)
        return nullptr;
    auto* volume = blurPostObject->GetComponent<engine::PostProcessVolume>();
    if (!volume)
        volume = blurPostObject->AddComponent<engine::PostProcessVolume>();
    volume->isGlobal = true;
    volume->priority = 99.0f;
    // A negative number means the name is no known layer; the object then keeps the layer it has.
    if (const int number = engine::LayerNames::NameToLayer(layer); number >= 0)
        blurPostObject->SetLayer(number);
    return volume;
}

void UIConfiguration::RemovePostFXVolume(engine::SceneObject* blurPostObject,
                                         EnvironmentRenderer renderPipeline)
{
    if (!blurPostObject || renderPipeline != EnvironmentRenderer::BuiltIn)
        return;
    if (auto* volume = blurPostObject->GetComponent<engine::PostProcessVolume>())
        blurPostObject->GetEngine().DestroyImmediate(volume);
}

void UIConfiguration::ProcessShowTooltips()
{
    if (m_useTooltips)
    {
        if (!TooltipManager::Instance())
            if (TooltipManager* made = CreateTooltipManager())
                made->SetInstance();
        return;
    }
    if (TooltipManager* manager = TooltipManager::Instance())
        manager->Object().SetActive(false);
}

TooltipManager* UIConfiguration::CreateTooltipManager()
{
    if (TooltipManager::Instance() || !m_tooltipManager)
        return TooltipManager::Instance();
    // The copy is read back through Instance() rather than taken from Instantiate, so the caller
    // gets null if the new manager did not register itself.
    GetEngine().Instantiate(*m_tooltipManager);
    return TooltipManager::Instance();
}

void UIConfiguration::Pause()
{
    engine::SceneObject* menu = m_pauseMenu.Get();
    // Without a menu the game must not freeze, because OnFrame would have nothing to close again.
    if (!menu)
        return;
    menu->SetActive(true);
    if (m_pauseGame)
    {
        GetEngine().SetTimeScale(0.0f);
        GetEngine().App().Audio().paused = true;
        SetFreeCameraInput(false);
        if (engine::SceneObject* blur = m_backgroundBlur.Get())
            blur->SetActive(m_useBackgroundBlur);
    }
    if (m_hideMouseCursor)
        SetCursorVisible(true);
}

void UIConfiguration::ReturnToGame()
{
    engine::SceneObject* menu = m_pauseMenu.Get();
    if (!menu)
        return;
    menu->SetActive(false);
    if (m_pauseGame)
    {
        // Undoes Pause step by step; time returns to 1 whatever scale held before the pause.
        GetEngine().SetTimeScale(1.0f);
        GetEngine().App().Audio().paused = false;
        SetFreeCameraInput(true);
    }
    if (engine::SceneObject* blur = m_backgroundBlur.Get(); blur && m_useBackgroundBlur)
        blur->SetActive(false);
    if (m_hideMouseCursor)
        SetCursorVisible(false);
}

void UIConfiguration::ExecuteShowPhotoMode()
{
    if (m_photoModeEnabled)
    {
        if (engine::SceneObject* photoMode = m_photoModeSystem.Get())
            GetEngine().Destroy(photoMode);
        // Clearing the reference makes the next opening instantiate a new copy, since the branch
        // below keeps an instance it finds.
        m_photoModeSystem = nullptr;
        if (engine::SceneObject* text = m_textContent.Get())
            text->SetActive(true);
        m_photoModeEnabled = false;
        return;
    }
    if (!m_photoModeSystem)
    {
        if (m_photoMode)
            m_photoModeSystem = GetEngine().Instantiate(*m_photoMode);
        else
            engine::Log::Error("The photo mode template is missing on the UI configuration");
    }
    m_photoModeEnabled = true;
}

void UIConfiguration::SetFreeCameraComponent(engine::Camera* camera)
{
    // A camera already set wins. One without a FreeCamera leaves the reference empty, so a later
    // call can still fill it.
    if (camera && !m_freeCamera)
        m_freeCamera = camera->Object().GetComponent<FreeCamera>();
}

void UIConfiguration::QuitApplication()
{
    GetEngine().App().Quit();
}

void UIConfiguration::SetCursorVisible(bool visible)
{
    // A request made in photo mode is dropped, not stored: the cursor keeps its state after photo
    // mode closes until the next call.
    if (m_photoModeEnabled)
        return;
    engine::CursorState& cursor = GetEngine().GetInput().Cursor();
    cursor.visible = visible;
    cursor.lockState = visible ? engine::CursorLockMode::None : engine::CursorLockMode::Locked;
}

void UIConfiguration::SetFreeCameraInput(bool on)
{
    if (FreeCamera* camera = m_freeCamera.Get())
        camera->enableInputCapture = on;
}

} // namespace Veldra
