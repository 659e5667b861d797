/*
 * These tests drive GL objects on an off-screen context and judge them by the pixels read back and
 * the lines logged. The fixture holds one context in a static pointer and makes it current before
 * each test, so GL state left bound by one test is still there for the next. The drawing tests
 * create a target, clear it, optionally draw with a shader program, then read the result into an
 * image. The failure tests instead expect a null pointer and count the captured log lines.
 */
#include "platform/render/RenderTarget.h"

#include "platform/engine/Log.h"
#include "platform/render/GlContext.h"
#include "platform/render/ShaderProgram.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
using engine::Color;
using engine::GlContext;
using engine::GlFunctions;
using engine::Image;
using engine::LogCapture;
using engine::PixelFormat;
using engine::RenderTarget;
using engine::ShaderProgram;

// The position goes out unchanged with w = 1, so the vertices the tests supply are already
// normalized device coordinates and no matrix takes part.
constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";

constexpr const char* FragmentSource = R"(#version 330 core
uniform vec4 color;
out vec4 fragment;
void main() { fragment = color; }
)";

// Alpha counts too, which the readback cases rely on to tell a stored 0.5 from a filled-in 1. The
// bound is inclusive and applies to each channel separately.
bool SameColor(const Color& a, const Color& b, float tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// One context for the whole suite: creating a Mesa context costs far more than the tests themselves.
class OffscreenTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_context = GlContext::CreateOffscreen(); }
    static void TearDownTestSuite() { s_context.reset(); }

    // A fatal failure here makes GoogleTest skip the test body, so the bodies can dereference
    // s_context without a check of their own.
    void SetUp() override
    {
        ASSERT_NE(s_context, nullptr) << "no off-screen OpenGL context (is Mesa's EGL driver installed?)";
        ASSERT_TRUE(s_context->MakeCurrent());
    }

    const GlFunctions& Gl() const { return s_context->Gl(); }

    static std::unique_ptr<GlContext> s_context;
};

// The derived readback suite inherits the suite hooks and this same pointer. GoogleTest tears one
// suite down before setting up the next, so each suite gets its own context in turn.
std::unique_ptr<GlContext> OffscreenTest::s_context;

TEST_F(OffscreenTest, ContextIsCoreThreeThreeOrNewer)
{
    GLint major = 0;
    GLint minor = 0;
    Gl().GetIntegerv(GL_MAJOR_VERSION, &major);
    Gl().GetIntegerv(GL_MINOR_VERSION, &minor);
    // Folding the version into one number keeps the comparison right across major versions: 3.3
    // gives 33 and 4.0 gives 40, while 3.2 gives 32 and fails.
    EXPECT_GE(major * 10 + minor, 33) << s_context->Version();
    GLint profile = 0;
    Gl().GetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
    EXPECT_FALSE(s_context->Renderer().empty());
}

TEST_F(OffscreenTest, ClearedTargetWithTriangleReadsBackTopDown)
{
    const GlFunctions& gl = Gl();
    std::unique_ptr<RenderTarget> target = RenderTarget::Create(gl, 256, 128, false);
    ASSERT_NE(target, nullptr);
    std::unique_ptr<ShaderProgram> program = ShaderProgram::Create(gl, VertexSource, FragmentSource);
    ASSERT_NE(program, nullptr);

    // With 8 bits a channel, 0.2, 0.4 and 0.6 are exactly 51, 102 and 153. The triangle's 0.5 is
    // 127.5 and has to round one way or the other, hence the tolerance of one step below.
    const Color clear(0.2f, 0.4f, 0.6f, 1.0f);
    const Color triangle(1.0f, 0.5f, 0.0f, 1.0f);
    // A triangle in the upper half only: read back in the wrong row order it lands in the lower half.
    const float vertices[] = {-0.5f, 0.1f, 0.5f, 0.1f, 0.0f, 0.9f};
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    // A core profile has no usable default vertex array, so one must be bound before the attribute
    // calls, which record their state in it.
    gl.GenVertexArrays(1, &vertexArray);
    gl.BindVertexArray(vertexArray);
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
    // The attribute takes its data from whatever is bound to GL_ARRAY_BUFFER at this moment, so
    // the buffer must be bound first. The null pointer is a byte offset of zero into that buffer.
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    gl.EnableVertexAttribArray(0);

    target->Clear(clear);
    program->Use();
    // Uniform4f writes to the program in use, so it must follow Use().
    gl.Uniform4f(program->UniformLocation("color"), triangle.r, triangle.g, triangle.b, triangle.a);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    // GL keeps an error until it is asked for, so this one query answers for the calls made before
    // it as well as for the draw.
    EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));

    const Image image = target->ReadPixels();
    // The bindings and objects are given up before the first ASSERT on the image, because a failed
    // ASSERT returns at once and would leave them behind in the shared context.
    gl.UseProgram(0);
    gl.BindVertexArray(0);
    gl.DeleteBuffers(1, &buffer);
    gl.DeleteVertexArrays(1, &vertexArray);

    ASSERT_EQ(image.Width(), 256);
    ASSERT_EQ(image.Height(), 128);
    const float byte = 1.0f / 255.0f;
    for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 127}, {255, 127}})
        EXPECT_TRUE(SameColor(image.GetPixel(x, y), clear, byte)) << x << "," << y;
    // Centroid at NDC (0, 0.37): column 128, row 40 from the top.
    EXPECT_TRUE(SameColor(image.GetPixel(128, 40), triangle, byte));
    // The mirror of row 40 about the middle. In an image with its rows upside down the triangle
    // would show here.
    EXPECT_TRUE(SameColor(image.GetPixel(128, 128 - 40), clear, byte));
    // Tip near the top edge (row 6.4), base just above the middle (row 57.6).
    EXPECT_TRUE(SameColor(image.GetPixel(128, 9), triangle, byte));
    // Row 3 lies above the tip and row 9 just below it, so together they pin the top edge. Rows 56
    // and 60 do the same for the base.
    EXPECT_TRUE(SameColor(image.GetPixel(128, 3), clear, byte));
    EXPECT_TRUE(SameColor(image.GetPixel(128, 56), triangle, byte));
    EXPECT_TRUE(SameColor(image.GetPixel(128, 60), clear, byte));
}

// One round trip: what is cleared into the target and what must come back. The two colors differ
// where storing or converting loses something.
struct Readback
{
    bool highDynamicRange;
    PixelFormat format;
    Color clear;
    Color expected;
    float tolerance;
};

class OffscreenReadbackTest : public OffscreenTest, public testing::WithParamInterface<Readback>
{
};

// 37 pixels wide: RGB rows of 111 bytes, which GL pads to 112 unless told otherwise.
TEST_P(OffscreenReadbackTest, ReadsEveryPixelInTheRequestedFormat)
{
    const Readback& c = GetParam();
    std::unique_ptr<RenderTarget> target = RenderTarget::Create(Gl(), 37, 5, c.highDynamicRange);
    ASSERT_NE(target, nullptr);
    target->Clear(c.clear);
    const Image image = target->ReadPixels(c.format);
    ASSERT_EQ(image.Format(), c.format);
    ASSERT_EQ(image.Width(), 37);
    ASSERT_EQ(image.Height(), 5);
    // ASSERT stops at the first wrong pixel. Visiting all 185 matters because a wrong row stride
    // leaves the first row right and shifts the later ones.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            ASSERT_TRUE(SameColor(image.GetPixel(x, y), c.expected, c.tolerance)) << x << "," << y;
}

// Rgb8 has no alpha, so 0.5 comes back as 1. The third case reads floats from an ordinary target
// and still gets 1 for 2.5: the target's storage limits the range, not the readback format. Only
// the high dynamic range target returns 2.5 and -0.25 unchanged.
INSTANTIATE_TEST_SUITE_P(
    Formats, OffscreenReadbackTest,
    testing::Values(
        Readback{false, PixelFormat::Rgb8, {0.2f, 0.4f, 0.6f, 0.5f}, {0.2f, 0.4f, 0.6f, 1.0f}, 1 / 255.0f},
        Readback{false, PixelFormat::Rgba8, {0.2f, 0.4f, 0.6f, 0.5f}, {0.2f, 0.4f, 0.6f, 0.5f}, 1 / 255.0f},
        Readback{
            false, PixelFormat::RgbaFloat, {2.5f, 0.4f, 0.6f, 1.0f}, {1.0f, 0.4f, 0.6f, 1.0f}, 1 / 255.0f},
        Readback{
            true, PixelFormat::RgbaFloat, {2.5f, -0.25f, 0.6f, 1.0f}, {2.5f, -0.25f, 0.6f, 1.0f}, 1e-3f}));

TEST_F(OffscreenTest, RefusedSizeIsLoggedAndGivesNoTarget)
{
    // The capture must exist before the calls it listens to. Two refusals must give two lines in
    // total, so neither may be silent or log twice.
    LogCapture log;
    EXPECT_EQ(RenderTarget::Create(Gl(), 0, 10, false), nullptr);
    EXPECT_EQ(RenderTarget::Create(Gl(), 100000, 10, true), nullptr);
    EXPECT_EQ(log.Lines().size(), 2u);
}

// A broken shader gives no program and one error line that carries the driver's own explanation.
TEST_F(OffscreenTest, BrokenShadersGiveNoProgramAndLogTheDriversLog)
{
    constexpr const char* Broken = "#version 330 core\nvoid main() { this is not GLSL; }\n";
    // Compiles, but a stage without an entry point cannot be linked.
    constexpr const char* NoMain = "#version 330 core\nvoid helper() {}\n";
    const struct
    {
        const char* vertex;
        const char* fragment;
        std::string prefix;
    } cases[] = {
        {Broken, FragmentSource, "Vertex shader does not compile: "},
        {VertexSource, Broken, "Fragment shader does not compile: "},
        {NoMain, FragmentSource, "Shader program does not link: "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.prefix);
        // A new capture for each case keeps the count at one line per failure instead of adding up
        // over the loop.
        LogCapture log;
        EXPECT_EQ(ShaderProgram::Create(Gl(), c.vertex, c.fragment), nullptr);
        // This has to be fatal, since the next statement indexes the first line.
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& text = log.Lines()[0].text;
        EXPECT_EQ(text.substr(0, c.prefix.size()), c.prefix);
        EXPECT_GT(text.size(), c.prefix.size()) << "the driver's log is missing";
    }
}

} // namespace
