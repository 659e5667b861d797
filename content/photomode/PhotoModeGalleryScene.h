#pragma once

namespace engine
{
class Engine;
}

namespace content
{

/// "PhotoModeGallery": one photo mode row of every kind, each with its tooltip, on two panels
/// over the menu background, so the builders can be seen and tried before photo mode exists.
/// Every change a row reports is logged as "Gallery: <row> = <value>".
class PhotoModeGalleryScene
{
public:
    static constexpr const char* kName = "PhotoModeGallery";
    static void Build(engine::Engine& engine);
};

} // namespace content
