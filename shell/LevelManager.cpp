#include "shell/LevelManager.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr const char* kLevelAtKey = "levelAt";
constexpr int kFirstLevelIndex = 2;

// Stored progress is outside input: the comparisons run in 64 bits, where neither a button
// position nor any int can overflow, so negative and huge values act as the smallest and largest.
bool IsLocked(std::size_t k, int levelAt)
{
    return static_cast<std::int64_t>(k) + kFirstLevelIndex > levelAt;
}
} // namespace

void LevelManager::ReadProgress()
{
    levelAt = GetEngine().Settings().GetInt(kLevelAtKey, kFirstLevelIndex);
}

std::size_t LevelManager::Positions() const
{
    return std::min({levelButtons.size(), openImages.size(), lockImages.size()});
}

void LevelManager::ShowLevel(std::size_t k, bool open)
{
    if (engine::SceneObject* lockImage = lockImages[k].Get())
        lockImage->SetActive(!open);
    if (engine::SceneObject* openImage = openImages[k].Get())
        openImage->SetActive(open);
}

void LevelManager::OnFirstActive()
{
    ReadProgress();
    const std::size_t count = Positions();
    for (std::size_t k = 0; k < count; ++k)
    {
        const bool locked = IsLocked(k, levelAt);
        // An open level keeps the interactable state its button has in the template.
        if (locked)
            if (engine::ui::Button* button = levelButtons[k].Get())
                button->SetInteractable(false);
        ShowLevel(k, !locked);
    }
}

void LevelManager::OnFrame()
{
    ReadProgress();
    const std::size_t count = Positions();
    for (std::size_t k = 0; k < count && !IsLocked(k, levelAt); ++k)
    {
        if (engine::ui::Button* button = levelButtons[k].Get())
            button->SetInteractable(true);
        ShowLevel(k, true);
    }
}
