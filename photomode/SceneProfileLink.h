#pragma once

namespace Veldra
{

/// What photo mode reads of the toolkit's scene profile: which of its lighting profiles is
/// selected. The scene's global toolkit object registers its profile here while it exists.
class SceneLightingSelection
{
public:
    virtual ~SceneLightingSelection() = default;
    /// Index of the selected lighting profile, negative for none.
    virtual int SelectedLightingProfileIndex() const = 0;
};

/// The scene profile of the loaded scene, or none.
class SceneProfileLink
{
public:
    SceneProfileLink() = delete;

    static const SceneLightingSelection* Current() { return m_current; }
    /// Registers the scene's profile; null when the scene goes.
    static void Register(const SceneLightingSelection* profile) { m_current = profile; }

private:
    inline static const SceneLightingSelection* m_current = nullptr;
};

} // namespace Veldra
