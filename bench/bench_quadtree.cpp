// The streaming quadtree against Boost.Geometry's rtree on identical points and ranges: range queries,
// one-by-one inserts and the first value of a lazy query. Each case times both in the same iteration
// and reports `ratio` = our rate / the rtree's rate (queries or inserts per second).

#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"
#include "world/streaming/Quadtree.h"

#include <array>
#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace
{

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using BoostPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using BoostBox = bg::model::box<BoostPoint>;
using BoostValue = std::pair<BoostPoint, int>;
using PackedRStar = bgi::rtree<BoostValue, bgi::rstar<16>>;
using QuadraticRTree = bgi::rtree<BoostValue, bgi::quadratic<16>>;
using Tree = Veldra::Quadtree<int>;
using Clock = std::chrono::steady_clock;

// Side of the square world. Points lie in the half-open range from 0 up to but not including this
// value on both axes, and the quadtrees are built over the same square.
constexpr float kWorld = 10000.0f;
constexpr int kPoints = 1'000'000;
constexpr int kQueries = 20'000;
// Calibration reads this many entries from the front of `Dataset::centres`, so it must not exceed
// kQueries.
constexpr int kCalibrationQueries = 2'000;

// The values double as the benchmarks' first argument and as indices into the two-slot array in
// GetDataset, so they must stay 0 and 1 unless that array changes too.
enum Distribution
{
    kUniform = 0,
    kClustered = 1,
};

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

BoostBox ToBox(const engine::Rect& r)
{
    // The same float limits the quadtree reads from the rectangle.
    return BoostBox(BoostPoint(r.XMin(), r.YMin()), BoostPoint(r.XMax(), r.YMax()));
}

// One distribution's points, the trees built from them and the query ranges. A point's index in
// `points` is also the value stored with it in every tree, which lets results be compared by
// summing values.
struct Dataset
{
    std::vector<engine::Vector2> points;
    std::vector<BoostValue> values;
    std::unique_ptr<Tree> quadtree;
    std::unique_ptr<PackedRStar> packed;
    // Null until GetQuadratic first asks for it.
    std::unique_ptr<QuadraticRTree> quadratic;
    std::vector<engine::Vector2> centres;
    std::map<int, std::vector<engine::Rect>> ranges; // by the targeted mean hit count
};

std::vector<engine::Vector2> MakePoints(Distribution distribution, std::mt19937& rng)
{
    std::vector<engine::Vector2> points;
    points.reserve(kPoints);
    std::uniform_real_distribution<float> anywhere(0.0f, kWorld);
    // Needed for the uniform case as well: a float distribution can round up to its upper bound,
    // which would put a point on the excluded edge.
    auto inside = [](float v) { return v >= 0.0f && v < kWorld; };
    if (distribution == kUniform)
    {
        while (points.size() < kPoints)
        {
            const float x = anywhere(rng);
            const float y = anywhere(rng);
            if (inside(x) && inside(y))
            {
                points.emplace_back(x, y);
            }
        }
        return points;
    }
    // Settlements of very different spread: a few broad ones and many tight ones.
    struct Cluster
    {
        float x, y, sigma;
    };
    std::vector<Cluster> clusters;
    std::uniform_real_distribution<float> spread(0.0f, 1.0f);
    for (int i = 0; i < 200; ++i)
    {
        const float s = spread(rng);
        // Squaring `s` favours tight clusters: s = 0.5 gives a sigma of 80, so about half the
        // clusters fall below that although the range runs from 5 to 305.
        clusters.push_back({anywhere(rng), anywhere(rng), 5.0f + 300.0f * s * s});
    }
    std::uniform_int_distribution<std::size_t> pick(0, clusters.size() - 1);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    // Samples outside the world are thrown away and drawn again, so a cluster near the border
    // still leaves the total at exactly kPoints.
    while (points.size() < kPoints)
    {
        const Cluster& c = clusters[pick(rng)];
        const float x = c.x + normal(rng) * c.sigma;
        const float y = c.y + normal(rng) * c.sigma;
        if (inside(x) && inside(y))
        {
            points.emplace_back(x, y);
        }
    }
    return points;
}

// Counts matches through an output iterator that stores nothing. `intersects` includes the border,
// so a point lying exactly on the range's edge is a hit.
std::int64_t CountHits(const PackedRStar& tree, const engine::Rect& range)
{
    std::int64_t hits = 0;
    tree.query(bgi::intersects(ToBox(range)),
               boost::make_function_output_iterator([&hits](const BoostValue&) { ++hits; }));
    return hits;
}

// Turns a centre and half-size into corner and size: centre (100, 200) with half 10 gives corner
// (90, 190) and size 20 by 20. The range may reach past the world's edge.
engine::Rect RangeAround(engine::Vector2 c, float half)
{
    return engine::Rect(c.x - half, c.y - half, 2.0f * half, 2.0f * half);
}

// Half-size of square ranges around data points whose mean hit count is `target`.
float Calibrate(const Dataset& d, int target)
{
    float lo = 0.0f;
    float hi = kWorld;
    for (int step = 0; step < 32; ++step)
    {
        const float mid = 0.5f * (lo + hi);
        std::int64_t hits = 0;
        for (int i = 0; i < kCalibrationQueries; ++i)
        {
            hits += CountHits(*d.packed, RangeAround(d.centres[i], mid));
        }
        (static_cast<double>(hits) / kCalibrationQueries < target ? lo : hi) = mid;
    }
    return 0.5f * (lo + hi);
}

// Builds a distribution's data on first use and keeps it until the program exits, so later cases
// reuse it and the returned reference stays valid. The order inside matters: points, then trees,
// then centres, and calibration last because it queries the packed tree around those centres.
Dataset& GetDataset(Distribution distribution)
{
    static std::array<std::unique_ptr<Dataset>, 2> datasets;
    std::unique_ptr<Dataset>& slot = datasets[distribution];
    if (slot)
    {
        return *slot;
    }
    slot = std::make_unique<Dataset>();
    Dataset& d = *slot;
    // Fixed seeds make the data repeat from run to run with the same standard library.
    std::mt19937 rng(distribution == kUniform ? 20240611u : 20240612u);
    d.points = MakePoints(distribution, rng);
    d.values.reserve(d.points.size());
    d.quadtree = std::make_unique<Tree>(engine::Rect(0.0f, 0.0f, kWorld, kWorld));
    for (int i = 0; i < kPoints; ++i)
    {
        d.quadtree->Insert(d.points[i], i);
        d.values.emplace_back(BoostPoint(d.points[i].x, d.points[i].y), i);
    }
    // Constructing from a whole range bulk-loads the rtree, which packs it more tightly than
    // single inserts would.
    d.packed = std::make_unique<PackedRStar>(d.values.begin(), d.values.end());
    std::uniform_int_distribution<int> pick(0, kPoints - 1);
    std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
    for (int i = 0; i < kQueries; ++i)
    {
        const engine::Vector2 p = d.points[pick(rng)];
        // Centres sit within one unit of a data point on each axis, so queries follow the density
        // of the data and in the clustered set fall mostly in crowded places.
        d.centres.emplace_back(p.x + jitter(rng), p.y + jitter(rng));
    }
    // These targets become the keys of `ranges` and must cover the hit counts listed in QueryArgs.
    for (int target : {25, 400})
    {
        const float half = Calibrate(d, target);
        std::vector<engine::Rect>& ranges = d.ranges[target];
        for (const engine::Vector2& c : d.centres)
        {
            ranges.push_back(RangeAround(c, half));
        }
    }
    return d;
}

// Fills the tree by a million single inserts, once per dataset. The caller does this before its
// timing loop, so the cost stays out of the measured queries.
const QuadraticRTree& GetQuadratic(Dataset& d)
{
    if (!d.quadratic)
    {
        d.quadratic = std::make_unique<QuadraticRTree>();
        for (const BoostValue& v : d.values)
        {
            d.quadratic->insert(v);
        }
    }
    return *d.quadratic;
}

// Sums don't depend on visiting order, so two trees can be compared without sorting. They need 64
// bits: 20,000 queries of 400 hits averaging 500,000 come to about 4e12.
struct Totals
{
    std::int64_t hits = 0;
    std::int64_t sum = 0;
};

Totals QueryOurs(const Tree& tree, const std::vector<engine::Rect>& ranges)
{
    Totals t;
    for (const engine::Rect& r : ranges)
    {
        for (int v : tree.Find(r))
        {
            t.sum += v;
            ++t.hits;
        }
    }
    return t;
}

// The lambda captures `t` by reference because the query is free to copy the output iterator; a
// count held inside it could be lost with a copy.
template <typename RTree> Totals QueryTheirs(const RTree& tree, const std::vector<engine::Rect>& ranges)
{
    Totals t;
    for (const engine::Rect& r : ranges)
    {
        tree.query(bgi::intersects(ToBox(r)), boost::make_function_output_iterator(
                                                  [&t](const BoostValue& v)
                                                  {
                                                      t.sum += v.second;
                                                      ++t.hits;
                                                  }));
    }
    return t;
}

// `ours` and `theirs` are seconds summed over all iterations. Rates are the inverse of times,
// hence the swapped division: 2 s against 3 s gives a ratio of 1.5, meaning the quadtree is
// faster.
void ReportRatio(benchmark::State& state, double ours, double theirs, double itemsPerIteration)
{
    const auto n = static_cast<double>(state.iterations());
    state.counters["ratio"] = theirs / ours;
    state.counters["ours_per_s"] = itemsPerIteration * n / ours;
    state.counters["theirs_per_s"] = itemsPerIteration * n / theirs;
}

template <typename RTree> void RunQueries(benchmark::State& state, const RTree& baseline, const Dataset& d)
{
    // `at` throws if the requested hit count was never calibrated.
    const std::vector<engine::Rect>& ranges = d.ranges.at(static_cast<int>(state.range(1)));
    double ours = 0.0;
    double theirs = 0.0;
    std::int64_t hits = 0;
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        const Totals a = QueryOurs(*d.quadtree, ranges);
        auto t1 = Clock::now();
        const Totals b = QueryTheirs(baseline, ranges);
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(a.sum);
        benchmark::DoNotOptimize(b.sum);
        // The sum catches trees that return equally many but different values. Both must also
        // treat points on a range's edge alike to pass.
        if (a.hits != b.hits || a.sum != b.sum)
        {
            state.SkipWithError("the quadtree and the rtree found different values");
            return;
        }
        hits = a.hits;
        ours += Seconds(t1 - t0);
        theirs += Seconds(t2 - t1);
        // Only the quadtree's share is handed over as manual time, so the benchmark's own time
        // column leaves out the rtree, whose time shows up just in the counters.
        state.SetIterationTime(Seconds(t1 - t0));
    }
    ReportRatio(state, ours, theirs, kQueries);
    state.counters["hits_per_query"] = static_cast<double>(hits) / kQueries;
}

void BM_QueryVsPackedRStar(benchmark::State& state)
{
    Dataset& d = GetDataset(static_cast<Distribution>(state.range(0)));
    RunQueries(state, *d.packed, d);
}

void BM_QueryVsIncrementalQuadratic(benchmark::State& state)
{
    Dataset& d = GetDataset(static_cast<Distribution>(state.range(0)));
    RunQueries(state, GetQuadratic(d), d);
}

// Both trees start empty in each iteration and receive the same points in the same order. Creating
// them and destroying them fall outside the clock readings.
void BM_InsertVsIncrementalQuadratic(benchmark::State& state)
{
    Dataset& d = GetDataset(static_cast<Distribution>(state.range(0)));
    double ours = 0.0;
    double theirs = 0.0;
    for (auto _ : state)
    {
        auto tree = std::make_unique<Tree>(engine::Rect(0.0f, 0.0f, kWorld, kWorld));
        auto rtree = std::make_unique<QuadraticRTree>();
        auto t0 = Clock::now();
        for (int i = 0; i < kPoints; ++i)
        {
            tree->Insert(d.points[i], i);
        }
        auto t1 = Clock::now();
        for (const BoostValue& v : d.values)
        {
            rtree->insert(v);
        }
        auto t2 = Clock::now();
        if (tree->Count() != kPoints || rtree->size() != static_cast<std::size_t>(kPoints))
        {
            state.SkipWithError("the quadtree and the rtree stored different counts");
            return;
        }
        ours += Seconds(t1 - t0);
        theirs += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    ReportRatio(state, ours, theirs, kPoints);
}

// Times starting a query and reading one value, with the rest of the results left unvisited. The
// iterator setup is part of what is measured.
void BM_FirstValueVsPackedRStar(benchmark::State& state)
{
    Dataset& d = GetDataset(static_cast<Distribution>(state.range(0)));
    const std::vector<engine::Rect>& ranges = d.ranges.at(static_cast<int>(state.range(1)));
    double ours = 0.0;
    double theirs = 0.0;
    for (auto _ : state)
    {
        std::int64_t oursFound = 0;
        std::int64_t theirsFound = 0;
        std::int64_t sum = 0;
        auto t0 = Clock::now();
        for (const engine::Rect& r : ranges)
        {
            auto found = d.quadtree->Find(r);
            auto it = found.begin();
            if (it != found.end())
            {
                sum += *it;
                ++oursFound;
            }
        }
        auto t1 = Clock::now();
        for (const engine::Rect& r : ranges)
        {
            auto it = d.packed->qbegin(bgi::intersects(ToBox(r)));
            if (it != d.packed->qend())
            {
                sum += it->second;
                ++theirsFound;
            }
        }
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(sum);
        // Only the number of non-empty ranges is compared, since each tree may yield a different
        // value first.
        if (oursFound != theirsFound)
        {
            state.SkipWithError("the quadtree and the rtree disagree on which ranges hold a value");
            return;
        }
        ours += Seconds(t1 - t0);
        theirs += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    ReportRatio(state, ours, theirs, kQueries);
}

// Registers four cases, both distributions with both hit counts. Manual time is required here
// because the benchmarks set their own iteration time.
void QueryArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"clustered", "hits"});
    for (int distribution : {kUniform, kClustered})
    {
        for (int hits : {25, 400})
        {
            b->Args({distribution, hits});
        }
    }
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_QueryVsPackedRStar)->Apply(QueryArgs);
BENCHMARK(BM_QueryVsIncrementalQuadratic)->Apply(QueryArgs);
BENCHMARK(BM_FirstValueVsPackedRStar)->Apply(QueryArgs);
// Takes the distribution alone, so its body must not read a second argument. The fixed count
// bounds the run at three million inserts per tree for each distribution.
BENCHMARK(BM_InsertVsIncrementalQuadratic)
    ->ArgNames({"clustered"})
    ->Arg(kUniform)
    ->Arg(kClustered)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
