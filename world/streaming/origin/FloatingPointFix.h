#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/math/Vector3.h"

namespace engine
{
class ParticleSystem;
}

namespace Veldra
{

class FloatingPointFixMember;
class VeldraSessionManager;

/// Keeps its object (the player or its camera) near the coordinate origin. After every frame,
/// once the object is more than `threshold` away horizontally, the loader manager moves the world
/// back by that offset (`TerrainLoaderManager::SetOrigin`: every enrolled object, every enrolled
/// world-space particle system, every loaded tile) and the object returns to (0, its y, 0).
/// Unshifted world position = engine position + the manager's origin; y never shifts. One per
/// world: a second one destroys its whole object.
class FloatingPointFix : public engine::Component
{
public:
    /// Horizontal distance from the origin (world units) beyond which the world shifts.
    float threshold = 1000.0f;
    /// The world origin as floats, kept up to date by every shift (ConvertToOriginalSpace).
    engine::Vector3 totalOffset{0.0f, 0.0f, 0.0f};

    /// The recorded instance, else the first one in the scene; when there is none, logs an error
    /// and answers null.
    static FloatingPointFix* Instance();
    /// Whether an instance exists (the same search as Instance, silent).
    static bool IsActive();
    /// The toolkit's session manager, made when missing (never while the world is torn down).
    static VeldraSessionManager* SessionManager();

    /// Enrols `member`'s object in every shift (once).
    void AddMember(FloatingPointFixMember* member);
    /// Takes `member` off the list, when a session manager can be had.
    void RemoveMember(FloatingPointFixMember* member);
    /// Enrols a world-space particle system's live particles in every shift (once).
    void AddWorldSpaceParticleSystem(engine::ParticleSystem* system);
    void RemoveWorldSpaceParticleSystem(engine::ParticleSystem* system);
    /// `position` (engine space) in unshifted world space.
    engine::Vector3 ConvertToOriginalSpace(engine::Vector3 position) const;

protected:
    void OnEnabled() override;
    void OnAfterFrame() override;

private:
    static FloatingPointFix* Find();

    static engine::Ref<FloatingPointFix> instance;
    static engine::Ref<VeldraSessionManager> m_sessionManager;
};

} // namespace Veldra
