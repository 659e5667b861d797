/*
 * Drives the pointer router with mouse moves, presses, releases and wheel steps at canvas
 * positions, then checks which buttons and handlers heard them. Buttons append their name to a
 * shared list when clicked, and recorders append each handler call, so both the target and the
 * order can be compared. The tests go from plain hit testing through canvas order, hover and
 * dragging to a button that destroys itself. The last one feeds the engine's input instead and
 * lets a PointerInput component pass it on during Step().
 */
#include "platform/ui/PointerRouter.h"

#include "UiTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace
{

/// Records the handler calls it receives.
class PointerRecorder : public Component, public PointerHandler
{
public:
    // Must be set before the first pointer event, since Record() dereferences it unchecked.
    // Several recorders share one list, which is what makes the order between objects visible.
    std::vector<std::string>* calls = nullptr;
    bool ReceivesPress() const override { return true; }
    void OnPointerEnter(const PointerData&) override { Record("enter"); }
    void OnPointerExit(const PointerData&) override { Record("exit"); }
    void OnPointerDown(const PointerData&) override { Record("down"); }
    void OnPointerUp(const PointerData&) override { Record("up"); }
    void OnPointerClick(const PointerData&) override { Record("click"); }

private:
    void Record(const char* what) { calls->push_back(Object().Name() + " " + what); }
};

class PointerRouterTest : public ui_test::UiTest
{
protected:
    Button* MakeButton(const std::string& name, float x, float y, float w = 100, float h = 40,
                       SceneObject* parent = nullptr)
    {
        // Panel() supplies the image that pointers hit. The listener copies the name because it
        // runs long after the parameter's string may be gone.
        Button* b = Panel(name, x, y, w, h, parent)->AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;
};

TEST_F(PointerRouterTest, ClickReachesTheTopMostButtonUnderThePointer)
{
    // Lower covers x 100 to 200 and Upper 150 to 250, so x = 170 lies in both and the later
    // sibling wins. The last case shows that a right edge is exclusive: x = 250 is already outside
    // Upper. The label case clicks a text child, and the button above it in the tree gets the
    // click.
    struct Case
    {
        const char* what;
        Vector2 at;
        std::vector<std::string> clicked;
    };
    MakeButton("Lower", 100, 100);
    MakeButton("Upper", 150, 100); // later sibling: drawn on top where they overlap
    SceneObject* label = Box("Label", 0, 0, 100, 40, &MakeButton("Labelled", 400, 100)->Object());
    label->AddComponent<Text>()->SetText("Go");
    const Case cases[] = {
        {"only the lower one", {120, 120}, {"Lower"}},
        {"the overlap", {170, 120}, {"Upper"}},
        {"through the label to its button", {420, 120}, {"Labelled"}},
        {"empty canvas", {700, 700}, {}},
        {"just past the right edge", {250, 120}, {}},
    };
    for (const Case& c : cases)
    {
        clicks.clear();
        router.Click(c.at);
        EXPECT_EQ(clicks, c.clicked) << c.what;
    }
}

TEST_F(PointerRouterTest, BlockedInactiveAndTransparentGraphics)
{
    MakeButton("Below", 100, 100);
    // Placed exactly over "Below" as a later sibling, so it is hit first as long as it is active.
    Button* disabled = MakeButton("Disabled", 100, 100);
    disabled->SetInteractable(false);
    router.Click({120, 120});
    EXPECT_TRUE(clicks.empty())
        << "a button that is not interactable takes no click, and hides what lies below";

    disabled->Object().SetActive(false);
    router.Click({120, 120});
    EXPECT_EQ(clicks, std::vector<std::string>{"Below"}) << "inactive objects are not hit";

    clicks.clear();
    Image* curtain = Panel("Curtain", 0, 0, 1280, 720)->GetComponent<Image>();
    router.Click({120, 120});
    EXPECT_TRUE(clicks.empty()) << "a visible overlay hides the button";
    curtain->SetRenderAlpha(0.0f);
    router.Click({120, 120});
    // Opacity comes back before the raycast flag is turned off, so each of the two clicks tests a
    // single reason for letting the pointer through.
    curtain->SetRenderAlpha(1.0f);
    curtain->SetRaycastTarget(false);
    router.Click({120, 120});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Below", "Below"}))
        << "faded-out and non-target overlays let clicks through";

    clicks.clear();
    // With the curtain inactive and "Below" still enabled, only the disabled canvas can account
    // for the missing click.
    curtain->Object().SetActive(false);
    E().FindComponent<Canvas>()->SetEnabled(false);
    router.Click({120, 120});
    EXPECT_TRUE(clicks.empty()) << "a disabled canvas takes no pointers";
}

TEST_F(PointerRouterTest, HigherCanvasesTakeThePointerFirst)
{
    MakeButton("Menu", 100, 100);
    SceneObject* overlay = Make("Overlay");
    // Uses the same scale mode as the fixture's canvas, so both buttons cover the same pixels and
    // only the sort order decides between them. Going from -1 to 1 moves the overlay from behind
    // the menu to in front of it.
    overlay->AddComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    SceneObject* popup = Box("Popup", 100, 100, 100, 40, overlay);
    MakeButton("Popup Button", 0, 0, 100, 40, popup);
    overlay->GetComponent<Canvas>()->SetSortOrder(-1);
    router.Click({120, 120});
    overlay->GetComponent<Canvas>()->SetSortOrder(1);
    router.Click({120, 120});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Menu", "Popup Button"}));
}

TEST_F(PointerRouterTest, ClicksNeedPressAndReleaseOverTheSameButton)
{
    MakeButton("A", 100, 100);
    MakeButton("B", 300, 100);
    // Pressed on A and released over B, so neither is clicked. The right button then presses and
    // releases over A alone and still gives no click.
    router.MouseButtonDown(MouseButton::Left, {120, 120});
    router.MouseButtonUp(MouseButton::Left, {320, 120});
    router.MouseButtonDown(MouseButton::Right, {120, 120});
    router.MouseButtonUp(MouseButton::Right, {120, 120});
    EXPECT_TRUE(clicks.empty());
    Button* b = E().FindObject("B")->GetComponent<Button>();
    // Clicks the object directly, with no pointer position involved, and reports whether that
    // worked.
    EXPECT_TRUE(router.ClickObject(b->Object()));
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
}

TEST_F(PointerRouterTest, HandlersHearEnterExitAndPressesInOrder)
{
    std::vector<std::string> calls;
    SceneObject* outer = Panel("Outer", 100, 100, 200, 200);
    SceneObject* inner = Panel("Inner", 10, 10, 50, 50, outer);
    outer->AddComponent<PointerRecorder>()->calls = &calls;
    inner->AddComponent<PointerRecorder>()->calls = &calls;
    // Inner covers 110 to 160 on both axes inside Outer's 100 to 300. Entering at 120 tells the
    // child first, then its parent. Moving to 250 leaves only Inner; Outer stays hovered and so
    // gets no second enter. Its exit comes when the pointer goes to 900.
    router.MouseMoved({120, 120});
    router.MouseMoved({250, 250});
    router.MouseButtonDown(MouseButton::Left, {250, 250});
    router.MouseButtonUp(MouseButton::Left, {250, 250});
    router.MouseMoved({900, 900});
    const std::vector<std::string> expected = {"Inner enter", "Outer enter", "Inner exit", "Outer down",
                                               "Outer up",    "Outer click", "Outer exit"};
    EXPECT_EQ(calls, expected);
}

TEST_F(PointerRouterTest, DraggingAScrollViewCancelsTheButtonPress)
{
    SceneObject* view = Panel("View", 100, 100, 200, 200);
    view->AddComponent<RectMask>();
    ScrollView* scroll = view->AddComponent<ScrollView>();
    // The content is twice as high as the view and starts at y = -200, which lines up its top with
    // the view's and leaves the lower half showing below nothing but the mask's edge.
    SceneObject* content = Box("Content", 0, -200, 200, 400, view);
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    MakeButton("Row", 0, 200, 200, 40, content); // screen y 100..140
    router.MouseButtonDown(MouseButton::Left, {150, 120});
    router.MouseMoved({150, 125}); // under the drag threshold
    // The drag is measured from the press point, not from where the threshold was passed: 180 -
    // 120 = 60 units, taking the content from -200 to -140. Because the press became a drag, the
    // release clicks nothing.
    router.MouseMoved({150, 180});
    router.MouseButtonUp(MouseButton::Left, {150, 180});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(content->Node().Rect()->anchoredPosition.y, -140);

    router.Click({150, 170}); // the row moved up with the content
    EXPECT_EQ(clicks, std::vector<std::string>{"Row"});
    router.Click({150, 310}); // outside the viewport's mask, over the content
    EXPECT_EQ(clicks.size(), 1u);

    router.MouseMoved({150, 150}); // over the row: the wheel passes up to the scroll view
    // A wheel step of -1 moves the content up by one ScrollSensitivity(). The expected value reads
    // that setting, so a new default does not break the test as long as the content stays short of
    // its limit at 0.
    router.MouseScrolled({0, -1});
    EXPECT_EQ(content->Node().Rect()->anchoredPosition.y, -140 + scroll->ScrollSensitivity());
}

TEST_F(PointerRouterTest, ButtonsDestroyedByTheirOwnClickLeaveTheRouterSound)
{
    Button* quit = MakeButton("Quit", 100, 100);
    // Destroys the button while its own onClick is still being raised and the router is still
    // handling the click. Any pointer to it that the router keeps for hover or press would dangle,
    // and the moves and clicks that follow would use it.
    quit->onClick.AddListener([this, quit] { E().DestroyImmediate(&quit->Object()); });
    router.MouseMoved({120, 120});
    router.Click({120, 120});
    router.MouseMoved({500, 500}); // the hovered object is gone: no exit call reaches it
    router.Click({120, 120});
    EXPECT_EQ(clicks, std::vector<std::string>{"Quit"});
}

TEST_F(PointerRouterTest, PointerInputFeedsMouseAndTouchesFromTheEngine)
{
    Make("Pointer")->AddComponent<PointerInput>();
    MakeButton("Mouse", 100, 100);
    MakeButton("Finger", 300, 100);
    Input& input = E().GetInput();
    input.SetMousePosition({120, 120});
    input.TapKey(KeyCode::None);
    // Press and release both arrive before a single Step(), and must still make one click.
    input.PressMouseButton(MouseButton::Left);
    input.ReleaseMouseButton(MouseButton::Left);
    E().Step();
    // A touch clicks across two frames: it begins in one and ends in the next. The mouse position
    // stays over the other button all the while, and the final list shows that no second mouse
    // click comes of it.
    input.SetTouches({{0, {320, 120}, Touch::Phase::Began}});
    E().Step();
    input.SetTouches({{0, {320, 120}, Touch::Phase::Ended}});
    E().Step();
    input.SetTouches({});
    E().Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Mouse", "Finger"}));
}

} // namespace
