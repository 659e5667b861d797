#include "platform/engine/SceneFile.h"

#include "platform/engine/Log.h"

#include <fstream>
#include <sstream>

namespace engine
{
namespace
{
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

ObjectDescription ReadObject(const nlohmann::json& j)
{
    ObjectDescription d;
    d.name = j.value("name", std::string("Object"));
    d.tag = j.value("tag", std::string("Untagged"));
    d.layer = j.value("layer", 0);
    d.active = j.value("active", true);
    if (j.contains("position"))
        d.position = ReadVector(j["position"], {});
    if (j.contains("rotation"))
        d.rotation = ReadRotation(j["rotation"]);
    if (j.contains("scale"))
        d.scale = ReadVector(j["scale"], {1, 1, 1});
    if (j.contains("components"))
        for (const auto& c : j["components"])
            d.components.push_back({c.at("type").get<std::string>(), c});
    if (j.contains("children"))
        for (const auto& c : j["children"])
            d.children.push_back(ReadObject(c));
    return d;
}
} // namespace

std::optional<SceneDescription> ParseSceneText(const std::string& text, std::string& error)
{
    try
    {
        const nlohmann::json root = nlohmann::json::parse(text);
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
    catch (const std::exception& e)
    {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<SceneDescription> ReadSceneFile(const std::filesystem::path& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSceneText(text.str(), error);
}

std::map<std::string, ComponentRegistry::Factory>& ComponentRegistry::Factories()
{
    static std::map<std::string, Factory> factories;
    return factories;
}

void ComponentRegistry::Register(const std::string& type, Factory factory)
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
    try
    {
        it->second(object, description.fields);
    }
    catch (const std::exception& e)
    {
        Log::Warning("Bad fields for component " + description.type + ": " + e.what());
    }
}

} // namespace engine
