#pragma once

#include <atomic>
#include <cstddef>

namespace engine
{

/// Small dense numbers for types, counted separately per `Family`, so that tables indexed by them
/// stay short. The same type has the same number everywhere in the process, whichever thread
/// asks first.
template <class Family> class TypeIds
{
public:
    /// The number of `T` within this family: 0, 1, 2, ... in order of first use.
    template <class T> static std::size_t Of()
    {
        static const std::size_t id = s_next++;
        return id;
    }

private:
    inline static std::atomic<std::size_t> s_next = 0;
};

} // namespace engine
