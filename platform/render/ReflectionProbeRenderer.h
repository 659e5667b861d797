#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/render/GlFunctions.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace engine
{

class Camera;
class Engine;
class ReflectionProbe;

/// Keeps one cube map per reflection probe and draws the probes' pictures when they want them: each
/// face through the probe's hidden 90-degree camera, one face a frame for a probe that slices its
/// work over faces. Shaders look a world direction `r` up as `texture(cube, vec3(-r.x, r.y, r.z))`:
/// the scene is left-handed, cube maps are not.
///
/// Created, used and destroyed while the context of `gl` is current.
class ReflectionProbeRenderer
{
public:
    /// Draws one view of `camera` into `framebuffer`, `size` pixels square.
    using DrawView = std::function<void(Camera& camera, GLuint framebuffer, int size, bool hdr)>;

    explicit ReflectionProbeRenderer(const GlFunctions& gl) : m_gl(&gl) {}
    ~ReflectionProbeRenderer();
    ReflectionProbeRenderer(const ReflectionProbeRenderer&) = delete;
    ReflectionProbeRenderer& operator=(const ReflectionProbeRenderer&) = delete;

    /// Draws the faces the enabled probes want this frame; drops the maps of probes that are gone.
    void Update(Engine& engine, const DrawView& draw);
    /// The cube map reflected at `position`: the enabled probe whose box holds it, else the nearest
    /// one; only probes with a whole picture count. 0 for none, and while a probe is being drawn
    /// (a face cannot reflect the map it is drawn into).
    GLuint CubeMapAt(Engine& engine, Vector3 position) const;

    /// The orientation of the capture camera for cube face `face` (GL order +X, -X, +Y, -Y, +Z, -Z):
    /// its forward and up axes, and the turn that gives them.
    static void FaceAxes(int face, Vector3& forward, Vector3& up);
    static Quaternion FaceRotation(int face);

private:
    struct Entry
    {
        Ref<ReflectionProbe> owner;
        GLuint cubeMap = 0;
        GLuint depth = 0;
        int size = 0;
        bool hdr = false;
        int nextFace = 0;       ///< next face to draw of the picture in progress
        bool complete = false;  ///< a whole picture was drawn
    };
    Entry& EntryFor(ReflectionProbe& probe);
    void Allocate(Entry& entry, int size, bool hdr);
    void DrawFace(Entry& entry, ReflectionProbe& probe, int face, const DrawView& draw);
    void Release(Entry& entry);

    const GlFunctions* m_gl;
    GLuint m_framebuffer = 0;
    std::unordered_map<std::uint64_t, Entry> m_entries;
    bool m_capturing = false;
};

} // namespace engine
