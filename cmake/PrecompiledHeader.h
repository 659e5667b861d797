// Parsed once per build and reused by every library and test (RIDGEHAUL_PCH): the standard
// headers most files use and the engine's own header, whose parsing costs seconds per file.
// The release preset builds without it, so an include a file forgot still fails there.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"
