/*
 * Checks how ScenarioParser::Parse turns scenario text into steps and errors. Good lines become
 * ScenarioStep entries that carry their line number, their cleaned source text, a chapter name and
 * a variant holding the action. Bad lines become errors with a line number and an exact reason,
 * and parsing goes on after them. The tests feed short texts straight to the parser, so no engine
 * is started and no file is read.
 */
#include "app/ScenarioParser.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace app
{
namespace
{

// One text holds every step shape checked here, and the checks follow the order of its lines. The
// std::get calls double as type checks, since std::get throws when the variant holds another
// alternative, which fails the test.
TEST(ScenarioParserTest, ReadsEveryKindOfStepAndSkipsCommentsAndBlankLines)
{
    const ParseResult result = ScenarioParser::Parse("# a tour\n"
                                                     "\n"
                                                     "wait 2.5   # seconds\n"
                                                     "wait 30 frames\n"
                                                     "press \"Free Roam\"\n"
                                                     "key F11\n"
                                                     "click right at 10 20\n"
                                                     "hold steering left\n"
                                                     "release steering\n"
                                                     "drive to goal within 60\n"
                                                     "ads rewarded skips\n"
                                                     "setting set \"name\" \"say \\\"hi\\\"\"\n"
                                                     "setting set \"ratio\" 0.5\n"
                                                     "expect stack MainMenu GameMenu within 2\n"
                                                     "expect fuel <= 50\n"
                                                     "expect no log \"Quit menu called\"\n"
                                                     "drive into \"Water\"\n"
                                                     "fuel set 0.5\n",
                                                     "tour.scn");
    // The message after << is evaluated only when the assertion fails, so errors.front() is not
    // read after a successful parse.
    ASSERT_TRUE(result.Ok()) << result.errors.front().line << ": " << result.errors.front().reason;
    const std::vector<ScenarioStep>& steps = result.scenario.steps;
    // Eighteen lines go in and sixteen steps come out, because the comment and the blank line
    // yield none. The assertion stops the test here on a mismatch, which keeps the fixed indexes
    // up to 15 below in range.
    ASSERT_EQ(steps.size(), 16u);

    EXPECT_EQ(steps[0].line, 3);
    // The source is kept without the trailing comment and without the spaces in front of it.
    EXPECT_EQ(steps[0].source, "wait 2.5");
    EXPECT_DOUBLE_EQ(std::get<WaitStep>(steps[0].action).seconds, 2.5);
    // The word "frames" moves the number into the frames field; a bare number, as in the step
    // before, is read as seconds.
    EXPECT_EQ(std::get<WaitStep>(steps[1].action).frames, 30);
    EXPECT_EQ(std::get<PressButtonStep>(steps[2].action).label, "Free Roam");
    EXPECT_EQ(std::get<KeyStep>(steps[3].action).key, engine::KeyCode::F11);
    const auto& click = std::get<ClickStep>(steps[4].action);
    EXPECT_EQ(click.button, engine::MouseButton::Right);
    // The position is optional, so it has to be known to be there before it is dereferenced below.
    ASSERT_TRUE(click.position.has_value());
    EXPECT_EQ(*click.position, engine::Vector2(10.0f, 20.0f));
    EXPECT_EQ(std::get<ControlStep>(steps[5].action).control, DrivingControl::SteerLeft);
    // Holding and releasing a control share one step type and differ in the hold flag.
    EXPECT_FALSE(std::get<ControlStep>(steps[6].action).hold);
    EXPECT_DOUBLE_EQ(std::get<DriveToGoalStep>(steps[7].action).timeoutSeconds, 60.0);
    EXPECT_EQ(std::get<AdOutcomeStep>(steps[8].action).outcome, engine::mobile::RewardedOutcome::Skipped);
    // After the C++ escapes are resolved the parser sees "say \"hi\"", and it removes the outer
    // quotes and the backslashes.
    EXPECT_EQ(std::get<std::string>(std::get<SettingStep>(steps[9].action).value), "say \"hi\"");
    // An unquoted number is stored as a float, whereas a quoted value is stored as a string. That
    // choice decides the type of the setting.
    EXPECT_FLOAT_EQ(std::get<float>(std::get<SettingStep>(steps[10].action).value), 0.5f);
    EXPECT_EQ(std::get<ExpectStackStep>(steps[11].action).names,
              (std::vector<std::string>{"MainMenu", "GameMenu"}));
    // The time limit of "within 2" is kept on the step itself, not in the action, and the word is
    // not taken for a third menu name.
    EXPECT_DOUBLE_EQ(steps[11].withinSeconds, 2.0);
    EXPECT_TRUE(steps[11].IsExpectation());
    EXPECT_EQ(std::get<ExpectFuelStep>(steps[12].action).comparison, Comparison::LessOrEqual);
    EXPECT_FALSE(std::get<ExpectLogStep>(steps[13].action).present);
    // "drive into" produces the same step type as "drive to goal", with the zone name filled in.
    EXPECT_EQ(std::get<DriveToGoalStep>(steps[14].action).zone, "Water");
    EXPECT_DOUBLE_EQ(std::get<FuelStep>(steps[15].action).amount, 0.5);
    EXPECT_FALSE(steps[0].IsExpectation());
}

// A chapter starts only at a comment that follows a blank line, and every later step carries its
// name until the next such comment. Of a longer comment block only the first line counts, trimmed
// of the # and the spaces around the text. A comment directly below a step changes nothing, so
// "press Missions" stays in "Into the menus".
TEST(ScenarioParserTest, CommentBlocksAfterABlankLineNameTheStepsBelowThem)
{
    const ParseResult result = ScenarioParser::Parse("wait 1\n"
                                                     "\n"
                                                     "#  Into the menus \n"
                                                     "# (a second comment line is no new part)\n"
                                                     "press Play\n"
                                                     "# a comment between steps is no new part\n"
                                                     "press Missions\n"
                                                     "\n"
                                                     "#\n"
                                                     "wait 2\n");
    ASSERT_TRUE(result.Ok());
    const std::vector<ScenarioStep>& steps = result.scenario.steps;
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].chapter, "");
    EXPECT_EQ(steps[1].chapter, "Into the menus");
    EXPECT_EQ(steps[2].chapter, "Into the menus");
    // The lone # follows a blank line, so it does open a new part; the earlier name must not carry
    // over into it.
    EXPECT_EQ(steps[3].chapter, "") << "an empty heading starts an unnamed part";
}

// A key can be given by name in any of the shown spellings or by its numeric code. The pair "27"
// and "7" marks the border: 27 is taken as the code of Escape, while the single digit 7 means the
// digit key Alpha7 and not code 7. Names also match in lower case, as "space" does, and "up" is a
// short form of UpArrow.
TEST(ScenarioParserTest, KeysByNameOrCode)
{
    const struct
    {
        const char* word;
        engine::KeyCode key;
    } cases[] = {{"Escape", engine::KeyCode::Escape}, {"space", engine::KeyCode::Space},
                 {"27", engine::KeyCode::Escape},     {"F12", engine::KeyCode::F12},
                 {"u", engine::KeyCode::U},           {"LeftArrow", engine::KeyCode::LeftArrow},
                 {"up", engine::KeyCode::UpArrow},    {"7", engine::KeyCode::Alpha7}};
    for (const auto& c : cases)
    {
        const ParseResult result = ScenarioParser::Parse(std::string("key ") + c.word);
        ASSERT_TRUE(result.Ok()) << c.word;
        EXPECT_EQ(std::get<KeyStep>(result.scenario.steps[0].action).key, c.key) << c.word;
    }
}

// The reasons are compared word for word, so changing a message in the parser means changing it
// here. Some rows look alike but reach different checks: "wait -1" falls outside the general range
// of 0 to 216000, while "wait 4000" lies inside it and is refused by the limit of 3600 seconds.
// Likewise a closing "within" with nothing after it is a surplus word, but "within soon" is a bad
// number.
TEST(ScenarioParserTest, MalformedLinesReportTheirLineAndReason)
{
    const struct
    {
        const char* line;
        const char* reason;
    } cases[] = {
        {"jump 3", "unknown step \"jump\""},
        {"wait", "missing the wait"},
        {"wait soon", "the wait must be a number, not \"soon\""},
        {"wait -1", "the wait must be between 0 and 216000"},
        {"wait 4000", "a wait is at most 3600 seconds"},
        {"wait 1.5 frames", "a wait in frames must be a whole number"},
        {"wait nan", "the wait must be a number, not \"nan\""},
        {"wait 2 hours", "unexpected \"hours\" at the end"},
        {"press Free Roam", "a label with spaces must be quoted"},
        {"press \"Play", "a quote is not closed"},
        {"press \"a\\nb\"", "unknown escape in quotes (only \\\" and \\\\)"},
        {"key Hyper", "unknown key \"Hyper\""},
        {"key 999", "unknown key \"999\""},
        {"click left at 10", "missing the y position"},
        {"hold wheel", "unknown control \"wheel\" (throttle, brake or steering)"},
        {"hold steering up", "steering is held left or right, not \"up\""},
        {"drive home",
         "the drive step is \"drive to goal [within SECONDS]\" or \"drive into NAME [within SECONDS]\""},
        {"drive into", "missing the name of the zone to drive into"},
        {"drive road back for 10", "the shuttle is \"drive road back and forth for SECONDS\""},
        {"drive road back and forth for 10 crossing 2", "unexpected \"crossing\" at the end"},
        {"teleport road 0.5", "the teleport is \"teleport to road at SHARE\" (0 to 1 of the way round the road)"},
        {"teleport to road at 2", "the share of the way round the road must be between 0 and 1"},
        {"fuel 5", "the fuel step is \"fuel set AMOUNT\""},
        {"ads banner ready", "unknown advertisement kind \"banner\" (interstitial or rewarded)"},
        {"ads interstitial skips", "unknown advertisement setting \"skips\" (ready, unavailable or loading)"},
        {"setting put x 1", "unknown setting action \"put\" (set, get, delete or clear)"},
        {"setting set levelAt", "missing value"},
        {"setting set levelAt two", "value \"two\" is neither a number nor a quoted text"},
        {"expect weather sunny", "unknown expectation \"weather\" (menu, stack, log, no log, setting, scene, "
                                 "timescale, fuel, playing, not playing, text, shown, hidden, tile, tiles, ground)"},
        {"expect not log x", "\"expect not\" is followed by playing"},
        {"expect playing", "missing a sound's clip name"},
        {"expect text FuelText", "missing the text"},
        {"expect shown", "missing an object name"},
        {"call Quit", "unknown call \"Quit\" (LoadLevel, CloseMenu, OpenMenu)"},
        {"call LoadLevel", "missing a build index or a quoted scene name"},
        {"call OpenMenu Pause", "\"call OpenMenu\" takes none (an empty menu reference)"},
        {"call CloseMenu twice", "unexpected \"twice\" at the end"},
        {"input pad 1 down", "input comes from a key or the mouse, not \"pad\""},
        {"input key Up sideways", "a key goes down or up"},
        {"input mouse left down", "a mouse event says where: at X Y"},
        {"expect stack", "missing menu names, bottom first (or none)"},
        {"expect menu MainMenu within", "unexpected \"within\" at the end"},
        {"expect menu MainMenu within soon", "\"within\" takes a number of seconds between 0 and 3600"},
        {"expect scene Main_Menu within 9999", "\"within\" takes a number of seconds between 0 and 3600"},
        {"\"press\" Play", "a step starts with its keyword, not with a quoted text"},
    };
    for (const auto& c : cases)
    {
        const ParseResult result = ScenarioParser::Parse(std::string("wait 1\n# fine\n") + c.line + "\n");
        // Exactly one error is allowed for each line, so a single mistake must not set off
        // follow-up messages. The assertion also protects the access to errors[0].
        ASSERT_EQ(result.errors.size(), 1u) << c.line;
        EXPECT_EQ(result.errors[0].line, 3) << c.line;
        EXPECT_EQ(result.errors[0].reason, c.reason) << c.line;
    }
}

TEST(ScenarioParserTest, ListsEveryBadLineOfAFile)
{
    const ParseResult result = ScenarioParser::Parse("jump\r\nwait 1\r\nfly\r\n");
    ASSERT_EQ(result.errors.size(), 2u);
    EXPECT_EQ(result.errors[0].line, 1);
    EXPECT_EQ(result.errors[1].line, 3);
    EXPECT_EQ(result.scenario.steps.size(), 1u);
    // The carriage return is not part of the source text; if it stayed, this comparison would
    // fail.
    EXPECT_EQ(result.scenario.steps[0].source, "wait 1");
}

TEST(ScenarioParserTest, SkipsAByteOrderMark)
{
    // The three bytes are the UTF-8 byte order mark. The last hex escape ends before the w because
    // w is no hex digit; a step starting with a letter from a to f would be swallowed by it.
    const ParseResult result = ScenarioParser::Parse("\xEF\xBB\xBFwait 1\n");
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.scenario.steps.size(), 1u);
}

TEST(ScenarioParserTest, AcceptsBinaryJunkOnlyAsErrors)
{
    // The length is passed explicitly because the text contains a zero byte, at which a
    // std::string built from a plain C string would end.
    const std::string junk("\x01\xff wait \0 \x7f", 10);
    const ParseResult result = ScenarioParser::Parse(junk + "\n\"\n");
    // One error comes from the junk line and one from the line with a lone quote, so unreadable
    // bytes are reported like any other bad line.
    EXPECT_EQ(result.errors.size(), 2u);
}

} // namespace
} // namespace app
