// One truck towing a trailer over a 513 x 513 height field: simulated seconds per wall-clock second
// through the engine's frame loop and the physics and vehicle components (terrain with its
// height-field collider, truck controller with hitch, trailer), against the physics library driven
// directly with the same bodies, wheels and joint and no game components. `ratio` is components /
// raw speed.

#include "platform/engine/Engine.h"
#include "platform/engine/physics/HeightFieldCollider.h"
#include "platform/engine/physics/HeightGrid.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/vehicle/RaycastWheels.h"
#include "platform/vehicle/TrailerHitchModule.h"
#include "platform/vehicle/TrailerModule.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInputHandler.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace engine;
using namespace engine::vehicle;

// 513 samples a side make 512 cells, so the 1024-unit square below has cells 2 units wide.
constexpr int kResolution = 513;
// The raw world is stepped by this value and the simulated time of both scenes is counted with it,
// so the engine's frame must advance by the same amount for the ratio to mean anything.
constexpr float kStep = 1.0f / 60.0f;
// 60 steps of 1/60 s make one simulated second per scene in each benchmark iteration.
constexpr int kStepsPerIteration = 60;
constexpr float kThrottle = 0.5f;
constexpr float kSteering = 0.25f;

// Rows run along z with x varying fastest. The waves keep each sample between 0.3 and 0.7, and the
// -512 offset puts the middle of the field at the world origin, where the truck starts.
HeightGrid MakeHills()
{
    HeightGrid grid(kResolution, {1024.0f, 40.0f, 1024.0f}, {-512.0f, 0.0f, -512.0f});
    std::vector<float> heights;
    heights.reserve(kResolution * kResolution);
    for (int z = 0; z < kResolution; ++z)
        for (int x = 0; x < kResolution; ++x)
            heights.push_back(0.5f + 0.2f * std::sin(0.03f * static_cast<float>(x)) *
                                         std::cos(0.025f * static_cast<float>(z)));
    grid.SetHeights(std::move(heights));
    return grid;
}

// Both scenes start the truck from here, 1.8 above the ground at the origin, so it drops onto its
// wheels in the first steps.
Vector3 TruckStart(const HeightGrid& grid)
{
    return {0.0f, grid.SampleHeight(0.0f, 0.0f) + 1.8f, 0.0f};
}

// Lines up the two hitch points in x and z by subtracting the trailer's own hitch offset from the
// truck's hitch position. This holds because both vehicles start unrotated.
Vector3 TrailerStart(const HeightGrid& grid)
{
    const Vector3 truck = TruckStart(grid);
    const Vector3 hitch = truck + VehicleSettings{}.hitchPoint;
    Vector3 p = hitch - TrailerSettings{}.hitchPoint;
    // The height comes from the ground under the trailer instead, so on a slope the hitch points
    // can start apart vertically.
    p.y = grid.SampleHeight(p.x, p.z) + 1.8f;
    return p;
}

// The scene as the game builds it: objects and components in an engine on the simulated clock,
// one frame per physics step.
struct Components
{
    explicit Components(const HeightGrid& grid) : engine(Options())
    {
        SceneObject* ground = engine.CreateObject("Terrain");
        ground->Node().SetPosition(grid.Position());
        ground->AddComponent<Terrain>()->SetGrid(grid);
        ground->AddComponent<HeightFieldCollider>();

        SceneObject* truckObject = engine.CreateObject("Truck");
        truckObject->Node().SetPosition(TruckStart(grid));
        truck = truckObject->AddComponent<VehicleController>();
        hitch = truckObject->AddComponent<TrailerHitchModule>(HitchSettings{.reach = 3.0f});
        SceneObject* trailerObject = engine.CreateObject("Trailer");
        trailerObject->Node().SetPosition(TrailerStart(grid));
        trailerObject->AddComponent<TrailerModule>();

        // The trailer request goes in after a first frame and gets a frame of its own before the
        // truck is driven. Throttle and steering are set once here and have to last for the whole
        // run.
        VehicleInputHandler& input = *truck->InputHandler();
        input.SetAutoInput(false);
        engine.Step();
        input.RequestTrailerAttachDetach();
        engine.Step();
        input.SetThrottle(kThrottle);
        input.SetSteering(kSteering);
    }

    // Static because the constructor's initialiser list calls it before the engine member exists.
    static EngineOptions Options()
    {
        EngineOptions options;
        options.settingsFile = "/tmp/ridgehaul-bench-vehicle-settings.json";
        return options;
    }

    void Step() { engine.Step(); }

    // The engine comes first and the two pointers below only borrow components from its objects,
    // so they must not be used after it is gone.
    Engine engine;
    VehicleController* truck = nullptr;
    TrailerHitchModule* hitch = nullptr;
};

// The same scene built on the library alone.
class Raw
{
public:
    // Builds terrain, truck, trailer and joint in that order, since the joint needs both bodies,
    // then sets the wheel forces and steering angles once; Bullet keeps them on each wheel from
    // step to step.
    explicit Raw(const HeightGrid& grid)
        : m_dispatcher(&m_config), m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_config)
    {
        // Set explicitly because Bullet's own default is 10 downwards.
        m_world.setGravity(btVector3(0, -9.81f, 0));
        const BodyDesc ground = grid.ColliderDesc();
        const HeightFieldShape& field = ground.shape.heightField;
        // The height-field shape keeps a pointer to the samples rather than a copy, and `ground`
        // ends with this constructor, so the heights move into a member.
        m_heights = field.heights;
        m_terrain = std::make_unique<btHeightfieldTerrainShape>(field.width, field.length, m_heights.data(),
                                                                field.minHeight, field.maxHeight, 1, false);
        // Samples sit one unit apart until scaled, so x and z take the spacing; y stays 1 because
        // the heights are used as they are.
        m_terrain->setLocalScaling(btVector3(field.spacingX, 1, field.spacingZ));
        // Precomputes height bounds for blocks of cells, letting the wheels' rays skip blocks they
        // cannot touch.
        m_terrain->buildAccelerator();
        // Bullet centres a height field on the middle of its bounds, while the grid's position is
        // its corner. With 513 samples 2 apart the shift in x is 512 * 2 * 0.5 = 512; in y it is
        // the middle of the height range.
        const btVector3 centre(static_cast<float>(field.width - 1) * field.spacingX * 0.5f,
                               (field.minHeight + field.maxHeight) * 0.5f,
                               static_cast<float>(field.length - 1) * field.spacingZ * 0.5f);
        // Zero mass makes the body static, and without a motion state its transform is set
        // directly.
        m_ground = std::make_unique<btRigidBody>(0.0f, nullptr, m_terrain.get());
        m_ground->setWorldTransform(
            btTransform(btQuaternion::getIdentity(),
                        btVector3(ground.position.x, ground.position.y, ground.position.z) + centre));
        m_world.addRigidBody(m_ground.get());

        const VehicleSettings truck;
        const TrailerSettings trailer;
        m_truck = AddWheeled(TruckStart(grid), truck.chassis, truck.wheels, truck.axles);
        m_trailer = AddWheeled(TrailerStart(grid), trailer.chassis, trailer.wheels, trailer.axles);
        // Joint pivots are given in body space, whose origin AddWheeled puts at the centre of
        // mass. A hitch at y 0.2 with the centre of mass at y -0.3 gives a pivot at y 0.5.
        const btVector3 truckPivot = Convert(truck.hitchPoint - truck.chassis.centerOfMass);
        const btVector3 trailerPivot = Convert(trailer.hitchPoint - trailer.chassis.centerOfMass);
        m_joint = std::make_unique<btPoint2PointConstraint>(*m_truck->body, *m_trailer->body, truckPivot,
                                                            trailerPivot);
        m_world.addConstraint(m_joint.get());

        // Half throttle over four wheels gives each driven wheel an eighth of the maximum force.
        const float perWheel = kThrottle * truck.maxEngineForce / 4.0f;
        // Bullet steers in radians: a 30 degree maximum at 0.25 gives 7.5 degrees, about 0.131.
        const float angle = kSteering * truck.maxSteeringAngle * 3.14159265f / 180.0f;
        // `i / 2` relies on the wheels being mounted in pairs, axle by axle: wheels 0 and 1 belong
        // to axle 0, wheels 2 and 3 to axle 1.
        for (int i = 0; i < m_truck->vehicle->getNumWheels(); ++i)
        {
            m_truck->vehicle->applyEngineForce(truck.axles[i / 2].driven ? perWheel : 0.0f, i);
            m_truck->vehicle->setSteeringValue(truck.axles[i / 2].steered ? angle : 0.0f, i);
        }
    }

    // The bodies, vehicles and joint are declared after the world and so are destroyed before it;
    // they must leave it here, or its destructor would reach freed objects. The joint goes first
    // because it refers to both bodies.
    ~Raw()
    {
        m_world.removeConstraint(m_joint.get());
        for (auto* w : {m_truck.get(), m_trailer.get()})
        {
            m_world.removeAction(w->vehicle.get());
            m_world.removeRigidBody(w->body.get());
        }
        m_world.removeRigidBody(m_ground.get());
    }

    // With zero substeps Bullet advances by exactly the time passed in, as one step, with no
    // accumulator or interpolation.
    void Step() { m_world.stepSimulation(kStep, 0, kStep); }

private:
    // Casts the wheels' rays into the world while ignoring the vehicle's own body, so that a ray
    // passing through the chassis is not taken for ground contact.
    struct RayCaster : btVehicleRaycaster
    {
        RayCaster(btDynamicsWorld& world, const btCollisionObject* self) : world(world), self(self) {}
        void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override
        {
            struct Callback : btCollisionWorld::ClosestRayResultCallback
            {
                Callback(const btVector3& a, const btVector3& b, const btCollisionObject* s)
                    : ClosestRayResultCallback(a, b), self(s)
                {
                }
                bool needsCollision(btBroadphaseProxy* proxy) const override
                {
                    // The other vehicle can still be hit; the base class then applies the usual
                    // collision groups.
                    return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
                }
                const btCollisionObject* self;
            } callback(from, to, self);
            world.rayTest(from, to, callback);
            // Null tells the vehicle that this wheel is off the ground, and `result` stays
            // untouched.
            if (!callback.hasHit())
                return nullptr;
            result.m_hitPointInWorld = callback.m_hitPointWorld;
            result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
            // A fraction of the ray's length: 0.25 on a ray 2 long means a hit 0.5 from its start.
            result.m_distFraction = callback.m_closestHitFraction;
            return const_cast<btCollisionObject*>(callback.m_collisionObject);
        }
        btDynamicsWorld& world;
        const btCollisionObject* self;
    };

    // Each member holds raw pointers or references to earlier ones, so the order matters:
    // destruction runs from the vehicle back to the box.
    struct WheeledRaw
    {
        std::unique_ptr<btBoxShape> box;
        std::unique_ptr<btCompoundShape> shape;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<RayCaster> raycaster;
        std::unique_ptr<btRaycastVehicle> vehicle;
    };

    static btVector3 Convert(Vector3 v) { return {v.x, v.y, v.z}; }

    std::unique_ptr<WheeledRaw> AddWheeled(Vector3 position, const ChassisSettings& chassis,
                                           const WheelSettings& wheels,
                                           const std::vector<AxleSettings>& axles)
    {
        auto w = std::make_unique<WheeledRaw>();
        const btVector3 com = Convert(chassis.centerOfMass);
        w->box = std::make_unique<btBoxShape>(Convert(chassis.halfExtents));
        w->shape = std::make_unique<btCompoundShape>(false, 1);
        // Shifting the box by -com makes the body's origin its centre of mass. The start transform
        // below adds com again, so the box is centred on `position`.
        w->shape->addChildShape(btTransform(btQuaternion::getIdentity(), -com), w->box.get());
        btVector3 inertia;
        w->box->calculateLocalInertia(chassis.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(chassis.mass, nullptr, w->shape.get(), inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Convert(position) + com);
        info.m_friction = chassis.friction;
        info.m_linearDamping = chassis.linearDamping;
        info.m_angularDamping = chassis.angularDamping;
        w->body = std::make_unique<btRigidBody>(info);
        // A sleeping body would drop out of the simulation and make the raw side look faster than
        // it is.
        w->body->setActivationState(DISABLE_DEACTIVATION);
        m_world.addRigidBody(w->body.get());

        w->raycaster = std::make_unique<RayCaster>(m_world, w->body.get());
        // The same wheels as the game's: the library's raycast vehicle, mounted the same way.
        w->vehicle = MountRaycastWheels(*w->body, *w->raycaster, chassis.centerOfMass, wheels, axles);
        // The world updates its actions in every step; without this no rays would be cast and the
        // chassis would fall onto its box.
        m_world.addAction(w->vehicle.get());
        return w;
    }

    // The world is built from pointers to the four members above it, so they must be constructed
    // before it and outlive it.
    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world;
    std::vector<float> m_heights;
    std::unique_ptr<btHeightfieldTerrainShape> m_terrain;
    std::unique_ptr<btRigidBody> m_ground;
    std::unique_ptr<WheeledRaw> m_truck;
    std::unique_ptr<WheeledRaw> m_trailer;
    std::unique_ptr<btPoint2PointConstraint> m_joint;
};

// Wall-clock seconds for one batch of steps. Any type with a Step() fits, so both scenes run
// through the same loop.
template <class Scene> double TimeSteps(Scene& scene)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kStepsPerIteration; ++i)
        scene.Step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both scenes are built outside the timed loop and drive on from one iteration to the next, so
// later iterations measure ground further along the path.
void BM_TruckWithTrailerOnHeightField(benchmark::State& state)
{
    const HeightGrid grid = MakeHills();
    Components components(grid);
    Raw raw(grid);
    // An uncoupled trailer would leave the two sides simulating different things.
    if (!components.hitch->IsCoupled())
    {
        state.SkipWithError("the trailer did not couple");
        return;
    }
    double componentsSeconds = 0.0;
    double rawSeconds = 0.0;
    double simulated = 0.0;
    // The two alternate within each iteration so both see the same machine load.
    for (auto _ : state)
    {
        componentsSeconds += TimeSteps(components);
        rawSeconds += TimeSteps(raw);
        simulated += kStepsPerIteration * kStep;
    }
    // Both sides cover the same simulated time, so it is counted once. Ten simulated seconds in
    // 0.05 s give 200, in 0.04 s 250, and the ratio is 0.8.
    const double componentsRate = simulated / componentsSeconds;
    const double rawRate = simulated / rawSeconds;
    state.counters["components_sim_s_per_s"] = componentsRate;
    state.counters["raw_sim_s_per_s"] = rawRate;
    state.counters["ratio"] = componentsRate / rawRate;
    // Near 1 while the component truck stands on its wheels, about 0 on its side and negative on
    // its roof, which shows whether the run was a normal drive.
    state.counters["truck_upright"] = components.truck->Node().Up().y;
}
BENCHMARK(BM_TruckWithTrailerOnHeightField)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
