/*
 * Lays boxes along the stretch of route near the main camera and reuses them as the camera
 * travels. OnFrame turns the camera's scene position into world units and calls PlacePieces only
 * when the camera has gone far enough, the origin has shifted or a new route has come. PlacePieces
 * measures in world units and subtracts the origin only when it sets a position. The pool grows
 * through Piece and never shrinks; leftover boxes are switched off.
 */
#include "content/levels/RoadSurface.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshShape.h"
#include "world/streaming/TerrainLoaderManager.h"

#include <algorithm>
#include <cmath>

namespace content
{
namespace
{
constexpr float kRadToDeg = 57.2957795f;
constexpr float kThickness = 0.2f;
/// The surface's top stands this far above the road line, so the terrain does not show through.
constexpr float kLift = 0.06f;
constexpr engine::Color kAsphalt{0.16f, 0.16f, 0.17f, 1.0f};

float FlatDistance(engine::Vector3 a, engine::Vector3 b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}
} // namespace

void RoadSurface::SetRoute(std::vector<engine::Vector3> route)
{
    m_route = std::move(route);
    m_placed = false;
}

void RoadSurface::OnFrame()
{
    engine::Camera* camera = engine::Camera::Main(GetEngine());
    if (!camera || m_route.size() < 2)
        return;
    const Veldra::TerrainLoaderManager* manager = Veldra::TerrainLoaderManager::GetInstanceWithoutCreation();
    const engine::Vector3 origin =
        manager ? static_cast<engine::Vector3>(manager->GetOrigin()) : engine::Vector3{};
    const engine::Vector3 focus = camera->Object().Node().Position() + origin;
    // The origin is compared exactly: after a shift the focus in world units hardly changes, yet
    // the boxes' scene positions are out of date.
    if (m_placed && FlatDistance(focus, m_placedAround) < kReplaceDistance && origin == m_placedOrigin)
        return;
    PlacePieces(focus, origin);
}

engine::SceneObject& RoadSurface::Piece(std::size_t index)
{
    while (m_pieces.size() <= index)
    {
        engine::SceneObject* piece = GetEngine().CreateObject("Road Piece", &Object());
        auto* mesh = piece->AddComponent<engine::MeshShape>();
        mesh->SetKind(engine::MeshKind::Box);
        mesh->SetColor(kAsphalt);
        m_pieces.emplace_back(piece);
    }
    return *m_pieces[index].Get();
}

void RoadSurface::PlacePieces(engine::Vector3 focus, engine::Vector3 origin)
{
    m_placed = true;
    m_placedAround = focus;
    m_placedOrigin = origin;
    std::size_t used = 0;
    // Neighbouring pieces share a route point, and the last may span less: six points give 0-2,
    // 2-4 and 4-5.
    for (std::size_t i = 0; i + 1 < m_route.size(); i += kPointsPerPiece)
    {
        const engine::Vector3 a = m_route[i], b = m_route[std::min(i + kPointsPerPiece, m_route.size() - 1)];
        const engine::Vector3 middle = (a + b) * 0.5f;
        if (FlatDistance(middle, focus) > kReach)
            continue;
        const engine::Vector3 along = b - a;
        const float run = std::hypot(along.x, along.z);
        // Points with no distance between them along the ground give no heading; skipping before
        // Piece is called leaves no gap in the used slots.
        if (run < 1e-3f)
            continue;
        engine::SceneObject& piece = Piece(used++);
        piece.SetActive(true);
        const float yaw = std::atan2(along.x, along.z) * kRadToDeg;
        // A positive pitch turns the piece's front down, so a climb is a negative one.
        const float pitch = -std::atan2(along.y, run) * kRadToDeg;
        piece.Node().SetRotation(engine::Quaternion::Euler(pitch, yaw, 0.0f));
        // Half a metre longer than the gap, so neighbouring pieces overlap on bends.
        piece.Node().SetLocalScale({kWidth, kThickness, along.Magnitude() + 0.5f});
        // On level road the box's centre lies 0.06 - 0.1 = -0.04 m from the line, which puts its
        // top at +0.06 m.
        piece.Node().SetPosition(middle - origin + engine::Vector3{0.0f, kLift - kThickness * 0.5f, 0.0f});
    }
    m_shown = static_cast<int>(used);
    for (std::size_t i = used; i < m_pieces.size(); ++i)
        if (engine::SceneObject* spare = m_pieces[i].Get())
            spare->SetActive(false);
}

} // namespace content
