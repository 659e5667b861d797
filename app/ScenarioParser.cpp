/*
 * Turns scenario text into typed steps and gathers a reason for every line that cannot be read.
 * Parse cuts the text into lines; ParseLine splits a line into words, looks up the first one in
 * kSteps and hands the rest to the function found there through a Words cursor. Those functions
 * report trouble by throwing Bad, which ParseLine catches and returns as a plain string. Order
 * matters within a line: an expectation's trailing time limit is cut off before the cursor is
 * made, and a parse function must account for all its words, or leftovers would pass unnoticed.
 */
#include "app/ScenarioParser.h"

#include "app/KeyNames.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace app
{
namespace
{
/// One word of a line; quoted words are texts and never keywords or numbers.
struct Word
{
    std::string text;
    // Keeps the difference between none and "none" after the quote marks are gone: Accept, Keyword
    // and Number refuse a quoted word, while Text takes either form.
    bool quoted = false;
};

/// Splits a line into words. Returns the reason when a quote is left open or an escape is unknown.
std::string SplitWords(std::string_view line, std::vector<Word>& words, std::string& source)
{
    std::size_t i = 0;
    // End of the last complete word. The source text is cut here, so a trailing comment and the
    // spaces before it do not show up in messages.
    std::size_t lastEnd = 0;
    while (i < line.size())
    {
        const char c = line[i];
        // Carriage returns count as spaces because Parse splits on the line feed only, so a CRLF
        // file leaves one at the end of each line.
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        Word word;
        // Quotes need no space around them: a quote also ends a bare word, so abc"d e" gives the
        // two words abc and d e. An empty pair of quotes still yields a word, with empty text.
        if (c == '"')
        {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size())
            {
                const char q = line[i++];
                if (q == '"')
                {
                    closed = true;
                    break;
                }
                if (q == '\\')
                {
                    // The bounds test comes first, so a backslash as the last character of the
                    // line is reported as an unknown escape instead of reading past the end.
                    // Outside quotes a backslash is an ordinary character.
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\'))
                        return "unknown escape in quotes (only \\\" and \\\\)";
                    word.text += line[i++];
                    continue;
                }
                word.text += q;
            }
            if (!closed)
                return "a quote is not closed";
        }
        else
        {
            // The first character is already known to be none of these delimiters, so at least one
            // character is taken and the outer loop moves forward.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#' && line[i] != '"')
                word.text += line[i++];
        }
        lastEnd = i;
        words.push_back(std::move(word));
    }
    source = std::string(line.substr(0, lastEnd));
    const auto first = source.find_first_not_of(" \t");
    source = first == std::string::npos ? std::string() : source.substr(first);
    return {};
}

/// Failure of one line's parse; carries the reason.
struct Bad
{
    std::string reason;
};

// Accepts the text only if the whole of it is a finite number: 2.5 passes, 5s fails because
// conversion stops before the s. The isfinite test is needed since from_chars also reads inf and
// nan, and a nan would slip through the range comparisons in Number.
std::optional<double> ToNumber(std::string_view text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Whole text or nothing, as in ToNumber: 12 passes, while 12.0 and 12a leave characters behind and
// a value too big for int sets the error.
std::optional<int> ToInteger(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

/// The words of one step after its keyword, read front to back.
class Words
{
public:
    // Keeps a reference to the vector, not a copy, so the vector must outlive this object and must
    // not be resized while it is read. `start` is 1 for a step, which skips the keyword.
    Words(const std::vector<Word>& words, std::size_t start) : m_words(words), m_next(start) {}

    bool AtEnd() const { return m_next >= m_words.size(); }
    /// The next word if it is the bare keyword `keyword` (consumed), else false.
    bool Accept(std::string_view keyword)
    {
        // A mismatch leaves the position alone, so callers can try one keyword after another on
        // the same word. A quoted word never matches, which lets a scenario name a menu "none" and
        // not have it taken for the keyword.
        if (AtEnd() || m_words[m_next].quoted || m_words[m_next].text != keyword)
            return false;
        ++m_next;
        return true;
    }
    /// The next word, which must not be quoted; `what` names it in the error.
    std::string Keyword(std::string_view what)
    {
        if (AtEnd())
            throw Bad{"missing " + std::string(what)};
        const Word& w = m_words[m_next++];
        if (w.quoted)
            throw Bad{"expected " + std::string(what) + ", found the text \"" + w.text + "\""};
        return w.text;
    }
    /// The next word as a text: quoted, or one bare word.
    std::string Text(std::string_view what)
    {
        if (AtEnd())
            throw Bad{"missing " + std::string(what)};
        return m_words[m_next++].text;
    }
    /// The next word as a finite number within [low, high].
    double Number(std::string_view what, double low, double high)
    {
        if (AtEnd())
            throw Bad{"missing " + std::string(what)};
        const Word& w = m_words[m_next++];
        // A quoted word is refused even when it holds digits, so "5" in quotes ends in the same
        // error as a word that is no number.
        const std::optional<double> value = w.quoted ? std::nullopt : ToNumber(w.text);
        if (!value)
            throw Bad{std::string(what) + " must be a number, not \"" + w.text + "\""};
        if (*value < low || *value > high)
            throw Bad{std::string(what) + " must be between " + Format(low) + " and " + Format(high)};
        return *value;
    }
    /// The next word as a stored-settings value: an integer, a number with a point, or a quoted text.
    SettingValue Value()
    {
        if (AtEnd())
            throw Bad{"missing value"};
        const Word& w = m_words[m_next++];
        if (w.quoted)
            return w.text;
        // Integers are tried first so that the type follows the spelling: 3 becomes an int, 3.0 a
        // float, and "3" in quotes was already returned as text. Digits beyond the int range, such
        // as 3000000000, fall through and become a float.
        if (const std::optional<int> i = ToInteger(w.text))
            return *i;
        if (const std::optional<double> d = ToNumber(w.text))
        {
            // Checked before the cast, because converting a double outside the float range is
            // undefined behaviour.
            if (std::fabs(*d) > std::numeric_limits<float>::max())
                throw Bad{"value " + w.text + " is too large"};
            return static_cast<float>(*d);
        }
        throw Bad{"value \"" + w.text + "\" is neither a number nor a quoted text"};
    }
    /// The rest of the words as texts.
    std::vector<std::string> Rest()
    {
        std::vector<std::string> rest;
        while (!AtEnd())
            rest.push_back(m_words[m_next++].text);
        return rest;
    }
    /// Fails when words are left over.
    void End()
    {
        if (!AtEnd())
            throw Bad{"unexpected \"" + m_words[m_next].text + "\" at the end"};
    }

private:
    static std::string Format(double v)
    {
        // to_chars writes the shortest form that reads back as the same value, so a limit of 1
        // appears as 1 and not as 1.000000. It adds no terminator, hence the string built from the
        // begin and end pointers.
        std::array<char, 32> buffer{};
        const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
        return error == std::errc() ? std::string(buffer.data(), end) : std::string("?");
    }

    const std::vector<Word>& m_words;
    std::size_t m_next;
};

// --- One parse function per step keyword ------------------------------------------------------

StepAction ParseWait(Words& w)
{
    // The unit is not known yet, so the amount is first checked against the larger frame limit,
    // 3600 * 60 = 216000, which also keeps the later cast within int. The tighter limit for
    // seconds follows once the unit has been read.
    const double amount = w.Number("the wait", 0.0, ScenarioParser::kMaxSeconds * 60.0);
    WaitStep step;
    if (w.Accept("frames") || w.Accept("frame"))
    {
        if (amount != std::floor(amount))
            throw Bad{"a wait in frames must be a whole number"};
        step.frames = static_cast<int>(amount);
    }
    else
    {
        // The unit for seconds is optional, so the result of the last Accept is ignored: wait 2,
        // wait 2 s and wait 2 seconds give the same step. Some other word stays unread and is
        // caught by End.
        if (!w.Accept("seconds") && !w.Accept("second"))
            w.Accept("s");
        if (amount > ScenarioParser::kMaxSeconds)
            throw Bad{"a wait is at most 3600 seconds"};
        step.seconds = amount;
    }
    w.End();
    return step;
}

StepAction ParsePress(Words& w)
{
    PressButtonStep step{w.Text("a button label")};
    // Checked here instead of with End to give a more helpful reason: for press New Game the label
    // is only New, and the message points to the missing quotes.
    if (!w.AtEnd())
        throw Bad{"a label with spaces must be quoted"};
    return step;
}

StepAction ParseKey(Words& w)
{
    // Read with Text so that the name may be quoted; a bare # would start a comment and never
    // arrive as a word.
    const std::string name = w.Text("a key name or code");
    const std::optional<engine::KeyCode> key = KeyNames::Parse(name);
    if (!key)
        throw Bad{"unknown key \"" + name + "\""};
    w.End();
    return KeyStep{*key};
}

StepAction ParseClick(Words& w)
{
    // Button and position are both optional, in this order; a part left out keeps the default that
    // ClickStep gives it.
    ClickStep step;
    if (w.Accept("left"))
        step.button = engine::MouseButton::Left;
    else if (w.Accept("right"))
        step.button = engine::MouseButton::Right;
    else if (w.Accept("middle"))
        step.button = engine::MouseButton::Middle;
    if (w.Accept("at"))
    {
        const double x = w.Number("the x position", -100000.0, 100000.0);
        const double y = w.Number("the y position", -100000.0, 100000.0);
        step.position = engine::Vector2(static_cast<float>(x), static_cast<float>(y));
    }
    w.End();
    return step;
}

// `hold` decides how steering is read. Holding needs a side and gives SteerLeft or SteerRight;
// releasing gives plain Steering and reads no side, so release steering left fails in the caller's
// End.
DrivingControl ParseControl(Words& w, bool hold)
{
    const std::string name = w.Keyword("throttle, brake or steering");
    if (name == "throttle")
        return DrivingControl::Throttle;
    if (name == "brake")
        return DrivingControl::Brake;
    if (name == "steering")
    {
        if (!hold)
            return DrivingControl::Steering;
        const std::string side = w.Keyword("left or right");
        if (side == "left")
            return DrivingControl::SteerLeft;
        if (side == "right")
            return DrivingControl::SteerRight;
        throw Bad{"steering is held left or right, not \"" + side + "\""};
    }
    throw Bad{"unknown control \"" + name + "\" (throttle, brake or steering)"};
}

StepAction ParseHold(Words& w)
{
    ControlStep step{ParseControl(w, true), true};
    w.End();
    return step;
}

StepAction ParseRelease(Words& w)
{
    ControlStep step{ParseControl(w, false), false};
    w.End();
    return step;
}

StepAction ParseTeleport(Words& w)
{
    if (!w.Accept("to") || !w.Accept("road") || !w.Accept("at"))
        throw Bad{"the teleport is \"teleport to road at SHARE\" (0 to 1 of the way round the road)"};
    TeleportRoadStep step;
    step.fraction = w.Number("the share of the way round the road", 0.0, 1.0);
    w.End();
    return step;
}

StepAction ParseDrive(Words& w)
{
    // The word road separates two kinds of step: a drive along the road for a set time, and a
    // drive to the goal or into a named zone with an optional time limit.
    if (w.Accept("road"))
    {
        DriveRoadStep road;
        if (w.Accept("back"))
        {
            if (!w.Accept("and") || !w.Accept("forth"))
                throw Bad{"the shuttle is \"drive road back and forth for SECONDS\""};
            road.backAndForth = true;
        }
        if (!w.Accept("for"))
            throw Bad{"the road drive is \"drive road [back and forth] for SECONDS [crossing BORDERS]\""};
        road.seconds = w.Number("the driving time", 0.0, ScenarioParser::kMaxSeconds);
        // A border count belongs to the one-way drive only. After back and forth the word crossing
        // is not consumed, so End rejects it.
        if (!road.backAndForth && w.Accept("crossing"))
            road.minBorders = static_cast<int>(w.Number("the number of tile borders", 0.0, 100000.0));
        w.End();
        return road;
    }
    DriveToGoalStep step;
    if (w.Accept("into"))
        step.zone = w.Text("the name of the zone to drive into");
    else if (!w.Accept("to") || !w.Accept("goal"))
        throw Bad{
            "the drive step is \"drive to goal [within SECONDS]\" or \"drive into NAME [within SECONDS]\""};
    // This limit is read here because ParseLine strips a trailing within from expect lines only.
    if (w.Accept("within"))
        step.timeoutSeconds = w.Number("the time limit", 0.0, ScenarioParser::kMaxSeconds);
    w.End();
    return step;
}

StepAction ParseFuel(Words& w)
{
    if (!w.Accept("set"))
        throw Bad{"the fuel step is \"fuel set AMOUNT\""};
    FuelStep step{w.Number("the fuel amount", 0.0, 1e6)};
    w.End();
    return step;
}

StepAction ParseAds(Words& w)
{
    using engine::mobile::AdKind;
    using engine::mobile::AdReadiness;
    if (w.Accept("close"))
    {
        w.End();
        return AdCloseStep{};
    }
    // close was handled above, since it stands alone; from here on a kind and then a setting are
    // required.
    const std::string kindName = w.Keyword("interstitial, rewarded or close");
    if (kindName != "interstitial" && kindName != "rewarded")
        throw Bad{"unknown advertisement kind \"" + kindName + "\" (interstitial or rewarded)"};
    const AdKind kind = kindName == "interstitial" ? AdKind::Interstitial : AdKind::Rewarded;
    const std::string what = w.Keyword("ready, unavailable or loading");
    // completes and skips describe how a rewarded advertisement ends, so they match for that kind
    // only. With interstitial they drop to the final branch, whose message lists just the words
    // valid for the kind given.
    StepAction action;
    if (what == "ready")
        action = AdReadinessStep{kind, AdReadiness::Ready};
    else if (what == "unavailable")
        action = AdReadinessStep{kind, AdReadiness::NotReady};
    else if (what == "loading")
        action = AdReadinessStep{kind, AdReadiness::AfterLoad};
    else if (kind == AdKind::Rewarded && what == "completes")
        action = AdOutcomeStep{engine::mobile::RewardedOutcome::Completed};
    else if (kind == AdKind::Rewarded && what == "skips")
        action = AdOutcomeStep{engine::mobile::RewardedOutcome::Skipped};
    else
        throw Bad{"unknown advertisement setting \"" + what + "\"" +
                  (kind == AdKind::Rewarded ? " (ready, unavailable, loading, completes or skips)"
                                            : " (ready, unavailable or loading)")};
    w.End();
    return action;
}

StepAction ParseSetting(Words& w)
{
    SettingStep step;
    const std::string action = w.Keyword("set, get, delete or clear");
    // Clearing concerns no single key, so it returns before the key is read; a key written after
    // it is an error.
    if (action == "clear")
    {
        step.action = SettingStep::Action::Clear;
        w.End();
        return step;
    }
    if (action == "set")
        step.action = SettingStep::Action::Set;
    else if (action == "get")
        step.action = SettingStep::Action::Get;
    else if (action == "delete")
        step.action = SettingStep::Action::Delete;
    else
        throw Bad{"unknown setting action \"" + action + "\" (set, get, delete or clear)"};
    step.key = w.Text("a key");
    // Only set carries a value. For get and delete an extra word remains unread and End reports
    // it.
    if (step.action == SettingStep::Action::Set)
        step.value = w.Value();
    w.End();
    return step;
}

// The operator must be a word of its own: in expect fuel < 5 it is found, while <5 matches nothing
// here and then fails as a number. The equals sign may be left out, so expect fuel 5 compares for
// equality.
Comparison ParseComparison(Words& w)
{
    if (w.Accept("<="))
        return Comparison::LessOrEqual;
    if (w.Accept(">="))
        return Comparison::GreaterOrEqual;
    if (w.Accept("<"))
        return Comparison::Less;
    if (w.Accept(">"))
        return Comparison::Greater;
    w.Accept("=");
    return Comparison::Equal;
}

StepAction ParseExpect(Words& w)
{
    // The negated forms come first because they start with no or not instead of a subject. They
    // build the same step types as the plain forms, with the flag set to false.
    if (w.Accept("no"))
    {
        if (!w.Accept("log"))
            throw Bad{"\"expect no\" is followed by log"};
        ExpectLogStep step{w.Text("a log text"), false};
        w.End();
        return step;
    }
    if (w.Accept("not"))
    {
        if (!w.Accept("playing"))
            throw Bad{"\"expect not\" is followed by playing"};
        ExpectPlayingStep step{w.Text("a sound's clip name"), false};
        w.End();
        return step;
    }
    const std::string what = w.Keyword("what to expect");
    if (what == "menu")
    {
        ExpectMenuStep step;
        // The bare word none leaves the name as ExpectMenuStep initialises it; a menu that really
        // has that name is written in quotes.
        if (!w.Accept("none"))
            step.name = w.Text("a menu name");
        w.End();
        return step;
    }
    if (what == "stack")
    {
        ExpectStackStep step;
        if (w.Accept("none"))
        {
            w.End();
            return step;
        }
        // Rest takes everything up to the end, so End is not needed. This relies on TakeWithin
        // having run: in expect stack Main Pause within 5 the last two words would otherwise be
        // read as menu names.
        step.names = w.Rest();
        if (step.names.empty())
            throw Bad{"missing menu names, bottom first (or none)"};
        return step;
    }
    if (what == "log")
    {
        ExpectLogStep step{w.Text("a log text"), true};
        w.End();
        return step;
    }
    if (what == "setting")
    {
        ExpectSettingStep step;
        step.key = w.Text("a key");
        // The bare word absent leaves the value unset. Otherwise Value applies the same typing as
        // setting set, so 1, 1.0 and "1" are three different expectations.
        if (!w.Accept("absent"))
            step.value = w.Value();
        w.End();
        return step;
    }
    if (what == "scene")
    {
        ExpectSceneStep step{w.Text("a scene name")};
        w.End();
        return step;
    }
    if (what == "timescale")
    {
        ExpectTimeScaleStep step;
        step.comparison = ParseComparison(w);
        step.value = w.Number("the time scale", 0.0, 100.0);
        w.End();
        return step;
    }
    if (what == "fuel")
    {
        ExpectFuelStep step;
        step.comparison = ParseComparison(w);
        step.value = w.Number("the fuel amount", -1e9, 1e9);
        w.End();
        return step;
    }
    if (what == "tile")
    {
        ExpectTileStep step;
        step.name = w.Text("a tile name");
        step.state = w.Keyword("loaded, cached or unloaded");
        // The state is kept as a string, so it is checked here to turn a misspelling into a parse
        // error on its line and not into a failure during play.
        if (step.state != "loaded" && step.state != "cached" && step.state != "unloaded")
            throw Bad{"a tile is loaded, cached or unloaded, not \"" + step.state + "\""};
        w.End();
        return step;
    }
    if (what == "tiles")
    {
        if (!w.Accept("loaded"))
            throw Bad{"the tile count is \"expect tiles loaded [< <= > >=] N\""};
        ExpectTileCountStep step;
        step.comparison = ParseComparison(w);
        step.value = w.Number("the number of tiles", 0.0, 1e6);
        w.End();
        return step;
    }
    if (what == "ground")
    {
        if (!w.Accept("loaded"))
            throw Bad{"the ground check is \"expect ground loaded\""};
        w.End();
        return ExpectGroundStep{};
    }
    if (what == "playing")
    {
        ExpectPlayingStep step{w.Text("a sound's clip name"), true};
        w.End();
        return step;
    }
    if (what == "text")
    {
        ExpectTextStep step;
        step.object = w.Text("an object name");
        step.text = w.Text("the text");
        w.End();
        return step;
    }
    if (what == "shown" || what == "hidden")
    {
        // Both words share one step type; the flag is true for shown and false for hidden.
        ExpectShownStep step{w.Text("an object name"), what == "shown"};
        w.End();
        return step;
    }
    throw Bad{"unknown expectation \"" + what +
              "\" (menu, stack, log, no log, setting, scene, timescale, fuel, playing, not playing, text, "
              "shown, hidden, tile, tiles, ground)"};
}

StepAction ParseInput(Words& w)
{
    InputEventStep step;
    const std::string device = w.Keyword("key or mouse");
    if (device == "key")
    {
        const std::string name = w.Text("a key");
        const std::optional<engine::KeyCode> key = KeyNames::Parse(name);
        if (!key)
            throw Bad{"unknown key \"" + name + "\""};
        step.key = *key;
        if (w.Accept("down"))
            step.kind = InputEventStep::Kind::KeyDown;
        else if (w.Accept("up"))
            step.kind = InputEventStep::Kind::KeyUp;
        else
            throw Bad{"a key goes down or up"};
        w.End();
        return step;
    }
    if (device != "mouse")
        throw Bad{"input comes from a key or the mouse, not \"" + device + "\""};
    // The default for a line that goes straight to the position: input mouse at 10 20 is a move.
    // If a button is named, down or up must follow and replaces this kind, as in input mouse left
    // down at 10 20. Both forms need the position.
    step.kind = InputEventStep::Kind::MouseMove;
    if (!w.Accept("at"))
    {
        const std::string button = w.Keyword("a mouse button");
        if (button == "left")
            step.button = engine::MouseButton::Left;
        else if (button == "right")
            step.button = engine::MouseButton::Right;
        else if (button == "middle")
            step.button = engine::MouseButton::Middle;
        else
            throw Bad{"unknown mouse button \"" + button + "\" (left, right or middle)"};
        if (w.Accept("down"))
            step.kind = InputEventStep::Kind::MouseDown;
        else if (w.Accept("up"))
            step.kind = InputEventStep::Kind::MouseUp;
        else
            throw Bad{"a mouse button goes down or up"};
        if (!w.Accept("at"))
            throw Bad{"a mouse event says where: at X Y"};
    }
    const double x = w.Number("the x position", -1e5, 1e5);
    const double y = w.Number("the y position", -1e5, 1e5);
    step.position = {static_cast<float>(x), static_cast<float>(y)};
    w.End();
    return step;
}

StepAction ParseCall(Words& w)
{
    const std::string entry = w.Keyword("what to call (LoadLevel, CloseMenu, OpenMenu)");
    CallStep step;
    if (entry == "LoadLevel")
    {
        const std::string argument = w.Text("a build index or a quoted scene name");
        // An argument that is entirely an integer is a build index, so call LoadLevel 2 sets index
        // 2; text such as Level2 does not convert and is kept as a scene name.
        if (const std::optional<int> index = ToInteger(argument))
        {
            step.entry = CallStep::Entry::LoadLevelIndex;
            step.index = *index;
        }
        else
        {
            step.entry = CallStep::Entry::LoadLevelName;
            step.name = argument;
        }
    }
    else if (entry == "CloseMenu")
        step.entry = CallStep::Entry::CloseMenu;
    else if (entry == "OpenMenu")
    {
        if (!w.Accept("none"))
            throw Bad{"\"call OpenMenu\" takes none (an empty menu reference)"};
        step.entry = CallStep::Entry::OpenNoMenu;
    }
    else
        throw Bad{"unknown call \"" + entry + "\" (LoadLevel, CloseMenu, OpenMenu)"};
    w.End();
    return step;
}

// One row of the step table: the first word of a line and the function that reads the words after
// it.
struct StepKeyword
{
    std::string_view keyword;
    StepAction (*parse)(Words&);
};

// ParseLine searches this table for an exact, case-sensitive match. A new step keyword needs a
// parse function above and a row here; the array size is deduced from the rows.
constexpr std::array kSteps{
    StepKeyword{"wait", ParseWait},     StepKeyword{"press", ParsePress},
    StepKeyword{"key", ParseKey},       StepKeyword{"click", ParseClick},
    StepKeyword{"hold", ParseHold},     StepKeyword{"release", ParseRelease},
    StepKeyword{"drive", ParseDrive},   StepKeyword{"teleport", ParseTeleport},   StepKeyword{"fuel", ParseFuel},
    StepKeyword{"ads", ParseAds},       StepKeyword{"setting", ParseSetting},
    StepKeyword{"expect", ParseExpect}, StepKeyword{"call", ParseCall},
    StepKeyword{"input", ParseInput},
};

/// Takes a trailing "within SECONDS" off an expectation's words.
double TakeWithin(std::vector<Word>& words)
{
    const std::size_t n = words.size();
    // The size test keeps n - 2 from wrapping around when expect stands alone, and leaves the
    // keyword itself out of reach. A quoted "within" is taken as text, not as a time limit.
    if (n < 3 || words[n - 2].quoted || words[n - 2].text != "within")
        return 0.0;
    const std::optional<double> seconds = words[n - 1].quoted ? std::nullopt : ToNumber(words[n - 1].text);
    if (!seconds || *seconds < 0.0 || *seconds > ScenarioParser::kMaxSeconds)
        throw Bad{"\"within\" takes a number of seconds between 0 and 3600"};
    // Removes both words, so the parse function sees the expectation as if no limit had been
    // written: expect menu Pause within 5 becomes expect menu Pause, and 5 is returned.
    words.resize(n - 2);
    return *seconds;
}
} // namespace

std::string ScenarioParser::ParseLine(std::string_view line, int lineNumber, ScenarioStep& step, bool& isStep)
{
    // Becomes true only after the whole line has parsed. When a reason is returned `step` may
    // already be partly filled, so callers must look at the reason and this flag before using it.
    isStep = false;
    std::vector<Word> words;
    std::string source;
    if (std::string reason = SplitWords(line, words, source); !reason.empty())
        return reason;
    if (words.empty())
        return {};
    if (words[0].quoted)
        return "a step starts with its keyword, not with a quoted text";
    try
    {
        const auto entry = std::find_if(kSteps.begin(), kSteps.end(),
                                        [&](const StepKeyword& s) { return s.keyword == words[0].text; });
        if (entry == kSteps.end())
            return "unknown step \"" + words[0].text + "\"";
        // Starts from a fresh step so that nothing from a previous use of the caller's object
        // carries over. The chapter is therefore filled in by Parse after this call.
        step = ScenarioStep{};
        step.line = lineNumber;
        step.source = source;
        // Must stay inside the try block, since a bad limit throws Bad, and before the cursor is
        // built, since it shortens the vector the cursor reads.
        if (entry->keyword == "expect")
            step.withinSeconds = TakeWithin(words);
        Words rest(words, 1);
        step.action = entry->parse(rest);
        isStep = true;
        return {};
    }
    catch (const Bad& bad)
    {
        return bad.reason;
    }
}

namespace
{
/// Follows the comment blocks that head the parts of a scenario: a comment line right after a blank
/// line (or at the start) begins a new part, named by that line.
class ChapterTracker
{
public:
    void See(std::string_view line)
    {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos)
        {
            m_afterBlank = true;
            return;
        }
        if (line[first] == '#')
        {
            // Only the first comment line after a blank names a part; later lines of the same
            // block and comments directly below a step leave the name unchanged. A bare # after a
            // blank line sets an empty name, which ends the current part.
            if (m_afterBlank)
            {
                std::string_view title = line.substr(first + 1);
                const std::size_t from = title.find_first_not_of(" \t");
                title = from == std::string_view::npos ? std::string_view() : title.substr(from);
                while (!title.empty() && (title.back() == '\r' || title.back() == ' '))
                    title.remove_suffix(1);
                m_current = std::string(title);
            }
        }
        m_afterBlank = false;
    }
    const std::string& Current() const { return m_current; }

private:
    std::string m_current;
    // Starts true so that a comment on the very first line counts as a heading.
    bool m_afterBlank = true;
};
} // namespace

ParseResult ScenarioParser::Parse(std::string_view text, std::string name)
{
    ParseResult result;
    result.scenario.name = std::move(name);
    // Editors on some systems start UTF-8 files with a byte order mark; it is not part of a step.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    int lineNumber = 0;
    std::size_t start = 0;
    ChapterTracker chapters;
    // The test includes start == size, so empty text still counts as one line, and text ending in
    // a line feed gets a last empty line that adds no step. The break below ends the loop there.
    while (start <= text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++lineNumber;
        const std::string_view line = text.substr(start, end - start);
        // Called for every line, including ones that fail, because the tracker must see blanks and
        // comments in sequence to recognise headings.
        chapters.See(line);
        if (line.find('\0') != std::string_view::npos)
            result.errors.push_back({lineNumber, "the line holds a NUL character"});
        else
        {
            ScenarioStep step;
            bool isStep = false;
            if (std::string reason = ParseLine(line, lineNumber, step, isStep); !reason.empty())
                result.errors.push_back({lineNumber, std::move(reason)});
            else if (isStep)
            {
                // Later steps keep the same heading until a new one begins.
                step.chapter = chapters.Current();
                result.scenario.steps.push_back(std::move(step));
            }
        }
        if (end == text.size())
            break;
        start = end + 1;
    }
    return result;
}

} // namespace app
