#pragma once

#include "platform/engine/Handle.h"
#include "world/streaming/Vector3Double.h"
#include "world/streaming/origin/EnrolledMember.h"

#include <vector>

namespace engine
{
class Engine;
class ParticleSystem;
} // namespace engine

namespace Veldra
{

/// Moving what is enrolled in the floating origin by one shift. Only x and z of `delta` are used;
/// destroyed entries are dropped from the lists first.
namespace OriginShift
{

/// Each member's object goes to (its position in double - delta) in floats, in list order.
void MoveMembers(std::vector<EnrolledMember>& members, const Vector3Double& delta);

/// Each system's live particles move by -delta (as floats); a playing system is paused for the
/// move and plays on, a paused one stays paused.
void MoveParticles(std::vector<engine::Ref<engine::ParticleSystem>>& systems, const Vector3Double& delta);

/// The trucks and trailers that moved with the members (they or an object above them enrolled)
/// bring what their wheels keep in world space along, so the contacts read right before the next
/// physics step.
void MoveVehicles(engine::Engine& engine, const Vector3Double& delta);

} // namespace OriginShift

} // namespace Veldra
