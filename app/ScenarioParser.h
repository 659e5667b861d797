#pragma once

#include "app/ScenarioSteps.h"

#include <string>
#include <string_view>
#include <vector>

namespace app
{

/// A line of a scenario that could not be understood.
struct ParseError
{
    int line = 0;       ///< 1-based
    std::string reason; ///< what is wrong, e.g. "unknown step \"jump\""
};

/// What the parser made of a scenario text: the steps, or every error found.
struct ParseResult
{
    Scenario scenario;
    std::vector<ParseError> errors;

    bool Ok() const { return errors.empty(); }
};

/// Turns the text of a scenario into steps: one step per line, '#' starts a comment (outside
/// quotes), blank lines are skipped, words are separated by spaces and texts with spaces are
/// written in double quotes (\" and \\ inside quotes). Every line is checked, so one run lists
/// all mistakes of a file.
class ScenarioParser
{
public:
    /// Parses `text`; `name` (the file name) is kept for messages.
    static ParseResult Parse(std::string_view text, std::string name = "scenario");
    /// Parses one line (without its line break) into `step`; returns the reason when it fails.
    /// A blank or comment line yields an empty reason and `isStep` false.
    static std::string ParseLine(std::string_view line, int lineNumber, ScenarioStep& step, bool& isStep);

    /// Longest wait or timeout a scenario may ask for, seconds (an hour of game).
    static constexpr double kMaxSeconds = 3600.0;
};

} // namespace app
