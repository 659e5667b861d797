/*
 * Builds an OpenGL context with no window or surface, in steps that each depend on the one before:
 * a shared EGL display, a context on it, making it current, loading the entry points and checking
 * the version. The display is shared by all contexts of the process behind a mutex, while each
 * GlContext owns and destroys its own context. A failed step is logged and ends the creation with
 * null, and the half-built object's destructor releases what was already acquired.
 */
#include "platform/render/GlContext.h"

#include "platform/engine/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstdio>
#include <mutex>
#include <string_view>

namespace engine
{
namespace
{
// The display is opened once and stays initialised for the life of the process: eglTerminate would
// unload the driver, whose statics still hold allocations (reported as leaks once unmapped), and
// the next context would pay for loading it again.
std::mutex g_displayMutex;
// Guarded by g_displayMutex and set only once initialisation has succeeded, so after a failure the
// next call tries again from the start.
EGLDisplay g_display = EGL_NO_DISPLAY;

// eglGetError returns the error of this thread's latest EGL call and resets it, so this must run
// straight after the failing call, before any other EGL call. A bad match, for example, reads
// "0x3009".
std::string EglFailure(std::string_view step)
{
    char code[16];
    std::snprintf(code, sizeof(code), "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(step) + " failed (EGL error " + code + ")";
}

std::string EglErrorText(std::string_view step)
{
    return "Off-screen OpenGL is unavailable: " + EglFailure(step);
}

// Compares whole space-separated words, because a plain substring search would find
// "EGL_EXT_platform" inside "EGL_EXT_platform_base". A null list, which a failed eglQueryString
// returns, counts as having no extensions.
bool HasExtension(const char* extensions, std::string_view name)
{
    if (extensions == nullptr)
        return false;
    std::string_view list(extensions);
    for (std::size_t start = 0; start < list.size();)
    {
        std::size_t end = list.find(' ', start);
        if (end == std::string_view::npos)
            end = list.size();
        if (list.substr(start, end - start) == name)
            return true;
        start = end + 1;
    }
    return false;
}

// The lock is held for the whole set-up, so two threads creating their first contexts at once
// cannot both open and initialise the display.
EGLDisplay AcquireDisplay()
{
    std::lock_guard lock(g_displayMutex);
    if (g_display != EGL_NO_DISPLAY)
        return g_display;
    // Querying without a display lists the extensions of the EGL library itself, which must be
    // known before a display of a particular platform can be requested.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") ||
        !HasExtension(clientExtensions, "EGL_EXT_platform_base"))
    {
        Log::Error("Off-screen OpenGL is unavailable: EGL has no Mesa surfaceless platform "
                   "(is the Mesa EGL driver installed?)");
        return EGL_NO_DISPLAY;
    }
    // An extension function need not be exported by the EGL library, so it is looked up at run
    // time instead of being linked.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
    {
        Log::Error("Off-screen OpenGL is unavailable: eglGetPlatformDisplayEXT is missing");
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
    {
        Log::Error(EglErrorText("opening the surfaceless display"));
        return EGL_NO_DISPLAY;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (eglInitialize(display, &major, &minor) == EGL_FALSE)
    {
        Log::Error(EglErrorText("eglInitialize"));
        return EGL_NO_DISPLAY;
    }
    g_display = display;
    return display;
}

EGLContext CreateContext(EGLDisplay display)
{
    // eglCreateContext creates a context for the API bound on the calling thread, and the default
    // is OpenGL ES, so desktop OpenGL has to be chosen first.
    if (eglBindAPI(EGL_OPENGL_API) == EGL_FALSE)
    {
        Log::Error(EglErrorText("selecting the desktop OpenGL API"));
        return EGL_NO_CONTEXT;
    }
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!HasExtension(extensions, "EGL_KHR_surfaceless_context"))
    {
        Log::Error("Off-screen OpenGL is unavailable: the EGL driver cannot make a context current "
                   "without a surface");
        return EGL_NO_CONTEXT;
    }
    // No surface is ever created, so any OpenGL-capable configuration will do; drivers with
    // no-config contexts may also offer none at all.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match nothing, so the count is checked as well as the result.
    if (eglChooseConfig(display, configAttributes, &config, 1, &count) == EGL_FALSE || count < 1)
    {
        if (!HasExtension(extensions, "EGL_KHR_no_config_context"))
        {
            Log::Error("Off-screen OpenGL is unavailable: the EGL driver offers no OpenGL configuration");
            return EGL_NO_CONTEXT;
        }
        config = EGL_NO_CONFIG_KHR;
    }
    // Asking for 3.3 core gets the newest core version the driver has.
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    // EGL_NO_CONTEXT as the share argument gives each context its own textures, buffers and
    // programs.
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        Log::Error(EglErrorText("creating an OpenGL 3.3 core context"));
    return context;
}

// glGetString can return null, and building a std::string from null is undefined, so that case
// becomes an empty text.
std::string GlText(const GlFunctions& gl, GLenum name)
{
    const GLubyte* text = gl.GetString(name);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}
} // namespace

std::unique_ptr<GlContext> GlContext::CreateOffscreen()
{
    EGLDisplay display = AcquireDisplay();
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    std::unique_ptr<GlContext> result(new GlContext());
    // From here the destructor releases whatever was acquired.
    result->m_display = display;
    EGLContext context = CreateContext(display);
    if (context == EGL_NO_CONTEXT)
        return nullptr;
    result->m_context = context;
    // The context must be current before the loading and the queries below, since OpenGL calls act
    // on the thread's current context.
    if (!result->MakeCurrent())
    {
        Log::Error("Off-screen OpenGL is unavailable: the new context cannot be made current");
        return nullptr;
    }

    GlFunctions& gl = result->m_gl;
    const bool loaded =
        gl.Load([](const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); });
    // Passing this check does not prove the version: eglGetProcAddress may return a non-null
    // pointer for a function the context does not support, so the version is tested separately
    // below.
    if (!loaded)
    {
        Log::Error("Off-screen OpenGL is unavailable: the driver lacks OpenGL 3.3 functions");
        return nullptr;
    }
    GLint major = 0;
    GLint minor = 0;
    gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    // The texts are read before the version test because its error message quotes m_version.
    result->m_renderer = GlText(gl, GL_RENDERER);
    result->m_version = GlText(gl, GL_VERSION);
    // The numbers start at 0, so a query that writes nothing is refused too. Version 4.1 passes on
    // its major number alone, while 3.2 fails on the minor.
    if (major < 3 || (major == 3 && minor < 3))
    {
        Log::Error("Off-screen OpenGL is unavailable: the driver offers OpenGL " + result->m_version +
                   ", 3.3 core is needed");
        return nullptr;
    }
    return result;
}

// m_context is still null when context creation failed, and then there is nothing to release. The
// display is left open because other contexts may share it.
GlContext::~GlContext()
{
    if (m_context != nullptr)
    {
        // A context that is still current is only marked for deletion by eglDestroyContext, so it
        // is detached from this thread first.
        if (eglGetCurrentContext() == m_context)
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
    }
}

// The API is bound again on each call because the binding belongs to the thread, and this may run
// on a thread other than the one that created the context. EGL refuses a context that is current
// on another thread, so it must be released there first.
bool GlContext::MakeCurrent()
{
    if (eglBindAPI(EGL_OPENGL_API) == EGL_FALSE ||
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_FALSE)
    {
        Log::Error(EglFailure("Making the OpenGL context current"));
        return false;
    }
    return true;
}

} // namespace engine
