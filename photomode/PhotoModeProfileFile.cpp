/*
 * Stores a photo mode profile as a JSON document and loads it back. Write turns each visited value
 * into JSON through the ToJson overloads and replaces the file in one step. Read starts from a
 * default profile and overlays what the document holds through the matching FromJson overloads, so
 * a partial file still yields a usable profile. Both directions walk the fields with
 * ForEachPhotoModeValue, whose names serve as the JSON keys, so renaming one there orphans the
 * values already saved under it.
 */
#include "photomode/PhotoModeProfileFile.h"

#include "photomode/PhotoModeValueFields.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/files/SafeFile.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace Veldra
{
namespace
{
using Json = nlohmann::json;

// The generic lambdas in Write and ReadDocument choose an overload by field type, so a new kind of
// field needs both a ToJson and a FromJson.
Json ToJson(bool v)
{
    return v;
}
Json ToJson(int v)
{
    return v;
}
Json ToJson(float v)
{
    // The library would dump a non-finite number as null and lose its sign; positive infinity
    // becomes "inf" instead.
    return std::isfinite(v) ? Json(v) : Json(v > 0 ? "inf" : v < 0 ? "-inf" : "nan");
}
Json ToJson(engine::FogMode v)
{
    return static_cast<int>(v);
}
Json ToJson(const engine::Color& c)
{
    // Channels are stored by position, so this order must match the indexes FromJson reads.
    return Json::array({c.r, c.g, c.b, c.a});
}

bool FromJson(const Json& j, bool& out)
{
    if (!j.is_boolean())
        return false;
    out = j.get<bool>();
    return true;
}

bool FromJson(const Json& j, int& out)
{
    // The range is tested in 64 bits before narrowing: 3000000000 is refused instead of wrapping
    // to a negative int. A number written as 2.0 is not an integer to the library and fails too.
    if (!j.is_number_integer() || j.get<long long>() < INT32_MIN || j.get<long long>() > INT32_MAX)
        return false;
    out = static_cast<int>(j.get<long long>());
    return true;
}

bool FromJson(const Json& j, float& out)
{
    if (j.is_number())
    {
        out = j.get<float>();
        return std::isfinite(out);
    }
    // Unbounded limits are written as text, since JSON has no infinity.
    if (j == "inf" || j == "-inf")
    {
        out = j == "inf" ? INFINITY : -INFINITY;
        return true;
    }
    return false;
}

bool FromJson(const Json& j, engine::FogMode& out)
{
    int mode = 0;
    // Checked before the cast, so 0 or 4 leaves `out` untouched.
    if (!FromJson(j, mode) || mode < 1 || mode > 3)
        return false;
    out = static_cast<engine::FogMode>(mode);
    return true;
}

bool FromJson(const Json& j, engine::Color& out)
{
    if (!j.is_array() || j.size() != 4)
        return false;
    // Filled separately so that a bad channel, as in [1, 0, 0, "x"], cannot leave `out` half
    // changed.
    engine::Color c;
    if (!FromJson(j[0], c.r) || !FromJson(j[1], c.g) || !FromJson(j[2], c.b) || !FromJson(j[3], c.a))
        return false;
    out = c;
    return true;
}

// A failure here is only logged, and the caller still returns its profile.
void KeepAside(const std::filesystem::path& file)
{
    std::string error;
    if (const auto aside =
            engine::SetFileAside(file, "corrupt", PhotoModeProfileFile::KeptCorruptCopies, error))
        engine::Log::Warning("The damaged photo mode profile was kept as " + aside->string());
    else
        engine::Log::Warning("The damaged photo mode profile " + file.string() +
                             " could not be kept aside: " + error);
}

/// Reads what the document holds into `profile`; false when anything in it was damaged.
bool ReadDocument(const Json& document, PhotoModeProfile& profile, const std::filesystem::path& file)
{
    bool clean = document.is_object();
    if (!clean)
        return false;
    // Records the damage without stopping, so one bad entry does not cost the entries after it.
    auto warn = [&](const std::string& key)
    {
        engine::Log::Warning("Photo mode profile " + file.string() + ": the value of \"" + key +
                             "\" is damaged and keeps its default");
        clean = false;
    };
    // An absent key is not damage; the field just keeps what it had.
    if (document.contains("everBeenSaved") && !FromJson(document["everBeenSaved"], profile.m_everBeenSaved))
        warn("everBeenSaved");
    int pipeline = 0;
    if (document.contains("lastRenderPipeline"))
    {
        // The number is range-checked before it becomes an enum value: 3 is accepted, 4 is
        // reported.
        if (FromJson(document["lastRenderPipeline"], pipeline) && pipeline >= 0 && pipeline <= 3)
            profile.LastRenderPipeline = static_cast<EnvironmentRenderer>(pipeline);
        else
            warn("lastRenderPipeline");
    }
    if (document.contains("name") && document["name"].is_string())
        profile.m_name = document["name"].get<std::string>();
    if (!document.contains("values") || !document["values"].is_object())
    {
        // A document without "values" is still intact; one where it is, say, an array is damaged.
        if (document.contains("values"))
            warn("values");
        return clean;
    }
    const Json& values = document["values"];
    ForEachPhotoModeValue(*profile.m_profile,
                          [&](const char* name, auto& field)
                          {
                              const auto found = values.find(name);
                              if (found != values.end() && !FromJson(*found, field))
                                  warn(name);
                          });
    return clean;
}
} // namespace

std::filesystem::path PhotoModeProfileFile::DefaultFile()
{
    return engine::StoredSettings::DefaultFolder() / FileName;
}

PhotoModeProfile PhotoModeProfileFile::Read(const std::filesystem::path& file)
{
    engine::RemoveStaleTemporaries(file);
    PhotoModeProfile profile;
    const engine::FileRead read = engine::ReadFileCapped(file, MaxFileBytes);
    // No file is an ordinary case, so there is no warning and nothing to set aside.
    if (read.status == engine::FileRead::Status::Missing)
        return profile;
    if (read.status == engine::FileRead::Status::Unreadable)
    {
        engine::Log::Warning("Photo mode profile " + file.string() + " is unreadable (" + read.error +
                             "); photo mode starts from the defaults");
        KeepAside(file);
        return profile;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is tested next.
    const Json document = Json::parse(read.bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        engine::Log::Warning("Photo mode profile " + file.string() +
                             " is damaged; photo mode starts from the defaults");
        KeepAside(file);
        return profile;
    }
    // The profile is returned even after damage, with the entries that could be read.
    if (!ReadDocument(document, profile, file))
        KeepAside(file);
    return profile;
}

bool PhotoModeProfileFile::Write(const PhotoModeProfile& profile, const std::filesystem::path& file)
{
    Json values = Json::object();
    // Without values the object stays empty, and reading it back gives the defaults.
    if (profile.m_profile)
        ForEachPhotoModeValue(*profile.m_profile,
                              [&](const char* name, const auto& field) { values[name] = ToJson(field); });
    // The library builds an object from this list because every element is a pair starting with a
    // string.
    const Json document = {{"name", profile.m_name},
                           {"everBeenSaved", profile.m_everBeenSaved},
                           {"lastRenderPipeline", static_cast<int>(profile.LastRenderPipeline)},
                           {"values", values}};
    const std::string error = engine::WriteFileAtomically(file, document.dump(2) + "\n");
    // An empty error text is how the write reports success.
    if (error.empty())
        return true;
    engine::Log::Error("Photo mode profile " + file.string() + " was not saved: " + error);
    return false;
}

} // namespace Veldra
