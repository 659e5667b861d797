#pragma once

namespace Veldra
{

/// Season and wind direction of a lighting profile.
struct VeldraWeather
{
    /// Season, 0..4 around the year.
    float m_season = 0.0f;
    /// Wind direction, 0..1 of a full turn.
    float m_windDirection = 0.0f;
};

} // namespace Veldra
