#pragma once

#include "platform/engine/math/Color.h"

#include <string>

namespace engine
{

/// A surface look that renderers draw with: a name, the shader it stands for and a main colour.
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

private:
    std::string m_name;
    std::string m_shaderName;
    Color m_color = Color::White();
};

} // namespace engine
