#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/render/RenderTexture.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine
{

/// What a camera does with its picture before drawing the scene.
enum class CameraClearFlags
{
    Skybox,     ///< the sky of the render settings
    SolidColor, ///< the background colour
    Depth,      ///< keeps the colour of cameras drawn before, clears depth
    Nothing,    ///< keeps colour and depth
};

/// A view of the scene: a perspective projection from the object's position along its forward
/// axis, drawn every frame into its target texture or onto the screen. Cameras draw in order of
/// their depth, lowest first. Plain data; the renderer reads it.
class Camera : public Component
{
public:
    /// Per-frame code lists the enabled ones through Engine::Live<Camera>().
    using LiveKind = Camera;
    /// Number of layers, and of per-layer cull distances.
    static constexpr int LayerCount = 32;

    /// Vertical field of view in degrees, 1..179 (values outside are clamped).
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees);
    /// Distance of the near clip plane, metres (> 0).
    float NearClipPlane() const { return m_nearClip; }
    void SetNearClipPlane(float distance);
    /// Distance of the far clip plane, metres; kept beyond the near plane.
    float FarClipPlane() const { return m_farClip; }
    void SetFarClipPlane(float distance);

    /// Per-layer view distances in metres; 0 means the far clip plane.
    const std::array<float, LayerCount>& LayerCullDistances() const { return m_layerCullDistances; }
    /// Replaces the per-layer distances; anything but 32 values is refused with a warning.
    void SetLayerCullDistances(std::span<const float> distances);
    /// Layers drawn, one bit per layer; all by default.
    std::uint32_t CullingMask() const { return m_cullingMask; }
    void SetCullingMask(std::uint32_t mask) { m_cullingMask = mask; }
    /// Whether something on `layer` at `distance` metres from the camera is left out: its layer is
    /// masked off, or it lies beyond the layer's cull distance (the far plane when that is 0).
    bool IsCulled(int layer, float distance) const;

    /// Drawing order among cameras: lower depths draw first.
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    CameraClearFlags ClearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    /// Colour of a SolidColor clear.
    Color BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Color color) { m_backgroundColor = color; }

    /// The texture drawn into, or null for the screen.
    RenderTexture* TargetTexture() const { return m_targetTexture.Get(); }
    void SetTargetTexture(RenderTexture* texture) { m_targetTexture = texture; }
    /// Keeps colours above 1 when the target can hold them.
    bool AllowHDR() const { return m_allowHdr; }
    void SetAllowHDR(bool on) { m_allowHdr = on; }
    /// Multi-sampling wish; the renderer does not multi-sample yet.
    bool AllowMSAA() const { return m_allowMsaa; }
    void SetAllowMSAA(bool on) { m_allowMsaa = on; }

    /// Size of the picture in pixels: the target texture's, else the screen size the camera was last
    /// drawn at (1280 x 720 before the first frame).
    int PixelWidth() const;
    int PixelHeight() const;
    /// Width over height of the picture.
    float Aspect() const;
    /// Called by the renderer with the screen size it draws screen cameras at.
    void SetScreenSize(int width, int height);

    /// The first enabled camera tagged "MainCamera" on an active object, or null.
    static Camera* Main(Engine& engine);
    /// Every enabled camera on an active object, by depth (creation order among equal depths).
    static std::vector<Camera*> AllByDepth(Engine& engine);

private:
    float m_fieldOfView = 60.0f;
    float m_nearClip = 0.3f;
    float m_farClip = 1000.0f;
    std::array<float, LayerCount> m_layerCullDistances{};
    std::uint32_t m_cullingMask = 0xFFFFFFFFu;
    float m_depth = 0.0f;
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    Ref<RenderTexture> m_targetTexture;
    bool m_allowHdr = true;
    bool m_allowMsaa = false;
    int m_screenWidth = 1280;
    int m_screenHeight = 720;
};

} // namespace engine
