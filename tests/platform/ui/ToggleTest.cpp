/*
 * Checks single toggles and toggles joined in a group. Each toggle adds its name and new state to
 * a shared list when it notifies, so the tests can tell a quiet change from a heard one and see
 * the order in which a group switches its members.
 */
#include "platform/ui/Toggle.h"

#include "UiTest.h"
#include "platform/ui/ToggleGroup.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace
{

class ToggleTest : public ui_test::UiTest
{
protected:
    Toggle* MakeToggle(const std::string& name, float x)
    {
        Toggle* t = Panel(name, x, 0, 20, 20)->AddComponent<Toggle>();
        t->onValueChanged.AddListener([this, name](bool on)
                                      { heard.push_back(name + (on ? " on" : " off")); });
        return t;
    }
    std::vector<std::string> heard;
};

TEST_F(ToggleTest, NotifiesOnlyOnChangesMadeWithNotify)
{
    Toggle* t = MakeToggle("A", 0);
    Image* mark = Panel("Mark", 0, 0, 10, 10, &t->Object())->GetComponent<Image>();
    t->SetCheckmark(mark);
    EXPECT_EQ(mark->RenderAlpha(), 0.0f);
    t->SetIsOn(true);
    t->SetIsOn(true);
    // Quiet only towards listeners: the checkmark still fades out with the state.
    t->SetIsOnWithoutNotify(false);
    EXPECT_EQ(mark->RenderAlpha(), 0.0f);
    router.Click({5, 15}); // on the toggle, beside the mark
    EXPECT_TRUE(t->IsOn());
    EXPECT_EQ(mark->RenderAlpha(), 1.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"A on", "A on"}));
}

TEST_F(ToggleTest, GroupKeepsAtMostOneOn)
{
    ToggleGroup* group = Make("Group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", 0);
    Toggle* b = MakeToggle("B", 30);
    Toggle* c = MakeToggle("C", 60);
    // A is on before it joins, and joining leaves it on. When B is switched on, A goes off first,
    // which is the order the list shows.
    a->SetIsOnWithoutNotify(true);
    for (Toggle* t : {a, b, c})
        t->SetGroup(group);
    b->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});
    EXPECT_EQ(heard, (std::vector<std::string>{"A off", "B on"}));

    heard.clear();
    b->SetIsOn(false); // the last one on stays on
    // Hits B, which covers x 30 to 50. Like the call before it, the click may not switch off the
    // group's last active toggle, and nothing is notified.
    router.Click({35, 5});
    EXPECT_TRUE(b->IsOn());
    EXPECT_TRUE(heard.empty());

    group->SetAllowSwitchOff(true);
    b->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());

    c->SetIsOn(true);
    group->SetAllowSwitchOff(false);
    // Switches C off even though the group does not allow its last toggle to be switched off
    // singly.
    group->SetAllTogglesOff(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, DestroyedTogglesLeaveTheGroup)
{
    ToggleGroup* group = Make("Group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", 0);
    Toggle* b = MakeToggle("B", 30);
    a->SetGroup(group);
    b->SetGroup(group);
    E().Destroy(&a->Object());
    // Destruction is completed by the step, after which the group must no longer list A. Switching
    // B on then has to work with the remaining member alone.
    E().Step();
    EXPECT_EQ(group->Toggles(), std::vector<Toggle*>{b});
    b->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});
}

} // namespace
