/*
 * Fills the function table by running the entry-point list through LoadOne, which stores each
 * pointer and collects the names that were not found. Loading does not stop at the first gap, so a
 * single log line names everything the driver lacks.
 */
#include "platform/render/GlFunctions.h"

#include "platform/engine/Log.h"

#include <string>

namespace engine
{
namespace
{
template <typename Pointer>
void LoadOne(Pointer& slot, const char* name, const GlFunctions::Loader& loader, std::string& missing)
{
    // Calling an empty std::function would throw, so an empty loader is treated as finding nothing
    // and each name is reported missing.
    slot = reinterpret_cast<Pointer>(loader ? loader(name) : nullptr);
    if (slot == nullptr)
        missing += (missing.empty() ? "" : ", ") + std::string(name);
}
} // namespace

bool GlFunctions::Load(const Loader& loader)
{
    std::string missing;
// The list supplies the bare name, which serves both as the member to fill and, with "gl" in
// front, as the name to look up: Clear becomes LoadOne((Clear), "glClear", loader, missing).
#define RIDGEHAUL_GL_LOAD(type, name) LoadOne((name), "gl" #name, loader, missing);
    RIDGEHAUL_GL_FUNCTIONS(RIDGEHAUL_GL_LOAD)
#undef RIDGEHAUL_GL_LOAD
    if (missing.empty())
        return true;
    Log::Error("OpenGL entry points missing: " + missing);
    return false;
}

} // namespace engine
