#pragma once

#include "environment/VeldraConstants.h"
#include "platform/engine/Component.h"
#include "platform/engine/KeyCode.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/math/Color.h"
#include "platform/postfx/PostProcessProfile.h"
#include "platform/ui/Text.h"
#include "ui/FreeCamera.h"
#include "ui/PhotoModeProfileFlags.h"
#include "ui/UIControllerSelection.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Camera;
class PostProcessVolume;
} // namespace engine

namespace Veldra
{

class TooltipManager;

/// The toolkit's canvas controller: the help text on its key, the toolkit's pause menu (time,
/// audio, cursor and background blur), photo mode on its key, the tooltip manager, and one text
/// colour and size for every text of the canvas. It also holds the photo mode settings photo mode
/// reads. The last configuration created is the live one.
class UIConfiguration : public engine::Component
{
public:
    static UIConfiguration* Instance() { return m_instance.Get(); }
    static EnvironmentRenderer RenderPipeline() { return m_renderPipeline; }

    bool m_hideMouseCursor = false;
    bool m_useTooltips = true;
    std::shared_ptr<const engine::Template> m_tooltipManager;
    bool m_resetOnDisable = true;
    bool m_loadFromLastSaved = true;
    bool m_showReticule = true;
    bool m_showRuleOfThirds = true;
    engine::Color m_uiTextColor = engine::Color::White();
    int m_textSize = 20;
    /// Shows or hides the help text.
    engine::KeyCode m_uiToggleButton = engine::KeyCode::U;
    /// The help text block; found by name ("Text Layout") when empty.
    engine::Ref<engine::SceneObject> m_textContent;
    bool m_usePhotoMode = true;
    std::optional<PhotoModeProfileFlags> m_currentPhotoModeProfile;
    engine::KeyCode m_enablePhotoMode = engine::KeyCode::F11;
    std::shared_ptr<const engine::Template> m_photoMode;
    engine::Ref<UIControllerSelection> m_uiControllerSelection;
    engine::Ref<engine::ui::Text> m_photoModeText;
    engine::Ref<engine::ui::Text> m_locationManagerText;
    std::vector<engine::Ref<engine::ui::Text>> m_allTexts;
    int m_startingPanel = 0;
    /// Opens and closes the toolkit's pause menu; KeyCode::None leaves it to the game.
    engine::KeyCode m_showPauseMenu = engine::KeyCode::Escape;
    bool m_pauseGame = true;
    bool m_useBackgroundBlur = true;
    engine::Ref<engine::SceneObject> m_pauseMenu;
    engine::Ref<engine::SceneObject> m_backgroundBlur;
    std::shared_ptr<engine::PostProcessProfile> m_builtInBlurProfile;
    std::string m_builtInBlurProfileGUID;
    std::string m_universalBlurProfileGUID;
    std::string m_hdBlurProfileGUID;
    engine::Ref<FreeCamera> m_freeCamera;
    /// The photo mode instance while it exists.
    engine::Ref<engine::SceneObject> m_photoModeSystem;
    bool m_photoModeEnabled = false;

    engine::Color UITextColor() const { return m_uiTextColor; }
    /// Stores the colour and recolours every text of the canvas.
    void UITextColor(engine::Color color);
    int TextSize() const { return m_textSize; }
    /// Stores a new size and resizes every text of the canvas; the current size changes nothing.
    void TextSize(int size);
    const std::shared_ptr<engine::PostProcessProfile>& BuiltInBlurProfile() const
    {
        return m_builtInBlurProfile;
    }
    void BuiltInBlurProfile(std::shared_ptr<engine::PostProcessProfile> profile)
    {
        m_builtInBlurProfile = std::move(profile);
    }

    void ExecuteUIRefresh();
    void SetupBlur(EnvironmentRenderer renderPipeline);
    void ProcessShowTooltips();
    void ReturnToGame();
    void Pause();
    void ExecuteShowPhotoMode();
    void SetFreeCameraComponent(engine::Camera* camera);
    /// The live tooltip manager, made from the template when none exists.
    TooltipManager* CreateTooltipManager();
    void QuitApplication();
    /// The object's post-processing volume (added when missing), made global with priority 99, and
    /// the object put on the named layer.
    static engine::PostProcessVolume* GetPostProcessVolumeBuiltIn(engine::SceneObject* blurPostObject,
                                                                  const std::string& layer);
    static void RemovePostFXVolume(engine::SceneObject* blurPostObject, EnvironmentRenderer renderPipeline);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    void ClaimAndCopyProfile();
    /// Visible: free and shown; hidden: locked and hidden. Photo mode keeps the cursor as it is.
    void SetCursorVisible(bool visible);
    void SetFreeCameraInput(bool on);

    inline static engine::Ref<UIConfiguration> m_instance;
    inline static EnvironmentRenderer m_renderPipeline = EnvironmentRenderer::BuiltIn;
};

} // namespace Veldra
