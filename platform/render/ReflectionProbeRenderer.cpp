/*
 * Fills a cube map for each reflection probe face by face and picks the map that applies at a
 * position. Update drops the entries of vanished probes, then visits the live ones, allocates
 * storage where needed and draws faces through one shared framebuffer and the caller's draw
 * callback. An entry remembers its next face between calls, so a picture can be spread over
 * several updates. While Update draws, m_capturing makes CubeMapAt answer 0, so the callback can
 * ask for reflections without sampling the map being written.
 */
#include "platform/render/ReflectionProbeRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ReflectionProbe.h"

#include <algorithm>
#include <limits>

namespace engine
{
namespace
{
constexpr int kFaceCount = 6;

// The index fills the upper 32 bits and the generation the lower ones, so index 2 with generation
// 5 gives 0x0000000200000005. A handle with the same index but another generation therefore gets
// an entry of its own.
std::uint64_t KeyOf(Handle handle) { return (static_cast<std::uint64_t>(handle.index) << 32) | handle.generation; }

} // namespace

Quaternion ReflectionProbeRenderer::FaceRotation(int face)
{
    // A cube face's picture has its rows running downwards (the side faces are upside down); the
    // turns are the plain camera turns that see each face that way.
    switch (face)
    {
    case 0:
        return Quaternion::Euler(0.0f, -90.0f, 180.0f);
    case 1:
        return Quaternion::Euler(0.0f, 90.0f, 180.0f);
    case 2:
        return Quaternion::Euler(-90.0f, 0.0f, 180.0f);
    case 3:
        return Quaternion::Euler(90.0f, 0.0f, 180.0f);
    case 4:
        return Quaternion::Euler(0.0f, 0.0f, 180.0f);
    default:
        return Quaternion::Euler(0.0f, 180.0f, 180.0f);
    }
}

ReflectionProbeRenderer::~ReflectionProbeRenderer()
{
    for (auto& [key, entry] : m_entries)
        Release(entry);
    if (m_framebuffer != 0)
        m_gl->DeleteFramebuffers(1, &m_framebuffer);
}

void ReflectionProbeRenderer::FaceAxes(int face, Vector3& forward, Vector3& up)
{
    // The X faces look the opposite way from their GL names to suit the mirrored lookup: a
    // direction of (1, 0, 0) is sampled as (-1, 0, 0), which hits GL's -X face, index 1, whose
    // forward here is +X. Both tables must stay in step with FaceRotation().
    static constexpr Vector3 kForward[kFaceCount] = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    static constexpr Vector3 kUp[kFaceCount] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
    forward = kForward[face];
    up = kUp[face];
}

ReflectionProbeRenderer::Entry& ReflectionProbeRenderer::EntryFor(ReflectionProbe& probe)
{
    // A probe seen for the first time gets a default entry here; its zero cube map makes Update()
    // allocate one.
    Entry& entry = m_entries[KeyOf(probe.GetHandle())];
    entry.owner = &probe;
    return entry;
}

void ReflectionProbeRenderer::Allocate(Entry& entry, int size, bool hdr)
{
    // Old storage goes first, and progress is reset at the end, so after a change of size or
    // format the probe offers no map until six new faces are done.
    Release(entry);
    const GlFunctions& gl = *m_gl;
    gl.GenTextures(1, &entry.cubeMap);
    gl.BindTexture(GL_TEXTURE_CUBE_MAP, entry.cubeMap);
    for (int face = 0; face < kFaceCount; ++face)
        gl.TexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, hdr ? GL_RGBA16F : GL_RGBA8, size,
                      size, 0, GL_RGBA, hdr ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, and the default minification filter expects mipmaps, which would leave
    // the texture incomplete.
    gl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        gl.TexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
    gl.BindTexture(GL_TEXTURE_CUBE_MAP, 0);
    gl.GenRenderbuffers(1, &entry.depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, entry.depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size, size);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    entry.size = size;
    entry.hdr = hdr;
    entry.nextFace = 0;
    entry.complete = false;
}

void ReflectionProbeRenderer::Release(Entry& entry)
{
    if (entry.cubeMap != 0)
        m_gl->DeleteTextures(1, &entry.cubeMap);
    if (entry.depth != 0)
        m_gl->DeleteRenderbuffers(1, &entry.depth);
    // Zeroed names make a second release harmless and mark the entry as needing storage.
    entry.cubeMap = entry.depth = 0;
}

void ReflectionProbeRenderer::DrawFace(Entry& entry, ReflectionProbe& probe, int face, const DrawView& draw)
{
    const GlFunctions& gl = *m_gl;
    if (m_framebuffer == 0)
        gl.GenFramebuffers(1, &m_framebuffer);
    // One framebuffer is pointed at each face in turn. The depth buffer is shared by the six faces
    // too, so its contents carry over until something clears them.
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                            static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), entry.cubeMap, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, entry.depth);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        Log::Error("A reflection probe's picture cannot be drawn: its framebuffer is incomplete");
        return;
    }
    Camera* camera = probe.CaptureCamera();
    camera->Node().SetRotation(FaceRotation(face));
    draw(*camera, m_framebuffer, entry.size, entry.hdr);
}

void ReflectionProbeRenderer::Update(Engine& engine, const DrawView& draw)
{
    for (auto it = m_entries.begin(); it != m_entries.end();)
    {
        if (it->second.owner)
        {
            ++it;
            continue;
        }
        Release(it->second);
        it = m_entries.erase(it);
    }
    m_capturing = true;
    for (ReflectionProbe* probe : engine.Live<ReflectionProbe>())
    {
        if (!probe->Object().ActiveInHierarchy() || probe->mode == ReflectionProbeMode::Baked)
            continue;
        Entry& entry = EntryFor(*probe);
        // A picture that was begun is carried on even if the probe no longer asks for one;
        // otherwise the cube would stay a mix of new and old faces.
        const bool inProgress = entry.nextFace > 0;
        if (!inProgress && !probe->WantsRender())
            continue;
        // The clamped size is what gets compared with the entry, so a resolution of 5000 settles
        // at 2048 instead of reallocating on each update.
        const int size = std::clamp(probe->resolution, 16, 2048);
        if (entry.cubeMap == 0 || entry.size != size || entry.hdr != probe->hdr)
            Allocate(entry, size, probe->hdr);
        // Slicing by faces spreads one picture over six frames; the others draw it whole.
        const int faces =
            probe->timeSlicingMode == ReflectionProbeTimeSlicingMode::IndividualFaces ? 1 : kFaceCount;
        // A sliced probe with nextFace at 4 draws face 4 and leaves 5 for the next update; an
        // unsliced one runs from 0 to 5 here.
        for (int i = 0; i < faces && entry.nextFace < kFaceCount; ++i)
            DrawFace(entry, *probe, entry.nextFace++, draw);
        if (entry.nextFace >= kFaceCount)
        {
            // The flag stays set during later redraws, so a sliced probe keeps offering its map
            // while its faces are replaced one by one.
            entry.nextFace = 0;
            entry.complete = true;
            probe->MarkRendered();
        }
    }
    m_capturing = false;
}

GLuint ReflectionProbeRenderer::CubeMapAt(Engine& engine, Vector3 position) const
{
    if (m_capturing)
        return 0;
    GLuint nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (ReflectionProbe* probe : engine.Live<ReflectionProbe>())
    {
        const auto found = m_entries.find(KeyOf(probe->GetHandle()));
        if (found == m_entries.end() || !found->second.complete || !probe->Object().ActiveInHierarchy())
            continue;
        // The first probe found whose box holds the position wins at once, even if another is
        // closer; distance decides only when no box holds it.
        if (probe->Contains(position))
            return found->second.cubeMap;
        const float distance = Vector3::Distance(position, probe->CapturePosition());
        if (distance < best)
        {
            best = distance;
            nearest = found->second.cubeMap;
        }
    }
    return nearest;
}

} // namespace engine
