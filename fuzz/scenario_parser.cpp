// The scenario parser on any bytes: it never throws or crashes, reports each error once with its
// line, in line order, and makes at most one step or error of each line.
#include "app/ScenarioParser.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const app::ParseResult result = app::ScenarioParser::Parse(text, "fuzz.scn");
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    int previous = 0;
    for (const app::ParseError& error : result.errors)
    {
        Check(error.line > previous && error.line <= lines);
        Check(!error.reason.empty());
        previous = error.line;
    }
    Check(result.scenario.steps.size() + result.errors.size() <= static_cast<std::size_t>(lines));
    Check(result.Ok() == result.errors.empty());
    return 0;
}
