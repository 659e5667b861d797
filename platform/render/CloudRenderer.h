#pragma once

#include "platform/engine/render/CloudLayer.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/Matrix4.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/SkyRenderer.h"

#include <memory>

namespace engine
{

/// Draws a cloud layer over the sky: one full-screen triangle on the far plane, blended over the sky
/// where nothing covers it. The clouds are two drifting lookups of a tiling noise picture projected
/// on a dome above the eye, thresholded by the cover, shaded between the shade colour and the
/// sunlit colour, brighter towards the sun and fogged towards the horizon like the sky.
///
/// Created, used and destroyed while the context of `gl` is current.
class CloudRenderer
{
public:
    /// Null (logged) when the shader does not build.
    static std::unique_ptr<CloudRenderer> Create(const GlFunctions& gl);
    ~CloudRenderer();
    CloudRenderer(const CloudRenderer&) = delete;
    CloudRenderer& operator=(const CloudRenderer&) = delete;

    /// Blends `layer` over the sky seen through `projection * view`; `maxValue` caps colours.
    void Draw(const CloudLayer& layer, const Matrix4& projection, const Matrix4& view, float maxValue,
              const SkyRenderer::Lighting& lighting);

private:
    explicit CloudRenderer(const GlFunctions& gl) : m_gl(&gl) {}
    void MakeNoise();

    const GlFunctions* m_gl;
    std::unique_ptr<ShaderProgram> m_program;
    struct Uniforms
    {
        GLint inverseViewProjection, noise, offset, scale, coverage, opacity, brightness, litColor, shadeColor,
            horizonFade, sunDirection, sunColor, fogColor, horizonFog, maxValue;
    } m_u{};
    GLuint m_noise = 0;
    GLuint m_emptyVertexArray = 0;
};

} // namespace engine
