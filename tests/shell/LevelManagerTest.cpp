/*
 * Builds a level select from parallel lists of buttons, open images and lock images, activates it
 * and checks which positions the stored "levelAt" value opens. Locking happens at first
 * activation; later frames can open further levels, but just while the menu's object is active.
 * States() condenses each position into one letter, so a test compares the whole menu as a string.
 */
#include "shell/LevelManager.h"

#include "platform/ui/Button.h"
#include "support/EngineTest.h"

#include <climits>
#include <optional>

namespace
{
class LevelManagerTest : public testing_support::EngineTest
{
protected:
    // What Build() made for one position; a pointer stays null where its list is shorter.
    struct Level
    {
        engine::ui::Button* button = nullptr;
        engine::SceneObject* open = nullptr;
        engine::SceneObject* lock = nullptr;
    };
    std::vector<Level> levels;
    LevelManager* manager = nullptr;

    /// A level select with `buttons` buttons and the given number of open and lock images (all
    /// shown and interactable to begin with), stored progress `levelAt` (absent when empty).
    void Build(std::optional<int> levelAt, std::size_t buttons, std::size_t opens, std::size_t locks)
    {
        if (levelAt)
            E().Settings().SetInt("levelAt", *levelAt);
        engine::SceneObject* select = Make("LevelSelect");
        // Inactive while the lists are filled, so that first activation cannot come before the
        // manager has its buttons and images.
        select->SetActive(false);
        manager = select->AddComponent<LevelManager>();
        // The longest list sets the size, which gives positions without a button or image an entry
        // too.
        levels.resize(std::max({buttons, opens, locks}));
        for (std::size_t k = 0; k < levels.size(); ++k)
        {
            const std::string n = std::to_string(k);
            if (k < buttons)
            {
                levels[k].button = Make("Level " + n)->AddComponent<engine::ui::Button>();
                manager->levelButtons.emplace_back(levels[k].button);
            }
            if (k < opens)
                manager->openImages.emplace_back(levels[k].open = Make("Open " + n));
            if (k < locks)
                manager->lockImages.emplace_back(levels[k].lock = Make("Lock " + n));
        }
        select->SetActive(true);
    }

    /// Per level: 'o' open (interactable, lock hidden, open marker shown), 'x' locked, '?' mixed.
    std::string States() const
    {
        std::string states;
        for (const Level& l : levels)
        {
            // A missing object counts as not interactable or not shown. A position without a lock
            // image can therefore still read 'o'.
            const bool interactable = l.button && l.button->Interactable();
            const bool lockShown = l.lock && l.lock->ActiveSelf();
            const bool openShown = l.open && l.open->ActiveSelf();
            if (interactable && !lockShown && openShown)
                states += 'o';
            else if (!interactable && lockShown && !openShown)
                states += 'x';
            else
                states += '?';
        }
        return states;
    }
};
} // namespace

TEST_F(LevelManagerTest, ButtonsFollowTheStoredProgress)
{
    struct Case
    {
        std::optional<int> levelAt;
        std::size_t buttons;
        const char* expected;
        int levelAtRead;
    };
    // Position k opens when levelAt is at least k + 2, so 5 opens positions 0 to 3 and leaves 4
    // and 5 locked. Computing levelAt - 1 instead would overflow for INT_MIN.
    const Case cases[] = {
        {std::nullopt, 4, "oxxx", 2}, // absent: only the first level
        {2, 4, "oxxx", 2},
        {5, 6, "ooooxx", 5},
        {5, 4, "oooo", 5},
        {40, 3, "ooo", 40}, // beyond the last button: all open, no error
        {0, 3, "xxx", 0},
        {-1, 3, "xxx", -1},
        {INT_MIN, 3, "xxx", INT_MIN}, // a damaged file's extremes: no overflow, smallest and largest
        {INT_MAX, 3, "ooo", INT_MAX},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("levelAt " + (c.levelAt ? std::to_string(*c.levelAt) : std::string("absent")));
        MakeEngine();
        // A value stored by the previous case must not reach this one.
        E().Settings().DeleteAll();
        // These pointers belong to the previous engine's objects; clearing also lets Build() start
        // from null entries.
        levels.clear();
        Build(c.levelAt, c.buttons, c.buttons, c.buttons);
        E().Step();
        EXPECT_EQ(States(), c.expected);
        EXPECT_EQ(manager->levelAt, c.levelAtRead);
        EXPECT_EQ(E().Settings().HasKey("levelAt"), c.levelAt.has_value())
            << "the progress is only read here";
        EXPECT_TRUE(m_log.Lines().empty());
    }
}

TEST_F(LevelManagerTest, ListsOfDifferentLengthsTouchOnlyCommonPositions)
{
    // Positions 0 and 1 exist in all three lists; 2 and 3 have no lock image.
    Build(std::nullopt, 4, 3, 2);
    E().Step();
    // Just the first two letters are compared: position 2 has no lock image and would read 'o'
    // without the manager having touched it, and position 3 would read '?'.
    EXPECT_EQ(States().substr(0, 2), "ox");
    for (std::size_t k = 2; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_TRUE(levels[k].button->Interactable()) << "untouched, although locked by progress";
    }
    EXPECT_TRUE(levels[2].open->ActiveSelf());
}

TEST_F(LevelManagerTest, LevelWonWhileTheMenuLivesOpensWhenItIsNextVisibleAndNeverLocksAgain)
{
    Build(std::nullopt, 4, 4, 4);
    E().Step();
    ASSERT_EQ(States(), "oxxx");

    engine::SceneObject& select = manager->Object();
    select.SetActive(false);
    // 4 opens positions 0 to 2, but not before the menu is active again and a frame has run.
    E().Settings().SetInt("levelAt", 4);
    E().Step();
    EXPECT_EQ(States(), "oxxx") << "a hidden menu does no per-frame work";
    select.SetActive(true);
    E().Step();
    EXPECT_EQ(States(), "ooox");

    // At first activation 2 would give "oxxx"; here the levels opened earlier must stay open.
    E().Settings().SetInt("levelAt", 2);
    E().Step();
    EXPECT_EQ(States(), "ooox") << "nothing is locked after first activation";
}
