#pragma once

#include <cstdlib>

namespace fuzz
{

/// Stops the run when a property of the target does not hold: libFuzzer keeps the input as a
/// crash, and the corpus replay fails the test.
inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace fuzz
