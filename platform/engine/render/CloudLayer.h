#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"

namespace engine
{

/// A layer of clouds drawn on the sky behind everything: procedural cloud shapes on a dome at
/// `height`, their cover and brightness, drifting with `offset`. Plain data; the renderer reads the
/// first enabled one.
class CloudLayer : public Component
{
public:
    /// The renderer finds the enabled ones through Engine::Live<CloudLayer>().
    using LiveKind = CloudLayer;

    /// Share of the sky covered, 0 (clear) .. 1 (overcast).
    float coverage = 0.3f;
    /// Opacity of the thickest clouds, 0..1.
    float opacity = 0.9f;
    /// Light colour of the clouds' lit side (times the sun), and of their shade.
    Color litColor{1, 1, 1, 1};
    Color shadeColor{0.55f, 0.6f, 0.7f, 1};
    /// Brightness multiplier, >= 0.
    float brightness = 1.0f;
    /// Height of the cloud dome above the eye, in sky units (larger: flatter, further clouds).
    float height = 50.0f;
    /// Size of the cloud shapes; larger makes bigger clouds.
    float scale = 5.0f;
    /// Drift of the pattern, in pattern units (grows with the wind).
    Vector2 offset;
    /// Elevation (0 horizon .. 1 zenith) below which clouds fade into the horizon.
    float horizonFade = 0.1f;
};

} // namespace engine
