#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/render/Image.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine
{

/// A sky box material, found by the name in the render settings. With six face pictures it is a
/// cube-map sky; without them the renderer draws a procedural gradient from its three colours.
/// Either way the sky's colour is multiplied by the tint and the exposure, and the sky turns about
/// the vertical axis by the rotation. The procedural sky also draws the sun's disk where the main
/// light comes from, and its atmosphere thickness and sky tint colour the gradient.
class SkyboxMaterial
{
public:
    /// Face order of the cube map: +x, -x, +y, -y, +z, -z.
    static constexpr int FaceCount = 6;

    /// The material named `name`, created (procedural, default values) when none exists yet. The
    /// reference stays valid for the whole process. Main thread only.
    static SkyboxMaterial& Create(std::string_view name);
    /// The material named `name`, or null.
    static SkyboxMaterial* Find(std::string_view name);

    const std::string& Name() const { return m_name; }
    /// Name of the shader it stands for (what scene code compares against).
    const std::string& ShaderName() const { return m_shaderName; }
    void SetShaderName(std::string name) { m_shaderName = std::move(name); }

    /// Brightness multiplier, >= 0.
    float Exposure() const { return m_exposure; }
    void SetExposure(float exposure) { m_exposure = exposure < 0.0f ? 0.0f : exposure; }
    /// Turn about the vertical axis, degrees.
    float Rotation() const { return m_rotation; }
    void SetRotation(float degrees) { m_rotation = degrees; }
    /// Colour multiplier of the sky.
    Color Tint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }

    /// How the sun shows in the procedural sky.
    enum class SunDisk
    {
        None,
        Simple,      ///< a sharp disk
        HighQuality, ///< a disk with a glow around it
    };
    SunDisk GetSunDisk() const { return m_sunDisk; }
    void SetSunDisk(SunDisk disk) { m_sunDisk = disk; }
    /// Angular size of the sun, 0..1 (0.04: about four times the real sun); clamped.
    float SunSize() const { return m_sunSize; }
    void SetSunSize(float size);
    /// Sharpness of the glow around a high-quality disk, 1..10; clamped.
    float SunSizeConvergence() const { return m_sunSizeConvergence; }
    void SetSunSizeConvergence(float convergence);
    /// Thickness of the atmosphere, 0..5 (1 normal): thicker pales the sky towards the horizon
    /// colour; clamped.
    float AtmosphereThickness() const { return m_atmosphereThickness; }
    void SetAtmosphereThickness(float thickness);
    /// Colour of the clear sky overhead, multiplied into the gradient's sky colour.
    Color SkyTint() const { return m_skyTint; }
    void SetSkyTint(Color tint) { m_skyTint = tint; }

    /// Gradient colours of the procedural sky: overhead, at the horizon, below it.
    Color SkyColor() const { return m_skyColor; }
    Color HorizonColor() const { return m_horizonColor; }
    Color GroundColor() const { return m_groundColor; }
    void SetGradient(Color sky, Color horizon, Color ground);

    /// True when all six faces are set, square and of one size.
    bool IsCubeMap() const;
    const Image& Face(int index) const { return m_faces[static_cast<std::size_t>(index)]; }
    /// Sets one face (index 0..5 in the order above); other indices are refused with a warning.
    void SetFace(int index, Image face);
    /// Grows with every change of the faces, so the renderer knows to upload them again.
    std::uint64_t Revision() const { return m_revision; }

    /// The procedural default used when the render settings name no known material.
    static const SkyboxMaterial& Default();

private:
    explicit SkyboxMaterial(std::string name) : m_name(std::move(name)) {}

    std::string m_name;
    std::string m_shaderName;
    float m_exposure = 1.0f;
    float m_rotation = 0.0f;
    Color m_tint = Color::White();
    SunDisk m_sunDisk = SunDisk::HighQuality;
    float m_sunSize = 0.04f;
    float m_sunSizeConvergence = 5.0f;
    float m_atmosphereThickness = 1.0f;
    Color m_skyTint = Color::White();
    Color m_skyColor{0.25f, 0.45f, 0.80f, 1.0f};
    Color m_horizonColor{0.75f, 0.82f, 0.90f, 1.0f};
    Color m_groundColor{0.35f, 0.33f, 0.30f, 1.0f};
    std::array<Image, FaceCount> m_faces;
    std::uint64_t m_revision = 1;
};

} // namespace engine
