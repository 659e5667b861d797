/*
 * Shows the frame profile's summary in a dark panel that is not built until it is first switched
 * on. Toggle() flips one flag that drives both the measuring and the root object's visibility, and
 * Update() copies the summary into the text while that flag is set. Root and text are kept as Ref
 * handles and tested before use, so both methods work while nothing is built.
 */
#include "app/ProfileOverlay.h"

#include "platform/engine/Engine.h"
#include "platform/render/FrameProfile.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace app
{
namespace
{
constexpr const char* kObjectName = "Profile Overlay";
constexpr int kSortOrder = 30000; // above the menus, the loading screen and the ads
} // namespace

ProfileOverlay::ProfileOverlay(engine::Engine& game, engine::FrameProfile& profile)
    : m_game(game), m_profile(profile)
{
}

void ProfileOverlay::Build()
{
    engine::SceneObject* root = m_game.CreateObject(kObjectName);
    m_root = root;
    m_game.KeepAcrossLoads(root);
    root->AddComponent<engine::ui::Canvas>()->SetSortOrder(kSortOrder);
    engine::SceneObject* panel = m_game.CreateObject("Profile Panel", root);
    engine::RectLayout& rect = panel->Node().MakeRect();
    // Anchors and pivot share the top left corner, so the position below is that corner's offset.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 1.0f};
    rect.anchoredPosition = {8.0f, -80.0f};
    rect.sizeDelta = {300.0f, 210.0f};
    panel->AddComponent<engine::ui::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
    engine::SceneObject* label = m_game.CreateObject("Profile Text", panel);
    engine::RectLayout& area = label->Node().MakeRect();
    area.anchorMin = {0.0f, 0.0f};
    area.anchorMax = {1.0f, 1.0f};
    // The anchors span the panel, so this is a difference: 300 - 16 = 284 wide, 210 - 12 = 198
    // high.
    area.sizeDelta = {-16.0f, -12.0f};
    engine::ui::Text* text = label->AddComponent<engine::ui::Text>();
    m_text = text;
    text->SetFontSize(16);
    text->SetAlignment(engine::ui::TextAlignment::Left);
    text->SetColor({0.85f, 1.0f, 0.85f, 1.0f});
}

void ProfileOverlay::Toggle()
{
    m_shown = !m_shown;
    m_profile.SetEnabled(m_shown);
    if (!m_root && m_shown)
        Build();
    if (engine::SceneObject* root = m_root.Get())
        root->SetActive(m_shown);
}

void ProfileOverlay::Update()
{
    if (engine::ui::Text* text = m_text.Get(); m_shown && text != nullptr)
        text->SetText(m_profile.Summary());
}

} // namespace app
