#pragma once

#include "platform/engine/Component.h"

namespace engine::mobile
{

/// Where a banner sits on the screen.
enum class BannerPosition
{
    Top,
    Bottom,
};

/// Banner sizes; the standard one (320 x 50 canvas pixels) is the only one offered.
enum class BannerSize
{
    Standard,
};

/// Marks a banner advertisement on screen: an image with the text "Advertisement", anchored to the
/// top or bottom edge. One banner exists per position; it stays until the run ends.
class AdBanner : public Component
{
public:
    AdBanner(BannerPosition position, BannerSize size) : m_position(position), m_size(size) {}

    /// The edge the banner is anchored to.
    BannerPosition Position() const { return m_position; }
    /// The banner's size.
    BannerSize Size() const { return m_size; }
    /// Banner requests answered by this banner (the first one created it).
    int Requests() const { return m_requests; }
    /// Records one more request answered by this banner.
    void AddRequest() { ++m_requests; }

private:
    BannerPosition m_position;
    BannerSize m_size;
    int m_requests = 0;
};

} // namespace engine::mobile
