/*
 * Measures a frame as a chain of intervals: BeginFrame sets the start time, and each EndPass
 * charges the time since the previous mark to a named entry and moves the mark on. Profiling has
 * to be switched on before BeginFrame, because the first interval starts there. The totals and the
 * summary are computed from the stored entries on request.
 */
#include "platform/render/FrameProfile.h"

#include <algorithm>
#include <cstdio>

namespace engine
{

void FrameProfile::BeginFrame(const GlFunctions& gl)
{
    if (!m_enabled)
        return;
    // The entries are zeroed rather than removed, so their order holds from frame to frame and a
    // pass that does not run this time is listed with 0 ms and 0 draws.
    for (Pass& pass : m_passes)
        pass = {pass.name, 0.0, 0};
    gl.Finish(); // work queued before the frame is not the frame's
    m_passStart = Clock::now();
}

void FrameProfile::EndPass(const GlFunctions& gl, const char* name, int drawCalls)
{
    if (!m_enabled)
        return;
    // Drawing calls only queue work, so without this wait the clock would show the time to submit
    // the pass, and its real cost would fall on a later one.
    gl.Finish();
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - m_passStart).count();
    // The next pass starts at the same instant this one ended, so the intervals leave no gap; the
    // bookkeeping below counts towards the next pass.
    m_passStart = now;
    auto found = std::find_if(m_passes.begin(), m_passes.end(), [name](const Pass& p) { return p.name == name; });
    if (found == m_passes.end())
        found = m_passes.insert(m_passes.end(), Pass{name, 0.0, 0});
    // Repeated names accumulate: two intervals of 1.5 and 2.0 ms under one name give 3.5 ms.
    found->milliseconds += ms;
    found->drawCalls += drawCalls;
}

double FrameProfile::TotalMilliseconds() const
{
    double total = 0.0;
    for (const Pass& pass : m_passes)
        total += pass.milliseconds;
    return total;
}

std::string FrameProfile::Summary() const
{
    std::string text;
    char line[96];
    for (const Pass& pass : m_passes)
    {
        std::snprintf(line, sizeof line, "%s %.2f ms (%d draws)\n", pass.name.c_str(), pass.milliseconds,
                      pass.drawCalls);
        text += line;
    }
    std::snprintf(line, sizeof line, "Total %.2f ms", TotalMilliseconds());
    return text + line;
}

} // namespace engine
