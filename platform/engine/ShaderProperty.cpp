#include "platform/engine/ShaderProperty.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine
{
namespace
{
struct Registry
{
    std::mutex mutex;
    // A deque never moves its elements, so the views handed out by NameOf stay valid while later
    // names are added; entry i holds the name of id i + 1.
    std::deque<std::string> names;
    std::unordered_map<std::string_view, int> ids;
};

// Built on first use so that ids can be asked for from other statics' initialisers.
Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}
} // namespace

int ShaderProperty::IdOf(std::string_view name)
{
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    if (auto found = registry.ids.find(name); found != registry.ids.end())
        return found->second;
    const std::string& stored = registry.names.emplace_back(name);
    const int id = static_cast<int>(registry.names.size());
    // Keyed by a view of the stored copy, which lives as long as the registry.
    registry.ids.emplace(std::string_view(stored), id);
    return id;
}

std::string_view ShaderProperty::NameOf(int id)
{
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    if (id <= 0 || static_cast<std::size_t>(id) > registry.names.size())
        return {};
    return registry.names[static_cast<std::size_t>(id) - 1];
}

} // namespace engine
