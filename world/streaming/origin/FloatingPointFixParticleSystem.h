#pragma once

#include "world/streaming/origin/FloatingPointFixMember.h"

namespace Veldra
{

/// Enrols its object's particle system, when that simulates in world space, so the live
/// particles move with every shift of the floating origin (the object itself is not enrolled).
class FloatingPointFixParticleSystem : public FloatingPointFixMember
{
protected:
    void OnEnabled() override;
    void OnDestroyed() override;
};

} // namespace Veldra
