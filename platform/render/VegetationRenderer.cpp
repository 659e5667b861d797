/*
 * Draws trees and grass tufts of the live terrains as instances of two small meshes built once at
 * creation. Each drawing pass empties the instance lists it uses, gathers what is within reach and
 * inside the view from each terrain that is not culled, then uploads the list and issues one
 * instanced draw per kind. An instance is five floats: base position, height scale, width scale.
 * The colour pass and the depth pass share the tree list, so each must gather and draw before the
 * other starts.
 */
#include "platform/render/VegetationRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/render/BoxTests.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// The attribute locations must agree with those set in Build(). Height and width scale separately
// about the base, so an instance stays rooted where it was placed. A width scale of 1 tints by
// 0.9, one of 0.6 by 1.0.
constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 color;
layout(location = 3) in vec4 placement; // world position of the base, height scale
layout(location = 4) in float widthScale;
uniform mat4 viewProjection;
uniform vec3 cameraPosition;
out vec3 tint;
out vec3 worldNormal;
out float eyeDistance;
void main()
{
    vec3 world = placement.xyz + position * vec3(widthScale, placement.w, widthScale);
    // Wider instances are a shade darker, so a stand of trees is not one flat colour.
    tint = color * (1.15 - 0.25 * widthScale);
    worldNormal = normal;
    eyeDistance = length(world - cameraPosition);
    gl_Position = viewProjection * vec4(world, 1.0);
}
)";

// The light direction points from the light towards the scene, hence the minus, and must arrive
// with unit length as it is not normalised here. Linear fog from 10 to 110 leaves half the colour
// at distance 60; the lower bound of 1e-4 keeps equal start and end from dividing by zero. Modes
// other than 1, 2 and 3 mean no fog.
constexpr const char* FragmentSource = R"(#version 330 core
in vec3 tint;
in vec3 worldNormal;
in float eyeDistance;
uniform vec3 ambient;
uniform vec3 lightDirection;
uniform vec3 lightColor;
uniform vec3 fogColor;
uniform int fogMode;
uniform float fogDensity;
uniform float fogStart;
uniform float fogEnd;
uniform float maxValue;
out vec4 fragment;
void main()
{
    vec3 light = ambient + lightColor * max(dot(normalize(worldNormal), -lightDirection), 0.0);
    float f = fogDensity * eyeDistance;
    float visible = fogMode == 1 ? clamp((fogEnd - eyeDistance) / max(fogEnd - fogStart, 1e-4), 0.0, 1.0)
                  : fogMode == 2 ? exp(-f)
                  : fogMode == 3 ? exp(-f * f)
                                 : 1.0;
    fragment = vec4(min(mix(fogColor, tint * light, visible), vec3(maxValue)), 1.0);
}
)";

// The trees' depth alone, for the shadow slices.
constexpr const char* DepthVertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 3) in vec4 placement;
layout(location = 4) in float widthScale;
uniform mat4 viewProjection;
void main()
{
    gl_Position = viewProjection * vec4(placement.xyz + position * vec3(widthScale, placement.w, widthScale), 1.0);
}
)";

// Depth is written without any help from the fragment shader, so there is no colour output to
// compute.
constexpr const char* DepthFragmentSource = R"(#version 330 core
void main()
{
}
)";

// Sides per cone. Seven sides give 8 vertex pairs and 42 indices, which every tree instance pays
// three times.
constexpr int kSides = 7;
constexpr float kTau = 6.2831853f;

using Vertex = std::array<float, 9>; // position, normal, colour

/// A cone (or, with `topRadius` > 0, a frustum) round the y axis, sides only.
void AddCone(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, float y0, float y1,
             float radius, float topRadius, std::array<float, 3> color, std::array<float, 3> topColor)
{
    // The cones of a mesh share one vertex list, so indices must be offset by what is already
    // there.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    // How far the normal leans upwards: a side that narrows by 2 m over 5.2 m gives about 0.38, a
    // straight cylinder 0. The two heights must differ.
    const float slope = (radius - topRadius) / (y1 - y0);
    // The last pair repeats the position of the first, so the closing side needs no wrapped index.
    for (int i = 0; i <= kSides; ++i)
    {
        const float a = kTau * static_cast<float>(i) / kSides;
        const float c = std::cos(a), s = std::sin(a);
        const float length = std::sqrt(1.0f + slope * slope);
        const float nx = c / length, ny = slope / length, nz = s / length;
        vertices.push_back({radius * c, y0, radius * s, nx, ny, nz, color[0], color[1], color[2]});
        vertices.push_back(
            {topRadius * c, y1, topRadius * s, nx, ny, nz, topColor[0], topColor[1], topColor[2]});
    }
    for (std::uint32_t i = 0; i < kSides; ++i)
    {
        // Each pair is a bottom vertex followed by its top one, so b and b + 1 belong to this
        // angle, b + 2 and b + 3 to the next. With a top radius of 0 the second triangle has two
        // corners at the tip and covers nothing.
        const std::uint32_t b = first + 2 * i;
        // Counter-clockwise seen from outside.
        indices.insert(indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
}

/// About 10 m tall at height scale 1: a trunk under two tiers of needles.
void TreeMesh(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices)
{
    // The parts overlap in height, trunk to 2.2 m and lower tier from 1.8 m, upper tier from 5 m
    // and lower tier to 7 m, so no gap shows between them.
    AddCone(vertices, indices, 0.0f, 2.2f, 0.3f, 0.22f, {0.30f, 0.20f, 0.12f}, {0.26f, 0.17f, 0.10f});
    AddCone(vertices, indices, 1.8f, 7.0f, 2.4f, 0.4f, {0.07f, 0.20f, 0.08f}, {0.12f, 0.30f, 0.12f});
    AddCone(vertices, indices, 5.0f, 10.0f, 1.7f, 0.0f, {0.09f, 0.24f, 0.10f}, {0.16f, 0.36f, 0.15f});
}

/// Two crossed blades of grass, 1.1 m wide and 0.6 m tall, facing up so they shade like the ground.
void TuftMesh(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices)
{
    const std::array<float, 3> root{0.14f, 0.26f, 0.06f}, tip{0.42f, 0.58f, 0.20f};
    for (int blade = 0; blade < 2; ++blade)
    {
        // The blades stand a quarter turn apart; the added 0.4 radians turns the cross away from
        // the world axes.
        const float a = blade * kTau * 0.25f + 0.4f;
        const float dx = 0.55f * std::cos(a), dz = 0.55f * std::sin(a);
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({-dx, 0.0f, -dz, 0, 1, 0, root[0], root[1], root[2]});
        vertices.push_back({dx, 0.0f, dz, 0, 1, 0, root[0], root[1], root[2]});
        vertices.push_back({dx * 0.6f, 0.6f, dz * 0.6f, 0, 1, 0, tip[0], tip[1], tip[2]});
        vertices.push_back({-dx * 0.6f, 0.6f, -dz * 0.6f, 0, 1, 0, tip[0], tip[1], tip[2]});
        // The quad has triangles for one facing only, so the caller must turn face culling off for
        // it to show from behind.
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
}

/// A small, fast hash to 0..1 for scattering tufts inside their texel the same way every frame.
float Scatter(std::uint32_t a, std::uint32_t b)
{
    // Same inputs, same result, with no state kept between calls, so tufts need not be stored from
    // frame to frame.
    std::uint32_t h = a * 73856093u ^ b * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Dividing by 65536 rather than 65535 keeps the result below 1, so a scattered offset never
    // reaches the next texel.
    return static_cast<float>(h & 0xFFFFu) / 65536.0f;
}

/// Whether a sphere of `radius` round `p` reaches into the view's side planes (left, right, bottom,
/// top; near and far are left to clipping). Exact for any projection, so a picture drawn in pieces
/// keeps every instance that shows in the whole one.
bool MaybeVisible(const Matrix4& viewProjection, Vector3 p, float radius)
{
    const auto row = [&](int r)
    {
        return std::array<float, 4>{viewProjection.At(r, 0), viewProjection.At(r, 1), viewProjection.At(r, 2),
                                    viewProjection.At(r, 3)};
    };
    const std::array<float, 4> w = row(3);
    for (int axis = 0; axis < 2; ++axis)
        for (float sign : {1.0f, -1.0f})
        {
            // A point is inside when -w <= x <= w in clip space, so w + x and w - x, written as
            // rows of the matrix, are the left and right planes with normals pointing inwards; y
            // gives bottom and top.
            const std::array<float, 4> a = row(axis);
            const float nx = w[0] + sign * a[0], ny = w[1] + sign * a[1], nz = w[2] + sign * a[2];
            const float d = w[3] + sign * a[3];
            // The normals are not unit length. Scaling the radius by the length instead of
            // dividing the distance gives the same test without a division.
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            // One plane with the whole sphere behind it is enough to reject. A sphere outside near
            // a corner of the view may still pass, which costs a draw but loses nothing.
            if (nx * p.x + ny * p.y + nz * p.z + d < -radius * length)
                return false;
        }
    return true;
}
} // namespace

std::unique_ptr<VegetationRenderer> VegetationRenderer::Create(const GlFunctions& gl)
{
    std::unique_ptr<VegetationRenderer> renderer(new VegetationRenderer(gl));
    renderer->m_program = ShaderProgram::Create(gl, VertexSource, FragmentSource);
    renderer->m_depthProgram = ShaderProgram::Create(gl, DepthVertexSource, DepthFragmentSource);
    // Both programs are checked before any mesh buffer is made; a failure of either gives up the
    // whole renderer.
    if (!renderer->m_program || !renderer->m_depthProgram)
        return nullptr;
    renderer->m_depthViewProjection = renderer->m_depthProgram->UniformLocation("viewProjection");
    const ShaderProgram& p = *renderer->m_program;
    renderer->m_viewProjection = p.UniformLocation("viewProjection");
    renderer->m_cameraPosition = p.UniformLocation("cameraPosition");
    renderer->m_ambient = p.UniformLocation("ambient");
    renderer->m_lightDirection = p.UniformLocation("lightDirection");
    renderer->m_lightColor = p.UniformLocation("lightColor");
    renderer->m_fogColor = p.UniformLocation("fogColor");
    renderer->m_fogMode = p.UniformLocation("fogMode");
    renderer->m_fogDensity = p.UniformLocation("fogDensity");
    renderer->m_fogStart = p.UniformLocation("fogStart");
    renderer->m_fogEnd = p.UniformLocation("fogEnd");
    renderer->m_maxValue = p.UniformLocation("maxValue");
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    TreeMesh(vertices, indices);
    renderer->Build(renderer->m_trees, vertices, indices);
    // Both lists must be emptied, or the tuft mesh would carry the tree's triangles along with its
    // own.
    vertices.clear();
    indices.clear();
    TuftMesh(vertices, indices);
    renderer->Build(renderer->m_tufts, vertices, indices);
    return renderer;
}

// Deletes GL objects, so the context must still be current.
VegetationRenderer::~VegetationRenderer()
{
    for (Kind* kind : {&m_trees, &m_tufts})
    {
        const GLuint buffers[] = {kind->vertexBuffer, kind->indexBuffer, kind->instanceBuffer};
        m_gl->DeleteBuffers(3, buffers);
        m_gl->DeleteVertexArrays(1, &kind->vertexArray);
    }
}

// Records a mesh and its instance layout in one vertex array, so that drawing later needs only
// that array bound. An attribute pointer remembers the array buffer bound at the time of the call,
// which is why each buffer is bound before its attributes are described.
void VegetationRenderer::Build(Kind& kind, const std::vector<Vertex>& vertices,
                               const std::vector<std::uint32_t>& indices)
{
    const GlFunctions& gl = *m_gl;
    gl.GenVertexArrays(1, &kind.vertexArray);
    gl.BindVertexArray(kind.vertexArray);
    gl.GenBuffers(1, &kind.vertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, kind.vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                  GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(Vertex);
    // Position, normal and colour are three floats each: byte offsets 0, 12 and 24 in a vertex of
    // 36 bytes.
    for (GLuint attribute = 0; attribute < 3; ++attribute)
    {
        gl.EnableVertexAttribArray(attribute);
        gl.VertexAttribPointer(
            attribute, 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(attribute * 3 * sizeof(float))));
    }
    gl.GenBuffers(1, &kind.indexBuffer);
    // The index buffer binding is part of the vertex array's state, so it must happen while that
    // array is bound.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, kind.indexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                  indices.data(), GL_STATIC_DRAW);
    kind.indexCount = static_cast<GLsizei>(indices.size());
    gl.GenBuffers(1, &kind.instanceBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, kind.instanceBuffer);
    // The order here must match what the gathering methods append: x, y, z and height scale in
    // attribute 3, width scale in attribute 4.
    constexpr GLsizei instanceStride = 5 * sizeof(float);
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, instanceStride, nullptr);
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    gl.VertexAttribDivisor(3, 1);
    gl.EnableVertexAttribArray(4);
    gl.VertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, instanceStride,
                           reinterpret_cast<const void*>(4 * sizeof(float)));
    gl.VertexAttribDivisor(4, 1);
    // The vertex array goes first, so that nothing unbound or bound afterwards can alter what it
    // recorded.
    gl.BindVertexArray(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

// Appends to the tree list without clearing it, so that several terrains add up in one draw; the
// caller clears it. Only the view matrix and the eye are read from the frame.
void VegetationRenderer::GatherTrees(const Terrain& terrain, const Frame& frame, float reach)
{
    const TerrainSurface& surface = terrain.Surface();
    const Vector3 corner = terrain.Position(), size = terrain.Size();
    // The distance to the terrain's box is a lower bound for its trees, so a terrain out of reach
    // is dropped without walking its list.
    if (!surface.draw.trees || surface.trees.empty() ||
        DistanceToBox(frame.eye, corner, corner + size) > reach)
        return;
    for (const TreeInstance& tree : surface.trees)
    {
        // Tree positions are fractions of the terrain's size: 0.25 along a side of 500 m is 125 m
        // from the corner.
        const Vector3 base =
            corner + Vector3{tree.position.x * size.x, tree.position.y * size.y, tree.position.z * size.z};
        if (Vector3::Distance(base, frame.eye) > reach ||
            !MaybeVisible(frame.viewProjection, base + Vector3{0, 5.0f * tree.heightScale, 0}, 6.0f))
            continue;
        m_trees.instances.insert(m_trees.instances.end(),
                                 {base.x, base.y, base.z, tree.heightScale, tree.widthScale});
    }
}

// Grows tufts from the density maps anew on each call. Places and scales come from hashes of texel
// and tuft number, so a tuft stands still while the eye moves. Like the tree gathering it appends,
// and the caller clears.
void VegetationRenderer::GatherTufts(const Terrain& terrain, const Frame& frame)
{
    const TerrainSurface& surface = terrain.Surface();
    const TerrainDrawSettings& draw = terrain.Draw();
    const int resolution = surface.detailResolution;
    const Vector3 corner = terrain.Position(), size = terrain.Size();
    const float reach = draw.detailObjectDistance;
    // The resolution must be ruled out as zero here, before the divisions below use it.
    if (!surface.draw.details || resolution <= 0 || surface.details.empty() ||
        draw.detailObjectDensity <= 0.0f || DistanceToBox(frame.eye, corner, corner + size) > reach)
        return;
    const float cellX = size.x / resolution, cellZ = size.z / resolution;
    // Only the texels within reach of the eye are looked at.
    const auto range = [&](float eye, float origin, float cell)
    {
        // With the origin at 0, cells of 2 m, the eye at 50 and a reach of 20, texels 15 to 35 are
        // visited. Clamping keeps the indices inside the map, and a first texel past the last
        // simply runs no loop.
        const int lo = std::max(0, static_cast<int>(std::floor((eye - reach - origin) / cell)));
        const int hi = std::min(resolution - 1, static_cast<int>(std::floor((eye + reach - origin) / cell)));
        return std::pair{lo, hi};
    };
    const auto [x0, x1] = range(frame.eye.x, corner.x, cellX);
    const auto [z0, z1] = range(frame.eye.z, corner.z, cellZ);
    // Densities above 1 count as 1.
    const float share = std::min(draw.detailObjectDensity, 1.0f);
    for (std::size_t layer = 0; layer < surface.details.size(); ++layer)
    {
        const std::vector<int>& densities = surface.details[layer].densities;
        // The texel index below relies on a full square map, so a layer of any other size is left
        // out.
        if (densities.size() != static_cast<std::size_t>(resolution) * resolution)
            continue;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
            {
                const int density = densities[static_cast<std::size_t>(z) * resolution + x];
                // The fraction is dropped: a product of 2.9 plants two tufts, one below 1 none.
                const auto count = static_cast<int>(density * TuftsPerDensity * share);
                for (int k = 0; k < count; ++k)
                {
                    // Texel 5 owns keys 80 to 95, so the first sixteen tufts of neighbouring
                    // texels never share a key. The key does not depend on the count, so a higher
                    // density adds tufts without moving those already there.
                    const auto key = static_cast<std::uint32_t>((z * resolution + x) * 16 + k);
                    // The second hash argument differs between x and z; equal offsets would line
                    // the tufts up on the texel's diagonal.
                    const float wx = corner.x + (x + Scatter(key, 1u + layer)) * cellX;
                    const float wz = corner.z + (z + Scatter(key, 7u + layer)) * cellZ;
                    const float dx = wx - frame.eye.x, dz = wz - frame.eye.z;
                    // Reach is measured on the ground plane with squared lengths, and before the
                    // height is sampled, so tufts out of reach cost no height lookup.
                    if (dx * dx + dz * dz > reach * reach)
                        continue;
                    const Vector3 base{wx, terrain.SampleHeight(wx, wz), wz};
                    // At the largest scale, 1.3, a blade spreads 0.715 m to each side and stands
                    // 0.78 m tall, so a sphere of 1 m round the base holds it.
                    if (!MaybeVisible(frame.viewProjection, base, 1.0f))
                        continue;
                    // Gives 0.7 up to just under 1.3, used for height and width alike so that a
                    // tuft keeps its proportions.
                    const float scale = 0.7f + 0.6f * Scatter(key, 13u);
                    m_tufts.instances.insert(m_tufts.instances.end(), {base.x, base.y, base.z, scale, scale});
                }
            }
    }
}

void VegetationRenderer::Draw(const Engine& engine, const Camera& camera, const Frame& frame)
{
    // Clearing a vector keeps its capacity, so steady scenes refill the lists without allocating.
    m_trees.instances.clear();
    m_tufts.instances.clear();
    for (const Terrain* terrain : engine.Live<Terrain>())
    {
        const Vector3 corner = terrain->Position();
        if (camera.IsCulled(terrain->Object().Layer(),
                            DistanceToBox(frame.eye, corner, corner + terrain->Size())))
            continue;
        GatherTrees(*terrain, frame, terrain->Draw().treeDistance);
        GatherTufts(*terrain, frame);
    }
    // Five floats make one instance. The counts are stored before the early return, so they also
    // read zero when nothing is drawn.
    m_lastTrees = static_cast<int>(m_trees.instances.size() / 5);
    m_lastTufts = static_cast<int>(m_tufts.instances.size() / 5);
    if (m_lastTrees == 0 && m_lastTufts == 0)
        return;
    const GlFunctions& gl = *m_gl;
    m_program->Use();
    gl.UniformMatrix4fv(m_viewProjection, 1, GL_FALSE, frame.viewProjection.m.data());
    gl.Uniform3f(m_cameraPosition, frame.eye.x, frame.eye.y, frame.eye.z);
    gl.Uniform3fv(m_ambient, 1, frame.ambient.data());
    gl.Uniform3fv(m_lightDirection, 1, frame.lightDirection.data());
    gl.Uniform3fv(m_lightColor, 1, frame.lightColor.data());
    gl.Uniform3fv(m_fogColor, 1, frame.fogColor.data());
    gl.Uniform1i(m_fogMode, frame.fogMode);
    gl.Uniform1f(m_fogDensity, frame.fogDensity);
    gl.Uniform1f(m_fogStart, frame.fogStart);
    gl.Uniform1f(m_fogEnd, frame.fogEnd);
    gl.Uniform1f(m_maxValue, frame.maxValue);
    // Trees are closed; blades are seen from both sides.
    gl.Enable(GL_CULL_FACE);
    DrawKind(m_trees, m_lastTrees);
    // Culling is left off when this method has drawn, and untouched when it returned early; later
    // passes must set what they need.
    gl.Disable(GL_CULL_FACE);
    DrawKind(m_tufts, m_lastTufts);
}

// Draws the trees' depth as seen through `viewProjection`, while distances are measured from
// `eye`. Tufts are left out. The target and the culling state are the caller's to set, and the
// counts kept by Draw() do not change.
void VegetationRenderer::DrawTreeDepth(const Engine& engine, const Camera& camera,
                                       const Matrix4& viewProjection, Vector3 eye, float reach)
{
    m_trees.instances.clear();
    Frame frame;
    frame.viewProjection = viewProjection;
    frame.eye = eye;
    for (const Terrain* terrain : engine.Live<Terrain>())
    {
        const Vector3 corner = terrain->Position();
        // The smaller of the two limits wins, so no tree is drawn here beyond the distance at
        // which the terrain stops drawing it.
        if (!camera.IsCulled(terrain->Object().Layer(), DistanceToBox(eye, corner, corner + terrain->Size())))
            GatherTrees(*terrain, frame, std::min(reach, terrain->Draw().treeDistance));
    }
    const int count = static_cast<int>(m_trees.instances.size() / 5);
    if (count == 0)
        return;
    m_depthProgram->Use();
    m_gl->UniformMatrix4fv(m_depthViewProjection, 1, GL_FALSE, viewProjection.m.data());
    DrawKind(m_trees, count);
}

// Expects its program in use with the uniforms set, and `count` equal to the number of whole
// instances in the list.
void VegetationRenderer::DrawKind(Kind& kind, int count) const
{
    if (count == 0)
        return;
    const GlFunctions& gl = *m_gl;
    gl.BindBuffer(GL_ARRAY_BUFFER, kind.instanceBuffer);
    // Replaces the buffer's whole store, so draws already queued keep the old data. The buffer's
    // name stays the same, so the attribute pointers recorded in Build() remain valid.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kind.instances.size() * sizeof(float)),
                  kind.instances.data(), GL_STREAM_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindVertexArray(kind.vertexArray);
    gl.DrawElementsInstanced(GL_TRIANGLES, kind.indexCount, GL_UNSIGNED_INT, nullptr, count);
    gl.BindVertexArray(0);
}

} // namespace engine
