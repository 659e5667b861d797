#pragma once

#include <cstddef>
#include <vector>

namespace engine
{

/// Asks the system to back the whole 2 MiB pages inside [data, data + bytes) with huge pages, so a
/// new buffer of tens of megabytes faults in a few dozen times on its first write instead of many
/// thousand (each fault clears a page; with small pages the faults cost more than the writes).
/// Only advice: the contents stay as they are, and a system without huge pages ignores it.
void AdviseHugePages(void* data, std::size_t bytes);

/// `values` becomes `count` copies of `value`, as `assign` does; when that needs new storage of
/// megabytes, the storage is reserved untouched and given the advice above before it is filled.
template <class T> void AssignLarge(std::vector<T>& values, std::size_t count, const T& value)
{
    if (values.capacity() < count)
    {
        std::vector<T>().swap(values); // drop the old storage before taking the new
        values.reserve(count);
        AdviseHugePages(values.data(), count * sizeof(T));
    }
    values.assign(count, value);
}

} // namespace engine
