#include "platform/engine/Application.h"

#include "platform/engine/Log.h"
#include "platform/engine/Quoted.h"
#include "support/EngineTest.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Children of this process that have exited but were never waited for.
int ZombieChildren()
{
    int zombies = 0;
    // Entries of /proc that are not processes have no matching status lines, so they add nothing
    // to the count.
    for (const auto& entry : fs::directory_iterator("/proc"))
    {
        std::ifstream status(entry.path() / "status");
        std::string line;
        bool zombie = false;
        bool mine = false;
        while (std::getline(status, line))
        {
            // rfind with position 0 is a "starts with" test. State and parent stand on different
            // lines, so both flags are kept until the whole file has been read.
            zombie = zombie || line.rfind("State:\tZ", 0) == 0;
            mine = mine || line == "PPid:\t" + std::to_string(::getpid());
        }
        zombies += zombie && mine ? 1 : 0;
    }
    return zombies;
}

// Puts a stand-in for the desktop's link opener first on PATH: it records its arguments and exits.
class FakeOpener
{
public:
    FakeOpener()
    {
        const fs::path script = m_folder.Path() / "xdg-open";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it can be run. It appends one line per argument: three launches with one argument
        // each leave three lines.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << Record().string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        // Copied before setenv, which may invalidate the pointer. Without a PATH the optional
        // stays empty, and the destructor removes the variable again.
        if (const char* path = std::getenv("PATH"))
            m_savedPath = path;
        ::setenv("PATH", (m_folder.Path().string() + ":" + m_savedPath.value_or("/usr/bin:/bin")).c_str(), 1);
    }
    ~FakeOpener()
    {
        if (m_savedPath)
            ::setenv("PATH", m_savedPath->c_str(), 1);
        else
            ::unsetenv("PATH");
    }
    fs::path Record() const { return m_folder.Path() / "opened.txt"; }

private:
    testing_support::TempFolder m_folder;
    std::optional<std::string> m_savedPath;
};
} // namespace

TEST(ApplicationTest, OpenedLinksReachTheOpenerAsOneArgumentAndItIsReaped)
{
    FakeOpener opener;
    engine::Application application(false);
    engine::LogCapture log;
    // Full of characters a shell would act on. If one parsed the address, touch would create the
    // file "pwned" that the last check looks for.
    const std::string tricky = "https://example.com/a?b=$(touch${IFS}pwned)&c=`id`;d|e";
    for (const std::string& url : {std::string("https://example.com/one"), tricky, std::string("http://x/2")})
        ASSERT_TRUE(application.OpenUrl(url)) << url << (log.Lines().empty() ? "" : log.Lines().back().text);
    EXPECT_TRUE(log.Lines().empty());

    // The launchers exit at once; their watchers must leave no zombie behind.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::string recorded;
    // Both conditions must hold in the same pass. After five seconds the loop gives up, and the
    // checks below judge what was read last.
    while (std::chrono::steady_clock::now() < giveUp)
    {
        std::ifstream in(opener.Record());
        std::stringstream text;
        text << in.rdbuf();
        recorded = text.str();
        if (std::count(recorded.begin(), recorded.end(), '\n') == 3 && ZombieChildren() == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ZombieChildren(), 0);
    EXPECT_NE(recorded.find("https://example.com/one\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(tricky + "\n"), std::string::npos) << "no shell took the address apart";
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(ApplicationTest, ARefusedAddressIsLoggedEscapedOnOneLine)
{
    engine::Application application(true);
    engine::LogCapture log;
    EXPECT_FALSE(application.OpenUrl("javascript:alert(1)\nwarning: forged line"));
    EXPECT_FALSE(application.OpenUrl("https://a b"));
    ASSERT_EQ(log.Lines().size(), 2U);
    EXPECT_EQ(log.Lines()[0].text, "Refused to open a link that is not an http or https address: "
                                   "\"javascript:alert(1)\\nwarning: forged line\"");
    EXPECT_TRUE(application.OpenedUrls().empty());
}

TEST(QuotedTest, EscapesWhatCouldSplitOrForgeALogLine)
{
    using namespace std::string_literals;
    const struct
    {
        // A std::string, because the row with an embedded zero byte would end at that byte if it
        // were held as a char pointer.
        std::string text;
        const char* quoted;
    } cases[] = {
        {"plain /path/settings.json", "\"plain /path/settings.json\""},
        {"", "\"\""},
        {"line\nbreak\r\ttab", "\"line\\nbreak\\r\\ttab\""},
        {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
        {"nul\0esc\x1b del\x7f"s, "\"nul\\x00esc\\x1B del\\x7F\""},
        {"Stra\u00DFe \u2713", "\"Stra\u00DFe \u2713\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::Quoted(c.text), c.quoted);
    EXPECT_EQ(engine::Quoted(fs::path("/a\nb")), "\"/a\\nb\"");
}
