#pragma once

#include "photomode/PhotoModeMinAndMaxValues.h"
#include "photomode/PhotoModeProfile.h"
#include "photomode/PhotoModeUIHelper.h"
#include "platform/engine/Handle.h"

#include <memory>
#include <vector>

namespace Veldra
{

/// What the toolkit's static operations reach of the open photo mode: its profile and its slider
/// bounds. The photo mode controller registers its own while it exists; with none registered
/// there is no live photo mode.
class LivePhotoMode
{
public:
    std::shared_ptr<PhotoModeProfile> m_photoModeProfile;
    PhotoModeMinAndMaxValues m_minMaxValues;

    /// Applies new slider bounds (all but the fixed 0..1 pair).
    void SetMinMax(const PhotoModeMinAndMaxValues* values) { m_minMaxValues.SetNewMinMaxValues(values); }

    /// Every row built since the panels were last cleared.
    inline static std::vector<engine::Ref<PhotoModeUIHelper>> CurrentRuntimeUIElements;

    static LivePhotoMode* Instance() { return m_instance; }
    /// Registers the live photo mode; null when it goes.
    static void Register(LivePhotoMode* live) { m_instance = live; }

private:
    inline static LivePhotoMode* m_instance = nullptr;
};

} // namespace Veldra
