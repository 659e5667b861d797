#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/math/Vector3.h"

#include <cstdint>

namespace engine
{

class Camera;

/// Where a probe's picture comes from.
enum class ReflectionProbeMode : std::int32_t
{
    Baked = 0,
    Realtime = 1,
    Custom = 2,
};

/// When a realtime probe draws its picture.
enum class ReflectionProbeRefreshMode : std::int32_t
{
    OnAwake = 0,      ///< once, when it starts
    EveryFrame = 1,   ///< every frame
    ViaScripting = 2, ///< only when asked (RenderProbe)
};

/// How a probe spreads one picture over frames.
enum class ReflectionProbeTimeSlicingMode : std::int32_t
{
    AllFacesAtOnce = 0,
    IndividualFaces = 1,
    NoTimeSlicing = 2,
};

/// How a probe's cube map is stored.
enum class ReflectionCubemapCompression : std::int32_t
{
    Uncompressed = 0,
    Compressed = 1,
    Auto = 2,
};

/// A point the world is photographed from in all six directions, into a cube map that nearby
/// shiny surfaces (water, paint) reflect. Plain data; the renderer draws the picture when the probe
/// asks for one and surfaces inside its box (or the nearest probe) reflect it.
class ReflectionProbe : public Component
{
public:
    /// The renderer lists the enabled ones through Engine::Live<ReflectionProbe>().
    using LiveKind = ReflectionProbe;

    ReflectionProbeMode mode = ReflectionProbeMode::Baked;
    ReflectionProbeRefreshMode refreshMode = ReflectionProbeRefreshMode::OnAwake;
    ReflectionProbeTimeSlicingMode timeSlicingMode = ReflectionProbeTimeSlicingMode::AllFacesAtOnce;
    ReflectionCubemapCompression cubemapCompression = ReflectionCubemapCompression::Auto;
    /// Edge of each cube face in pixels, 16..2048.
    int resolution = 128;
    /// The box it serves, in metres, centred `center` away from its position.
    Vector3 size{10.0f, 10.0f, 10.0f};
    /// Offset of the box's centre from the object's position (the picture is taken from the position).
    Vector3 center;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Layers it photographs, one bit per layer.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    /// Shadows are drawn into its picture up to this distance, metres.
    float shadowDistance = 100.0f;
    bool hdr = true;
    /// Distance over which it blends into the probes beside it, metres.
    float blendDistance = 1.0f;
    /// Brightness of its reflection.
    float intensity = 1.0f;

    /// Asks for the picture to be drawn with the next frame; returns the request's number.
    int RenderProbe() { return ++m_requests; }
    /// Requests made so far, and the last one the renderer served.
    int RequestedRenders() const { return m_requests; }
    int ServedRenders() const { return m_served; }
    /// Whether a picture is wanted this frame (asked for, refreshed every frame, or never drawn).
    bool WantsRender() const
    {
        return m_requests > m_served || refreshMode == ReflectionProbeRefreshMode::EveryFrame ||
               (refreshMode == ReflectionProbeRefreshMode::OnAwake && m_pictures == 0);
    }
    /// Called by the renderer when it drew the picture.
    void MarkRendered()
    {
        m_served = m_requests;
        ++m_pictures;
    }
    /// Pictures drawn so far.
    int PicturesDrawn() const { return m_pictures; }
    /// World position the picture is taken from.
    Vector3 CapturePosition() const;
    /// The hidden camera the renderer draws the six faces with: a disabled camera on a child object
    /// at the capture point, 90 degrees wide, with the probe's clip planes.
    Camera* CaptureCamera();

    /// Whether `point` lies inside the probe's box.
    bool Contains(Vector3 point) const;

private:
    Ref<Camera> m_camera;
    int m_requests = 0;
    int m_served = 0;
    int m_pictures = 0;
};

} // namespace engine
