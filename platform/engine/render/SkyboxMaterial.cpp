/*
 * Keeps a process-wide table of sky materials by name and guards the values they hold. Create and
 * Find share that table, while Default stands outside it. Face changes raise a revision number,
 * and the faces together decide whether the sky counts as a cube map.
 */
#include "platform/engine/render/SkyboxMaterial.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <map>
#include <memory>

namespace engine
{
namespace
{
// Materials live for the whole process, like the assets they stand for; std::less<> lets string
// views look names up without a copy.
std::map<std::string, std::unique_ptr<SkyboxMaterial>, std::less<>>& Materials()
{
    static std::map<std::string, std::unique_ptr<SkyboxMaterial>, std::less<>> materials;
    return materials;
}
} // namespace

SkyboxMaterial& SkyboxMaterial::Create(std::string_view name)
{
    auto& materials = Materials();
    auto found = materials.find(name);
    if (found != materials.end())
        return *found->second;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SkyboxMaterial> material(new SkyboxMaterial(std::string(name)));
    // Taken before the move empties the pointer; the material itself stays put on the heap as the
    // map grows.
    SkyboxMaterial& result = *material;
    materials.emplace(std::string(name), std::move(material));
    return result;
}

SkyboxMaterial* SkyboxMaterial::Find(std::string_view name)
{
    auto& materials = Materials();
    auto found = materials.find(name);
    return found != materials.end() ? found->second.get() : nullptr;
}

void SkyboxMaterial::SetGradient(Color sky, Color horizon, Color ground)
{
    m_skyColor = sky;
    m_horizonColor = horizon;
    m_groundColor = ground;
}

bool SkyboxMaterial::IsCubeMap() const
{
    // The first face sets the size to match; without the zero check, six empty faces would agree
    // with each other and pass.
    const int size = m_faces[0].Width();
    if (size == 0)
        return false;
    for (const Image& face : m_faces)
        if (face.Width() != size || face.Height() != size)
            return false;
    return true;
}

void SkyboxMaterial::SetFace(int index, Image face)
{
    if (index < 0 || index >= FaceCount)
    {
        Log::Warning("Sky box face index " + std::to_string(index) + " is outside 0..5");
        return;
    }
    m_faces[static_cast<std::size_t>(index)] = std::move(face);
    // Raised even when the new picture equals the old one, as nothing is compared.
    ++m_revision;
}

const SkyboxMaterial& SkyboxMaterial::Default()
{
    // Not entered in the table, so Find does not return this object under its name.
    static const SkyboxMaterial material("Default-Skybox");
    return material;
}

void SkyboxMaterial::SetSunSize(float size)
{
    m_sunSize = std::clamp(size, 0.0f, 1.0f);
}

void SkyboxMaterial::SetSunSizeConvergence(float convergence)
{
    // Unlike the other two ranges this one starts at 1, so 0.5 becomes 1.
    m_sunSizeConvergence = std::clamp(convergence, 1.0f, 10.0f);
}

void SkyboxMaterial::SetAtmosphereThickness(float thickness)
{
    m_atmosphereThickness = std::clamp(thickness, 0.0f, 5.0f);
}

} // namespace engine
