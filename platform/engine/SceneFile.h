#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <any>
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
    /// Bulk data a binary reader prepared off the main thread (for example a terrain's height
    /// grid), taken by the component type that knows it; empty for text scene files.
    std::any payload;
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

/// Deepest nesting of arrays and objects a JSON scene file may have: its objects may nest about
/// 250 deep (an object under N parents opens at level 2N + 2). A deeper file is refused with an
/// error, as a malformed one is.
inline constexpr int kMaxSceneFileNesting = 512;

/// Reads and parses a scene file: with the reader registered for its extension, otherwise as JSON
/// text. Safe to call off the main thread: it touches no engine state. On failure returns nothing
/// and puts a reason into `error`.
std::optional<SceneDescription> ReadSceneFile(const std::filesystem::path& path, std::string& error);
/// Parses scene JSON text (the same format).
std::optional<SceneDescription> ParseSceneText(const std::string& text, std::string& error);

/// Readers of binary scene formats, chosen by file extension (with its dot, e.g. ".tile").
/// Register them before loading; reading may then happen on any thread.
class SceneFileReaders
{
public:
    using Reader =
        std::function<std::optional<SceneDescription>(const std::filesystem::path&, std::string& error)>;
    static void Register(const std::string& extension, Reader reader);
    /// The reader for this path's extension, or none (the file is JSON text).
    static Reader For(const std::filesystem::path& path);
};

/// Component types a scene file may name, each with a function that adds it to an object and
/// applies the written fields.
class ComponentRegistry
{
public:
    using Factory = std::function<void(SceneObject&, const nlohmann::json&)>;
    /// A factory that also reads the description's payload.
    using DescribedFactory = std::function<void(SceneObject&, const ComponentDescription&)>;
    static void Register(const std::string& type, Factory factory);
    static void RegisterDescribed(const std::string& type, DescribedFactory factory);
    /// Adds the described component; an unknown type is skipped with a warning.
    static void Create(SceneObject& object, const ComponentDescription& description);
    static bool Has(const std::string& type);

private:
    /// Every registered type; the platform's own ("Terrain", "HeightFieldCollider", "BoxCollider",
    /// "RigidBody") are there from the start.
    static std::map<std::string, DescribedFactory>& Factories();
};

} // namespace engine
