#include "platform/engine/LayerNames.h"

#include <array>

namespace engine
{
namespace
{
struct NamedLayer
{
    int layer;
    std::string_view name;
};

// Effects that must stay out of the main geometry passes (blur volumes, overlays) go on
// "TransparentFX"; "UI" holds canvases placed in the world. Small, medium and large scene objects
// get view and shadow distances of their own by class; weather effects keep to "HV_VFX".
constexpr std::array<NamedLayer, 9> kLayers{{
    {0, "Default"},
    {1, "TransparentFX"},
    {2, "Ignore Raycast"},
    {4, "Water"},
    {5, "UI"},
    {8, "HV_Object_Small"},
    {9, "HV_Object_Medium"},
    {10, "HV_Object_Large"},
    {11, "HV_VFX"},
}};
} // namespace

int LayerNames::NameToLayer(std::string_view name)
{
    for (const NamedLayer& entry : kLayers)
        if (entry.name == name)
            return entry.layer;
    return -1;
}

std::string_view LayerNames::LayerToName(int layer)
{
    for (const NamedLayer& entry : kLayers)
        if (entry.layer == layer)
            return entry.name;
    return {};
}

} // namespace engine
