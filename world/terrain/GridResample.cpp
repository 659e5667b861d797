#include "world/terrain/GridResample.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Veldra
{

namespace
{

float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

std::array<float, 4> Mix(const std::array<float, 4>& a, const std::array<float, 4>& b, float t)
{
    return {Mix(a[0], b[0], t), Mix(a[1], b[1], t), Mix(a[2], b[2], t), Mix(a[3], b[3], t)};
}

/// Where the new texels along one axis read: the first of their two old texels and the weight of
/// the second, worked out once per axis so the per-texel loops only load, blend and store.
struct Taps
{
    std::vector<int> first;
    std::vector<float> weight;
};

Taps BilinearTaps(int from, int to, TexelMapping mapping)
{
    Taps taps{std::vector<int>(static_cast<std::size_t>(to)),
              std::vector<float>(static_cast<std::size_t>(to))};
    const int lastFirst = std::max(0, from - 2); // the last texel is reached with weight 1
    for (int j = 0; j < to; ++j)
    {
        const double u = (j + 0.5) / to * mapping.scale + mapping.offset;
        const double p = std::clamp(u * from - 0.5, 0.0, static_cast<double>(from - 1));
        taps.first[j] = std::min(static_cast<int>(p), lastFirst);
        taps.weight[j] = static_cast<float>(p - taps.first[j]);
    }
    return taps;
}

/// One old row drawn across to the new width. `step` is 0 for a one-texel row, which reads itself.
template <class Texel> void DrawAcross(const Texel* row, const Taps& taps, int step, Texel* out, int to)
{
    const int* first = taps.first.data();
    const float* weight = taps.weight.data();
    for (int x = 0; x < to; ++x)
        out[x] = Mix(row[first[x]], row[first[x] + step], weight[x]);
}

/// The new row between two drawn-across old rows, `t` the weight of the lower.
template <class Texel> void DrawDown(const Texel* upper, const Texel* lower, float t, Texel* out, int to)
{
    for (int x = 0; x < to; ++x)
        out[x] = Mix(upper[x], lower[x], t);
}

#if defined(__SSE2__)
// Heights, four at a time. Each lane does the scalar Mix's operations in the same order, so the
// results are the same bits.

/// Across: each new sample reads two neighbouring old ones, loaded as one pair; four pairs are
/// then split into the four left and the four right samples.
template <> void DrawAcross<float>(const float* row, const Taps& taps, int step, float* out, int to)
{
    const int* first = taps.first.data();
    const float* weight = taps.weight.data();
    int x = 0;
    if (step == 1)
        for (; x + 4 <= to; x += 4)
        {
            const auto pair = [&](int i)
            { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + first[i])); };
            const __m128 p01 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(x), pair(x + 1)));
            const __m128 p23 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(x + 2), pair(x + 3)));
            const __m128 left = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0));
            const __m128 right = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1));
            const __m128 blend =
                _mm_add_ps(left, _mm_mul_ps(_mm_sub_ps(right, left), _mm_loadu_ps(weight + x)));
            _mm_storeu_ps(out + x, blend);
        }
    for (; x < to; ++x)
        out[x] = Mix(row[first[x]], row[first[x] + step], weight[x]);
}

/// Down: the new rows go straight to memory past the caches (a grid of megabytes is not read
/// back soon), which spares reading each line of the target in before it is written.
template <> void DrawDown<float>(const float* upper, const float* lower, float t, float* out, int to)
{
    int x = 0;
    for (; x < to && reinterpret_cast<std::uintptr_t>(out + x) % 16 != 0; ++x)
        out[x] = Mix(upper[x], lower[x], t);
    const __m128 weight = _mm_set1_ps(t);
    for (; x + 4 <= to; x += 4)
    {
        const __m128 a = _mm_loadu_ps(upper + x), b = _mm_loadu_ps(lower + x);
        _mm_stream_ps(out + x, _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), weight)));
    }
    for (; x < to; ++x)
        out[x] = Mix(upper[x], lower[x], t);
}
#endif

} // namespace

template <class Texel>
void DrawBilinear(std::span<const Texel> source, int from, std::span<Texel> target, int to,
                  TexelMapping mapping)
{
    const Taps taps = BilinearTaps(from, to, mapping);
    const int step = from > 1 ? 1 : 0;
    // The two old rows the current new row lies between, already drawn across: while new rows
    // fall between the same old ones (or move down by one) no old row is drawn across twice.
    std::vector<Texel> rows(2 * static_cast<std::size_t>(to));
    Texel* upper = rows.data();
    Texel* lower = upper + to;
    int upperRow = -1, lowerRow = -1;
    const auto oldRow = [&](int z) { return source.data() + static_cast<std::size_t>(z) * from; };
    for (int z = 0; z < to; ++z)
    {
        const int r0 = taps.first[z], r1 = r0 + step;
        if (r0 != upperRow && r0 == lowerRow)
        {
            std::swap(upper, lower);
            std::swap(upperRow, lowerRow);
        }
        if (r0 != upperRow)
        {
            DrawAcross(oldRow(r0), taps, step, upper, to);
            upperRow = r0;
        }
        if (r1 != lowerRow)
        {
            DrawAcross(oldRow(r1), taps, step, lower, to);
            lowerRow = r1;
        }
        DrawDown(upper, lower, taps.weight[z], target.data() + static_cast<std::size_t>(z) * to, to);
    }
#if defined(__SSE2__)
    _mm_sfence(); // the streamed rows are in memory before anyone reads them
#endif
}

namespace
{
/// DrawNearest, leaving alone the new rows whose old row holds nothing but `*background` when
/// one is given.
template <class Texel>
void DrawNearestRows(std::span<const Texel> source, int from, std::span<Texel> target, int to,
                     const Texel* background)
{
    std::vector<int> index(static_cast<std::size_t>(to));
    for (int j = 0; j < to; ++j)
        index[j] = std::min(from - 1, static_cast<int>((j + 0.5) * from / to));
    bool blank = false; // whether the old row of the new row before held only the background
    for (int z = 0; z < to; ++z)
    {
        Texel* out = target.data() + static_cast<std::size_t>(z) * to;
        const Texel* row = source.data() + static_cast<std::size_t>(index[z]) * from;
        const bool sameOldRow = z > 0 && index[z] == index[z - 1];
        if (!sameOldRow)
            blank =
                background &&
                std::find_if(row, row + from, [&](const Texel& t) { return t != *background; }) == row + from;
        if (blank)
            continue;
        if (sameOldRow)
            std::copy(out - to, out, out);
        else
            for (int x = 0; x < to; ++x)
                out[x] = row[index[x]];
    }
}
} // namespace

template <class Texel>
void DrawNearest(std::span<const Texel> source, int from, std::span<Texel> target, int to)
{
    DrawNearestRows<Texel>(source, from, target, to, nullptr);
}

template <class Texel>
void DrawNearestOver(std::span<const Texel> source, int from, std::span<Texel> target, int to,
                     Texel background)
{
    DrawNearestRows<Texel>(source, from, target, to, &background);
}

template void DrawBilinear<float>(std::span<const float>, int, std::span<float>, int, TexelMapping);
template void DrawBilinear<std::array<float, 4>>(std::span<const std::array<float, 4>>, int,
                                                 std::span<std::array<float, 4>>, int, TexelMapping);
template void DrawNearest<std::uint8_t>(std::span<const std::uint8_t>, int, std::span<std::uint8_t>, int);
template void DrawNearest<int>(std::span<const int>, int, std::span<int>, int);
template void DrawNearestOver<std::uint8_t>(std::span<const std::uint8_t>, int, std::span<std::uint8_t>, int,
                                            std::uint8_t);

} // namespace Veldra
