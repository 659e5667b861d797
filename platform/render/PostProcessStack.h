#pragma once

#include "platform/postfx/PostProcessLayer.h"
#include "platform/render/EffectTarget.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/ShaderProgram.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine
{

/// Runs a camera's image effects: the scene is drawn into a picture of its own (at the dynamic
/// resolution scale, multi-sampled when asked), then exposure, depth of field, blur, tone mapping,
/// colour grading, vignette and FXAA turn it into the output framebuffer at full size. Passes of
/// effects that are off are not run, and shader variants leave out what is off.
///
/// Created, used and destroyed while the context of `gl` is current.
class PostProcessStack
{
public:
    /// What one camera's picture needs.
    struct Frame
    {
        const PostProcessLayer* layer = nullptr; ///< null: no effects (scaling or multi-sampling only)
        int outputWidth = 1, outputHeight = 1;   ///< the framebuffer the result goes to
        int sceneWidth = 1, sceneHeight = 1;     ///< the scene's picture, at most the output size
        bool highDynamicRange = false;           ///< the scene keeps colours above 1
        bool outputHighDynamicRange = false;     ///< the output keeps them too: no tone mapping
        int samples = 1;                         ///< multi-sampling of the scene
        float nearPlane = 0.3f, farPlane = 1000.0f;
        float deltaTime = 1.0f / 60.0f; ///< seconds since the last frame, for automatic exposure
    };

    /// Whether `layer`, a scene scaled below the output size or multi-sampling need a picture of
    /// their own; otherwise the scene is drawn straight into its target.
    static bool Needed(const PostProcessLayer* layer, bool scaled, int samples);

    /// Null (logged) when the shaders do not build.
    static std::unique_ptr<PostProcessStack> Create(const GlFunctions& gl);
    ~PostProcessStack();
    PostProcessStack(const PostProcessStack&) = delete;
    PostProcessStack& operator=(const PostProcessStack&) = delete;

    /// The framebuffer to draw the scene into for `frame` (sized sceneWidth x sceneHeight); 0
    /// (logged) when its picture cannot be created.
    GLuint BeginScene(const Frame& frame);
    /// Runs the effects on the scene drawn since BeginScene() and writes the result into `output`.
    void Finish(const Frame& frame, GLuint output);
    /// Passes the last Finish() ran.
    int LastPassCount() const { return m_lastPasses; }

private:
    explicit PostProcessStack(const GlFunctions& gl) : m_gl(&gl) {}

    struct Program
    {
        std::unique_ptr<ShaderProgram> program;
        std::unordered_map<std::string, GLint> uniforms; ///< looked up once, when built
        GLint operator[](const char* name) const;
    };
    const Program* Composite(unsigned key);
    const Program* Fxaa(bool sameSize);
    std::unique_ptr<Program> Build(const char* fragmentSource, const std::string& defines,
                                   std::initializer_list<const char*> uniformNames,
                                   const char* vertexSource = nullptr);
    EffectTarget* Target(std::unique_ptr<EffectTarget>& slot, const EffectTarget::Format& format);
    GLuint Exposure(const Frame& frame, GLuint scene);
    GLuint DepthOfField(const Frame& frame, GLuint scene);
    GLuint Blur(const Frame& frame, GLuint source);
    void DrawPass(const Program& program, GLuint framebuffer, int width, int height);

    const GlFunctions* m_gl;
    GLuint m_emptyVertexArray = 0;
    std::unique_ptr<EffectTarget> m_scene, m_ping, m_pong, m_graded, m_luminance;
    std::array<std::unique_ptr<EffectTarget>, 2> m_adapted; ///< ping-pong of the adapted brightness
    int m_adaptedCurrent = 0;
    bool m_adaptedFresh = true;
    std::unique_ptr<Program> m_depthOfField, m_blur, m_luminanceProgram, m_adaptProgram;
    std::unordered_map<unsigned, std::unique_ptr<Program>> m_composites;
    std::array<std::unique_ptr<Program>, 2> m_fxaa; ///< reading a picture of the output's size or not
    int m_lastPasses = 0;
};

} // namespace engine
