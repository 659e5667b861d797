#include "platform/engine/StoredSettings.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::StoredSettings;
using namespace std::string_literals;

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

int LinesNaming(const LogCapture& log, LogLevel level, const fs::path& file)
{
    int n = 0;
    for (const auto& line : log.Lines())
        n += (line.level == level && line.text.find(file.string()) != std::string::npos) ? 1 : 0;
    return n;
}

std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class StoredSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "stored-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_file = m_folder / "settings.json";
    }

    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

    fs::path m_folder;
    fs::path m_file;
};

TEST_F(StoredSettingsTest, ValuesSurviveARestartWithTheirTypes)
{
    // Keys are outside input: none of them may turn into a path or break the file.
    const std::vector<std::string> keys = {
        "levelAt",
        "",
        "../../escape",
        "/abs/path",
        "sub/settings.json",
        "quote\" back\\slash",
        "nul\0inside"s,
        "line\nbreak\ttab",
        "Stra\u00DFe \u2713",
        "{\"json\":1}",
    };
    {
        StoredSettings settings(m_file);
        for (std::size_t i = 0; i < keys.size(); ++i)
            settings.SetInt(keys[i], static_cast<int>(i) - 3);
        settings.SetInt("min", INT_MIN);
        settings.SetInt("max", INT_MAX);
        settings.SetFloat("tenth", 0.1F);
        settings.SetFloat("whole", 2.0F);
        settings.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        settings.SetFloat("huge", -std::numeric_limits<float>::max());
        settings.SetString("text", "a \"quoted\"\n\0 \u20AC"s);
        settings.SetString("empty", "");
    }

    LogCapture log;
    StoredSettings reread(m_file);
    EXPECT_TRUE(log.Lines().empty());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(reread.GetInt(keys[i], 99), static_cast<int>(i) - 3) << "key #" << i;
    EXPECT_EQ(reread.GetInt("min"), INT_MIN);
    EXPECT_EQ(reread.GetInt("max"), INT_MAX);
    EXPECT_EQ(reread.GetFloat("tenth"), 0.1F);
    EXPECT_EQ(reread.GetFloat("whole"), 2.0F);
    EXPECT_EQ(reread.GetInt("whole", -1), -1) << "a float stays a float after a restart";
    EXPECT_EQ(reread.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(reread.GetFloat("huge"), -std::numeric_limits<float>::max());
    EXPECT_EQ(reread.GetString("text"), "a \"quoted\"\n\0 \u20AC"s);
    EXPECT_TRUE(reread.HasKey("empty"));
    EXPECT_EQ(reread.GetString("empty", "default"), "");
    EXPECT_EQ(FolderEntries(m_folder), std::vector<std::string>{"settings.json"});
}

TEST_F(StoredSettingsTest, AReadOfTheWrongTypeReturnsTheDefault)
{
    StoredSettings settings(m_file);
    settings.SetInt("int", 7);
    settings.SetFloat("float", 2.5F);
    settings.SetString("text", "12");

    EXPECT_EQ(settings.GetFloat("int", -1.0F), 7.0F) << "an integer also reads as a float";
    EXPECT_EQ(settings.GetString("int", "d"), "d");
    EXPECT_EQ(settings.GetInt("float", -1), -1);
    EXPECT_EQ(settings.GetString("float", "d"), "d");
    EXPECT_EQ(settings.GetInt("text", -1), -1);
    EXPECT_EQ(settings.GetFloat("text", -1.0F), -1.0F);
    EXPECT_EQ(settings.GetInt("missing", 2), 2);
    EXPECT_EQ(settings.GetFloat("missing", 2.5F), 2.5F);
    EXPECT_EQ(settings.GetString("missing", "d"), "d");
    EXPECT_FALSE(settings.HasKey("missing"));

    settings.SetString("int", "now text");
    EXPECT_EQ(settings.GetInt("int", -1), -1) << "a write replaces the value whatever its type";
    EXPECT_EQ(settings.GetString("int"), "now text");
}

TEST_F(StoredSettingsTest, DeletionsReachTheFile)
{
    {
        StoredSettings settings(m_file);
        settings.SetInt("levelAt", 5);
        settings.SetInt("FirstTime", 1);
        settings.SetString("name", "x");
        settings.DeleteKey("FirstTime");
        settings.DeleteKey("never there");
    }
    {
        StoredSettings settings(m_file);
        EXPECT_FALSE(settings.HasKey("FirstTime"));
        EXPECT_EQ(settings.GetInt("levelAt"), 5);
        settings.DeleteAll();
        EXPECT_FALSE(settings.HasKey("levelAt"));
    }
    StoredSettings settings(m_file);
    EXPECT_FALSE(settings.HasKey("levelAt"));
    EXPECT_FALSE(settings.HasKey("name"));
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(m_file)), nlohmann::json::object());
}

TEST_F(StoredSettingsTest, AMissingFileIsEmptyQuietlyAndTheFirstWriteCreatesItsFolders)
{
    const fs::path file = m_folder / "not" / "yet" / "settings.json";
    LogCapture log;
    StoredSettings settings(file);
    EXPECT_FALSE(settings.HasKey("levelAt"));
    EXPECT_EQ(settings.GetInt("levelAt", 2), 2);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(fs::exists(m_folder / "not")) << "reading never writes";

    settings.SetInt("levelAt", 3);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(StoredSettings(file).GetInt("levelAt"), 3);
}

TEST_F(StoredSettingsTest, ADamagedFileReadsEmptyWithAWarningAndStaysUntilTheNextWrite)
{
    const std::string valid = "{\n  \"levelAt\": 4,\n  \"FirstTime\": 1\n}\n";
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"not JSON", "levelAt=4\n"},
        {"binary", "\x00\xFF\x13{"s},
        {"trailing garbage", valid + "}"},
        {"array", "[4, 1]"},
        {"number", "4"},
        {"null value", "{\"levelAt\": null}"},
        {"nested value", "{\"levelAt\": {\"value\": 4}}"},
        {"integer out of range", "{\"levelAt\": 4294967296}"},
        {"float out of range", "{\"volume\": 1e300}"},
        {"invalid UTF-8", "{\"levelAt\": \"\xC3\"}"},
        {"deeply nested", std::string(100000, '[') + std::string(100000, ']')},
        {"deeply nested, truncated", std::string(100000, '[')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteBytes(m_file, c.bytes);
        {
            LogCapture log;
            StoredSettings settings(m_file);
            EXPECT_FALSE(settings.HasKey("levelAt"));
            EXPECT_EQ(settings.GetInt("levelAt", 2), 2);
            EXPECT_EQ(log.Lines().size(), 1U);
            EXPECT_EQ(LinesNaming(log, LogLevel::Warning, m_file), 1);
            EXPECT_EQ(ReadBytes(m_file), c.bytes) << "loading must leave the damaged file as it is";

            settings.SetInt("ControlManager", 1);
        }
        LogCapture log;
        StoredSettings reread(m_file);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(reread.GetInt("ControlManager", -1), 1);
        EXPECT_FALSE(reread.HasKey("levelAt"));
    }
}

TEST_F(StoredSettingsTest, AnUnreadableFileReadsEmptyWithAWarning)
{
    fs::create_directory(m_file);
    LogCapture log;
    StoredSettings settings(m_file);
    EXPECT_FALSE(settings.HasKey("levelAt"));
    EXPECT_EQ(LinesNaming(log, LogLevel::Warning, m_file), 1);
}

TEST_F(StoredSettingsTest, RefusedValuesLeaveMemoryAndFileAsTheyWere)
{
    StoredSettings settings(m_file);
    settings.SetFloat("volume", 0.5F);
    settings.SetString("name", "kept");
    const std::string before = ReadBytes(m_file);

    LogCapture log;
    settings.SetFloat("volume", std::nanf(""));
    settings.SetFloat("volume", std::numeric_limits<float>::infinity());
    settings.SetString("name", "\xFF\xFE");
    settings.SetInt("\xC3", 1);
    EXPECT_EQ(log.Lines().size(), 4U);
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.level, LogLevel::Warning) << line.text;

    EXPECT_EQ(settings.GetFloat("volume"), 0.5F);
    EXPECT_EQ(settings.GetString("name"), "kept");
    EXPECT_FALSE(settings.HasKey("\xC3"));
    EXPECT_EQ(ReadBytes(m_file), before);

    settings.SetInt("next", 1);
    EXPECT_EQ(StoredSettings(m_file).GetFloat("volume"), 0.5F) << "a later write is not blocked";
}

TEST_F(StoredSettingsTest, AFailedWriteIsLoggedAndRetriedByTheNextSave)
{
    const fs::path blocker = m_folder / "blocker";
    WriteBytes(blocker, "a file where the folder should be");
    const fs::path file = blocker / "settings.json";
    LogCapture log;
    StoredSettings settings(file);
    log.Clear();

    settings.SetInt("levelAt", 6);
    EXPECT_EQ(LinesNaming(log, LogLevel::Error, file), 1);
    EXPECT_EQ(settings.GetInt("levelAt"), 6) << "the session keeps the value";
    EXPECT_FALSE(settings.Save());

    fs::remove(blocker);
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(StoredSettings(file).GetInt("levelAt"), 6);
}

// A writer killed at any moment leaves a file that parses and holds the old or a newly written
// value. The large padding widens the window in which a non-atomic write would be caught torn.
TEST_F(StoredSettingsTest, AWriterKilledMidWriteLeavesTheOldOrTheNewFile)
{
    const std::string padding(std::size_t{256} * 1024, 'p');
    {
        StoredSettings settings(m_file);
        settings.SetString("padding", padding);
        settings.SetInt("counter", 0);
    }
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(5, 60);

    int last = 0;
    int extraMs = 0; // grows while no write gets through, e.g. on a slow disk or under a sanitizer
    for (int round = 0; round < 8; ++round)
    {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0)
        {
            StoredSettings settings(m_file);
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (int i = last + 1; std::chrono::steady_clock::now() < giveUp; ++i)
                settings.SetInt("counter", i);
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(extraMs + delayMs(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died on its own";

        LogCapture log;
        StoredSettings after(m_file);
        ASSERT_TRUE(log.Lines().empty()) << "round " << round << ": " << log.Lines().front().text;
        EXPECT_EQ(after.GetString("padding"), padding);
        const int value = after.GetInt("counter", -1);
        EXPECT_GE(value, last) << "round " << round;
        if (value == last)
            extraMs = std::min(2 * extraMs + 50, 2000);
        last = value;
    }
    EXPECT_GT(last, 0) << "the writer never got a write through; the test proved nothing";
}

TEST(StoredSettingsFolderTest, DefaultFolderFollowsTheEnvironment)
{
    using Env = std::optional<std::string>;
    const struct
    {
        Env dataDir, xdgDataHome, home;
        fs::path expected;
    } cases[] = {
        {"/data/rh", "/xdg", "/home/u", "/data/rh"},
        {std::nullopt, "/xdg", "/home/u", "/xdg/ridgehaul"},
        {"", "/xdg", "/home/u", "/xdg/ridgehaul"},
        {std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/ridgehaul"},
        {std::nullopt, "", "/home/u", "/home/u/.local/share/ridgehaul"},
        {std::nullopt, "relative/xdg", "/home/u", "/home/u/.local/share/ridgehaul"},
    };
    const char* names[] = {"RIDGEHAUL_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    Env saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* value = std::getenv(names[i]))
            saved[i] = value;
    auto apply = [&names](int i, const Env& value)
    {
        if (value)
            ::setenv(names[i], value->c_str(), 1);
        else
            ::unsetenv(names[i]);
    };

    for (const auto& c : cases)
    {
        apply(0, c.dataDir);
        apply(1, c.xdgDataHome);
        apply(2, c.home);
        EXPECT_EQ(StoredSettings::DefaultFolder(), c.expected);
        EXPECT_EQ(StoredSettings::DefaultFile(), c.expected / "settings.json");
    }
    for (int i = 0; i < 3; ++i)
        apply(i, saved[i]);
}

} // namespace
