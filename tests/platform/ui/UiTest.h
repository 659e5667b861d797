#pragma once

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "support/EngineTest.h"

#include <string>

namespace ui_test
{

/// An engine with one canvas covering the default 1280 x 720 screen at one pixel per canvas unit,
/// so canvas units and screen pixels agree, and a pointer router over it.
class UiTest : public testing_support::EngineTest
{
protected:
    UiTest()
    {
        canvasObject = Make("Canvas");
        canvas = canvasObject->AddComponent<engine::ui::Canvas>();
        canvas->SetScaleMode(engine::ui::CanvasScaleMode::ConstantPixelSize);
    }

    /// A UI object whose rectangle is (x, y, width, height) from its parent's lower-left corner.
    engine::SceneObject* Box(const std::string& name, float x, float y, float w, float h,
                             engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject* o = Make(name, parent ? parent : canvasObject);
        engine::RectLayout& r = o->Node().MakeRect();
        r.anchorMin = r.anchorMax = r.pivot = {0.0f, 0.0f};
        r.anchoredPosition = {x, y};
        r.sizeDelta = {w, h};
        return o;
    }
    /// A box with an image, so that pointers hit it.
    engine::SceneObject* Panel(const std::string& name, float x, float y, float w, float h,
                               engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject* o = Box(name, x, y, w, h, parent);
        o->AddComponent<engine::ui::Image>();
        return o;
    }

    engine::SceneObject* canvasObject = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::PointerRouter router{E()};
};

} // namespace ui_test
