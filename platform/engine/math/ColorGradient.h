#pragma once

#include "platform/engine/math/Color.h"

#include <algorithm>
#include <vector>

namespace engine
{

/// A float-to-colour gradient over 0..1 through colour keys, blended straight between neighbouring
/// keys and flat beyond the ends. An asset: fields that share it see every change.
class ColorGradient
{
public:
    struct Key
    {
        float time = 0.0f; ///< 0..1
        Color color;
    };

    ColorGradient() = default;
    ColorGradient(std::initializer_list<Key> keys) : m_keys(keys)
    {
        std::stable_sort(m_keys.begin(), m_keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    }

    const std::vector<Key>& Keys() const { return m_keys; }

    /// The colour at `time`; white without keys.
    Color Evaluate(float time) const
    {
        if (m_keys.empty())
            return Color::White();
        if (time <= m_keys.front().time)
            return m_keys.front().color;
        if (time >= m_keys.back().time)
            return m_keys.back().color;
        const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                           [](float t, const Key& k) { return t < k.time; });
        const Key& b = *next;
        const Key& a = *(next - 1);
        const float f = (time - a.time) / (b.time - a.time);
        return {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
                a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
    }

private:
    std::vector<Key> m_keys;
};

} // namespace engine
