#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector3.h"

#include <map>
#include <string>
#include <string_view>

namespace engine
{

/// A surface look that renderers draw with: a name, the shader it stands for, a main colour and
/// named shader properties (numbers, colours, vectors) that the shader it names reads, e.g. a water
/// surface's "_WaveLength" or "_EdgeWaterColor"; a property never set reads the shader's default.
/// An asset shared by every field that names it (hold it by shared pointer), so a change shows
/// wherever it is used. Plain data; the renderer reads it. Main thread only.
class Material
{
public:
    explicit Material(std::string name, std::string shaderName = "Standard")
        : m_name(std::move(name)), m_shaderName(std::move(shaderName))
    {
    }

    const std::string& Name() const { return m_name; }
    /// Name of the shader it stands for.
    const std::string& ShaderName() const { return m_shaderName; }
    void SetShaderName(std::string name) { m_shaderName = std::move(name); }
    /// Main colour multiplier.
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    /// Named number properties.
    void SetFloat(std::string_view name, float value) { m_floats[std::string(name)] = value; }
    float GetFloat(std::string_view name, float fallback = 0.0f) const
    {
        const auto found = m_floats.find(name);
        return found == m_floats.end() ? fallback : found->second;
    }
    /// Named colour properties.
    void SetColor(std::string_view name, Color value) { m_colors[std::string(name)] = value; }
    Color GetColor(std::string_view name, Color fallback) const
    {
        const auto found = m_colors.find(name);
        return found == m_colors.end() ? fallback : found->second;
    }
    /// Named vector properties.
    void SetVector(std::string_view name, Vector3 value) { m_vectors[std::string(name)] = value; }
    Vector3 GetVector(std::string_view name, Vector3 fallback) const
    {
        const auto found = m_vectors.find(name);
        return found == m_vectors.end() ? fallback : found->second;
    }

private:
    std::string m_name;
    std::string m_shaderName;
    Color m_color = Color::White();
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, Vector3, std::less<>> m_vectors;
};

} // namespace engine
