/*
 * Checks how a list of arguments becomes a set of options, and which lists are refused. Parse
 * returns an optional: filled on success, empty on refusal, with the reason written to the string
 * passed as its second argument.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace app
{
namespace
{

TEST(CommandLineTest, ReadsEveryOption)
{
    std::string error;
    const auto line = CommandLine::Parse({"--headless", "--scenario", "tour.scn", "--data-dir", "/tmp/x",
                                          "--seed", "42", "--sound-file", "run.wav", "--scene", "PhotoModeGallery"},
                                         error);
    ASSERT_TRUE(line.has_value()) << error;
    EXPECT_TRUE(line->headless);
    EXPECT_EQ(line->scenarioFile, "tour.scn");
    EXPECT_EQ(line->dataDir, "/tmp/x");
    EXPECT_EQ(line->seed, 42u);
    EXPECT_EQ(line->soundFile, "run.wav");
    EXPECT_EQ(line->startScene, "PhotoModeGallery");
}

TEST(CommandLineTest, RefusesMistakesWithAReason)
{
    // Each message is compared in full. An empty value counts as a missing one, and both -3 and
    // 99999999999 fall outside 0 to 4294967295, the range of an unsigned 32-bit number.
    const struct
    {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{"--fast"}, "unknown option \"--fast\""},
        {{"--scenario"}, "--scenario needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--scene"}, "--scene needs a value"},
        {{"--record", "a.scn", "--scene", "PhotoModeGallery"}, "--record and --scene cannot be used together"},
        {{"--seed", "-3"}, "--seed takes a whole number from 0 to 4294967295, not \"-3\""},
        {{"--seed", "99999999999"}, "--seed takes a whole number from 0 to 4294967295, not \"99999999999\""},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.arguments, error).has_value()) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
} // namespace app
