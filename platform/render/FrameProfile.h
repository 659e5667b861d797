#pragma once

#include "platform/render/GlFunctions.h"

#include <chrono>
#include <string>
#include <vector>

namespace engine
{

/// Where the last frame's rendering time went, pass by pass. While switched on, each pass waits
/// for the driver to finish its work (glFinish), so the figures are wall times of the whole
/// pipeline for that pass; switched off it measures nothing and costs nothing.
class FrameProfile
{
public:
    /// One pass of the frame: its name ("Terrain", "Sky", ...), milliseconds and draw calls.
    struct Pass
    {
        std::string name;
        double milliseconds = 0.0;
        int drawCalls = 0;
    };

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }

    /// Starts a frame: forgets the last one's passes.
    void BeginFrame(const GlFunctions& gl);
    /// Closes the pass running so far under `name`, adding its time to a pass of the same name
    /// (several cameras add up), and starts the next one.
    void EndPass(const GlFunctions& gl, const char* name, int drawCalls = 0);
    /// The passes of the last frame, in the order they first ran.
    const std::vector<Pass>& Passes() const { return m_passes; }
    /// Sum of the passes, milliseconds.
    double TotalMilliseconds() const;
    /// One line per pass, "Terrain 3.21 ms (1 draws)", then "Total 5.00 ms".
    std::string Summary() const;

private:
    using Clock = std::chrono::steady_clock;
    bool m_enabled = false;
    Clock::time_point m_passStart;
    std::vector<Pass> m_passes;
};

} // namespace engine
