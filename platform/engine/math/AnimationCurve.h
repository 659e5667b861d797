#pragma once

#include <algorithm>
#include <vector>

namespace engine
{

/// A float-to-float curve through keys, straight between neighbouring keys and flat beyond the
/// first and last one. An asset: fields that share it see every change.
class AnimationCurve
{
public:
    struct Key
    {
        float time = 0.0f;
        float value = 0.0f;
    };

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Key> keys) : m_keys(keys) { Sort(); }
    /// A curve that is `value` everywhere.
    static AnimationCurve Constant(float value) { return AnimationCurve{{0.0f, value}}; }
    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1) { return AnimationCurve{{t0, v0}, {t1, v1}}; }

    const std::vector<Key>& Keys() const { return m_keys; }
    void AddKey(float time, float value)
    {
        m_keys.push_back({time, value});
        Sort();
    }

    /// The curve's value at `time`; 0 without keys.
    float Evaluate(float time) const
    {
        if (m_keys.empty())
            return 0.0f;
        if (time <= m_keys.front().time)
            return m_keys.front().value;
        if (time >= m_keys.back().time)
            return m_keys.back().value;
        const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                           [](float t, const Key& k) { return t < k.time; });
        const Key& b = *next;
        const Key& a = *(next - 1);
        const float f = (time - a.time) / (b.time - a.time);
        return a.value + (b.value - a.value) * f;
    }

private:
    void Sort()
    {
        std::stable_sort(m_keys.begin(), m_keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    }

    std::vector<Key> m_keys;
};

} // namespace engine
