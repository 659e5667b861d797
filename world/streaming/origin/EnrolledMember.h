#pragma once

#include "platform/engine/Handle.h"

namespace engine
{
class SceneObject;
}

namespace Veldra
{

class FloatingPointFixMember;

/// One entry of the loader manager's member list: an enrolled member and the object it moves.
/// A component keeps its object for life, so the object named here is the member's as long as the
/// member lives; the shift reads it from here instead of visiting every member on the way, which
/// saves one scattered memory access per member.
struct EnrolledMember
{
    EnrolledMember(FloatingPointFixMember* enrolled);

    engine::Ref<FloatingPointFixMember> member;
    engine::Ref<engine::SceneObject> object;

    /// An entry stands for its member.
    bool operator==(const FloatingPointFixMember* other) const;
};

} // namespace Veldra
