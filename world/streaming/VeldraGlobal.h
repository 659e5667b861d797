#pragma once

namespace engine
{
class SceneObject;
}

namespace Veldra
{

/// The toolkit's runtime set-up of the object the world is seen from.
class VeldraGlobal
{
public:
    /// Gives `playerObj` a `RuntimeAlways` terrain loader when the world is streamed, with a regular
    /// box reaching 1.25 tiles and an impostor box reaching 3.75 tiles from it along each axis.
    /// `checkYWithSeaLevel` lifts an object below sea level once a session with a sea level exists.
    static void FinalizePlayerObjectRuntime(engine::SceneObject* playerObj, bool checkYWithSeaLevel);
};

} // namespace Veldra
