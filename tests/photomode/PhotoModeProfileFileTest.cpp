/*
 * Checks how a photo mode profile gets to disk and back: a round trip, damaged content, a folder
 * at the file's path, injected write faults and a writer process killed by a signal. The fixture
 * gives a test its own temporary folder and a path in it where no file exists yet. Tests then
 * write through PhotoModeProfileFile or put raw bytes there, read the profile again, and judge the
 * call by the values, the folder's contents and the number of captured log lines. A LogCapture has
 * to exist before the call whose lines it counts.
 */
#include "photomode/PhotoModeProfileFile.h"

#include "platform/engine/Log.h"
#include "platform/engine/files/FileFaults.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Veldra;
using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace
{

// A file that cannot be opened gives an empty string, because the iterator over a failed stream
// equals the end iterator at once.
std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // following read sees the whole text.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

int Count(const LogCapture& log, LogLevel level)
{
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                          [&](const auto& line) { return line.level == level; }));
}

// Directory order is unspecified, so the names are sorted to compare with a literal list. The
// result is a copy, which lets a caller delete files while looping over it.
std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PhotoModeProfileFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the text must be a mutable string and is
        // only a usable folder name after the call.
        std::string pattern = (fs::temp_directory_path() / "photomode-profile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_file = m_folder / "photomode_profile.json";
    }
    void TearDown() override
    {
        // A fault left over from a test that stopped early would otherwise hit the next test's
        // writes. The error_code overload below keeps a failed removal from throwing during
        // teardown.
        engine::ClearFileFaults();
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

    // Field of view 72.5 against the default 60, and linear fog against exponential, mean that a
    // read falling back to defaults cannot pass for a round trip.
    static PhotoModeProfile Saved()
    {
        PhotoModeProfile profile("Runtime Profile");
        profile.m_everBeenSaved = true;
        profile.LastRenderPipeline = EnvironmentRenderer::Universal;
        profile.m_profile->m_fieldOfView = 72.5f;
        profile.m_profile->m_fogMode = engine::FogMode::Linear;
        profile.m_profile->m_sunColor = {1.0f, 0.5f, 0.25f, 1.0f};
        profile.m_profile->m_showReticle = false;
        profile.m_profile->m_dofKernelSize = 3;
        profile.m_profile->m_targetFPS = 120;
        return profile;
    }

    fs::path m_folder;
    fs::path m_file;
};

} // namespace

TEST_F(PhotoModeProfileFileTest, AProfileSurvivesARestart)
{
    LogCapture log;
    const PhotoModeProfile missing = PhotoModeProfileFile::Read(m_file);
    EXPECT_FALSE(missing.m_everBeenSaved);
    EXPECT_EQ(*missing.m_profile, PhotoModeValues{});
    EXPECT_EQ(Count(log, LogLevel::Warning), 0) << "a first start is quiet";

    const PhotoModeProfile saved = Saved();
    ASSERT_TRUE(PhotoModeProfileFile::Write(saved, m_file));
    const PhotoModeProfile read = PhotoModeProfileFile::Read(m_file);
    EXPECT_EQ(read.m_name, "Runtime Profile");
    EXPECT_TRUE(read.m_everBeenSaved);
    EXPECT_EQ(read.LastRenderPipeline, EnvironmentRenderer::Universal);
    EXPECT_EQ(*read.m_profile, *saved.m_profile);
    EXPECT_EQ(Count(log, LogLevel::Warning), 0);
}

TEST_F(PhotoModeProfileFileTest, ADamagedFileReadsAsDefaultsOrKeepsItsGoodValuesWithAWarning)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        float fieldOfView; // what the read keeps
        bool everBeenSaved;
    };
    // The first text breaks off after 7, yet 60 is expected: nothing is taken from text that does
    // not parse. The third is valid JSON with one bad value, so 80 is kept and only the fog mode
    // falls back to its default.
    const Case cases[] = {
        {"not JSON", "{\"values\": {\"m_fieldOfView\": 7", 60.0f, false},
        {"not an object", "[1, 2, 3]", 60.0f, false},
        {"one value of another kind",
         R"({"everBeenSaved": true, "values": {"m_fieldOfView": 80, "m_fogMode": "x"}})", 80.0f, true},
        {"a pipeline out of range", R"({"everBeenSaved": true, "lastRenderPipeline": 9, "values": {}})",
         60.0f, true},
        {"a colour of three channels", R"({"values": {"m_fieldOfView": 50, "m_sunColor": [1, 1, 1]}})", 50.0f,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteBytes(m_file, c.bytes);
        LogCapture log;
        const PhotoModeProfile read = PhotoModeProfileFile::Read(m_file);
        EXPECT_FLOAT_EQ(read.m_profile->m_fieldOfView, c.fieldOfView);
        EXPECT_EQ(read.m_everBeenSaved, c.everBeenSaved);
        // This holds for the stored pipeline 9 too, which falls back to the built-in one while
        // everBeenSaved from the same file is kept.
        EXPECT_EQ(read.LastRenderPipeline, EnvironmentRenderer::BuiltIn);
        EXPECT_EQ(read.m_profile->m_fogMode, engine::FogMode::Exponential);
        EXPECT_GE(Count(log, LogLevel::Warning), 1);
        // The damaged bytes are kept aside before a write replaces them.
        bool keptAside = false;
        for (const auto& name : FolderEntries(m_folder))
            keptAside |=
                name.starts_with("photomode_profile.json.corrupt-") && ReadBytes(m_folder / name) == c.bytes;
        EXPECT_TRUE(keptAside);
        // Removing the kept copy means the next case can only find its own.
        for (const auto& name : FolderEntries(m_folder))
            if (name != "photomode_profile.json")
                fs::remove(m_folder / name);
    }
}

TEST_F(PhotoModeProfileFileTest, AFolderInPlaceOfTheFileReadsAsDefaults)
{
    // Something exists at the path but cannot be read as a file. Unlike a missing file, which
    // reads quietly, this must warn.
    fs::create_directory(m_file);
    LogCapture log;
    EXPECT_FALSE(PhotoModeProfileFile::Read(m_file).m_everBeenSaved);
    EXPECT_GE(Count(log, LogLevel::Warning), 1);
}

TEST_F(PhotoModeProfileFileTest, AFailedWriteKeepsTheOldFileAndIsLogged)
{
    ASSERT_TRUE(PhotoModeProfileFile::Write(Saved(), m_file));
    const std::string before = ReadBytes(m_file);
    for (auto step : {engine::FileStep::Write, engine::FileStep::Flush, engine::FileStep::Rename})
    {
        engine::InjectFileFault(step, ENOSPC);
        LogCapture log;
        // A default profile is written over the saved one, so if it got through, the byte
        // comparison below would notice.
        EXPECT_FALSE(PhotoModeProfileFile::Write(PhotoModeProfile{}, m_file));
        EXPECT_EQ(Count(log, LogLevel::Error), 1);
        EXPECT_EQ(ReadBytes(m_file), before);
    }
}

// A writer killed at any moment leaves a profile that reads cleanly as the old or a new one, and
// the next read removes its temporary file.
TEST_F(PhotoModeProfileFileTest, AWriterKilledMidWriteLeavesTheOldOrTheNewProfile)
{
    PhotoModeProfile profile = Saved();
    profile.m_profile->m_cameraCellSubdivision = 0;
    ASSERT_TRUE(PhotoModeProfileFile::Write(profile, m_file));
    const unsigned seed = std::random_device{}();
    // The trace shows the seed with a failure, so the same delays can be drawn again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(5, 40);

    // The number found on disk after the latest round. The next writer counts on from it, so the
    // value read tells whether a newer write got through.
    int last = 0;
    int extraMs = 0;
    for (int round = 0; round < 6; ++round)
    {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        // The child must leave by _exit and never return into the test, or it would run the
        // parent's teardown and delete the folder under it.
        if (child == 0)
        {
            // If the parent stops at a failed assertion without killing the child, the child still
            // ends after 30 seconds.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (int i = last + 1; std::chrono::steady_clock::now() < giveUp; ++i)
            {
                profile.m_profile->m_targetFPS = i;
                PhotoModeProfileFile::Write(profile, m_file);
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(extraMs + delayMs(random)));
        // SIGKILL cannot be caught, so the writer has no chance to tidy up.
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting for the child's end guarantees that nothing still writes while the file and
        // folder are examined.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died on its own";

        LogCapture log;
        const PhotoModeProfile after = PhotoModeProfileFile::Read(m_file);
        EXPECT_EQ(Count(log, LogLevel::Warning) + Count(log, LogLevel::Error), 0) << "round " << round;
        EXPECT_EQ(FolderEntries(m_folder), (std::vector<std::string>{"photomode_profile.json"}))
            << "round " << round << ": the read removed the killed writer's temporary file";
        EXPECT_TRUE(after.m_everBeenSaved);
        EXPECT_FLOAT_EQ(after.m_profile->m_fieldOfView, 72.5f);
        EXPECT_GE(after.m_profile->m_targetFPS, last) << "round " << round;
        // No newer write was seen, so the next rounds wait longer: 0 grows to 50, 150, 350 and so
        // on, up to 2000 ms.
        if (after.m_profile->m_targetFPS == last)
            extraMs = std::min(2 * extraMs + 50, 2000);
        last = after.m_profile->m_targetFPS;
    }
    EXPECT_GT(last, 0) << "the writer never got a write through; the test proved nothing";
}
