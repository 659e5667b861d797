#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "ui/ParentScaleMode.h"

#include <vector>

namespace Veldra
{

/// Keeps panels as tall as the canvas (or up to a maximum), recomputed only when the canvas
/// height changes.
class ParentScaler : public engine::Component
{
public:
    bool m_scaleWithCanvas = true;
    engine::Ref<engine::ui::Canvas> m_canvas;
    std::vector<engine::Ref<engine::SceneObject>> m_rectsToScale;
    ParentScaleMode m_mode = ParentScaleMode::FullScreen;
    /// Tallest panel in PartScreen mode, canvas units.
    float m_maxHeight = 500.0f;
    /// The canvas height last applied; 0 before the first.
    float m_lastScaleHeight = 0.0f;
    /// The canvas's object, cached.
    engine::Ref<engine::SceneObject> canvasRectTransform;

protected:
    void OnAfterFrame() override;
};

} // namespace Veldra
