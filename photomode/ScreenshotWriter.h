#pragma once

#include "platform/engine/render/Image.h"
#include "platform/render/ImageEncoder.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Veldra
{

/// Encodes and writes screenshots on a thread of its own, so the frame that takes a shot pays only
/// for drawing and reading back the picture. Files are written under a temporary name and renamed,
/// so a file of a shot's name is always complete. Jobs run in order.
class ScreenshotWriter
{
public:
    /// One shot to write.
    struct Job
    {
        engine::Image image;
        /// Stamped into the lower right corner before encoding; may be null.
        std::shared_ptr<const engine::Image> watermark;
        engine::ImageFormat format = engine::ImageFormat::Png;
        std::filesystem::path file;
    };
    /// What became of a job.
    struct Result
    {
        std::filesystem::path file;
        bool written = false;
    };

    ScreenshotWriter();
    /// Finishes the jobs already handed in, then ends the thread.
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    /// Hands a job to the thread; returns at once.
    void Submit(Job job);
    /// The results finished since the last call, oldest first.
    std::vector<Result> TakeResults();
    /// Blocks until every job handed in so far is finished.
    void WaitUntilIdle();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    std::vector<Result> m_results;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace Veldra
