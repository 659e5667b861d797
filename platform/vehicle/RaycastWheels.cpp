/*
 * Builds a Bullet raycast vehicle from the wheel and axle settings. The suspension and friction
 * values go into one tuning that all wheels share, then each axle adds a wheel at -halfTrack and
 * one at +halfTrack.
 */
#include "platform/vehicle/RaycastWheels.h"

#include "platform/engine/physics/BulletConvert.h"

#include <btBulletDynamicsCommon.h>

namespace engine::vehicle
{

std::unique_ptr<btRaycastVehicle> MountRaycastWheels(btRigidBody& chassis, btVehicleRaycaster& raycaster,
                                                     Vector3 centerOfMass, const WheelSettings& wheels,
                                                     const std::vector<AxleSettings>& axles)
{
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = wheels.suspensionStiffness;
    tuning.m_suspensionCompression = wheels.dampingCompression;
    tuning.m_suspensionDamping = wheels.dampingRelaxation;
    // The library takes suspension travel in centimetres, so 0.2 m is passed as 20.
    tuning.m_maxSuspensionTravelCm = wheels.suspensionTravel * 100.0f;
    tuning.m_frictionSlip = wheels.frictionSlip;
    tuning.m_maxSuspensionForce = wheels.maxSuspensionForce;
    auto vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, &raycaster);
    // Axis indices for right, up and forward: x, y and z.
    vehicle->setCoordinateSystem(0, 1, 2);

    // Mount points are given from the box centre; the library measures from the centre of mass.
    const btVector3 centre = ToBullet(centerOfMass);
    const btVector3 down(0, -1, 0);
    const btVector3 axle(-1, 0, 0);
    for (const AxleSettings& a : axles)
    {
        for (float side : {-1.0f, 1.0f})
        {
            // With mountY -1.0 and a centre of mass at y -0.5, the wheel mounts at y -0.5 in the
            // body's own frame.
            const btVector3 mount = btVector3(side * a.halfTrack, a.mountY, a.z) - centre;
            btWheelInfo& wheel = vehicle->addWheel(mount, down, axle, wheels.suspensionRestLength,
                                                   wheels.radius, tuning, a.steered);
            // Roll influence is not part of the tuning, so it is set on the wheel itself.
            wheel.m_rollInfluence = wheels.rollInfluence;
        }
    }
    return vehicle;
}

} // namespace engine::vehicle
