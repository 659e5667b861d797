/*
 * Drives a component that takes screenshots on a right mouse click and checks the capture requests
 * it leaves behind. A simulated click makes the component queue a request with the frame capture,
 * and the tests drain that queue and compare file names, so no picture has to be decoded. The
 * fixture loads one scene, "Level1", because the scene's name becomes part of the file name.
 */
#include "gameplay/MakeScreenshotByMouseClick.h"

#include "gameplay/GameplayTest.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/FrameCapture.h"
#include "platform/engine/render/RenderTexture.h"

#include <filesystem>
#include <unistd.h>

using namespace gameplay_test;

namespace
{
/// Runs the test inside the temporary folder, since the screenshots go to a relative folder.
class MakeScreenshotByMouseClickTest : public GameplayTest
{
protected:
    // The old directory has to be stored here, before the body switches away from it, because the
    // destructor returns to it.
    MakeScreenshotByMouseClickTest() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(m_folder.Path());
        engine::FrameCapture::Of(E()).Clear();
        E().Scenes().AddToBuildList("Level1", {});
        E().Scenes().Load(0);
        E().Step();
    }
    ~MakeScreenshotByMouseClickTest() override
    {
        engine::FrameCapture::Of(E()).Clear();
        // The working directory belongs to the whole process, so leaving it switched would affect
        // the tests that run afterwards.
        std::filesystem::current_path(m_previous);
    }

    /// A shooter whose camera draws into a 1920 x 1080 texture.
    MakeScreenshotByMouseClick* StartShooter()
    {
        // The camera gets a raw pointer, so the texture is held in a member to outlive this
        // function.
        m_texture = std::make_unique<engine::RenderTexture>(1920, 1080);
        auto* camera = Make("Camera")->AddComponent<engine::Camera>();
        camera->SetTargetTexture(m_texture.get());
        auto* shooter = Make("Shooter")->AddComponent<MakeScreenshotByMouseClick>();
        shooter->mainCamera = camera;
        E().Step();
        return shooter;
    }
    void RightClick()
    {
        E().GetInput().PressMouseButton(engine::MouseButton::Right);
        E().Step();
        // The release gets a step of its own, so the next call counts as a new press and not as a
        // button still held.
        E().GetInput().ReleaseMouseButton(engine::MouseButton::Right);
        E().Step();
    }
    // Taking the requests also empties the queue, so each round of a loop sees just its own file.
    std::vector<std::string> PendingFiles()
    {
        std::vector<std::string> files;
        for (const auto& request : engine::FrameCapture::Of(E()).TakePending())
            files.push_back(request.file.string());
        return files;
    }

private:
    std::filesystem::path m_previous;
    std::unique_ptr<engine::RenderTexture> m_texture;
};
} // namespace

TEST_F(MakeScreenshotByMouseClickTest, RightClickCapturesANumberedFileInACreatedFolder)
{
    MakeScreenshotByMouseClick* shooter = StartShooter();
    EXPECT_FALSE(std::filesystem::exists("Assets/Screenshots"));
    RightClick();
    E().GetInput().PressMouseButton(engine::MouseButton::Left); // other buttons take nothing
    E().Step();
    // The counter starts at 1 and gives "01"; the size comes from the camera's target texture.
    EXPECT_EQ(PendingFiles(), Names{"Assets/Screenshots/Sreenshot01_1920x1080__SceneIDLevel1.png"});
    EXPECT_TRUE(std::filesystem::is_directory("Assets/Screenshots"));
    EXPECT_EQ(shooter->counter, 2);
}

TEST_F(MakeScreenshotByMouseClickTest, CounterKeepsAtLeastTwoDigits)
{
    MakeScreenshotByMouseClick* shooter = StartShooter();
    struct Case
    {
        int counter;
        const char* number;
    };
    // 9 is padded to "09", 10 fits exactly, and 100 shows that a third digit is not cut off.
    for (const Case& c : {Case{9, "09"}, Case{10, "10"}, Case{100, "100"}})
    {
        shooter->counter = c.counter;
        RightClick();
        EXPECT_EQ(PendingFiles(), Names{std::string("Assets/Screenshots/Sreenshot") + c.number +
                                        "_1920x1080__SceneIDLevel1.png"});
        EXPECT_EQ(shooter->counter, c.counter + 1);
    }
}

TEST_F(MakeScreenshotByMouseClickTest, WithoutCameraNothingIsCaptured)
{
    auto* shooter = Make("Shooter")->AddComponent<MakeScreenshotByMouseClick>();
    E().Step();
    RightClick();
    EXPECT_TRUE(PendingFiles().empty());
    // A skipped click uses up no number.
    EXPECT_EQ(shooter->counter, 1);
    EXPECT_EQ(m_log.Count(engine::LogLevel::Warning, "Screenshot skipped: no camera is set for its size"), 1);
}
