#include "photomode/RotationAngles.h"

#include <algorithm>
#include <cmath>

namespace Veldra
{
namespace
{
constexpr float kRadToDeg = 57.29577951f;

float Positive(float degrees)
{
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}
} // namespace

engine::Vector3 RotationAngles(const engine::Quaternion& q)
{
    // Euler applies roll, then pitch, then yaw: R = Ry Rx Rz, whose third column and second row
    // give the three angles.
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float pitch = std::asin(std::clamp(-m12, -1.0f, 1.0f));
    return {Positive(pitch * kRadToDeg), Positive(std::atan2(m02, m22) * kRadToDeg),
            Positive(std::atan2(m10, m11) * kRadToDeg)};
}

float SignedAngle(float degrees)
{
    const float positive = Positive(degrees);
    return positive > 180.0f ? positive - 360.0f : positive;
}

} // namespace Veldra
