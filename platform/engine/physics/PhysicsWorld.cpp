/*
 * Wraps a Bullet dynamics world behind ids made of a slot and a generation, so a stale id finds
 * nothing instead of a newer body. AddBody checks the description, builds the shape, takes a slot
 * and registers a rigid body or, for a trigger, a ghost object. Bullet puts a body's origin at its
 * centre of mass, so poses and joint points are shifted by originOffset on the way in and out.
 * Step compares the touching trigger pairs with those of the step before, and the resulting events
 * wait for TakeTriggerEvents. RemoveBody first detaches whatever refers to the body.
 */
#include "platform/engine/physics/PhysicsWorld.h"

#include "platform/engine/Log.h"
#include "platform/engine/physics/BulletConvert.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <string>
#include <tuple>

namespace engine
{

// Owns the library objects of one body. Members are destroyed in reverse order, so the collision
// object goes before the shapes it points to.
struct PhysicsWorld::Body
{
    std::unique_ptr<btCollisionShape> shape;      // what the library object holds
    std::unique_ptr<btCollisionShape> childShape; // the offset shape inside a compound
    std::unique_ptr<btCollisionObject> object;    // btRigidBody, or btGhostObject for triggers
    std::vector<float> heights;                   // a height field reads these in place
    // Points into the object owned by `shape`; it is null for every other kind of shape.
    btHeightfieldTerrainShape* field = nullptr;   // the height field shape, when the body is one
    // The row stride of `heights`; the number of rows follows from the total count.
    int fieldWidth = 0;
    // The range the shape was built for. SetHeightFieldBlock refuses heights beyond it.
    float fieldLowest = 0.0f;
    float fieldHighest = 0.0f;
    btVector3 originOffset{0, 0, 0}; // library origin relative to the position, body axes
    std::uint64_t userId = 0;
    int layer = 0;
    bool isTrigger = false;
    bool isDynamic = false;
    // This flag and the constraints are stored for every body, so queries answer the requested
    // setting even where the library object does not use it.
    bool gravityEnabled = true;
    Freeze constraints = Freeze::None;

    // The cast relies on AddNativeObject making a btRigidBody for everything that is not a
    // trigger.
    btRigidBody* Rigid() const { return isTrigger ? nullptr : static_cast<btRigidBody*>(object.get()); }
};

// Remembers both ends by id, so removing either body can find and remove the joint.
struct PhysicsWorld::Joint
{
    BodyId a;
    BodyId b;
    std::unique_ptr<btPoint2PointConstraint> constraint;
};

// Decides which pairs the broad phase keeps. Besides the layer rule it drops pairs a trigger could
// never report (another trigger, a static body such as the terrain), so the narrow phase does not
// test a trigger against the height field every step.
class PhysicsWorld::PairFilter : public btOverlapFilterCallback
{
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        // Both sides must accept the other's layer; one cleared bit is enough to drop the pair.
        if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
            (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0)
            return false;
        const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        const bool trigger0 = object0->getInternalType() == btCollisionObject::CO_GHOST_OBJECT;
        const bool trigger1 = object1->getInternalType() == btCollisionObject::CO_GHOST_OBJECT;
        if (trigger0 && trigger1)
            return false;
        // Kinematic bodies pass this test because AddNativeObject clears their static flag.
        if (trigger0)
            return !object1->isStaticObject();
        if (trigger1)
            return !object0->isStaticObject();
        return true;
    }
};

namespace
{

bool IsFinite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(Quaternion q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

int GroupOf(int layer)
{
    // Layer 3 becomes 8. The shift is unsigned so that layer 31 does not overflow a signed int;
    // only the bits matter afterwards.
    return static_cast<int>(1u << layer);
}

btQuaternion NormalizedRotation(Quaternion rotation)
{
    btQuaternion q = ToBullet(rotation);
    // A rotation of almost zero length has no direction to scale up and would divide by nearly
    // zero, so it reads as no rotation.
    const btScalar length = q.length();
    if (length < btScalar(1e-6))
        return btQuaternion::getIdentity();
    return q / length;
}

// Keeps the closest hit among bodies whose layer is in the mask, leaving triggers out unless asked.
class LayerRayCallback : public btCollisionWorld::ClosestRayResultCallback
{
public:
    LayerRayCallback(const btVector3& from, const btVector3& to, std::uint32_t layerMask, bool hitTriggers)
        : ClosestRayResultCallback(from, to), m_layerMask(layerMask), m_hitTriggers(hitTriggers)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!m_hitTriggers && object->getInternalType() == btCollisionObject::CO_GHOST_OBJECT)
            return false;
        // Only the body's own layer counts here. The layers that body collides with do not hide it
        // from rays.
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & m_layerMask) != 0;
    }

private:
    std::uint32_t m_layerMask;
    bool m_hitTriggers;
};

// One factor per axis, 0 for a frozen axis and 1 for a free one; the library multiplies velocity
// changes by it. Freezing only Y gives (1, 0, 1).
btVector3 LinearFactor(Freeze constraints)
{
    return {HasFreeze(constraints, Freeze::PositionX) ? btScalar(0) : btScalar(1),
            HasFreeze(constraints, Freeze::PositionY) ? btScalar(0) : btScalar(1),
            HasFreeze(constraints, Freeze::PositionZ) ? btScalar(0) : btScalar(1)};
}

btVector3 AngularFactor(Freeze constraints)
{
    return {HasFreeze(constraints, Freeze::RotationX) ? btScalar(0) : btScalar(1),
            HasFreeze(constraints, Freeze::RotationY) ? btScalar(0) : btScalar(1),
            HasFreeze(constraints, Freeze::RotationZ) ? btScalar(0) : btScalar(1)};
}

bool OverlapLess(BodyId triggerA, BodyId otherA, BodyId triggerB, BodyId otherB)
{
    // Comparing slots without generations is enough: RemoveBody erases the overlaps of a body
    // before its slot is freed, so a slot in the list stands for one body.
    return std::tie(triggerA.index, otherA.index) < std::tie(triggerB.index, otherB.index);
}

// Calls visit with each contact manifold the narrow phase keeps for the pair of a and b.
template <typename Visit>
void ForEachManifold(btOverlappingPairCache& pairs, const btCollisionObject* a, const btCollisionObject* b,
                     Visit visit)
{
    btBroadphasePair* pair = pairs.findPair(const_cast<btBroadphaseProxy*>(a->getBroadphaseHandle()),
                                            const_cast<btBroadphaseProxy*>(b->getBroadphaseHandle()));
    // The algorithm is missing until the narrow phase has handled the pair, so a fresh pair has no
    // contacts to visit.
    if (!pair || !pair->m_algorithm)
        return;
    btManifoldArray manifolds;
    pair->m_algorithm->getAllContactManifolds(manifolds);
    for (int m = 0; m < manifolds.size(); ++m)
        visit(*manifolds[m]);
}

} // namespace

PhysicsWorld::PhysicsWorld()
    : m_pairFilter(std::make_unique<PairFilter>()),
      m_ghostPairCallback(std::make_unique<btGhostPairCallback>()),
      m_collisionConfig(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_collisionConfig.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                        m_solver.get(), m_collisionConfig.get()))
{
    // The library world keeps plain pointers to the parts created above, so they must live as long
    // as it does.
    m_world->setGravity(btVector3(0, btScalar(-9.81), 0));
    m_broadphase->getOverlappingPairCache()->setOverlapFilterCallback(m_pairFilter.get());
    // Without this callback ghost objects never fill their overlap lists, and triggers would
    // report nothing.
    m_broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(m_ghostPairCallback.get());
    // Static bodies (the terrain above all) only get their bounds refreshed when they are moved.
    m_world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld()
{
    // Everything is unregistered before it is freed: actions first, then joints, which refer to
    // bodies, then the bodies. Actions are not owned here, so they are only removed.
    for (const Action& action : m_actions)
        m_world->removeAction(action.action);
    for (std::unique_ptr<Joint>& joint : m_joints)
        if (joint)
            m_world->removeConstraint(joint->constraint.get());
    for (std::unique_ptr<Body>& body : m_bodies)
    {
        if (!body)
            continue;
        if (btRigidBody* rigid = body->Rigid())
            m_world->removeRigidBody(rigid);
        else
            m_world->removeCollisionObject(body->object.get());
    }
    m_joints.clear();
    m_bodies.clear();
}

namespace
{
// Why the shape cannot be built, or empty when it can.
std::string ShapeProblem(const ShapeDesc& shape)
{
    switch (shape.kind)
    {
    case ShapeKind::Box:
        if (!IsFinite(shape.halfExtents) || shape.halfExtents.x <= 0 || shape.halfExtents.y <= 0 ||
            shape.halfExtents.z <= 0)
            return "a box needs positive half extents";
        return {};
    case ShapeKind::Sphere:
        if (!std::isfinite(shape.radius) || shape.radius <= 0)
            return "a sphere needs a positive radius";
        return {};
    case ShapeKind::HeightField:
    {
        const HeightFieldShape& field = shape.heightField;
        if (field.width < 2 || field.length < 2)
            return "a height field needs at least 2 x 2 samples";
        // Written as negated comparisons so that a spacing that is not a number fails as well.
        if (!(field.spacingX > 0) || !(field.spacingZ > 0) || !std::isfinite(field.spacingX) ||
            !std::isfinite(field.spacingZ))
            return "a height field needs positive sample spacings";
        // Multiplied as std::size_t, since the product of two large int sizes could overflow.
        const std::size_t expected =
            static_cast<std::size_t>(field.width) * static_cast<std::size_t>(field.length);
        if (field.heights.size() != expected)
            return "a height field of " + std::to_string(field.width) + " x " + std::to_string(field.length) +
                   " samples needs " + std::to_string(expected) + " heights, got " +
                   std::to_string(field.heights.size());
        for (float h : field.heights)
            if (!std::isfinite(h))
                return "a height field's heights must be finite";
        return {};
    }
    }
    return "unknown shape";
}

// Why the body cannot be added, or empty when it can.
std::string BodyProblem(const BodyDesc& desc)
{
    if (desc.layer < 0 || desc.layer > 31)
        return "layer " + std::to_string(desc.layer) + " is outside 0..31";
    if (!std::isfinite(desc.mass) || desc.mass < 0.0f)
        return "mass must be 0 (static) or a positive number of kilograms";
    if (!IsFinite(desc.position) || !IsFinite(desc.rotation) || !IsFinite(desc.centerOfMass))
        return "position, rotation and centre of mass must be finite";
    return ShapeProblem(desc.shape);
}

// Kinematic bodies, triggers and terrains never move under forces.
float EffectiveMass(const BodyDesc& desc)
{
    if (desc.shape.kind == ShapeKind::HeightField)
    {
        // Warns only when the mass would otherwise have taken effect; kinematic bodies and
        // triggers drop it anyway.
        if (desc.mass > 0.0f && !desc.isKinematic && !desc.isTrigger)
            Log::Warning("Physics: a height field is always static; its mass is ignored");
        return 0.0f;
    }
    return desc.isKinematic || desc.isTrigger ? 0.0f : desc.mass;
}
} // namespace

BodyId PhysicsWorld::AddBody(const BodyDesc& desc)
{
    // All checks come first, so a refused body leaves no slot taken and nothing registered.
    if (const std::string problem = BodyProblem(desc); !problem.empty())
    {
        Log::Error("Physics body not added: " + problem);
        return {};
    }
    std::unique_ptr<Body> body = MakeBody(desc);
    // The slot is taken before the library object is made because the id is written into that
    // object. The slot stays empty until the finished body moves in below.
    const BodyId id = TakeBodySlot();
    AddNativeObject(*body, desc, EffectiveMass(desc), id);
    m_bodies[id.index] = std::move(body);
    ++m_bodyCount;
    return id;
}

std::unique_ptr<PhysicsWorld::Body> PhysicsWorld::MakeBody(const BodyDesc& desc)
{
    auto body = std::make_unique<Body>();
    // isDynamic is not set here; it depends on the effective mass and is filled in by
    // AddNativeObject.
    body->userId = desc.userId;
    body->layer = desc.layer;
    body->isTrigger = desc.isTrigger;
    body->constraints = desc.constraints;
    body->gravityEnabled = desc.useGravity;
    const ShapeDesc& shape = desc.shape;
    switch (shape.kind)
    {
    case ShapeKind::Box:
        // Boxes and spheres start as the child shape; PlaceCentreOfMass then decides whether they
        // need a compound around them.
        body->childShape = std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
        break;
    case ShapeKind::Sphere:
        body->childShape = std::make_unique<btSphereShape>(shape.radius);
        break;
    case ShapeKind::HeightField:
        MakeHeightField(*body, shape.heightField);
        break;
    }
    if (body->childShape)
        PlaceCentreOfMass(*body, ToBullet(desc.centerOfMass));
    return body;
}

void PhysicsWorld::MakeHeightField(Body& body, const HeightFieldShape& field)
{
    // Starts from the declared range and widens it to cover the samples, so a declared 0..100
    // stays 0..100 even when the heights only reach 40. That leaves room for later edits in place.
    float lowest = field.minHeight;
    float highest = field.maxHeight;
    for (float h : field.heights)
    {
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
    }
    // The library reads the heights in place and centres the grid on its height range.
    body.heights = field.heights;
    // The shape points at body.heights, so that vector must be filled before this line and never
    // resized while the shape lives. The 1 makes y the up axis.
    auto terrain = std::make_unique<btHeightfieldTerrainShape>(field.width, field.length, body.heights.data(),
                                                               lowest, highest, 1, false);
    // The library assumes samples one unit apart. Heights are already in metres, so y keeps a
    // scale of 1.
    terrain->setLocalScaling(btVector3(field.spacingX, 1, field.spacingZ));
    terrain->buildAccelerator();
    body.field = terrain.get();
    body.fieldWidth = field.width;
    body.fieldLowest = lowest;
    body.fieldHighest = highest;
    body.shape = std::move(terrain);
    // Leads from the minimum corner to the middle of the grid: 5 x 5 samples 25 m apart with a
    // range of 0..100 give (50, 50, 50).
    body.originOffset = btVector3(btScalar(field.width - 1) * field.spacingX * btScalar(0.5),
                                  (lowest + highest) * btScalar(0.5),
                                  btScalar(field.length - 1) * field.spacingZ * btScalar(0.5));
}

void PhysicsWorld::PlaceCentreOfMass(Body& body, const btVector3& centre)
{
    // Without an offset the shape is used directly and childShape ends up null, which
    // AddNativeObject relies on when it picks the shape for the inertia.
    if (centre.fuzzyZero())
    {
        body.shape = std::move(body.childShape);
        return;
    }
    // The library's body origin is its centre of mass, so the collider moves the other way.
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    // A centre at (0, -0.5, 0) puts the child at (0, 0.5, 0). The compound does not own its child,
    // so childShape must stay alive beside it.
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), -centre), body.childShape.get());
    body.shape = std::move(compound);
    body.originOffset = centre;
}

BodyId PhysicsWorld::TakeBodySlot()
{
    // Freed slots are reused last in, first out. The generation rises each time, so the first id
    // of slot 0 is {0, 1} and the next {0, 2}; 0 is never handed out at first use.
    std::uint32_t slot;
    if (!m_freeBodySlots.empty())
    {
        slot = m_freeBodySlots.back();
        m_freeBodySlots.pop_back();
    }
    else
    {
        slot = static_cast<std::uint32_t>(m_bodies.size());
        m_bodies.emplace_back();
        m_bodyGenerations.push_back(0);
    }
    return {slot, ++m_bodyGenerations[slot]};
}

void PhysicsWorld::AddNativeObject(Body& body, const BodyDesc& desc, float mass, BodyId id)
{
    const btQuaternion rotation = NormalizedRotation(desc.rotation);
    // Position plus the turned offset: an unrotated body at (0, 2, 0) with its centre at (0, -0.5,
    // 0) gets the library origin (0, 1.5, 0). GetPosition undoes exactly this.
    const btVector3 origin = ToBullet(desc.position) + quatRotate(rotation, body.originOffset);
    const btTransform transform(rotation, origin);
    const int group = GroupOf(desc.layer);
    const int mask = static_cast<int>(desc.collisionMask);
    if (desc.isTrigger)
    {
        auto ghost = std::make_unique<btGhostObject>();
        ghost->setCollisionShape(body.shape.get());
        ghost->setWorldTransform(transform);
        // Contacts with a trigger are found but push nothing.
        ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // The library skips a pair when both objects sleep. Trigger contacts are cleared before
        // every step, so a skipped pair would read as an exit while the body still rests inside.
        ghost->setActivationState(DISABLE_DEACTIVATION);
        // IdOf reads these two numbers to get from a library object back to its body.
        ghost->setUserIndex(static_cast<int>(id.index));
        ghost->setUserIndex2(static_cast<int>(id.generation));
        m_world->addCollisionObject(ghost.get(), group, mask);
        body.object = std::move(ghost);
        // Kept in ascending order of slot, so triggers are visited in the same order however they
        // were added.
        m_triggerSlots.insert(std::lower_bound(m_triggerSlots.begin(), m_triggerSlots.end(), id.index),
                              id.index);
        return;
    }
    btVector3 inertia(0, 0, 0);
    // A mass of 0 leaves the inertia at zero, which the library reads as immovable. For an offset
    // body the inner shape is asked, because a compound only estimates its inertia from its
    // bounding box.
    if (mass > 0.0f)
        (body.childShape ? body.childShape.get() : body.shape.get())->calculateLocalInertia(mass, inertia);
    // No motion state is given, so poses are read from and written to the world transform
    // directly.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body.shape.get(), inertia);
    info.m_startWorldTransform = transform;
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearDamping = std::clamp(desc.linearDamping, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(desc.angularDamping, 0.0f, 1.0f);
    auto rigid = std::make_unique<btRigidBody>(info);
    rigid->setUserIndex(static_cast<int>(id.index));
    rigid->setUserIndex2(static_cast<int>(id.generation));
    body.isDynamic = mass > 0.0f;
    if (desc.isKinematic)
    {
        // Without mass the library marks the body static; a kinematic body must not count as
        // static, or triggers would never see it.
        rigid->setCollisionFlags((rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        // Kept awake because it is moved from outside; asleep, it could fail to affect the bodies
        // it meets.
        rigid->setActivationState(DISABLE_DEACTIVATION);
    }
    if (body.isDynamic)
    {
        if (!desc.allowSleep)
            rigid->setActivationState(DISABLE_DEACTIVATION);
        // Must be set before addRigidBody, which otherwise gives the body the world's gravity.
        if (!desc.useGravity)
            rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid->setLinearFactor(LinearFactor(desc.constraints));
        rigid->setAngularFactor(AngularFactor(desc.constraints));
    }
    // Group and mask are fixed here. A change of either needs the body to be removed and added
    // again.
    m_world->addRigidBody(rigid.get(), group, mask);
    body.object = std::move(rigid);
}

void PhysicsWorld::RemoveBody(BodyId id)
{
    Body* body = Find(id);
    if (!body)
    {
        Log::Warning("Physics: cannot remove a body that does not exist");
        return;
    }

    // Actions, joints and overlaps refer to the body, so they go before the library object does.
    // Removing an action does not delete it; it still belongs to whoever attached it.
    for (auto it = m_actions.begin(); it != m_actions.end();)
    {
        if (it->owner == id)
        {
            m_world->removeAction(it->action);
            it = m_actions.erase(it);
        }
        else
        {
            ++it;
        }
    }
    RemoveJointsOf(id);

    // The pair ends now, so whoever watches the trigger hears the exit instead of waiting forever.
    for (auto it = m_overlaps.begin(); it != m_overlaps.end();)
    {
        if (it->trigger == id || it->other == id)
        {
            // The event carries both user ids because the body can no longer be asked for its own
            // once the event is read.
            m_events.push_back(
                {TriggerEvent::Kind::Exit, it->trigger, it->other, it->triggerUserId, it->otherUserId});
            // Erasing keeps the list sorted, which the merge in UpdateTriggerOverlaps depends on.
            it = m_overlaps.erase(it);
        }
        else
        {
            ++it;
        }
    }

    // ForgetTriggerContacts and UpdateTriggerOverlaps use these slots without a null check, so the
    // entry must go together with the body.
    if (body->isTrigger)
        m_triggerSlots.erase(std::find(m_triggerSlots.begin(), m_triggerSlots.end(), id.index));
    if (btRigidBody* rigid = body->Rigid())
        m_world->removeRigidBody(rigid);
    else
        m_world->removeCollisionObject(body->object.get());

    // Freed only after the library world has let go of the object. The generation stays as it is
    // until the slot is reused.
    m_bodies[id.index].reset();
    m_freeBodySlots.push_back(id.index);
    --m_bodyCount;
}

bool PhysicsWorld::IsValid(BodyId body) const
{
    return Find(body) != nullptr;
}

int PhysicsWorld::BodyCount() const
{
    return m_bodyCount;
}

bool PhysicsWorld::SetHeightFieldBlock(BodyId id, int x, int z, int width, int length,
                                       const std::vector<float>& heights)
{
    // Everything is checked before the first write, so false always means the body is unchanged.
    Body* body = Find(id);
    if (!body || !body->field || width <= 0 || length <= 0 || x < 0 || z < 0 ||
        heights.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(length))
        return false;
    // 25 heights in rows of 5 give a length of 5. The width is at least 2 for any body with a
    // field, so the division is valid.
    const int gridLength = static_cast<int>(body->heights.size()) / body->fieldWidth;
    if (x > body->fieldWidth - width || z > gridLength - length)
        return false;
    // The shape's box was sized for the range it was made with; a height beyond it needs a new body.
    for (float h : heights)
        if (!(h >= body->fieldLowest && h <= body->fieldHighest))
            return false;
    // Rows are copied one by one because the block is narrower than the grid. In a grid 5 wide, a
    // block at column 1, row 2 starts at index 2 * 5 + 1 = 11. The vector keeps its storage, so
    // the shape sees the new heights at once.
    for (int row = 0; row < length; ++row)
        std::copy_n(heights.begin() + static_cast<std::ptrdiff_t>(row) * width, width,
                    body->heights.begin() + static_cast<std::ptrdiff_t>(z + row) * body->fieldWidth + x);
    // The ray-cast accelerator keeps each chunk's height range: one pass over the samples, far
    // cheaper than a new body with its broad-phase entry and contacts.
    body->field->buildAccelerator();
    return true;
}

PhysicsWorld::Body* PhysicsWorld::Find(BodyId id) const
{
    // The range check protects the generation lookup; both lists grow together in TakeBodySlot.
    if (!id.IsSet() || id.index >= m_bodies.size() || m_bodyGenerations[id.index] != id.generation)
        return nullptr;
    // A removed body still matches its generation until the slot is reused, and then this pointer
    // is null, which marks it as gone.
    return m_bodies[id.index].get();
}

PhysicsWorld::Body* PhysicsWorld::FindOrWarn(BodyId id, const char* operation) const
{
    // Used by the operations that change a body. Queries call Find and quietly answer a default
    // instead.
    Body* body = Find(id);
    if (!body)
    {
        Log::Warning(std::string("Physics: ") + operation + " skipped, the body does not exist");
        return nullptr;
    }
    return body;
}

std::uint64_t PhysicsWorld::UserId(BodyId id) const
{
    const Body* body = Find(id);
    return body ? body->userId : 0;
}

bool PhysicsWorld::IsTrigger(BodyId id) const
{
    const Body* body = Find(id);
    return body && body->isTrigger;
}

int PhysicsWorld::Layer(BodyId id) const
{
    const Body* body = Find(id);
    return body ? body->layer : 0;
}

Vector3 PhysicsWorld::GetPosition(BodyId id) const
{
    const Body* body = Find(id);
    if (!body)
        return {};
    const btTransform& t = body->object->getWorldTransform();
    // Takes the turned offset off the library origin to get back to the position the caller set.
    return FromBullet(t.getOrigin() - t.getBasis() * body->originOffset);
}

void PhysicsWorld::SetPosition(BodyId id, Vector3 position)
{
    Body* body = FindOrWarn(id, "setting a position");
    if (!body)
        return;
    if (!IsFinite(position))
    {
        Log::Warning("Physics: setting a position skipped, the position is not finite");
        return;
    }
    btTransform t = body->object->getWorldTransform();
    t.setOrigin(ToBullet(position) + t.getBasis() * body->originOffset);
    // Both transforms move together, so the library does not read the jump as motion between them.
    body->object->setWorldTransform(t);
    body->object->setInterpolationWorldTransform(t);
    // A sleeping body would otherwise hang where it was put, even in mid-air.
    body->object->activate(true);
    // Needed because the world was told not to refresh all bounds itself; a static body would keep
    // its old box and be missed there.
    m_world->updateSingleAabb(body->object.get());
}

Quaternion PhysicsWorld::GetRotation(BodyId id) const
{
    const Body* body = Find(id);
    if (!body)
        return {};
    return FromBullet(body->object->getWorldTransform().getRotation());
}

void PhysicsWorld::SetRotation(BodyId id, Quaternion rotation)
{
    Body* body = FindOrWarn(id, "setting a rotation");
    if (!body)
        return;
    if (!IsFinite(rotation))
    {
        Log::Warning("Physics: setting a rotation skipped, the rotation is not finite");
        return;
    }
    // Read before the transform changes. The body turns about its position, so with an offset
    // centre of mass the library origin has to move as well.
    const Vector3 position = GetPosition(id);
    const btQuaternion q = NormalizedRotation(rotation);
    const btTransform t(q, ToBullet(position) + quatRotate(q, body->originOffset));
    body->object->setWorldTransform(t);
    body->object->setInterpolationWorldTransform(t);
    body->object->activate(true);
    m_world->updateSingleAabb(body->object.get());
}

Vector3 PhysicsWorld::GetLinearVelocity(BodyId id) const
{
    const Body* body = Find(id);
    btRigidBody* rigid = body ? body->Rigid() : nullptr;
    // Triggers and missing bodies answer zero.
    return rigid ? FromBullet(rigid->getLinearVelocity()) : Vector3{};
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vector3 velocity)
{
    Body* body = FindOrWarn(id, "setting a velocity");
    if (!body || !body->isDynamic || !IsFinite(velocity))
        return;
    btRigidBody* rigid = body->Rigid();
    // Scaling by the factor drops the part along frozen axes: (3, 4, 0) with Y frozen becomes (3,
    // 0, 0).
    rigid->setLinearVelocity(ToBullet(velocity) * rigid->getLinearFactor());
    rigid->activate(true);
}

Vector3 PhysicsWorld::GetAngularVelocity(BodyId id) const
{
    const Body* body = Find(id);
    btRigidBody* rigid = body ? body->Rigid() : nullptr;
    return rigid ? FromBullet(rigid->getAngularVelocity()) : Vector3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vector3 velocity)
{
    Body* body = FindOrWarn(id, "setting a spin");
    if (!body || !body->isDynamic || !IsFinite(velocity))
        return;
    btRigidBody* rigid = body->Rigid();
    // The same rule for spin: no turning is started about a frozen axis.
    rigid->setAngularVelocity(ToBullet(velocity) * rigid->getAngularFactor());
    rigid->activate(true);
}

void PhysicsWorld::SetGravityEnabled(BodyId id, bool enabled)
{
    Body* body = FindOrWarn(id, "switching gravity");
    if (!body)
        return;
    // Stored before the test below, so IsGravityEnabled also answers for bodies that forces do not
    // move.
    body->gravityEnabled = enabled;
    btRigidBody* rigid = body->Rigid();
    if (!rigid || !body->isDynamic)
        return;
    if (enabled)
    {
        rigid->setFlags(rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // The flag only decides whether the world hands its gravity to the body; the acceleration
        // the body already holds has to be changed separately. The same goes for the zero below.
        rigid->setGravity(m_world->getGravity());
    }
    else
    {
        rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid->setGravity(btVector3(0, 0, 0));
    }
    // A resting body would not notice the switch until something else woke it.
    rigid->activate(true);
}

bool PhysicsWorld::IsGravityEnabled(BodyId id) const
{
    const Body* body = Find(id);
    return body && body->gravityEnabled;
}

void PhysicsWorld::SetConstraints(BodyId id, Freeze constraints)
{
    Body* body = FindOrWarn(id, "setting constraints");
    if (!body)
        return;
    body->constraints = constraints;
    btRigidBody* rigid = body->Rigid();
    if (!rigid || !body->isDynamic)
        return;
    const btVector3 linear = LinearFactor(constraints);
    const btVector3 angular = AngularFactor(constraints);
    rigid->setLinearFactor(linear);
    rigid->setAngularFactor(angular);
    // The factors only scale future changes; motion already under way along a frozen axis would
    // otherwise carry on.
    rigid->setLinearVelocity(rigid->getLinearVelocity() * linear);
    rigid->setAngularVelocity(rigid->getAngularVelocity() * angular);
    rigid->activate(true);
}

Freeze PhysicsWorld::GetConstraints(BodyId id) const
{
    const Body* body = Find(id);
    return body ? body->constraints : Freeze::None;
}

void PhysicsWorld::ApplyForce(BodyId id, Vector3 force)
{
    Body* body = FindOrWarn(id, "applying a force");
    if (!body || !body->isDynamic)
        return;
    if (!IsFinite(force))
    {
        Log::Warning("Physics: applying a force skipped, the force is not finite");
        return;
    }
    btRigidBody* rigid = body->Rigid();
    // Acts on the centre of mass, so it adds no spin. The library clears forces after a step, so a
    // lasting push has to be applied before each one.
    rigid->applyCentralForce(ToBullet(force));
    rigid->activate(true);
}

void PhysicsWorld::Step(float dt)
{
    if (!std::isfinite(dt) || dt <= 0.0f)
    {
        Log::Warning("Physics: step skipped, the step length must be a positive number of seconds");
        return;
    }
    // The order matters: contacts are cleared, the step finds them anew, and only then are the
    // overlaps read.
    ForgetTriggerContacts();
    // No sub-steps: one call is exactly one simulation step of dt.
    m_world->stepSimulation(dt, 0, dt);
    UpdateTriggerOverlaps();
}

std::vector<TriggerEvent> PhysicsWorld::TakeTriggerEvents()
{
    std::vector<TriggerEvent> events;
    // The swap empties the queue first, so events raised while a caller handles these wait for the
    // next call.
    events.swap(m_events);
    return events;
}

// A trigger's contacts must come from this step's narrow phase alone. The library keeps a pair's
// points from step to step and only drops one that separates along its normal or slides off
// sideways; a body leaving a zone along the normal of a contact deep inside only makes that contact
// deeper. The broad phase also drops pairs whose boxes no longer meet only a few per step, so such a
// pair can live on, and a stale point in it would keep the body inside for good.
void PhysicsWorld::ForgetTriggerContacts()
{
    for (std::uint32_t slot : m_triggerSlots)
    {
        // The slot list holds only live triggers, and their library object is always a ghost.
        const auto* ghost = static_cast<const btGhostObject*>(m_bodies[slot]->object.get());
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i)
            ForEachManifold(*m_world->getPairCache(), ghost, ghost->getOverlappingObject(i),
                            [](btPersistentManifold& manifold) { manifold.clearManifold(); });
    }
}

bool PhysicsWorld::IsTouching(const btCollisionObject* trigger, const btCollisionObject* other) const
{
    // The world's own narrow phase computed this pair's contacts during the step; a ghost's overlap
    // list only says the bounding boxes met at some point.
    bool touching = false;
    ForEachManifold(*m_world->getPairCache(), trigger, other,
                    [&touching](btPersistentManifold& manifold)
                    {
                        // The library also keeps points of bodies that are merely close, with a
                        // positive distance. Only zero or less counts as touching.
                        for (int p = 0; p < manifold.getNumContacts(); ++p)
                            touching = touching || manifold.getContactPoint(p).getDistance() <= 0;
                    });
    return touching;
}

void PhysicsWorld::UpdateTriggerOverlaps()
{
    // Built from scratch each step; the stored list is replaced only after the two have been
    // compared.
    std::vector<Overlap> current;
    for (std::uint32_t slot : m_triggerSlots)
    {
        const Body& trigger = *m_bodies[slot];
        const auto* ghost = static_cast<const btGhostObject*>(trigger.object.get());
        const BodyId triggerId{slot, m_bodyGenerations[slot]};
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i)
        {
            const btCollisionObject* other = ghost->getOverlappingObject(i);
            const BodyId otherId = IdOf(other);
            const Body* otherBody = Find(otherId);
            // An object that did not come from AddBody has no id here and is passed over.
            if (!otherBody || !IsTouching(ghost, other))
                continue;
            current.push_back({triggerId, otherId, trigger.userId, otherBody->userId});
        }
    }
    // The sort gives the merge its order; the library lists overlapping objects in no useful one.
    std::sort(current.begin(), current.end(),
              [](const Overlap& a, const Overlap& b)
              { return OverlapLess(a.trigger, a.other, b.trigger, b.other); });

    // Both lists are sorted, so one merge pass finds the pairs that ended and the pairs that began.
    std::vector<TriggerEvent> enters;
    auto previous = m_overlaps.begin();
    auto now = current.begin();
    while (previous != m_overlaps.end() || now != current.end())
    {
        // Before {(1,4), (1,6)} and now {(1,6), (2,3)}: (1,4) is smaller and ends, (1,6) is in
        // both and passes silently, and (2,3) begins once the old list has run out.
        if (now == current.end() ||
            (previous != m_overlaps.end() &&
             OverlapLess(previous->trigger, previous->other, now->trigger, now->other)))
        {
            m_events.push_back({TriggerEvent::Kind::Exit, previous->trigger, previous->other,
                                previous->triggerUserId, previous->otherUserId});
            ++previous;
        }
        else if (previous == m_overlaps.end() ||
                 OverlapLess(now->trigger, now->other, previous->trigger, previous->other))
        {
            enters.push_back(
                {TriggerEvent::Kind::Enter, now->trigger, now->other, now->triggerUserId, now->otherUserId});
            ++now;
        }
        else
        {
            ++previous;
            ++now;
        }
    }
    m_events.insert(m_events.end(), enters.begin(), enters.end());
    m_overlaps = std::move(current);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) const
{
    if (!IsFinite(origin) || !IsFinite(direction) || !std::isfinite(maxDistance))
    {
        Log::Warning("Physics: raycast skipped, origin, direction and distance must be finite");
        return std::nullopt;
    }
    const Vector3 unit = direction.Normalized();
    // A zero direction has no unit vector, so its normalised form is expected to stay zero and is
    // caught here.
    if (unit.SqrMagnitude() == 0.0f)
    {
        Log::Warning("Physics: raycast skipped, the direction is zero");
        return std::nullopt;
    }
    // A ray without length meets nothing, and this is no misuse worth a warning.
    if (maxDistance <= 0.0f)
        return std::nullopt;

    const btVector3 from = ToBullet(origin);
    // The library wants an end point, so the direction is scaled by the distance; its original
    // length plays no part.
    const btVector3 to = ToBullet(origin + unit * maxDistance);
    LayerRayCallback callback(from, to, layerMask, hitTriggers);
    m_world->rayTest(from, to, callback);
    if (!callback.hasHit())
        return std::nullopt;

    RaycastHit hit;
    hit.point = FromBullet(callback.m_hitPointWorld);
    hit.normal = FromBullet(callback.m_hitNormalWorld.normalized());
    // The fraction runs along the whole ray: 0.25 of a 40 m ray is a hit at 10 m.
    hit.distance = callback.m_closestHitFraction * maxDistance;
    // Stays unset when the ray meets a library object that AddBody did not make; the user id is
    // then 0.
    hit.body = IdOf(callback.m_collisionObject);
    hit.userId = UserId(hit.body);
    return hit;
}

JointId PhysicsWorld::AddBallJoint(BodyId a, Vector3 localPointA, BodyId b, Vector3 localPointB,
                                   bool collideConnected)
{
    Body* bodyA = Find(a);
    Body* bodyB = Find(b);
    // Two static ends would leave the solver nothing to move, and this class asks for more: both
    // ends must be dynamic.
    if (!bodyA || !bodyB || a == b || !bodyA->isDynamic || !bodyB->isDynamic)
    {
        Log::Error("Physics joint not added: it needs two different dynamic bodies");
        return {};
    }
    if (!IsFinite(localPointA) || !IsFinite(localPointB))
    {
        Log::Error("Physics joint not added: the attachment points must be finite");
        return {};
    }
    auto joint = std::make_unique<Joint>();
    joint->a = a;
    joint->b = b;
    joint->constraint = std::make_unique<btPoint2PointConstraint>(
        *bodyA->Rigid(), *bodyB->Rigid(), ToBullet(localPointA) - bodyA->originOffset,
        ToBullet(localPointB) - bodyB->originOffset);
    // The library's flag asks whether to disable collisions between the two, hence the negation.
    m_world->addConstraint(joint->constraint.get(), !collideConnected);
    bodyA->object->activate(true);
    bodyB->object->activate(true);

    std::uint32_t slot;
    if (!m_freeJointSlots.empty())
    {
        slot = m_freeJointSlots.back();
        m_freeJointSlots.pop_back();
    }
    else
    {
        slot = static_cast<std::uint32_t>(m_joints.size());
        m_joints.emplace_back();
        m_jointGenerations.push_back(0);
    }
    m_joints[slot] = std::move(joint);
    // Joint ids follow the same scheme as body ids: a reused slot gets a higher generation, so old
    // ids stop matching.
    return {slot, ++m_jointGenerations[slot]};
}

void PhysicsWorld::SetBallJointPoints(JointId id, Vector3 localPointA, Vector3 localPointB)
{
    if (!IsValid(id))
    {
        Log::Warning("Physics: moving a joint skipped, the joint does not exist");
        return;
    }
    if (!IsFinite(localPointA) || !IsFinite(localPointB))
    {
        Log::Warning("Physics: moving a joint skipped, the attachment points must be finite");
        return;
    }
    Joint& joint = *m_joints[id.index];
    // Neither lookup is tested for null because RemoveBody takes a body's joints with it, so a
    // valid joint has both its bodies.
    Body* bodyA = Find(joint.a);
    Body* bodyB = Find(joint.b);
    joint.constraint->setPivotA(ToBullet(localPointA) - bodyA->originOffset);
    joint.constraint->setPivotB(ToBullet(localPointB) - bodyB->originOffset);
    bodyA->object->activate(true);
    bodyB->object->activate(true);
}

void PhysicsWorld::RemoveJoint(JointId id)
{
    if (!IsValid(id))
    {
        Log::Warning("Physics: cannot remove a joint that does not exist");
        return;
    }
    // Unregistered before the constraint is freed on the next line, as the world holds a plain
    // pointer to it.
    m_world->removeConstraint(m_joints[id.index]->constraint.get());
    m_joints[id.index].reset();
    m_freeJointSlots.push_back(id.index);
}

bool PhysicsWorld::IsValid(JointId id) const
{
    // The null test catches a removed joint whose slot has not been reused yet.
    return id.IsSet() && id.index < m_joints.size() && m_jointGenerations[id.index] == id.generation &&
           m_joints[id.index] != nullptr;
}

int PhysicsWorld::JointCount(BodyId body) const
{
    if (!IsValid(body))
        return 0;
    int count = 0;
    // The condition binds before the question mark, so each live joint with the body at either end
    // adds one.
    for (const std::unique_ptr<Joint>& joint : m_joints)
        count += joint && (joint->a == body || joint->b == body) ? 1 : 0;
    return count;
}

void PhysicsWorld::RemoveJointsOf(BodyId body)
{
    // RemoveJoint empties a slot but never shrinks the list, so walking it by index stays valid.
    for (std::uint32_t slot = 0; slot < m_joints.size(); ++slot)
    {
        const std::unique_ptr<Joint>& joint = m_joints[slot];
        if (joint && (joint->a == body || joint->b == body))
            RemoveJoint({slot, m_jointGenerations[slot]});
    }
}

btRigidBody* PhysicsWorld::NativeRigidBody(BodyId id) const
{
    const Body* body = Find(id);
    // Null for a trigger as well, since it has no rigid body.
    return body ? body->Rigid() : nullptr;
}

BodyId PhysicsWorld::IdOf(const btCollisionObject* object) const
{
    // Generations start at 1 and the library's default user index is -1, so an object that was
    // never given an id stops here.
    if (!object || object->getUserIndex() < 0 || object->getUserIndex2() <= 0)
        return {};
    const BodyId id{static_cast<std::uint32_t>(object->getUserIndex()),
                    static_cast<std::uint32_t>(object->getUserIndex2())};
    const Body* body = Find(id);
    // Comparing the pointer rejects an object that only happens to carry the numbers of a live
    // body.
    return body && body->object.get() == object ? id : BodyId{};
}

void PhysicsWorld::AttachAction(BodyId owner, btActionInterface* action)
{
    if (!action || !IsValid(owner))
    {
        Log::Error("Physics: an action needs an existing owner body");
        return;
    }
    m_world->addAction(action);
    // Only the pointer is kept, so the caller must keep the action alive until it is detached or
    // its owner body is removed.
    m_actions.push_back({owner, action});
}

void PhysicsWorld::DetachAction(btActionInterface* action)
{
    auto it =
        std::find_if(m_actions.begin(), m_actions.end(), [&](const Action& a) { return a.action == action; });
    // Quiet on purpose: removing the owner body has already detached its actions, so a later call
    // may find none.
    if (it == m_actions.end())
        return;
    m_world->removeAction(action);
    m_actions.erase(it);
}

} // namespace engine
