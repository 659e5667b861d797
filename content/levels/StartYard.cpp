#include "content/levels/StartYard.h"

#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/MeshShape.h"

#include <initializer_list>
#include <vector>

namespace content
{
namespace
{

using engine::Color;
using engine::MeshKind;
using engine::Vector3;

/// One shape of a yard. `at` is the middle of the shape from the start: x towards the water basin's
/// side (mirrored with the hazards), y up from the ground there, z ahead along the road.
struct Prop
{
    MeshKind kind;
    Vector3 at;
    Vector3 size;
    Color color;
    Vector3 turn{}; ///< pitch, yaw, roll in degrees
    bool solid = true;
};

constexpr Color kBarnRed{0.60f, 0.16f, 0.12f, 1.0f};
constexpr Color kRoof{0.26f, 0.25f, 0.26f, 1.0f};
constexpr Color kHay{0.86f, 0.73f, 0.36f, 1.0f};
constexpr Color kGravel{0.56f, 0.52f, 0.47f, 1.0f};
constexpr Color kMachineYellow{0.88f, 0.66f, 0.12f, 1.0f};
constexpr Color kSteel{0.58f, 0.60f, 0.63f, 1.0f};
constexpr Color kLog{0.46f, 0.31f, 0.18f, 1.0f};
constexpr Color kPlank{0.55f, 0.40f, 0.26f, 1.0f};
constexpr Color kStone{0.60f, 0.60f, 0.58f, 1.0f};
constexpr Color kPine{0.12f, 0.28f, 0.16f, 1.0f};
constexpr Color kSnow{0.94f, 0.95f, 0.98f, 1.0f};

/// A building: walls and a pitched roof of two slabs whose ridge runs along x.
std::vector<Prop> Building(Vector3 at, Vector3 size, Color walls)
{
    const float halfDepth = size.z * 0.5f;
    return {
        {MeshKind::Box, at + Vector3{0.0f, size.y * 0.5f, 0.0f}, size, walls},
        {MeshKind::Box, at + Vector3{0.0f, size.y + 0.9f, -halfDepth * 0.5f}, {size.x + 0.6f, 0.3f, halfDepth * 1.25f},
         kRoof, {-28.0f, 0.0f, 0.0f}, false},
        {MeshKind::Box, at + Vector3{0.0f, size.y + 0.9f, halfDepth * 0.5f}, {size.x + 0.6f, 0.3f, halfDepth * 1.25f},
         kRoof, {28.0f, 0.0f, 0.0f}, false},
    };
}

/// A round thing lying on its side along x, such as a hay bale or a log.
Prop Lying(Vector3 at, float diameter, float length, Color color)
{
    return {MeshKind::Cylinder, at, {diameter, length, diameter}, color, {0.0f, 0.0f, 90.0f}};
}

/// A pine: a trunk under three shrinking crowns.
std::vector<Prop> Pine(Vector3 at, float height)
{
    std::vector<Prop> tree{{MeshKind::Cylinder, at + Vector3{0.0f, height * 0.2f, 0.0f}, {0.5f, height * 0.4f, 0.5f}, kLog}};
    for (float k : {0.35f, 0.6f, 0.82f})
    {
        const float width = height * (1.0f - k) * 0.7f;
        tree.push_back({MeshKind::Sphere, at + Vector3{0.0f, height * k, 0.0f}, {width, height * 0.3f, width}, kPine,
                        {}, false});
    }
    return tree;
}

void Append(std::vector<Prop>& to, const std::vector<Prop>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

std::vector<Prop> FarmProps()
{
    std::vector<Prop> props = Building({-22.0f, 0.0f, 30.0f}, {9.0f, 5.0f, 7.0f}, kBarnRed);
    for (Vector3 bale : {Vector3{15.0f, 0.7f, 26.0f}, Vector3{15.0f, 0.7f, 27.5f}, Vector3{15.0f, 2.1f, 26.75f}})
        props.push_back(Lying(bale, 1.4f, 1.6f, kHay));
    for (float z = 22.0f; z <= 34.0f; z += 3.0f)
        props.push_back({MeshKind::Box, {11.5f, 0.6f, z}, {0.15f, 1.2f, 0.15f}, kPlank, {}, false});
    props.push_back({MeshKind::Box, {11.5f, 0.9f, 28.0f}, {0.08f, 0.12f, 12.0f}, kPlank, {}, false});
    return props;
}

std::vector<Prop> QuarryProps()
{
    std::vector<Prop> props{
        {MeshKind::Sphere, {-21.0f, 0.0f, 28.0f}, {9.0f, 6.0f, 9.0f}, kGravel},
        {MeshKind::Sphere, {-28.0f, 0.0f, 23.0f}, {6.0f, 4.0f, 6.0f}, {0.66f, 0.58f, 0.48f, 1.0f}},
        {MeshKind::Box, {17.0f, 3.0f, 29.0f}, {4.0f, 6.0f, 4.0f}, kMachineYellow},
        {MeshKind::Box, {17.0f, 3.4f, 23.5f}, {1.2f, 0.4f, 9.0f}, kSteel, {-25.0f, 0.0f, 0.0f}, false},
        {MeshKind::Sphere, {17.0f, 0.0f, 20.5f}, {3.0f, 1.6f, 3.0f}, kGravel, {}, false},
    };
    return props;
}

std::vector<Prop> SawmillProps()
{
    std::vector<Prop> props;
    // Logs stacked three, two, one, lying across the yard.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3 - row; ++i)
            props.push_back(Lying({-20.0f, 0.45f + 0.78f * static_cast<float>(row),
                                   26.0f + 0.9f * static_cast<float>(i) + 0.45f * static_cast<float>(row)},
                                  0.9f, 8.0f, kLog));
    Append(props, Building({18.0f, 0.0f, 29.0f}, {5.0f, 3.0f, 4.0f}, kPlank));
    Append(props, Pine({24.0f, 0.0f, 31.0f}, 9.0f));
    Append(props, Pine({-25.0f, 0.0f, 31.0f}, 11.0f));
    return props;
}

std::vector<Prop> DepotProps()
{
    std::vector<Prop> props{
        {MeshKind::Box, {-17.0f, 1.3f, 27.0f}, {2.5f, 2.6f, 6.0f}, {0.16f, 0.34f, 0.62f, 1.0f}},
        {MeshKind::Box, {-20.0f, 1.3f, 27.0f}, {2.5f, 2.6f, 6.0f}, {0.80f, 0.40f, 0.12f, 1.0f}},
        {MeshKind::Box, {-18.5f, 3.9f, 27.0f}, {2.5f, 2.6f, 6.0f}, {0.20f, 0.48f, 0.26f, 1.0f}},
        {MeshKind::Cylinder, {18.0f, 8.0f, 29.0f}, {4.0f, 3.0f, 4.0f}, kSteel, {}, false},
    };
    for (float dx : {-1.4f, 1.4f})
        for (float dz : {-1.4f, 1.4f})
            props.push_back({MeshKind::Box, {18.0f + dx, 3.25f, 29.0f + dz}, {0.3f, 6.5f, 0.3f}, kSteel});
    return props;
}

std::vector<Prop> PassProps()
{
    std::vector<Prop> props = Building({-19.0f, 0.0f, 28.0f}, {4.5f, 2.6f, 4.0f}, kStone);
    for (int stone = 0; stone < 3; ++stone)
    {
        const float width = 1.4f - 0.35f * static_cast<float>(stone);
        props.push_back({MeshKind::Sphere, {14.0f, 0.3f + 0.7f * static_cast<float>(stone), 23.0f},
                         {width, 0.8f, width}, kStone, {}, stone == 0});
    }
    for (Vector3 at : {Vector3{22.0f, 0.0f, 28.0f}, Vector3{24.0f, 0.0f, 31.5f}, Vector3{-25.0f, 0.0f, 31.0f}})
        Append(props, Pine(at, 10.0f));
    // Drifts of old snow, flat on the ground.
    for (Vector3 at : {Vector3{18.0f, 0.0f, 31.0f}, Vector3{-24.0f, 0.0f, 24.0f}, Vector3{-14.0f, 0.0f, 34.0f}})
        props.push_back({MeshKind::Sphere, at, {6.0f, 0.35f, 4.0f}, kSnow, {0.0f, 30.0f, 0.0f}, false});
    return props;
}

std::vector<Prop> PropsOf(YardTheme theme)
{
    switch (theme)
    {
    case YardTheme::Farm: return FarmProps();
    case YardTheme::Quarry: return QuarryProps();
    case YardTheme::Sawmill: return SawmillProps();
    case YardTheme::Depot: return DepotProps();
    case YardTheme::Pass: return PassProps();
    case YardTheme::None: break;
    }
    return {};
}

} // namespace

void StartYard::Build(engine::Engine& engine, const MountainTerrain& terrain, YardTheme theme)
{
    const std::vector<Prop> props = PropsOf(theme);
    if (props.empty())
        return;
    // The hazards are mirrored by the side road's direction: +1 puts the basin on the +x side.
    const float mirror = terrain.hasHazards ? terrain.sideRoadDirection : 1.0f;
    engine::SceneObject* yard = engine.CreateObject(kName);
    for (const Prop& prop : props)
    {
        engine::SceneObject* object = engine.CreateObject("Prop", yard);
        // On the ground where it stands: the yard's rim already starts to rise.
        const Vector3 spot = terrain.Start() + Vector3{prop.at.x * mirror, 0.0f, prop.at.z};
        object->Node().SetPosition({spot.x, terrain.grid.SampleHeight(spot.x, spot.z) + prop.at.y, spot.z});
        object->Node().SetRotation(engine::Quaternion::Euler(prop.turn.x, prop.turn.y * mirror, prop.turn.z * mirror));
        object->Node().SetLocalScale(prop.size);
        auto* mesh = object->AddComponent<engine::MeshShape>();
        mesh->SetKind(prop.kind);
        mesh->SetColor(prop.color);
        // The collider sits on the scaled object: a unit box there covers the shape's bounds.
        if (prop.solid)
            object->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    }
}

} // namespace content
