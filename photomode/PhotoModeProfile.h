#pragma once

#include "environment/VeldraConstants.h"
#include "photomode/PhotoModeValues.h"
#include "ui/PhotoModeProfileFlags.h"

#include <memory>
#include <string>

namespace Veldra
{

/// The last values the player saw in photo mode, kept between openings, and the pipeline they
/// were saved under.
class PhotoModeProfile
{
public:
    PhotoModeProfile() = default;
    explicit PhotoModeProfile(std::string name) : m_name(std::move(name)) {}

    /// The profile's object name, by which lists of profiles are searched.
    std::string m_name;
    bool m_everBeenSaved = false;
    EnvironmentRenderer LastRenderPipeline = EnvironmentRenderer::BuiltIn;
    std::shared_ptr<PhotoModeValues> m_profile = std::make_shared<PhotoModeValues>();

    const std::shared_ptr<PhotoModeValues>& Profile() const { return m_profile; }
    void Profile(std::shared_ptr<PhotoModeValues> values)
    {
        if (values != m_profile)
            m_profile = std::move(values);
    }

    /// Back to the default values, marked as never saved.
    void Reset();
    /// The four switches the UI configuration takes from the profile at start (the defaults when
    /// the profile has no values).
    PhotoModeProfileFlags Flags() const;
};

} // namespace Veldra
