#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector3.h"

#include <array>
#include <span>

namespace engine
{

/// Shadows a light casts.
enum class LightShadows
{
    None,
    Hard, ///< one depth comparison per pixel
    Soft, ///< filtered edges
};

/// Kinds of light the renderer knows.
enum class LightType
{
    Directional, ///< parallel rays along the object's forward axis (the sun, the moon)
};

/// A light on an object. A directional light shines along the object's forward axis with its
/// colour times its intensity, optionally filtered by a black-body colour temperature. Plain data;
/// the renderer reads it.
class Light : public Component
{
public:
    /// Per-frame code lists the enabled ones through Engine::Live<Light>().
    using LiveKind = Light;
    /// Number of layers, and of per-layer shadow distances.
    static constexpr int LayerCount = 32;

    LightType Type() const { return m_type; }
    void SetType(LightType type) { m_type = type; }
    /// Brightness multiplier, >= 0 (negative values are stored as 0).
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity < 0.0f ? 0.0f : intensity; }
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    /// Colour temperature in kelvin, used when UseColorTemperature() is on.
    float ColorTemperature() const { return m_colorTemperature; }
    void SetColorTemperature(float kelvin) { m_colorTemperature = kelvin; }
    bool UseColorTemperature() const { return m_useColorTemperature; }
    void SetUseColorTemperature(bool on) { m_useColorTemperature = on; }

    /// Shadows of the first directional light that casts any are drawn (cascaded maps over the
    /// quality settings' shadow distance); others light without shadows.
    LightShadows Shadows() const { return m_shadows; }
    void SetShadows(LightShadows shadows) { m_shadows = shadows; }
    /// Darkness of the shadow, 0 (none) to 1 (only ambient light in it); clamped.
    float ShadowStrength() const { return m_shadowStrength; }
    void SetShadowStrength(float strength) { m_shadowStrength = strength < 0 ? 0 : strength > 1 ? 1 : strength; }

    /// Per-layer shadow distances in metres; 0 means the quality settings' shadow distance.
    const std::array<float, LayerCount>& LayerShadowCullDistances() const
    {
        return m_layerShadowCullDistances;
    }
    /// Replaces the per-layer shadow distances; anything but 32 values is refused with a warning.
    void SetLayerShadowCullDistances(std::span<const float> distances);

    /// Unit direction the light travels in, world space.
    Vector3 Direction() const;
    /// The colour that reaches a surface facing the light: colour x temperature filter x intensity.
    Color EffectiveColor() const;

    /// The colour of a black body at `kelvin` (clamped to 1000..40000), normalised so its largest
    /// channel is 1 (6600 K is close to white).
    static Color ColorFromTemperature(float kelvin);

private:
    LightType m_type = LightType::Directional;
    float m_intensity = 1.0f;
    Color m_color = Color::White();
    float m_colorTemperature = 6570.0f;
    bool m_useColorTemperature = false;
    LightShadows m_shadows = LightShadows::Soft;
    float m_shadowStrength = 1.0f;
    std::array<float, LayerCount> m_layerShadowCullDistances{};
};

} // namespace engine
