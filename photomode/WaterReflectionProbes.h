#pragma once

#include "platform/engine/Handle.h"

#include <vector>

namespace engine
{
class Engine;
class ReflectionProbe;
} // namespace engine

namespace Veldra
{

struct VeldraWaterReflectionSettings;

/// The reflection probes the water mirrors, driven by the scene's water reflection settings while
/// photo mode is open: each probe's picture size and how far it sees. Remembers every probe's own
/// values when photo mode opens so that closing can put them back exactly.
class WaterReflectionProbes
{
public:
    /// Remembers the size and far distance of every live probe.
    void Capture(engine::Engine& engine);
    /// Gives every live probe the settings' picture size and distance and asks for a new picture.
    static void Apply(engine::Engine& engine, const VeldraWaterReflectionSettings& settings);
    /// Puts back what Capture saw on the probes that still exist, each redrawn.
    void Restore();

private:
    struct Saved
    {
        engine::Ref<engine::ReflectionProbe> probe;
        int resolution = 128;
        float farClipPlane = 1000.0f;
    };
    std::vector<Saved> m_saved;
};

} // namespace Veldra
