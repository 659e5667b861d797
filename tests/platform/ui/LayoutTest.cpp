/*
 * Checks where the layout components put their children by building small trees under one panel,
 * running a layout pass and comparing rectangles with hand-worked numbers. Most tests call
 * RebuildNow() on the layout under test, while the size fitter test steps the engine so that the
 * pass happens as part of a frame. Results are read as screen or parent-local rectangles; y grows
 * upwards in both, so a column's first child has the largest y.
 */
#include "UiTest.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LinearLayout.h"
#include "platform/ui/SizeFitter.h"
#include "platform/ui/Text.h"

#include <vector>

using namespace engine;
using namespace engine::ui;

namespace
{

class LayoutTest : public ui_test::UiTest
{
protected:
    /// A 300 x 400 panel at (100, 100) with children of the given sizes.
    std::vector<SceneObject*> Children(SceneObject* parent, const std::vector<Vector2>& sizes)
    {
        // All children start at (0, 0) of their parent, so any other position must come from the
        // layout. Names restart at "Child 0" on each call, so tests hold on to the returned
        // pointers, whose order is the sibling order.
        std::vector<SceneObject*> made;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            made.push_back(Box("Child " + std::to_string(i), 0, 0, sizes[i].x, sizes[i].y, parent));
        return made;
    }
    // Built after the base constructor has made the canvas, which Box() uses as the parent when
    // none is given. GoogleTest makes a new fixture for each test, so no layout carries over.
    SceneObject* panel = Box("Panel", 100, 100, 300, 400);
};

TEST_F(LayoutTest, ColumnStacksChildrenFromTheTopWithPaddingAndSpacing)
{
    // The column does not control child sizes, so the boxes keep their own: the first bottom edge
    // is 500 - 20 - 30 = 450, the next 450 - 5 - 40 = 405, the last 405 - 5 - 10 = 390. The left
    // padding moves x from 100 to 110.
    LinearLayout* column = panel->AddComponent<LinearLayout>();
    column->SetPadding({10, 10, 20, 0});
    column->SetSpacing(5);
    const auto kids = Children(panel, {{100, 30}, {50, 40}, {80, 10}});
    column->RebuildNow();
    // Screen y of the panel's top is 500; rows go down from 500 - 20.
    EXPECT_EQ(Canvas::ScreenRect(*kids[0]), Rect(110, 450, 100, 30));
    EXPECT_EQ(Canvas::ScreenRect(*kids[1]), Rect(110, 405, 50, 40));
    EXPECT_EQ(Canvas::ScreenRect(*kids[2]), Rect(110, 390, 80, 10));
    const LayoutSizes height = column->Measure(1);
    EXPECT_EQ(height.preferred, 20 + 30 + 5 + 40 + 5 + 10);
}

TEST_F(LayoutTest, AlignmentPlacesTheSpareRoom)
{
    // One 100 x 20 child leaves 200 units spare across and 380 up. The centre case takes half of
    // each, giving (100 + 100, 100 + 190). All cases share one column, so every rebuild must place
    // the child afresh.
    struct Case
    {
        LayoutAlignment alignment;
        Rect first;
    };
    const Case cases[] = {
        {LayoutAlignment::UpperLeft, {100, 480, 100, 20}},
        {LayoutAlignment::MiddleCenter, {200, 290, 100, 20}},
        {LayoutAlignment::LowerRight, {300, 100, 100, 20}},
    };
    LinearLayout* column = panel->AddComponent<LinearLayout>();
    const auto kids = Children(panel, {{100, 20}});
    for (const Case& c : cases)
    {
        column->SetChildAlignment(c.alignment);
        column->RebuildNow();
        EXPECT_EQ(Canvas::ScreenRect(*kids[0]), c.first) << static_cast<int>(c.alignment);
    }
}

TEST_F(LayoutTest, ControlledRowSharesRoomByPreferredAndFlexibleSizes)
{
    LinearLayout* row = panel->AddComponent<LinearLayout>();
    row->SetAxis(LayoutAxis::Horizontal);
    row->SetControlChildWidth(true);
    row->SetControlChildHeight(true);
    const auto kids = Children(panel, {{0, 0}, {0, 0}, {0, 0}});
    // The fixed child takes its preferred 60 of the 300 units; the other 240 are split 1:2 into 80
    // and 160. Down the panel, only the child with flexible height fills all 400. The one with no
    // height setting gets 0 and sits at the top edge, y = 400.
    LayoutElement* fixed = kids[0]->AddComponent<LayoutElement>();
    fixed->SetPreferredWidth(60);
    fixed->SetPreferredHeight(25);
    LayoutElement* one = kids[1]->AddComponent<LayoutElement>();
    one->SetFlexibleWidth(1);
    LayoutElement* two = kids[2]->AddComponent<LayoutElement>();
    two->SetFlexibleWidth(2);
    two->SetFlexibleHeight(1);
    row->RebuildNow();
    EXPECT_EQ(Canvas::LocalRect(*kids[0]), Rect(0, 375, 60, 25));
    EXPECT_EQ(Canvas::LocalRect(*kids[1]), Rect(60, 400, 80, 0));
    EXPECT_EQ(Canvas::LocalRect(*kids[2]), Rect(140, 0, 160, 400));
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenAreLeftAlone)
{
    LinearLayout* column = panel->AddComponent<LinearLayout>();
    const auto kids = Children(panel, {{10, 10}, {10, 10}, {10, 10}});
    // Neither child may use up a slot: the third lands at 400 - 10 = 390, where a first child
    // would go. Had one of the others been counted, it would be at 380.
    kids[0]->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    kids[1]->SetActive(false);
    column->RebuildNow();
    EXPECT_EQ(Canvas::LocalRect(*kids[0]), Rect(0, 0, 10, 10));
    EXPECT_EQ(Canvas::LocalRect(*kids[2]), Rect(0, 390, 10, 10));
}

TEST_F(LayoutTest, GridFillsRowsFromTheUpperLeft)
{
    // The fifth child has index 4, which tells the constraints apart. With three columns it is in
    // row 1, at y = 400 - 50 - 10 - 50 = 290; with two it starts row 2, at 400 - 3 * 50 - 2 * 10 =
    // 230. The fixed-row case needs 320 units for its columns, more than the panel's 300, so the
    // width does not limit it.
    struct Case
    {
        GridConstraint constraint;
        int count;
        Rect fifth;
    };
    const Case cases[] = {
        {GridConstraint::Flexible, 0, {100, 290, 100, 50}},       // 3 columns fit 300: row 1, column 1
        {GridConstraint::FixedColumnCount, 2, {0, 230, 100, 50}}, // row 2, column 0
        {GridConstraint::FixedRowCount, 2, {110, 290, 100, 50}},  // 3 columns: row 1, column 1
    };
    GridLayout* grid = panel->AddComponent<GridLayout>();
    grid->SetCellSize({100, 50});
    const auto kids = Children(panel, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    for (const Case& c : cases)
    {
        grid->SetConstraint(c.constraint);
        grid->SetConstraintCount(c.count);
        grid->SetSpacing(c.constraint == GridConstraint::FixedRowCount ? Vector2(10, 10) : Vector2(0, 10));
        grid->RebuildNow();
        EXPECT_EQ(Canvas::LocalRect(*kids[4]), c.fifth) << static_cast<int>(c.constraint);
    }
}

TEST_F(LayoutTest, SizeFitterGrowsContentWithItsRowsAfterEveryFrame)
{
    SceneObject* content = Box("Content", 0, 0, 300, 0, panel);
    // Anchor and pivot both go to the top left, so a change of height moves the bottom edge and
    // leaves the top at 400. The expected heights are 40 + 10 + 40 = 90, then 50 more for the
    // third row.
    content->Node().Rect()->anchorMin = content->Node().Rect()->anchorMax = {0, 1};
    content->Node().Rect()->pivot = {0, 1};
    content->AddComponent<LinearLayout>()->SetSpacing(10);
    content->AddComponent<SizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
    Children(content, {{300, 40}, {300, 40}});
    E().Step();
    EXPECT_EQ(Canvas::LocalRect(*content).height, 90);
    Children(content, {{300, 40}});
    E().Step();
    EXPECT_EQ(Canvas::LocalRect(*content).height, 140);
    EXPECT_EQ(Canvas::LocalRect(*content).YMax(), 400); // still hanging from the panel's top
}

TEST_F(LayoutTest, NestedGroupsMeasureTheirChildren)
{
    LinearLayout* column = panel->AddComponent<LinearLayout>();
    column->SetControlChildHeight(true);
    column->SetControlChildWidth(true);
    SceneObject* row = Box("Row", 0, 0, 0, 0, panel);
    LinearLayout* rowLayout = row->AddComponent<LinearLayout>();
    rowLayout->SetAxis(LayoutAxis::Horizontal);
    rowLayout->SetPadding({0, 0, 5, 5});
    // The row's preferred size comes from its cells: 30 + 30 = 60 wide, and the taller cell plus
    // padding, 5 + 35 + 5 = 45 high. The outer column applies that size, and the second cell then
    // sits 5 above the row's bottom.
    const auto cells = Children(row, {{30, 20}, {30, 35}});
    SceneObject* label = Box("Label", 0, 0, 0, 0, panel);
    Text* text = label->AddComponent<Text>();
    text->SetFontSize(20);
    text->SetText("two\nlines");
    column->RebuildNow();
    EXPECT_EQ(Canvas::LocalRect(*row), Rect(0, 355, 60, 45));
    EXPECT_EQ(Canvas::LocalRect(*cells[1]), Rect(30, 5, 30, 35));
    // Two lines at font size 20 measure 48, or 24 a line; the width is that of the longer line.
    EXPECT_EQ(Canvas::LocalRect(*label).height, 48);
    EXPECT_EQ(Canvas::LocalRect(*label).width, 50);
}

} // namespace
