#include "content/levels/MountainTerrain.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

namespace content
{
namespace
{

using engine::Vector3;

// Layout of the yards and hazards, in metres. The start yard must be wide enough to turn a truck
// round in; its hazards lie well off the road so that only a driver leaving the road meets them.
constexpr float kYardRadius = 40.0f;      // flat ground around the start
constexpr float kGoalYardRadius = 22.0f;  // flat ground around the goal
constexpr float kYardBlend = 15.0f;       // from the yard's rim to the natural slope
constexpr float kStartMargin = 75.0f;     // start from the -z edge: yard, cliff and gorge behind it
constexpr float kGoalMargin = 40.0f;      // goal from the +z edge
constexpr float kStraightAtStart = 45.0f; // road leaves the yard straight ahead
constexpr float kStraightAtGoal = 30.0f;  // and enters the goal yard straight
constexpr float kBendSpacing = 70.0f;     // metres along z between the road's bends
constexpr float kShoulder = 3.0f;         // flat verge beside the road surface
constexpr float kSlopeRise = 80.0f;       // metres from the verge over which the slopes reach full height
constexpr float kCliffDistance = 28.0f;   // cliff edge behind the start
constexpr float kCliffWidth = 60.0f;
constexpr float kCliffDrop = 25.0f;
constexpr float kBasinOffsetX = 24.0f; // basin middle beside the start
constexpr float kBasinOffsetZ = 5.0f;
constexpr float kBasinRimRadius = 14.0f; // where the bowl meets the yard
constexpr float kBasinDepth = 4.0f;
constexpr float kWaterBelowYard = 1.0f;
constexpr float kBarrierOffsetX = -27.0f; // barrier across the closed side road
constexpr float kBarrierOffsetZ = 5.0f;
constexpr float kSideRoadLength = 50.0f;
constexpr float kLedgeRun = 6.0f;      // metres from the verge over which a ledge falls into its ravine
constexpr float kRavineFloor = 12.0f;  // metres across the ravine's floor
constexpr float kRavineClimb = 30.0f;  // metres over which its far side rises to the slopes
constexpr float kLedgeFromYard = 20.0f; // metres past a yard's blend before a ledge reaches its full drop
constexpr float kRavineStep = 12.0f;    // metres of road between the ravine's zone sections
constexpr float kRoadStep = 2.0f;    // metres between the points of the dense road line
constexpr float kRouteStep = 4.0f;   // metres between the route's waypoints
constexpr float kBucketSize = 16.0f; // cells of the road lookup

float SmoothStep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

float HorizontalDistance(Vector3 a, Vector3 b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// A small, well-mixed integer hash: the only source of randomness, so terrains are reproducible
/// on every platform (the standard distributions are not).
std::uint64_t Mix(std::uint64_t v)
{
    v += 0x9E3779B97F4A7C15ull;
    v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
    v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
    return v ^ (v >> 31);
}

/// Uniform 0..1 from a seed and two lattice coordinates.
float Hash01(std::uint64_t seed, std::int64_t i, std::int64_t j)
{
    const std::uint64_t h = Mix(seed ^ Mix(static_cast<std::uint64_t>(i) * 0x632BE59BD9B4E019ull ^
                                           Mix(static_cast<std::uint64_t>(j))));
    return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
}

float Fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

/// Smooth value noise 0..1 on a unit lattice.
float ValueNoise(std::uint64_t seed, float x, float z)
{
    const float fx = std::floor(x);
    const float fz = std::floor(z);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iz = static_cast<std::int64_t>(fz);
    const float tx = Fade(x - fx);
    const float tz = Fade(z - fz);
    const float a = Lerp(Hash01(seed, ix, iz), Hash01(seed, ix + 1, iz), tx);
    const float b = Lerp(Hash01(seed, ix, iz + 1), Hash01(seed, ix + 1, iz + 1), tx);
    return Lerp(a, b, tz);
}

/// Fractal noise 0..1: octaves of value noise, each half the wavelength and amplitude.
float Fractal(std::uint64_t seed, float x, float z, float wavelength, int octaves)
{
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    float frequency = 1.0f / wavelength;
    for (int o = 0; o < octaves; ++o)
    {
        sum += amplitude *
               ValueNoise(seed + static_cast<std::uint64_t>(o) * 7919u, x * frequency, z * frequency);
        total += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    return sum / total;
}

/// The road's middle line in the ground plane (y = 0): control points along +z with seeded
/// sideways bends, straight through both yards.
std::vector<Vector3> RoadControlPoints(const MountainTerrainSettings& s)
{
    const float half = s.size * 0.5f;
    const float zStart = -half + kStartMargin;
    const float zGoal = half - kGoalMargin;
    // Bends must leave room for the slopes between the road and the terrain's sides.
    const float sideRoom = std::max(0.0f, half - kSlopeRise - s.roadWidth);
    const float amplitude = std::min(s.bendAmplitude, sideRoom);

    std::vector<Vector3> points{{0.0f, 0.0f, zStart}, {0.0f, 0.0f, zStart + kStraightAtStart}};
    const float bendStart = zStart + kStraightAtStart;
    const float bendEnd = zGoal - kStraightAtGoal;
    // Wider swings need longer bends to keep the curves gentle enough for a heavy truck.
    const float bendSpacing = std::max(kBendSpacing, 2.5f * amplitude);
    const int bends = std::max(0, static_cast<int>((bendEnd - bendStart) / bendSpacing) - 1);
    float goalX = 0.0f;
    for (int i = 1; i <= bends; ++i)
    {
        const float z =
            bendStart + (bendEnd - bendStart) * static_cast<float>(i) / static_cast<float>(bends + 1);
        goalX = amplitude * (2.0f * Hash01(s.seed, 101, i) - 1.0f);
        points.push_back({goalX, 0.0f, z});
    }
    goalX *= 0.5f;
    if (bendEnd > bendStart)
        points.push_back({goalX, 0.0f, bendEnd});
    points.push_back({goalX, 0.0f, zGoal});
    return points;
}

/// Rounds the corners of a polyline by repeated corner cutting, keeping both ends. Unlike an
/// interpolating spline it never overshoots, so the curve stays between its control points.
std::vector<Vector3> CutCorners(std::vector<Vector3> points, int rounds)
{
    for (int r = 0; r < rounds; ++r)
    {
        std::vector<Vector3> cut{points.front()};
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
        {
            cut.push_back(Vector3::Lerp(points[i], points[i + 1], 0.25f));
            cut.push_back(Vector3::Lerp(points[i], points[i + 1], 0.75f));
        }
        cut.push_back(points.back());
        points = std::move(cut);
    }
    return points;
}

/// The smoothed control line, resampled every `kRoadStep` metres of length.
std::vector<Vector3> RoadLine(const std::vector<Vector3>& controls)
{
    const std::vector<Vector3> fine = CutCorners(controls, 6);
    std::vector<Vector3> even{fine.front()};
    float carried = 0.0f;
    for (std::size_t i = 1; i < fine.size(); ++i)
    {
        float segment = HorizontalDistance(fine[i - 1], fine[i]);
        Vector3 from = fine[i - 1];
        while (carried + segment >= kRoadStep)
        {
            const float t = (kRoadStep - carried) / segment;
            from = Vector3::Lerp(from, fine[i], t);
            even.push_back(from);
            segment -= kRoadStep - carried;
            carried = 0.0f;
        }
        carried += segment;
    }
    if (HorizontalDistance(even.back(), controls.back()) > 0.5f)
        even.push_back(controls.back());
    else
        even.back() = controls.back();
    return even;
}

/// Gives every road point its height: flat through the yards, climbing in between at a grade
/// that wanders between about half and all of the design grade and eases in and out.
void ClimbProfile(const MountainTerrainSettings& s, std::vector<Vector3>& road)
{
    const float designGrade = 0.9f * s.maxGrade; // a margin for the grid's interpolation
    float length = 0.0f;
    for (std::size_t i = 1; i < road.size(); ++i)
        length += HorizontalDistance(road[i - 1], road[i]);
    const float climbStart = kStraightAtStart;
    const float climbEnd = length - kStraightAtGoal;
    const float ease = std::min(25.0f, std::max(0.0f, (climbEnd - climbStart) * 0.25f));

    float along = 0.0f;
    float height = 0.0f;
    road.front().y = 0.0f;
    for (std::size_t i = 1; i < road.size(); ++i)
    {
        const float step = HorizontalDistance(road[i - 1], road[i]);
        const float middle = along + step * 0.5f;
        float envelope = 0.0f;
        if (climbEnd > climbStart + 2.0f * ease && ease > 0.0f)
            envelope = SmoothStep(climbStart, climbStart + ease, middle) *
                       (1.0f - SmoothStep(climbEnd - ease, climbEnd, middle));
        const float wander = 0.55f + 0.45f * ValueNoise(s.seed + 31u, middle / 60.0f, 0.5f);
        height += designGrade * envelope * wander * step;
        along += step;
        road[i].y = height;
    }
}

/// Finds the nearest point of the road line within a search radius quickly: segments are filed
/// into square buckets they can reach.
class RoadLookup
{
public:
    struct Hit
    {
        float distance = 0.0f; ///< horizontal metres to the road's middle line
        float height = 0.0f;   ///< road height at the nearest point
        float side = 1.0f;     ///< +1 right of the road driving towards the goal, -1 left
    };

    RoadLookup(const std::vector<Vector3>& road, float halfSize, float radius)
        : m_road(road), m_origin(-halfSize), m_radius(radius)
    {
        m_cells = std::max(1, static_cast<int>(std::ceil(2.0f * halfSize / kBucketSize)));
        m_buckets.resize(static_cast<std::size_t>(m_cells) * m_cells);
        for (std::size_t i = 0; i + 1 < road.size(); ++i)
        {
            const float minX = std::min(road[i].x, road[i + 1].x) - radius;
            const float maxX = std::max(road[i].x, road[i + 1].x) + radius;
            const float minZ = std::min(road[i].z, road[i + 1].z) - radius;
            const float maxZ = std::max(road[i].z, road[i + 1].z) + radius;
            for (int cz = Cell(minZ); cz <= Cell(maxZ); ++cz)
                for (int cx = Cell(minX); cx <= Cell(maxX); ++cx)
                    m_buckets[static_cast<std::size_t>(cz) * m_cells + cx].push_back(
                        static_cast<std::uint32_t>(i));
        }
    }

    /// The nearest road point within the radius, if any.
    std::optional<Hit> Nearest(float x, float z) const
    {
        const auto& bucket = m_buckets[static_cast<std::size_t>(Cell(z)) * m_cells + Cell(x)];
        float best = std::numeric_limits<float>::max();
        Hit hit;
        for (std::uint32_t i : bucket)
        {
            const Vector3 a = m_road[i];
            const Vector3 b = m_road[i + 1];
            const float dx = b.x - a.x;
            const float dz = b.z - a.z;
            const float lengthSquared = dx * dx + dz * dz;
            const float t = lengthSquared > 0.0f
                                ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / lengthSquared, 0.0f, 1.0f)
                                : 0.0f;
            const float px = a.x + dx * t - x;
            const float pz = a.z + dz * t - z;
            const float d2 = px * px + pz * pz;
            if (d2 < best)
            {
                best = d2;
                hit.height = Lerp(a.y, b.y, t);
                // Right of the direction of travel (dx, dz) is (dz, -dx); p points back from the point.
                hit.side = -(px * dz - pz * dx) >= 0.0f ? 1.0f : -1.0f;
            }
        }
        hit.distance = std::sqrt(best);
        if (bucket.empty() || hit.distance > m_radius)
            return std::nullopt;
        return hit;
    }

private:
    int Cell(float coordinate) const
    {
        return std::clamp(static_cast<int>((coordinate - m_origin) / kBucketSize), 0, m_cells - 1);
    }

    const std::vector<Vector3>& m_road;
    float m_origin;
    float m_radius;
    int m_cells = 1;
    std::vector<std::vector<std::uint32_t>> m_buckets;
};

/// A smooth, far-reaching estimate of the road's height around each point, on a coarse lattice:
/// the level from which the slopes rise where the road is far away. Weighted towards near road
/// points so the terrain climbs with the road.
class ReferenceHeights
{
public:
    ReferenceHeights(const std::vector<Vector3>& road, float halfSize) : m_origin(-halfSize)
    {
        m_cells = static_cast<int>(std::ceil(2.0f * halfSize / kSpacing)) + 1;
        m_heights.resize(static_cast<std::size_t>(m_cells) * m_cells);
        for (int j = 0; j < m_cells; ++j)
            for (int i = 0; i < m_cells; ++i)
            {
                const float x = m_origin + static_cast<float>(i) * kSpacing;
                const float z = m_origin + static_cast<float>(j) * kSpacing;
                double sum = 0.0;
                double weights = 0.0;
                for (std::size_t k = 0; k < road.size(); k += 5)
                {
                    const double d2 = (road[k].x - x) * (road[k].x - x) + (road[k].z - z) * (road[k].z - z);
                    const double w = 1.0 / ((d2 + 900.0) * (d2 + 900.0));
                    sum += w * road[k].y;
                    weights += w;
                }
                m_heights[static_cast<std::size_t>(j) * m_cells + i] = static_cast<float>(sum / weights);
            }
    }

    float At(float x, float z) const
    {
        const float fx = std::clamp((x - m_origin) / kSpacing, 0.0f, static_cast<float>(m_cells - 1));
        const float fz = std::clamp((z - m_origin) / kSpacing, 0.0f, static_cast<float>(m_cells - 1));
        const int i = std::min(static_cast<int>(fx), m_cells - 2);
        const int j = std::min(static_cast<int>(fz), m_cells - 2);
        const float tx = fx - static_cast<float>(i);
        const float tz = fz - static_cast<float>(j);
        const auto h = [this](int a, int b) { return m_heights[static_cast<std::size_t>(b) * m_cells + a]; };
        return Lerp(Lerp(h(i, j), h(i + 1, j), tx), Lerp(h(i, j + 1), h(i + 1, j + 1), tx), tz);
    }

private:
    static constexpr float kSpacing = 16.0f;
    float m_origin;
    int m_cells = 2;
    std::vector<float> m_heights;
};

/// Horizontal distance from (x, z) to the segment a-b.
float DistanceToSegment(float x, float z, Vector3 a, Vector3 b)
{
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float lengthSquared = dx * dx + dz * dz;
    const float t = lengthSquared > 0.0f
                        ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / lengthSquared, 0.0f, 1.0f)
                        : 0.0f;
    return std::hypot(a.x + dx * t - x, a.z + dz * t - z);
}

/// How much of a ledge's drop the ground has at (x, z): 0 in and near the yards, 1 clear of them.
float LedgeWeight(const MountainTerrain& terrain, float x, float z)
{
    const float fromStart = std::hypot(x - terrain.Start().x, z - terrain.Start().z);
    const float fromGoal = std::hypot(x - terrain.Goal().x, z - terrain.Goal().z);
    const float startClear = kYardRadius + kYardBlend;
    const float goalClear = kGoalYardRadius + kYardBlend;
    return SmoothStep(startClear, startClear + kLedgeFromYard, fromStart) *
           SmoothStep(goalClear, goalClear + kLedgeFromYard, fromGoal);
}

/// Everything that shapes the ground, gathered once so the per-sample work is one function.
struct Shaper
{
    const MountainTerrainSettings& settings;
    const MountainTerrain& terrain;
    const RoadLookup& road;
    const ReferenceHeights& reference;
    float halfRoad;
    float verge;    // distance from the middle line at which the slopes begin
    float slopeEnd; // distance at which they reach full height

    float Natural(float x, float z, const std::optional<RoadLookup::Hit>& hit) const
    {
        const float rise = hit ? SmoothStep(verge, slopeEnd, hit->distance) : 1.0f;
        const float base = hit ? Lerp(hit->height, reference.At(x, z), rise) : reference.At(x, z);
        const float peaks = Fractal(settings.seed, x, z, 140.0f, 5);
        const float ridges = 1.0f - std::fabs(2.0f * Fractal(settings.seed + 17u, x, z, 90.0f, 3) - 1.0f);
        return base + settings.mountainHeight * rise * (0.25f + 0.5f * peaks + 0.25f * ridges);
    }

    float Height(float x, float z) const
    {
        const auto hit = road.Nearest(x, z);
        float h = Natural(x, z, hit);
        h = Flatten(h, x, z, terrain.Start(), kYardRadius);
        h = Flatten(h, x, z, terrain.Goal(), kGoalYardRadius);
        if (hit && settings.ledgeDrop > 0.0f)
            h = Ledge(h, x, z, *hit);
        if (hit)
            h = Lerp(hit->height, h, SmoothStep(verge, verge + 4.0f, hit->distance));
        if (terrain.hasHazards)
            h = Hazards(h, x, z);
        return h;
    }

    /// The ravine beside a ledge road: from the verge the ground falls `ledgeDrop` metres within a
    /// few metres, runs along a floor, then climbs back to the natural slopes.
    float Ledge(float h, float x, float z, const RoadLookup::Hit& hit) const
    {
        const float weight = LedgeWeight(terrain, x, z) * (hit.side == settings.ledgeSide ? 1.0f : 0.0f);
        if (weight <= 0.0f)
            return h;
        const float fall = SmoothStep(verge, verge + kLedgeRun, hit.distance);
        const float floorEnd = verge + kLedgeRun + kRavineFloor;
        const float ravine = std::min(h, hit.height - settings.ledgeDrop * fall);
        return Lerp(h, Lerp(ravine, h, SmoothStep(floorEnd, floorEnd + kRavineClimb, hit.distance)), weight);
    }

    static float Flatten(float h, float x, float z, Vector3 centre, float radius)
    {
        const float r = std::hypot(x - centre.x, z - centre.z);
        return Lerp(centre.y, h, SmoothStep(radius, radius + kYardBlend, r));
    }

    float Hazards(float h, float x, float z) const
    {
        const float yard = terrain.Start().y;
        // The closed side road: a cutting at yard level beyond the barrier.
        const Vector3 sideEnd =
            terrain.barrierPosition + Vector3{-terrain.sideRoadDirection * kSideRoadLength, 0.0f, 0.0f};
        const float side = DistanceToSegment(x, z, terrain.barrierPosition, sideEnd);
        h = Lerp(yard, h, SmoothStep(halfRoad, verge + 4.0f, side));
        // The gorge behind the cliff edge: a drop of a few metres' width, walls blending into the slopes.
        const float lateral = std::fabs(x - terrain.cliffEdge.x);
        const float across =
            1.0f - SmoothStep(terrain.cliffWidth * 0.5f - 8.0f, terrain.cliffWidth * 0.5f, lateral);
        const float over = 1.0f - SmoothStep(terrain.cliffEdge.z - 3.0f, terrain.cliffEdge.z, z);
        h = Lerp(h, yard - terrain.cliffDrop, across * over);
        // The water basin: a round bowl whose banks a truck can roll down.
        const float r = std::hypot(x - terrain.waterCentre.x, z - terrain.waterCentre.z);
        if (r < kBasinRimRadius)
        {
            const float q = r / kBasinRimRadius;
            h = std::min(h, yard - kBasinDepth * (1.0f - q * q));
        }
        return h;
    }
};

void PlaceHazards(MountainTerrain& terrain, float side)
{
    const Vector3 start = terrain.Start();
    terrain.hasHazards = true;
    terrain.cliffEdge = start + Vector3{0.0f, 0.0f, -kCliffDistance};
    terrain.cliffWidth = kCliffWidth;
    terrain.cliffDrop = kCliffDrop;
    terrain.waterCentre = start + Vector3{side * kBasinOffsetX, -kWaterBelowYard, kBasinOffsetZ};
    // The bowl's depth below the yard is depth * (1 - (r / rim)^2); the water meets it at that radius.
    terrain.waterRadius = kBasinRimRadius * std::sqrt(1.0f - kWaterBelowYard / kBasinDepth);
    terrain.barrierPosition = start + Vector3{side * kBarrierOffsetX, 0.0f, kBarrierOffsetZ};
    terrain.sideRoadDirection = side;
    terrain.barrierLength = terrain.roadWidth;
}

/// Boxes along the ravine's floor wherever the ledge has its whole drop, reaching up the cliff to
/// a third of the drop below the road: a truck over the edge meets one on its way down, one on the
/// road never does.
void PlaceRavine(MountainTerrain& terrain, const MountainTerrainSettings& s, float verge)
{
    const float inner = verge + 0.6f * kLedgeRun;
    const float outer = verge + kLedgeRun + kRavineFloor;
    const float top = -0.35f * s.ledgeDrop;
    const float bottom = -s.ledgeDrop - 2.0f;
    const auto& route = terrain.route;
    const std::size_t every = static_cast<std::size_t>(kRavineStep / kRouteStep);
    for (std::size_t i = 1; i + 1 < route.size(); i += every)
    {
        const Vector3 along = route[i + 1] - route[i - 1];
        const float run = std::hypot(along.x, along.z);
        if (run < 0.01f)
            continue;
        const Vector3 right = Vector3{along.z, 0.0f, -along.x} * (s.ledgeSide / run);
        const Vector3 centre = route[i] + right * (0.5f * (inner + outer));
        if (LedgeWeight(terrain, centre.x, centre.z) < 0.99f ||
            LedgeWeight(terrain, route[i].x + right.x * inner, route[i].z + right.z * inner) < 0.99f)
            continue;
        terrain.ravine.push_back({.centre = {centre.x, route[i].y + 0.5f * (top + bottom), centre.z},
                                  .yawDegrees = std::atan2(along.x, along.z) * 57.2957795f,
                                  .size = {outer - inner, top - bottom, kRavineStep + 4.0f},
                                  .edge = route[i] + right * verge});
    }
}

engine::HeightGrid MakeGrid(const MountainTerrainSettings& s, const std::vector<float>& metres)
{
    const auto [low, high] = std::minmax_element(metres.begin(), metres.end());
    const float range = std::max(*high - *low, 1.0f);
    const float half = s.size * 0.5f;
    engine::HeightGrid grid(s.resolution, {s.size, range, s.size}, {-half, *low, -half});
    std::vector<float> normalised;
    normalised.reserve(metres.size());
    for (float m : metres)
        normalised.push_back((m - *low) / range);
    grid.SetHeights(std::move(normalised));
    return grid;
}

/// The settings with every value brought into the range the generator can work with; each
/// change is logged, so a bad profile is noticed rather than silently reshaped.
MountainTerrainSettings Sanitised(const MountainTerrainSettings& settings)
{
    MountainTerrainSettings s = settings;
    const float smallest = kStartMargin + kGoalMargin + kStraightAtStart + kStraightAtGoal;
    auto fix = [](auto& value, auto least, const char* what)
    {
        if (value >= least) // also false for NaN, which is replaced too
            return;
        std::ostringstream message;
        message << "Mountain terrain: " << what << " raised to " << least;
        engine::Log::Warning(message.str());
        value = least;
    };
    fix(s.resolution, 2, "resolution");
    fix(s.size, smallest, "size");
    fix(s.roadWidth, 1.0f, "road width");
    fix(s.maxGrade, 0.0f, "maximum grade");
    fix(s.mountainHeight, 0.0f, "mountain height");
    fix(s.bendAmplitude, 0.0f, "bend amplitude");
    fix(s.ledgeDrop, 0.0f, "ledge drop");
    s.ledgeSide = s.ledgeSide < 0.0f ? -1.0f : 1.0f;
    return s;
}

} // namespace

float MountainTerrain::RouteLength() const
{
    float length = 0.0f;
    for (std::size_t i = 1; i < route.size(); ++i)
        length += HorizontalDistance(route[i - 1], route[i]);
    return length;
}

MountainTerrain MountainTerrain::Generate(const MountainTerrainSettings& settings)
{
    const MountainTerrainSettings s = Sanitised(settings);

    std::vector<Vector3> road = RoadLine(RoadControlPoints(s));
    ClimbProfile(s, road);

    MountainTerrain terrain;
    terrain.roadWidth = s.roadWidth;
    const int every = static_cast<int>(kRouteStep / kRoadStep);
    for (std::size_t i = 0; i < road.size(); i += every)
        terrain.route.push_back(road[i]);
    // The goal itself ends the route; a last step much shorter than the others merges into it.
    if (HorizontalDistance(terrain.route.back(), road.back()) < 0.5f * kRouteStep)
        terrain.route.back() = road.back();
    else if (!(terrain.route.back() == road.back()))
        terrain.route.push_back(road.back());
    if (s.hazards)
        PlaceHazards(terrain, s.hazardSide < 0.0f ? -1.0f : 1.0f);

    const float half = s.size * 0.5f;
    const float halfRoad = s.roadWidth * 0.5f;
    const float verge = halfRoad + kShoulder;
    const RoadLookup lookup(road, half, verge + kSlopeRise);
    const ReferenceHeights reference(road, half);
    const Shaper shaper{s, terrain, lookup, reference, halfRoad, verge, verge + kSlopeRise};

    const int n = s.resolution;
    const float spacing = s.size / static_cast<float>(n - 1);
    std::vector<float> metres(static_cast<std::size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            metres[static_cast<std::size_t>(j) * n + i] = shaper.Height(
                -half + static_cast<float>(i) * spacing, -half + static_cast<float>(j) * spacing);
    terrain.grid = MakeGrid(s, metres);
    if (s.ledgeDrop > 0.0f)
        PlaceRavine(terrain, s, verge);
    return terrain;
}

} // namespace content
