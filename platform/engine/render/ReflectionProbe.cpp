#include "platform/engine/render/ReflectionProbe.h"

#include "platform/engine/SceneNode.h"

namespace engine
{

Vector3 ReflectionProbe::CapturePosition() const
{
    const Vector3 p = Node().Position();
    return {p.x + center.x, p.y + center.y, p.z + center.z};
}

} // namespace engine
