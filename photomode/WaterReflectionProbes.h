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

/// The reflection probes the water mirrors, driven by photo mode's water rows: each probe's
/// picture size and how far it sees. Remembers every probe's own
/// values when photo mode opens so that closing can put them back exactly.
class WaterReflectionProbes
{
public:
    /// Remembers the size and far distance of every live probe.
    void Capture(engine::Engine& engine);
    /// Gives every live probe this picture size (16..2048) and asks for a new picture.
    static void ApplyResolution(engine::Engine& engine, int resolution);
    /// Gives every live probe this far distance (kept beyond its near one) and asks for a new picture.
    static void ApplyDistance(engine::Engine& engine, float distance);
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
