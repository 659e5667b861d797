/*
 * One mutex guards the job queue, the results and both flags, and one condition variable signals
 * every change. Run takes jobs from the front and works on them unlocked, so Submit and
 * TakeResults don't wait for an encode.
 */
#include "photomode/ScreenshotWriter.h"

#include "photomode/ScreenshotWatermark.h"

#include <utility>

namespace Veldra
{

ScreenshotWriter::ScreenshotWriter() : m_thread([this] { Run(); }) {}

ScreenshotWriter::~ScreenshotWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ScreenshotWriter::Submit(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_all();
}

std::vector<ScreenshotWriter::Result> ScreenshotWriter::TakeResults()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_results, {});
}

void ScreenshotWriter::WaitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void ScreenshotWriter::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // Tested before the stop flag matters, so stopping still drains the queue.
        if (m_jobs.empty())
            return; // stopping, and every job is done
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set under the same lock as the pop; otherwise WaitUntilIdle could see an empty queue
        // while this job is still unwritten.
        m_busy = true;
        lock.unlock();
        if (job.watermark)
            ScreenshotWatermark::Apply(job.image, *job.watermark);
        // The encoder logs its own failures; the log is safe to write from any thread.
        const bool written = engine::ImageEncoder::Write(job.image, job.file, job.format);
        lock.lock();
        m_results.push_back({job.file, written});
        m_busy = false;
        m_changed.notify_all();
    }
}

} // namespace Veldra
