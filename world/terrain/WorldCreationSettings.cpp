/*
 * Corrects a new world's terrain resolutions in place and returns a report of the changes. Where a
 * field breaks its rule, a report line is added and the field overwritten. A field with two rules
 * is checked twice, the second time on the corrected value, so it can yield two lines.
 */
#include "world/terrain/WorldCreationSettings.h"

#include <bit>
#include <climits>
#include <cstdint>

namespace Veldra
{

namespace
{
bool IsPowerOfTwo(int value)
{
    // The sign test matters for INT_MIN, whose unsigned form has a single bit set.
    return value > 0 && std::has_single_bit(static_cast<unsigned>(value));
}

/// One report line: `text` with {0} replaced by the old value and {1} by the new one.
std::string Line(std::string text, int oldValue, int newValue)
{
    // `text` must contain both placeholders: a failed find gives npos, on which replace throws.
    text.replace(text.find("{0}"), 3, std::to_string(oldValue));
    text.replace(text.find("{1}"), 3, std::to_string(newValue));
    return text;
}

/// Stores `corrected` in `value` and appends its report line when they differ from the rule.
void Correct(int& value, bool holds, int corrected, const char* text, std::string& report)
{
    if (holds)
        return;
    // Built before the assignment, while `value` still holds the old number.
    report += Line(text, value, corrected);
    value = corrected;
}

constexpr int kTextureLimit = 2048;
} // namespace

int NearestPowerOfTwo(int value)
{
    if (value <= 1)
        return 1;
    // Largest power of two an int holds; stopping here keeps the doubling below from overflowing.
    constexpr int kLargest = 1 << 30;
    if (value >= kLargest)
        return kLargest;
    const auto v = static_cast<std::uint32_t>(value);
    const auto below = static_cast<int>(std::bit_floor(v));
    const int above = below * 2;
    // 1500 is 476 from 1024 and 548 from 2048, so it gives 1024; 1536 ties and gives 2048.
    return value - below < above - value ? below : above;
}

std::string WorldCreationSettings::CheckSettings(bool /*isWorldMap*/)
{
    VeldraDefaults& d = m_veldraDefaults;
    std::string report;
    Correct(d.m_heightmapResolution, IsPowerOfTwo(d.m_heightmapResolution - 1),
            NearestPowerOfTwo(d.m_heightmapResolution) + 1,
            "Height map size must be power of 2 + 1 number! {0} was changed to {1}.\n", report);
    Correct(d.m_controlTextureResolution, IsPowerOfTwo(d.m_controlTextureResolution),
            NearestPowerOfTwo(d.m_controlTextureResolution),
            "Control texture resolution must be power of 2! {0} was changed to {1}.\n", report);
    // Runs after the rounding: 3072 becomes 4096, then 2048, which is still a power of two.
    Correct(d.m_controlTextureResolution, d.m_controlTextureResolution <= kTextureLimit, kTextureLimit,
            "Control texture resolution must be <= 2048! {0} was changed to {1}.\n", report);
    Correct(d.m_baseMapSize, IsPowerOfTwo(d.m_baseMapSize), NearestPowerOfTwo(d.m_baseMapSize),
            "Basemap size must be power of 2! {0} was changed to {1}.\n", report);
    Correct(d.m_baseMapSize, d.m_baseMapSize <= kTextureLimit, kTextureLimit,
            "Basemap size must be <= 2048! {0} was changed to {1}.\n", report);
    Correct(d.m_detailResolution, IsPowerOfTwo(d.m_detailResolution), NearestPowerOfTwo(d.m_detailResolution),
            "Detail map size must be power of 2! {0} was changed to {1}.\n", report);
    Correct(d.m_detailResolutionPerPatch, d.m_detailResolutionPerPatch >= 8, 8,
            "Detail resolution per patch must be >= 8! {0} was changed to {1}.\n", report);
    return report;
}

} // namespace Veldra
