#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <vector>

namespace engine
{
class SceneObject;
namespace ui
{
class Button;
}
} // namespace engine

/// Locks and unlocks the level select's buttons from the stored progress "levelAt" (the build
/// index of the highest unlocked level; level button k belongs to build index k + 2). Locks at
/// first activation, and unlocks every frame, so a level won while the menu lives shows as open
/// the next time it is visible. Only positions present in all three lists are touched.
class LevelManager : public engine::Component
{
public:
    /// One button per level, in level order.
    std::vector<engine::Ref<engine::ui::Button>> levelButtons;
    /// The open marker of each button, same order.
    std::vector<engine::Ref<engine::SceneObject>> openImages;
    /// The padlock of each button, same order.
    std::vector<engine::Ref<engine::SceneObject>> lockImages;
    /// The progress last read from the stored settings.
    int levelAt = 0;

protected:
    void OnFirstActive() override;
    void OnFrame() override;

private:
    void ReadProgress();
    std::size_t Positions() const;
    void ShowLevel(std::size_t k, bool open);
};
