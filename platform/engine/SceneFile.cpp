/*
 * Turns scene files into plain description trees, and turns component descriptions into real
 * components. Reading starts at ReadSceneFile, which uses the reader registered for the extension
 * or else ParseSceneText; it creates no scene objects, so it can run on a worker. Creation goes
 * through ComponentRegistry::Create, which finds a factory by type name. The reader table has a
 * mutex because workers consult it, while the factory table has none, so registration there must
 * not overlap with other use.
 */
#include "platform/engine/SceneFile.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/HeightFieldCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/physics/TerrainPayload.h"

#include <fstream>
#include <mutex>
#include <sstream>

namespace engine
{
namespace
{
// The fallback replaces the whole vector: [1, 2] yields the fallback, not a partly filled value.
// Three elements that are not numbers make get throw, which ends in the catch block of
// ParseSceneText or ComponentRegistry::Create.
Vector3 ReadVector(const nlohmann::json& j, Vector3 fallback)
{
    if (!j.is_array() || j.size() != 3)
        return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

Quaternion ReadRotation(const nlohmann::json& j)
{
    if (!j.is_array() || j.size() != 4)
        return {};
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

// Missing keys take defaults, but a key of the wrong type throws and so fails the whole file. The
// recursion over children has no limit of its own; it relies on the nesting check made during
// parsing.
ObjectDescription ReadObject(const nlohmann::json& j)
{
    ObjectDescription d;
    d.name = j.value("name", std::string("Object"));
    d.tag = j.value("tag", std::string("Untagged"));
    d.layer = j.value("layer", 0);
    d.active = j.value("active", true);
    // The contains test is required: operator[] on a const json object must not be given a missing
    // key.
    if (j.contains("position"))
        d.position = ReadVector(j["position"], {});
    if (j.contains("rotation"))
        d.rotation = ReadRotation(j["rotation"]);
    if (j.contains("scale"))
        d.scale = ReadVector(j["scale"], {1, 1, 1});
    // A component without "type" throws here. The entire JSON object is kept as its fields, and
    // the payload stays empty.
    if (j.contains("components"))
        for (const auto& c : j["components"])
            d.components.push_back({c.at("type").get<std::string>(), c, {}});
    if (j.contains("children"))
        for (const auto& c : j["children"])
            d.children.push_back(ReadObject(c));
    return d;
}
} // namespace

namespace
{
/// Thrown by the parser's callback to stop at the first level past the limit.
struct TooDeep
{
};
} // namespace

std::optional<SceneDescription> ParseSceneText(const std::string& text, std::string& error)
{
    // Reading, building and destroying a scene all walk it one level per call: a file that nests
    // too deep is refused here, before any of them could run out of stack.
    const auto limitDepth = [](int depth, nlohmann::json::parse_event_t event, const nlohmann::json&)
    {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        // The outer object opens at depth 0, the "objects" list at 1 and a root object at 2. With
        // the limit at 512, an object under 254 parents opens at 510 and is accepted; under 255 it
        // would open at 512 and is refused.
        if (opens && depth >= kMaxSceneFileNesting)
            throw TooDeep{};
        return true;
    };
    try
    {
        const nlohmann::json root = nlohmann::json::parse(text, limitDepth);
        // An empty "objects" list passes and gives a scene with no objects, which callers can tell
        // apart from the nullopt of a failure.
        if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array())
        {
            error = "no \"objects\" list";
            return std::nullopt;
        }
        SceneDescription scene;
        for (const auto& o : root["objects"])
            scene.objects.push_back(ReadObject(o));
        return scene;
    }
    catch (const TooDeep&)
    {
        // TooDeep does not derive from std::exception, so without its own handler it would escape
        // to the caller.
        error = "nested deeper than " + std::to_string(kMaxSceneFileNesting) + " levels";
        return std::nullopt;
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<SceneDescription> ReadSceneFile(const std::filesystem::path& path, std::string& error)
{
    if (SceneFileReaders::Reader reader = SceneFileReaders::For(path))
        return reader(path, error);
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    // An empty file leaves the text empty, which the parser then reports as an error.
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSceneText(text.str(), error);
}

namespace
{
struct ReaderTable
{
    std::mutex mutex;
    std::map<std::string, SceneFileReaders::Reader> readers;
};
ReaderTable& Readers()
{
    // Built on first use, so a registration made during static initialization finds a constructed
    // table.
    static ReaderTable table;
    return table;
}

/// A terrain takes a prepared grid (with or without its surface) from the payload, or builds a flat one from
/// "resolution" and "size" (x, height range, z).
void CreateTerrain(SceneObject& object, const ComponentDescription& d)
{
    auto* terrain = object.AddComponent<Terrain>();
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the
    // payload types can be tried in turn. A payload wins over the written fields. With
    // "resolution" but no "size", the null JSON value makes ReadVector return {1, 1, 1}.
    if (const auto* prepared = std::any_cast<TerrainPayload>(&d.payload))
    {
        terrain->SetGrid(prepared->grid);
        terrain->SetSurface(prepared->surface);
    }
    else if (const auto* grid = std::any_cast<HeightGrid>(&d.payload))
        terrain->SetGrid(*grid);
    else if (d.fields.contains("resolution"))
        terrain->SetGrid(HeightGrid(d.fields.at("resolution").get<int>(),
                                    ReadVector(d.fields.value("size", nlohmann::json()), {1, 1, 1})));
}

std::map<std::string, ComponentRegistry::DescribedFactory> BuiltInFactories()
{
    std::map<std::string, ComponentRegistry::DescribedFactory> factories;
    factories["Terrain"] = CreateTerrain;
    factories["HeightFieldCollider"] = [](SceneObject& o, const ComponentDescription&)
    { o.AddComponent<HeightFieldCollider>(); };
    factories["BoxCollider"] = [](SceneObject& o, const ComponentDescription& d)
    {
        auto* box = o.AddComponent<BoxCollider>();
        if (d.fields.contains("size"))
            box->SetSize(ReadVector(d.fields["size"], {1, 1, 1}));
    };
    factories["RigidBody"] = [](SceneObject& o, const ComponentDescription& d)
    {
        auto* body = o.AddComponent<RigidBody>();
        body->SetMass(d.fields.value("mass", 1.0f));
        body->SetUseGravity(d.fields.value("useGravity", true));
    };
    return factories;
}
} // namespace

// A second registration for the same extension replaces the first.
void SceneFileReaders::Register(const std::string& extension, Reader reader)
{
    std::lock_guard lock(Readers().mutex);
    Readers().readers[extension] = std::move(reader);
}

// Returns a copy, so the reader itself runs after the lock is released and slow reads do not block
// each other. The match is exact and uses the last extension only: "area.v2.tile" looks up
// ".tile".
SceneFileReaders::Reader SceneFileReaders::For(const std::filesystem::path& path)
{
    std::lock_guard lock(Readers().mutex);
    auto it = Readers().readers.find(path.extension().string());
    return it == Readers().readers.end() ? Reader() : it->second;
}

std::map<std::string, ComponentRegistry::DescribedFactory>& ComponentRegistry::Factories()
{
    // The built-in types are filled in before the first caller gets the map, so a later
    // registration under the same name replaces the built-in one.
    static std::map<std::string, DescribedFactory> factories = BuiltInFactories();
    return factories;
}

void ComponentRegistry::Register(const std::string& type, Factory factory)
{
    // Wraps the simpler signature so that one table serves both kinds of factory; the payload is
    // not passed on.
    Factories()[type] = [factory = std::move(factory)](SceneObject& o, const ComponentDescription& d)
    { factory(o, d.fields); };
}

void ComponentRegistry::RegisterDescribed(const std::string& type, DescribedFactory factory)
{
    Factories()[type] = std::move(factory);
}

bool ComponentRegistry::Has(const std::string& type)
{
    return Factories().count(type) > 0;
}

void ComponentRegistry::Create(SceneObject& object, const ComponentDescription& description)
{
    auto it = Factories().find(description.type);
    if (it == Factories().end())
    {
        Log::Warning("Unknown component type in scene file: " + description.type);
        return;
    }
    // A bad field costs only this component's remaining setup, not the scene. Since the built-in
    // factories add the component before reading fields, a RigidBody with a text "mass" stays on
    // the object but never gets its "useGravity" value applied.
    try
    {
        it->second(object, description);
    }
    catch (const std::exception& e)
    {
        Log::Warning("Bad fields for component " + description.type + ": " + e.what());
    }
}

} // namespace engine
