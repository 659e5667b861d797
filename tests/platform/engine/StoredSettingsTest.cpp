/*
 * Tests StoredSettings against real files in a throwaway folder that the fixture makes and
 * removes. A restart is played by building another instance on the same path, and the checks cover
 * values read back, raw bytes, folder entries and log lines. The cases follow a setting's life:
 * typed reads and writes, damaged or odd files, failing steps, and several writers, for which some
 * tests fork child processes. One rule runs through them: a write replaces the whole file or
 * leaves the old one, and a value that could not be written stays in memory for the next try.
 */
#include "platform/engine/StoredSettings.h"

#include "platform/engine/Log.h"
#include "platform/engine/files/FileFaults.h"
#include "platform/engine/files/FileLock.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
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

// Binary mode keeps every byte as stored, which the comparisons with damaged files need. A path
// that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates what was there. The stream closes on return, so a StoredSettings built next reads the
// complete bytes, embedded NULs included.
void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Counts lines that have both the level and the full path in their text; comparing the result with
// the size of the log shows that no other line was written.
int LinesNaming(const LogCapture& log, LogLevel level, const fs::path& file)
{
    int n = 0;
    for (const auto& line : log.Lines())
        n += (line.level == level && line.text.find(file.string()) != std::string::npos) ? 1 : 0;
    return n;
}

// Directory order is unspecified, so callers that compare the whole list sort it first.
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
        // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer. A
        // failure here ends the set-up before the paths are assigned, and the test body does not
        // run.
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
        // Key i holds i - 3, so the ten keys cover -3 to 6 with negative, zero and positive
        // values, and the default 99 cannot pass for one of them.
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
    std::vector<std::string> entries = FolderEntries(m_folder);
    std::sort(entries.begin(), entries.end());
    // The lock file stays behind after a write; finding exactly these two names also shows that no
    // key was used as a path inside the folder.
    EXPECT_EQ(entries, (std::vector<std::string>{".settings.json.lock", "settings.json"}))
        << "no temporary file is left";
}

TEST_F(StoredSettingsTest, AReadOfTheWrongTypeReturnsTheDefault)
{
    StoredSettings settings(m_file);
    settings.SetInt("int", 7);
    settings.SetFloat("float", 2.5F);
    settings.SetString("text", "12");

    // The one conversion these reads allow is from integer to float. The text "12" is not parsed
    // as a number, and a float is not cut down to an integer.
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
    // The file must hold an empty object, because a file of zero bytes would count as damaged at
    // the next start.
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

// Every kind of damage keeps each value that reads cleanly, warns, leaves the file alone until the
// first write, and then keeps the original bytes aside before replacing it.
TEST_F(StoredSettingsTest, ADamagedFileKeepsEveryGoodKeyAndItsBytesAreKeptAside)
{
    // The object cases set their damage beside these two values, so a parser that gives up at the
    // first fault would lose them.
    const std::string good = R"("ControlManager": 1, "FirstTime": 1)";
    // What must be left where only the damaged entry is dropped: in the case above the int range,
    // 2147483648 is INT_MAX + 1, so levelAt goes and the other two stay. For a repeated key the
    // last value counts, so FirstTime is 1, not 0.
    const nlohmann::json goodKeys = {{"ControlManager", 1}, {"FirstTime", 1}};
    const nlohmann::json none = nlohmann::json::object();
    // 100000 brackets deep, enough to threaten the stack of a reader that calls itself once per
    // level.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const struct
    {
        const char* name;
        std::string bytes;
        // Exactly the entries that survive; the comparison after the first write also fails if
        // something extra was salvaged, such as the levelAt inside the block comment.
        nlohmann::json kept;
    } cases[] = {
        {"a list among good values",
         "{" + good + R"(, "levelAt": 5, "extra": [1]})",
         {{"ControlManager", 1}, {"FirstTime", 1}, {"levelAt", 5}}},
        {"integer above the int range", "{" + good + R"(, "levelAt": 2147483648})", goodKeys},
        {"integer below the int range", "{" + good + R"(, "levelAt": -2147483649})", goodKeys},
        {"huge unsigned integer", "{" + good + R"(, "levelAt": 18446744073709551616})", goodKeys},
        {"float beyond the float range", "{" + good + R"(, "volume": 1e300})", goodKeys},
        {"true", "{" + good + R"(, "levelAt": true})", goodKeys},
        {"null", "{" + good + R"(, "levelAt": null})", goodKeys},
        {"an object", "{" + good + R"(, "levelAt": {"value": 5}})", goodKeys},
        {"not a number", "{" + good + R"(, "levelAt": 05})", goodKeys},
        {"deeply nested value", "{" + good + R"(, "deep": )" + deep + "}", goodKeys},
        {"bad UTF-8 in an unrelated text", "{\"name\": \"\xC3\", " + good + "}", goodKeys},
        {"bad UTF-8 in a key", "{\"\xFF\": 3, " + good + "}", goodKeys},
        {"bad escape", "{\"name\": \"\\q\", " + good + "}", goodKeys},
        {"trailing junk", "{" + good + "}xyz", goodKeys},
        {"a second object", "{" + good + "}{\"levelAt\": 3}", goodKeys},
        {"a line comment", "{\n// progress\n" + good + "\n}", goodKeys},
        {"a block comment", "{" + good + "/* , \"levelAt\": 9 */}", goodKeys},
        {"a repeated key", "{\"FirstTime\": 0, " + good + "}", goodKeys},
        {"a byte order mark", "\xEF\xBB\xBF{" + good + "}", goodKeys},
        {"missing comma", "{" + good + R"( "levelAt": 5})", goodKeys},
        {"truncated after a value", "{" + good + ", \"lev", goodKeys},
        {"truncated inside a text", "{" + good + ", \"name\": \"abc", goodKeys},
        {"truncated inside a list", "{" + good + ", \"deep\": [[1,", goodKeys},
        {"empty", "", none},
        {"only spaces", " \n", none},
        {"not JSON", "levelAt=4\n", none},
        {"binary", "\x00\xFF\x13{"s, none},
        {"a list", "[4, 1]", none},
        {"a number", "4", none},
        {"deeply nested list", deep, none},
        {"deeply nested, truncated", std::string(100000, '['), none},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Copies set aside by the previous case would break the count of one below.
        for (const auto& entry : fs::directory_iterator(m_folder))
            fs::remove_all(entry.path());
        WriteBytes(m_file, c.bytes);
        {
            LogCapture log;
            StoredSettings settings(m_file);
            EXPECT_GE(log.Lines().size(), 1U);
            EXPECT_EQ(LinesNaming(log, LogLevel::Warning, m_file), static_cast<int>(log.Lines().size()));
            EXPECT_EQ(ReadBytes(m_file), c.bytes) << "loading leaves the damaged file as it is";
            for (const auto& [key, value] : c.kept.items())
                EXPECT_EQ(settings.GetInt(key, -1), value.get<int>()) << key;

            log.Clear();
            settings.SetInt("written", 7);
            ASSERT_EQ(log.Lines().size(), 1U) << "one line says where the old content went";
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        }
        nlohmann::json expected = c.kept;
        expected["written"] = 7;
        EXPECT_EQ(nlohmann::json::parse(ReadBytes(m_file)), expected);

        std::vector<fs::path> aside;
        // rfind with start position 0 can match only at the beginning, so this tests for the
        // prefix.
        for (const auto& entry : fs::directory_iterator(m_folder))
            if (entry.path().filename().string().rfind("settings.json.corrupt-", 0) == 0)
                aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1U);
        EXPECT_EQ(ReadBytes(aside[0]), c.bytes) << "the original bytes are kept";

        LogCapture log;
        StoredSettings reread(m_file);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // log.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    }
}

TEST_F(StoredSettingsTest, OnlyTheNewestCorruptCopiesAreKept)
{
    // Runs three rounds more than are kept. With K as the limit, i goes from 0 to K + 2, so the
    // three oldest copies must go and the one numbered K + 2 must still be there.
    for (int i = 0; i < StoredSettings::KeptCorruptCopies + 3; ++i)
    {
        WriteBytes(m_file, "damaged " + std::to_string(i));
        LogCapture log;
        StoredSettings(m_file).SetInt("levelAt", i);
    }
    int copies = 0;
    bool newestKept = false;
    for (const auto& entry : fs::directory_iterator(m_folder))
        if (entry.path().filename().string().rfind("settings.json.corrupt-", 0) == 0)
        {
            ++copies;
            newestKept = newestKept || ReadBytes(entry.path()) ==
                                           "damaged " + std::to_string(StoredSettings::KeptCorruptCopies + 2);
        }
    EXPECT_EQ(copies, StoredSettings::KeptCorruptCopies);
    EXPECT_TRUE(newestKept);
}

// Anything in the file's place that is not a small regular file starts the game at once with a
// warning, and is moved aside (never read, never overwritten) by the first write.
TEST_F(StoredSettingsTest, OddThingsInPlaceOfTheFileStartEmptyInBoundedTimeAndAreKeptAside)
{
    const std::string good = "{\"levelAt\": 6}";
    const struct
    {
        const char* name;
        // Puts the thing at m_file. The case just over the cap writes MaxFileBytes letters and 11
        // bytes of JSON around them, so it passes the cap by 11 bytes.
        std::function<void()> make;
        int injectedReadFaults; // reads refused as for a file owned by another user
    } cases[] = {
        {"a folder", [&] { fs::create_directory(m_file); }, 0},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(m_file.c_str(), 0600), 0); }, 0},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", m_file); }, 0},
        {"a 20 GiB sparse file",
         [&]
         {
             WriteBytes(m_file, "{");
             // Sets the length to 21474836480 bytes without writing them. The wide type is needed
             // because 20 << 30 does not fit an int.
             fs::resize_file(m_file, std::uintmax_t{20} << 30);
         },
         0},
        {"just over the size cap",
         [&] { WriteBytes(m_file, "{\"pad\": \"" + std::string(StoredSettings::MaxFileBytes, 'p') + "\"}"); },
         0},
        {"a good file that cannot be read", [&] { WriteBytes(m_file, good); }, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // remove_all deletes a symbolic link itself and does not follow it, so /dev/zero is
        // untouched between cases.
        for (const auto& entry : fs::directory_iterator(m_folder))
            fs::remove_all(entry.path());
        c.make();
        // Reads the bytes only where that ends soon: opening a FIFO without a writer blocks,
        // /dev/zero has no end, and the 20 GiB file would fill memory. Those cases leave `before`
        // empty and skip the comparison.
        const std::string before = fs::is_regular_file(m_file) && fs::file_size(m_file) < (1U << 30)
                                       ? ReadBytes(m_file)
                                       : std::string();
        engine::InjectFileFault(engine::FileStep::OpenForReading, EACCES, c.injectedReadFaults);
        {
            LogCapture log;
            const auto started = std::chrono::steady_clock::now();
            StoredSettings settings(m_file);
            // The limit catches a slow read of the sparse file; a blocked FIFO would hang the test
            // instead of failing here.
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
            EXPECT_EQ(LinesNaming(log, LogLevel::Warning, m_file), 1);
            EXPECT_FALSE(settings.HasKey("levelAt"));
            settings.SetInt("written", 1);
        }
        engine::ClearFileFaults();
        EXPECT_EQ(StoredSettings(m_file).GetInt("written"), 1);

        std::optional<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(m_folder))
            if (entry.path().filename().string().rfind("settings.json.corrupt-", 0) == 0)
                aside = entry.path();
        ASSERT_TRUE(aside.has_value()) << "the thing in the file's place is kept";
        if (!before.empty())
        {
            EXPECT_EQ(ReadBytes(*aside), before);
        }
    }
}

TEST_F(StoredSettingsTest, AWholeFloatAskedForAsAnIntegerWarnsOnce)
{
    WriteBytes(m_file, R"({"levelAt": 5.0, "volume": 0.5})");
    LogCapture log;
    StoredSettings settings(m_file);
    EXPECT_TRUE(log.Lines().empty());
    // Three reads give one warning between them, so code that polls a setting does not flood the
    // log. The 0.5 read below adds none, since it is not a whole number.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(settings.GetInt("levelAt", 2), 2) << "a float is still not an integer";
    EXPECT_EQ(settings.GetInt("volume", 2), 2);
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_EQ(log.Lines()[0].text, "Stored setting \"levelAt\" holds the float 5.0, not an integer; using 2");
    EXPECT_EQ(settings.GetFloat("levelAt"), 5.0F);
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
    // A regular file where a folder is needed makes creating the folder fail, even for a user whom
    // permissions would not stop.
    WriteBytes(blocker, "a file where the folder should be");
    const fs::path file = blocker / "settings.json";
    LogCapture log;
    StoredSettings settings(file);
    log.Clear();

    settings.SetInt("levelAt", 6);
    EXPECT_EQ(LinesNaming(log, LogLevel::Error, file), 1);
    EXPECT_EQ(settings.GetInt("levelAt"), 6) << "the session keeps the value";
    // Still blocked. The value remains pending, so once the blocker is removed the same call
    // writes it with no new change.
    EXPECT_FALSE(settings.Save());

    fs::remove(blocker);
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(StoredSettings(file).GetInt("levelAt"), 6);
}

// A writer killed at any moment (holding the lock or not) leaves a file that parses and holds the
// old or a newly written value, and the next start removes its temporary file. The large padding widens the
// window in which a non-atomic write would be caught torn.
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
        // The child has to leave through _exit: returning would run the fixture's clean-up and the
        // rest of the tests a second time, on the folder the parent still uses.
        if (child == 0)
        {
            // The child loads its own instance and counts on from the last value seen, so a higher
            // number means a newer write.
            StoredSettings settings(m_file);
            // Ends a child whose parent stopped before killing it. Reaching the limit exits
            // normally, which the parent's check on the signal reports.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (int i = last + 1; std::chrono::steady_clock::now() < giveUp; ++i)
                settings.SetInt("counter", i);
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(extraMs + delayMs(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting until the child is gone means that its locks are released and no write can
        // follow the reads below.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died on its own";

        LogCapture log;
        StoredSettings after(m_file);
        // Info is allowed because the start reports removed temporary files at that level; a
        // warning would mean a damaged file.
        for (const auto& line : log.Lines())
            ASSERT_EQ(line.level, LogLevel::Info) << "round " << round << ": " << line.text;
        std::vector<std::string> entries = FolderEntries(m_folder);
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{".settings.json.lock", "settings.json"}))
            << "round " << round << ": the start removed the killed writer's temporary file";
        EXPECT_EQ(after.GetString("padding"), padding);
        const int value = after.GetInt("counter", -1);
        // Equal means the kill came before any new write was complete; higher means a new one got
        // through. Anything lower, such as the default -1, is a lost value.
        EXPECT_GE(value, last) << "round " << round;
        // Fruitless rounds in a row raise the extra delay to 50, 150, 350, 750, 1550 and then 2000
        // ms, so a slow machine gets more time to finish a write.
        if (value == last)
            extraMs = std::min(2 * extraMs + 50, 2000);
        last = value;
    }
    EXPECT_GT(last, 0) << "the writer never got a write through; the test proved nothing";
}

// Each child writes its own keys as fast as it can, all starting together; none may be lost.
TEST_F(StoredSettingsTest, ProcessesWritingDifferentKeysAtOnceEndWithEveryKey)
{
    constexpr int kKeysPerProcess = 25;
    for (const int processes : {2, 4})
    {
        SCOPED_TRACE(std::to_string(processes) + " processes");
        for (const auto& entry : fs::directory_iterator(m_folder))
            fs::remove_all(entry.path());
        StoredSettings(m_file).SetInt("levelAt", 5);

        // A pipe as starting gate: the children block in read until the last write end is closed,
        // and then all go at once.
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < processes; ++p)
        {
            const pid_t child = ::fork();
            ASSERT_NE(child, -1);
            if (child == 0)
            {
                ::close(start[1]);
                char go = 0;
                // read returns 0 here only at end of file, which needs every copy of the write end
                // closed, so the child closes its own first; otherwise it would wait for itself.
                const bool started = ::read(start[0], &go, 1) == 0; // the parent closing is the signal
                // A long lock wait: a loaded machine's slow flushes must not turn into lock-outs here.
                StoredSettings settings(m_file, std::chrono::seconds(10));
                // Keys are p0-0, p0-1 and so on, separate for each process, so a missing one can
                // only have been lost in another's write.
                for (int k = 0; k < kKeysPerProcess; ++k)
                    settings.SetInt("p" + std::to_string(p) + "-" + std::to_string(k), k);
                ::_exit(started ? 0 : 1);
            }
            children.push_back(child);
        }
        ::close(start[0]);
        ::close(start[1]);
        for (const pid_t child : children)
        {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }

        LogCapture log;
        StoredSettings merged(m_file);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(merged.GetInt("levelAt"), 5) << "a key no process touched survives";
        int missing = 0;
        for (int p = 0; p < processes; ++p)
            for (int k = 0; k < kKeysPerProcess; ++k)
                missing += merged.GetInt("p" + std::to_string(p) + "-" + std::to_string(k), -1) == k ? 0 : 1;
        EXPECT_EQ(missing, 0);
    }
}

TEST_F(StoredSettingsTest, AWriteMergesWhatOtherInstancesWroteAndDeleted)
{
    StoredSettings first(m_file);
    first.SetInt("levelAt", 3);
    first.SetInt("FirstTime", 1);
    StoredSettings second(m_file);
    second.DeleteKey("FirstTime");
    second.SetInt("ControlManager", 1);

    first.SetInt("levelAt", 4); // knows nothing of the other's changes, and must keep them
    EXPECT_EQ(first.GetInt("ControlManager"), 1) << "a write also brings in the others' keys";
    // The first instance had written this key itself, yet its old copy must not bring it back: a
    // write applies only the instance's own new changes to what the file holds.
    EXPECT_FALSE(first.HasKey("FirstTime"));
    const nlohmann::json expected = {{"levelAt", 4}, {"ControlManager", 1}};
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(m_file)), expected);

    second.DeleteAll();
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(m_file)), nlohmann::json::object()) << "all means all";
}

TEST_F(StoredSettingsTest, AWriterLockedOutWarnsAndWritesWithTheNextChange)
{
    StoredSettings settings(m_file, std::chrono::milliseconds(100));
    settings.SetInt("before", 1);
    {
        // Held through a separate FileLock in the same process, which shuts the settings out just
        // as another process would. Their write waits for its 100 ms and then gives up.
        const engine::FileLock other(m_file, std::chrono::milliseconds(0));
        ASSERT_TRUE(other.Held());
        LogCapture log;
        const auto started = std::chrono::steady_clock::now();
        settings.SetInt("locked out", 2);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1))
            << "the wait is bounded";
        EXPECT_EQ(LinesNaming(log, LogLevel::Warning, m_file), 1);
        EXPECT_EQ(log.Lines().size(), 1U);
        EXPECT_FALSE(StoredSettings(m_file).HasKey("locked out"));
        settings.SetInt("also locked out", 3);
    }
    settings.SetInt("after", 4);
    StoredSettings reread(m_file);
    EXPECT_EQ(reread.GetInt("locked out"), 2);
    EXPECT_EQ(reread.GetInt("also locked out"), 3);
    EXPECT_EQ(reread.GetInt("after"), 4);

    {
        // The order of declaration matters: locals die in reverse, so `other` releases the lock
        // before the destructor of `closing` makes its last attempt. Swapped, that attempt would
        // meet the held lock.
        StoredSettings closing(m_file, std::chrono::milliseconds(50));
        const engine::FileLock other(m_file, std::chrono::milliseconds(0));
        LogCapture log;
        closing.SetInt("at exit", 5);
    } // the lock goes first, then the settings write what is pending
    EXPECT_EQ(StoredSettings(m_file).GetInt("at exit"), 5);
}

TEST_F(StoredSettingsTest, StartRemovesOnlyTemporaryFilesWhoseWriterIsGone)
{
    WriteBytes(m_file, "{\"levelAt\": 3}");
    // Leftovers are known by a dot, the settings file's name and six more characters, and by
    // nobody holding a lock on them.
    const std::vector<std::string> stale = {".settings.json.AbC123", ".settings.json.zzzzzz"};
    for (const auto& name : stale)
        WriteBytes(m_folder / name, std::string(1000, 'x'));
    // Each is spared for its own reason: the lock file and toolong7 do not end in six characters,
    // two names belong to other files, and Live99 is locked.
    const std::vector<std::string> kept = {".settings.json.lock", ".settings.json.toolong7", "other.json",
                                           ".other.json.AbC123", ".settings.json.Live99"};
    for (const auto& name : kept)
        WriteBytes(m_folder / name, "keep");
    // flock belongs to the open file, not to the process, so this lock also stops the test's own
    // StoredSettings from taking it. It is held until the constructor below has returned.
    const int live = ::open((m_folder / ".settings.json.Live99").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0) << "a writer still at work";

    LogCapture log;
    StoredSettings settings(m_file);
    ::close(live);
    EXPECT_EQ(log.Count(LogLevel::Info, "Removed 2 temporary file(s) of interrupted writes beside \"" +
                                            m_file.string() + "\""),
              1);
    for (const auto& name : stale)
        EXPECT_FALSE(fs::exists(m_folder / name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(fs::exists(m_folder / name)) << name;
    EXPECT_EQ(settings.GetInt("levelAt"), 3);
}

// Each step of a write failing leaves the old file as it was, says so once, leaves no temporary
// file, and the next write brings the file up to date.
TEST_F(StoredSettingsTest, InjectedIoFaultsKeepTheOldFileAndAreReportedOnce)
{
    using engine::FileStep;
    const struct
    {
        const char* name;
        FileStep step;
        int error;
        bool oldFileKept; // false: the rename had happened, the new file is in place
    } cases[] = {
        {"no temporary file", FileStep::CreateTemporary, EACCES, true},
        {"disk full", FileStep::Write, ENOSPC, true},
        {"write error", FileStep::Write, EIO, true},
        {"flush error", FileStep::Flush, EIO, true},
        {"rename refused", FileStep::Rename, EXDEV, true},
        {"lock file refused", FileStep::Lock, EACCES, true},
        {"folder flush error", FileStep::FlushFolder, EIO, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(m_folder))
            fs::remove_all(entry.path());
        StoredSettings settings(m_file);
        settings.SetString("padding", std::string(100000, 'p'));
        settings.SetInt("levelAt", 3);
        const std::string before = ReadBytes(m_file);

        // Armed after the two good writes, so only the write of levelAt 4 meets it.
        engine::InjectFileFault(c.step, c.error);
        LogCapture log;
        settings.SetInt("levelAt", 4);
        EXPECT_EQ(log.Lines().size(), 1U);
        EXPECT_EQ(LinesNaming(log, LogLevel::Error, m_file), 1);
        EXPECT_NE(log.Lines().front().text.find(std::generic_category().message(c.error)), std::string::npos)
            << log.Lines().front().text;
        // A failed folder flush comes after the rename, so there the file already holds the new
        // content, though the failure is still logged as an error.
        if (c.oldFileKept)
        {
            EXPECT_EQ(ReadBytes(m_file), before);
        }
        EXPECT_EQ(settings.GetInt("levelAt"), 4) << "the session keeps the value";
        std::vector<std::string> entries = FolderEntries(m_folder);
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{".settings.json.lock", "settings.json"}));

        engine::ClearFileFaults();
        log.Clear();
        settings.SetInt("FirstTime", 1);
        EXPECT_TRUE(log.Lines().empty());
        StoredSettings reread(m_file);
        EXPECT_EQ(reread.GetInt("levelAt"), 4);
        EXPECT_EQ(reread.GetInt("FirstTime"), 1);
    }
}

TEST_F(StoredSettingsTest, ADamagedFileThatCannotBeKeptAsideIsNotOverwritten)
{
    const std::string damaged = "{\"levelAt\": 5, \"extra\": [1]}";
    WriteBytes(m_file, damaged);
    LogCapture log;
    StoredSettings settings(m_file);
    log.Clear();
    engine::InjectFileFault(engine::FileStep::SetAside, EIO, 2);
    settings.SetInt("ControlManager", 1);
    EXPECT_EQ(LinesNaming(log, LogLevel::Error, m_file), 1);
    // Without a copy set aside, replacing the file would destroy the only original, so the write
    // must not happen at all.
    EXPECT_EQ(ReadBytes(m_file), damaged);
    engine::ClearFileFaults();

    settings.SetInt("FirstTime", 1);
    // The later write includes the value that had to wait and the salvaged levelAt; extra, a list,
    // is the part dropped.
    const nlohmann::json expected = {{"levelAt", 5}, {"ControlManager", 1}, {"FirstTime", 1}};
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(m_file)), expected);
}

TEST_F(StoredSettingsTest, AValueThatWouldPassTheSizeCapIsRefused)
{
    StoredSettings settings(m_file);
    settings.SetInt("levelAt", 3);
    const std::string before = ReadBytes(m_file);
    LogCapture log;
    // The text alone is as long as the cap, so its quotes and key already push the file past it.
    // The refusal keeps it out of memory as well, and the later value of half the size is still
    // written.
    settings.SetString("huge", std::string(StoredSettings::MaxFileBytes, 'h'));
    EXPECT_EQ(log.Lines().size(), 1U);
    EXPECT_FALSE(settings.HasKey("huge"));
    EXPECT_EQ(ReadBytes(m_file), before);
    settings.SetString("fits", std::string(StoredSettings::MaxFileBytes / 2, 'f'));
    EXPECT_EQ(StoredSettings(m_file).GetString("fits").size(), StoredSettings::MaxFileBytes / 2);
}

TEST(StoredSettingsFolderTest, DefaultFolderFollowsTheEnvironment)
{
    using Env = std::optional<std::string>;
    // nullopt is an unset variable and "" one that is set but empty; for the first two variables
    // both are passed over. The first is taken as it stands, the second gets a subfolder added,
    // and HOME is the last resort with .local/share in between. A relative second value is ignored
    // too.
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
    // The environment belongs to the whole process, so later tests would see these changes. The
    // values are copied because setenv may invalidate the pointer from getenv.
    Env saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* value = std::getenv(names[i]))
            saved[i] = value;
    // Unsetting is a step of its own, since setting "" is another case and a variable that was
    // absent must be absent again afterwards.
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
