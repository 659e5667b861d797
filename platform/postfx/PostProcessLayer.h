#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Color.h"

namespace engine
{

/// Edge smoothing done after the scene is drawn (multi-sampling is the quality settings' sample
/// count on cameras that allow it).
enum class AntialiasingMode
{
    None,
    Fxaa, ///< fast approximate: blurs edges found by their contrast, one pass
};

/// How colours above 1 of a high-dynamic-range picture are brought into the displayable range.
enum class ToneMapper
{
    None,    ///< clipped
    Neutral, ///< a soft shoulder that keeps hues
    Aces,    ///< filmic contrast
};

/// Brightness multiplier of the picture before tone mapping.
struct ExposureSettings
{
    bool enabled = false;
    float exposure = 1.0f;       ///< fixed multiplier, 0..5, or the key value's scale when automatic
    bool automatic = false;      ///< follows the picture's average brightness toward middle grey
    float minimum = 0.25f;       ///< automatic exposure's range of multipliers
    float maximum = 4.0f;
    float adaptationSpeed = 2.0f; ///< per second; higher follows a change of light faster
};

/// Blur sizes of the depth of field; larger costs more.
enum class KernelSize
{
    Small,
    Medium,
    Large,
    VeryLarge,
};

/// Thin-lens depth of field: sharp at the focus distance, blurred in front of and behind it.
struct DepthOfFieldSettings
{
    bool active = false;
    float focusDistance = 10.0f; ///< metres, 0.01..300
    float aperture = 5.6f;       ///< f-number, 0.1..32; lower blurs more
    float focalLength = 50.0f;   ///< millimetres, 0.05..300 (a 24 mm high sensor); longer blurs more
    KernelSize kernelSize = KernelSize::Medium;
};

/// A blur of the whole picture, e.g. behind a pause screen.
struct BlurSettings
{
    bool active = false;
    float radius = 8.0f; ///< pixels at 720 rows, scaled with the picture's height
};

/// Darkened corners.
struct VignetteSettings
{
    bool active = false;
    float intensity = 0.35f;  ///< 0..1
    float smoothness = 0.4f;  ///< 0.01..1, width of the fade
    Color color{0, 0, 0, 1};
};

/// Colour grading after tone mapping.
struct ColorGradingSettings
{
    bool active = false;
    float saturation = 1.0f; ///< 0 grey, 1 unchanged, up to 2
    float contrast = 1.0f;   ///< around middle grey, 0..2
    Color colorFilter = Color::White();
    float temperature = 0.0f; ///< -1 cooler (blue) .. 1 warmer (orange)
};

/// The image effects of the camera on the same object, applied in this order after the scene is
/// drawn: exposure, depth of field, blur, tone mapping, colour grading, vignette, anti-aliasing.
/// An effect that is off costs nothing; with every effect off the scene is drawn straight to its
/// target as without a layer. Plain data; the renderer reads it.
class PostProcessLayer : public Component
{
public:
    ExposureSettings& Exposure() { return m_exposure; }
    const ExposureSettings& Exposure() const { return m_exposure; }
    DepthOfFieldSettings& DepthOfField() { return m_depthOfField; }
    const DepthOfFieldSettings& DepthOfField() const { return m_depthOfField; }
    BlurSettings& Blur() { return m_blur; }
    const BlurSettings& Blur() const { return m_blur; }
    VignetteSettings& Vignette() { return m_vignette; }
    const VignetteSettings& Vignette() const { return m_vignette; }
    ColorGradingSettings& ColorGrading() { return m_colorGrading; }
    const ColorGradingSettings& ColorGrading() const { return m_colorGrading; }

    /// Tone mapping of a high-dynamic-range picture (cameras that allow it); Aces by default.
    ToneMapper GetToneMapper() const { return m_toneMapper; }
    void SetToneMapper(ToneMapper mapper) { m_toneMapper = mapper; }
    AntialiasingMode Antialiasing() const { return m_antialiasing; }
    void SetAntialiasing(AntialiasingMode mode) { m_antialiasing = mode; }

    /// True when any effect is on, so the scene must first go into a picture of its own.
    bool AnyEffect() const
    {
        return m_exposure.enabled || m_depthOfField.active || m_blur.active || m_vignette.active ||
               m_colorGrading.active || m_toneMapper != ToneMapper::None ||
               m_antialiasing != AntialiasingMode::None;
    }

private:
    ExposureSettings m_exposure;
    DepthOfFieldSettings m_depthOfField;
    BlurSettings m_blur;
    VignetteSettings m_vignette;
    ColorGradingSettings m_colorGrading;
    ToneMapper m_toneMapper = ToneMapper::Aces;
    AntialiasingMode m_antialiasing = AntialiasingMode::None;
};

} // namespace engine
