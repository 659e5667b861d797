#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

class SceneObject;

/// One component of a scene file: its registered type name and its fields as written.
struct ComponentDescription
{
    std::string type;
    nlohmann::json fields;
};

/// One object of a scene file and its subtree.
struct ObjectDescription
{
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;
};

/// The parsed content of a scene file (JSON: {"objects": [ ... ]}).
struct SceneDescription
{
    std::vector<ObjectDescription> objects;
};

/// Reads and parses a scene file. Safe to call off the main thread: it touches no engine state.
/// On failure returns nothing and puts a reason into `error`.
std::optional<SceneDescription> ReadSceneFile(const std::filesystem::path& path, std::string& error);
/// Parses scene JSON text (the same format).
std::optional<SceneDescription> ParseSceneText(const std::string& text, std::string& error);

/// Component types a scene file may name, each with a function that adds it to an object and
/// applies the written fields.
class ComponentRegistry
{
public:
    using Factory = std::function<void(SceneObject&, const nlohmann::json&)>;
    static void Register(const std::string& type, Factory factory);
    /// Adds the described component; an unknown type is skipped with a warning.
    static void Create(SceneObject& object, const ComponentDescription& description);
    static bool Has(const std::string& type);

private:
    static std::map<std::string, Factory>& Factories();
};

} // namespace engine
