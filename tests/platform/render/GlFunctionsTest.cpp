#include "platform/render/GlFunctions.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>
#include <string_view>

namespace
{
using engine::GlFunctions;
using engine::LogCapture;

// A window library that lacks an entry point must be refused up front, naming it, rather than
// crash at the first draw through a null pointer.
TEST(GlFunctionsTest, MissingEntryPointsAreNamedAndRefused)
{
    static int marker = 0;
    GlFunctions gl;
    LogCapture log;
    const bool loaded = gl.Load(
        [](const char* name) -> void*
        {
            const std::string_view text(name);
            return text == "glDrawElements" || text == "glReadPixels" ? nullptr : &marker;
        });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(gl.DrawElements, nullptr);
    EXPECT_NE(gl.Clear, nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "OpenGL entry points missing: glReadPixels, glDrawElements");

    EXPECT_FALSE(GlFunctions().Load(nullptr));
}

} // namespace
