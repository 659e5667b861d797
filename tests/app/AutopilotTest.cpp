#include "app/Autopilot.h"

#include <gtest/gtest.h>

namespace app
{
namespace
{

TEST(AutopilotTest, SteersTowardsTheTargetWithFullLockFromThirtyFiveDegrees)
{
    const engine::Vector3 origin{0, 0, 0};
    const struct
    {
        engine::Vector3 forward;
        engine::Vector3 target;
        float steering;
    } cases[] = {
        {{0, 0, 1}, {0, 5, 10}, 0.0f},           // straight ahead; height does not count
        {{0, 0, 1}, {10, 0, 10}, 1.0f},          // 45 degrees to the right: full lock
        {{0, 0, 1}, {-10, 0, 10}, -1.0f},        // 45 degrees to the left
        {{0, 0, 1}, {0, 0, -10}, 1.0f},          // behind: turn (either way, at full lock)
        {{1, 0, 0}, {10, 0, -1.7633f}, 0.2857f}, // heading +x, 10 degrees to the right
        {{0, 0, 1}, {0, 0, 0}, 0.0f},            // on the target
        {{0, 1, 0}, {0, 0, 10}, 0.0f},           // pointing straight up: no heading to steer from
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Autopilot::SteeringTowards(origin, c.forward, c.target), c.steering, 1e-3f)
            << c.target.x << " " << c.target.z;
}

} // namespace
} // namespace app
