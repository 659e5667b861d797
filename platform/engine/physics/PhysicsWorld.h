#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class btActionInterface;
class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btGhostPairCallback;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btVector3;

namespace engine
{

/// Names one body of a physics world: a slot and the slot's generation. A removed body's id never
/// becomes valid again, even when its slot is reused. A default id names nothing.
struct BodyId
{
    std::uint32_t index = 0;      ///< slot in the world
    std::uint32_t generation = 0; ///< 0 for the default id
    constexpr bool operator==(const BodyId&) const = default;
    /// False for the default id; says nothing about whether the body still exists.
    constexpr bool IsSet() const { return generation != 0; }
};

/// Names one joint of a physics world, with the same rules as `BodyId`.
struct JointId
{
    std::uint32_t index = 0;      ///< slot in the world
    std::uint32_t generation = 0; ///< 0 for the default id
    constexpr bool operator==(const JointId&) const = default;
    /// False for the default id; says nothing about whether the joint still exists.
    constexpr bool IsSet() const { return generation != 0; }
};

/// Axes along which a body may not move or about which it may not turn (world axes), as bit flags.
enum class Freeze : std::uint32_t
{
    None = 0,
    PositionX = 1u << 0,
    PositionY = 1u << 1,
    PositionZ = 1u << 2,
    RotationX = 1u << 3,
    RotationY = 1u << 4,
    RotationZ = 1u << 5,
    Position = PositionX | PositionY | PositionZ,
    Rotation = RotationX | RotationY | RotationZ,
    All = Position | Rotation,
};

/// Combines freeze flags.
constexpr Freeze operator|(Freeze a, Freeze b)
{
    return static_cast<Freeze>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
/// True when every flag of `flag` is set in `set`.
constexpr bool HasFreeze(Freeze set, Freeze flag)
{
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) ==
           static_cast<std::uint32_t>(flag);
}

/// The collider kinds a body can have.
enum class ShapeKind
{
    Box,
    Sphere,
    HeightField,
};

/// A regular grid of heights. Sample (x, z) lies at body position + (x * spacingX, height, z * spacingZ),
/// so the body's position is the grid's minimum corner at height 0.
struct HeightFieldShape
{
    int width = 0;              ///< samples along x, at least 2
    int length = 0;             ///< samples along z, at least 2
    float spacingX = 1.0f;      ///< metres between samples along x, > 0
    float spacingZ = 1.0f;      ///< metres between samples along z, > 0
    std::vector<float> heights; ///< width * length heights in metres, index z * width + x
    float minHeight = 0.0f;     ///< lowest height; widened to the data when the data goes below
    float maxHeight = 0.0f;     ///< highest height; widened to the data when the data goes above
};

/// What a body's collider is.
struct ShapeDesc
{
    ShapeKind kind = ShapeKind::Box;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f}; ///< box half sizes in metres, each > 0
    float radius = 0.5f;                   ///< sphere radius in metres, > 0
    HeightFieldShape heightField;          ///< used when kind is HeightField (always static)
};

/// Everything needed to create a body.
struct BodyDesc
{
    ShapeDesc shape;
    float mass = 1.0f;                 ///< kilograms; 0 makes the body static
    Vector3 position;                  ///< world position of the body (a height field's corner)
    Quaternion rotation;               ///< world rotation
    Vector3 centerOfMass;              ///< centre of mass relative to the position, body axes
    int layer = 0;                     ///< 0..31
    std::uint32_t collisionMask = ~0u; ///< layers this body meets; both sides must agree
    bool isTrigger = false;            ///< overlap events only, no contact response, never simulated
    bool isKinematic = false;          ///< moved only by the caller, pushes dynamic bodies
    bool useGravity = true;
    bool allowSleep = true; ///< false keeps the body simulated while at rest
    Freeze constraints = Freeze::None;
    std::uint64_t userId = 0;     ///< the owner's handle, reported by events and raycasts
    float friction = 0.6f;        ///< 0..1 and above
    float restitution = 0.0f;     ///< 0..1
    float linearDamping = 0.0f;   ///< 0..1, fraction of velocity lost per second
    float angularDamping = 0.05f; ///< 0..1, fraction of spin lost per second
};

/// A body began or stopped overlapping a trigger.
struct TriggerEvent
{
    enum class Kind
    {
        Enter,
        Exit,
    };
    Kind kind = Kind::Enter;
    BodyId trigger;                  ///< the trigger body (may be removed already)
    BodyId other;                    ///< the body that came or went (may be removed already)
    std::uint64_t triggerUserId = 0; ///< the trigger's owner handle
    std::uint64_t otherUserId = 0;   ///< the other body's owner handle
};

/// The nearest thing a ray met.
struct RaycastHit
{
    Vector3 point;            ///< world position of the hit
    Vector3 normal;           ///< unit surface normal at the hit
    float distance = 0.0f;    ///< metres from the ray's origin
    BodyId body;              ///< the body hit
    std::uint64_t userId = 0; ///< its owner handle
};

/// The rigid-body world: bodies with box, sphere and height-field colliders, triggers, raycasts and
/// ball joints. `Step` advances exactly one fixed step, so the same calls give the same motion on
/// every run. Failures are logged and skipped; getters of a missing body return neutral values.
class PhysicsWorld
{
public:
    /// An empty world with gravity (0, -9.81, 0).
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Creates a body; an unset id (and an error in the log) when the description is invalid.
    BodyId AddBody(const BodyDesc& desc);
    /// Removes a body with its joints; overlaps it had with triggers end with exit events.
    void RemoveBody(BodyId body);
    /// Whether the body exists.
    bool IsValid(BodyId body) const;
    /// Number of bodies in the world.
    int BodyCount() const;

    /// The owner handle given at creation; 0 for a missing body.
    std::uint64_t UserId(BodyId body) const;
    /// Whether the body is a trigger.
    bool IsTrigger(BodyId body) const;
    /// Layer 0..31 of the body; 0 for a missing body.
    int Layer(BodyId body) const;

    /// World position (the position given at creation moves with the body).
    Vector3 GetPosition(BodyId body) const;
    /// Teleports the body; velocities are kept.
    void SetPosition(BodyId body, Vector3 position);
    /// World rotation.
    Quaternion GetRotation(BodyId body) const;
    /// Turns the body about its position; velocities are kept.
    void SetRotation(BodyId body, Quaternion rotation);
    /// Velocity of the centre of mass in metres per second.
    Vector3 GetLinearVelocity(BodyId body) const;
    /// Sets the velocity of a dynamic body (frozen axes stay at 0).
    void SetLinearVelocity(BodyId body, Vector3 velocity);
    /// Spin in radians per second about world axes.
    Vector3 GetAngularVelocity(BodyId body) const;
    /// Sets the spin of a dynamic body (frozen axes stay at 0).
    void SetAngularVelocity(BodyId body, Vector3 velocity);
    /// Switches world gravity on or off for a dynamic body.
    void SetGravityEnabled(BodyId body, bool enabled);
    /// Whether world gravity acts on the body.
    bool IsGravityEnabled(BodyId body) const;
    /// Replaces the frozen axes; motion along newly frozen axes stops at once.
    void SetConstraints(BodyId body, Freeze constraints);
    /// The frozen axes of the body.
    Freeze GetConstraints(BodyId body) const;
    /// Pushes the centre of mass with `force` newtons during the next step only.
    void ApplyForce(BodyId body, Vector3 force);

    /// Replaces `width` x `length` heights (metres, index row * width + column) of a height field
    /// from sample column `x`, row `z`, in place. False, with nothing written, when the body is no
    /// height field, the block leaves its grid or a height lies outside the range it was made for.
    bool SetHeightFieldBlock(BodyId body, int x, int z, int width, int length,
                             const std::vector<float>& heights);

    /// Advances the world by exactly one step of `dt` seconds (> 0), then updates trigger overlaps.
    void Step(float dt);
    /// Trigger enter and exit events gathered since the last call, in the order they happened.
    std::vector<TriggerEvent> TakeTriggerEvents();

    /// The nearest non-trigger body hit by the ray within `maxDistance` metres whose layer is in
    /// `layerMask`; triggers are hit too when `hitTriggers` is true.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                      std::uint32_t layerMask = ~0u, bool hitTriggers = false) const;

    /// Joins two dynamic bodies at a point, given in each body's own axes relative to its position.
    /// `collideConnected` keeps contacts between the two bodies.
    JointId AddBallJoint(BodyId a, Vector3 localPointA, BodyId b, Vector3 localPointB,
                         bool collideConnected = true);
    /// Moves the joint's attachment points (body axes, relative to each body's position).
    void SetBallJointPoints(JointId joint, Vector3 localPointA, Vector3 localPointB);
    /// Removes a joint; the two bodies move freely again.
    void RemoveJoint(JointId joint);
    /// Whether the joint exists (removing either body removes it).
    bool IsValid(JointId joint) const;
    /// Number of joints attached to the body.
    int JointCount(BodyId body) const;

    /// The physics library's world, for code that adds its own library objects (the vehicle model).
    btDiscreteDynamicsWorld& NativeWorld() { return *m_world; }
    /// The library body of a non-trigger body, or null.
    btRigidBody* NativeRigidBody(BodyId body) const;
    /// Maps a library object back to its body id (unset for objects this world did not create).
    BodyId IdOf(const btCollisionObject* object) const;
    /// Adds a library action (a per-step updater) that works on `owner`; it is taken out of the
    /// world when `owner` is removed, so it never runs on a removed body.
    void AttachAction(BodyId owner, btActionInterface* action);
    /// Takes an attached action out of the world; nothing happens when it is not attached.
    void DetachAction(btActionInterface* action);

private:
    struct Body;
    struct Joint;
    struct Overlap
    {
        BodyId trigger;
        BodyId other;
        std::uint64_t triggerUserId = 0;
        std::uint64_t otherUserId = 0;
    };
    struct Action
    {
        BodyId owner;
        btActionInterface* action = nullptr;
    };
    class PairFilter;

    Body* Find(BodyId body) const;
    Body* FindOrWarn(BodyId body, const char* operation) const;
    // The steps of AddBody, on a description already checked: the body record with its shape,
    // a slot, then the library object.
    static std::unique_ptr<Body> MakeBody(const BodyDesc& desc);
    static void MakeHeightField(Body& body, const HeightFieldShape& field);
    static void PlaceCentreOfMass(Body& body, const btVector3& centre);
    BodyId TakeBodySlot();
    void AddNativeObject(Body& body, const BodyDesc& desc, float mass, BodyId id);
    void ForgetTriggerContacts();
    void UpdateTriggerOverlaps();
    bool IsTouching(const btCollisionObject* trigger, const btCollisionObject* other) const;
    void RemoveJointsOf(BodyId body);

    // The library objects refer to each other by pointer, so the declaration order is the
    // reverse of the order in which they may be destroyed.
    std::unique_ptr<PairFilter> m_pairFilter;
    std::unique_ptr<btGhostPairCallback> m_ghostPairCallback;
    std::unique_ptr<btDefaultCollisionConfiguration> m_collisionConfig;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;

    std::vector<std::unique_ptr<Body>> m_bodies;  // by slot; null when free
    std::vector<std::uint32_t> m_bodyGenerations; // by slot
    std::vector<std::uint32_t> m_freeBodySlots;
    std::vector<std::unique_ptr<Joint>> m_joints;
    std::vector<std::uint32_t> m_jointGenerations;
    std::vector<std::uint32_t> m_freeJointSlots;
    std::vector<std::uint32_t> m_triggerSlots; // sorted, so overlaps are found in a fixed order
    std::vector<Overlap> m_overlaps;           // sorted by (trigger slot, other slot)
    std::vector<TriggerEvent> m_events;
    std::vector<Action> m_actions;
    int m_bodyCount = 0;
};

} // namespace engine
