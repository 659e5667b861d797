/*
 * Derives a light's direction from its node's forward axis and its colour from the base colour, an
 * optional temperature tint and the intensity. Intensity scales red, green and blue without a
 * clamp, so results may exceed 1, while alpha passes through unchanged.
 */
#include "platform/engine/render/Light.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneNode.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{

void Light::SetLayerShadowCullDistances(std::span<const float> distances)
{
    if (distances.size() != m_layerShadowCullDistances.size())
    {
        Log::Warning("Light layer shadow distances need 32 values, got " + std::to_string(distances.size()));
        return;
    }
    std::copy(distances.begin(), distances.end(), m_layerShadowCullDistances.begin());
}

Vector3 Light::Direction() const
{
    return Node().Forward().Normalized();
}

Color Light::EffectiveColor() const
{
    const Color filter = m_useColorTemperature ? ColorFromTemperature(m_colorTemperature) : Color::White();
    return {m_color.r * filter.r * m_intensity, m_color.g * filter.g * m_intensity,
            m_color.b * filter.b * m_intensity, m_color.a};
}

Color Light::ColorFromTemperature(float kelvin)
{
    // A fit of the black-body curve in sRGB-like primaries, accurate to a few per cent between
    // 1000 K and 40000 K; good enough for tinting the sun.
    const double t = std::clamp(static_cast<double>(kelvin), 1000.0, 40000.0) / 100.0;
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    // Here t is in hundreds of kelvin. Red stays full up to 6600 K and blue above it. The cut-off
    // at 19 also keeps the logarithm for blue away from t - 10 = 0 at 1000 K.
    if (t <= 66.0)
    {
        r = 255.0;
        g = 99.4708025861 * std::log(t) - 161.1195681661;
        b = t <= 19.0 ? 0.0 : 138.5177312231 * std::log(t - 10.0) - 305.0447927307;
    }
    else
    {
        r = 329.698727446 * std::pow(t - 60.0, -0.1332047592);
        g = 288.1221695283 * std::pow(t - 60.0, -0.0755148492);
        b = 255.0;
    }
    r = std::clamp(r, 0.0, 255.0);
    g = std::clamp(g, 0.0, 255.0);
    b = std::clamp(b, 0.0, 255.0);
    // One channel is 255 in either branch, so the brightest always comes out as 1. At 1000 K green
    // is about 67.9, giving roughly (1, 0.27, 0).
    const double peak = std::max({r, g, b, 1.0});
    return {static_cast<float>(r / peak), static_cast<float>(g / peak), static_cast<float>(b / peak), 1.0f};
}

} // namespace engine
