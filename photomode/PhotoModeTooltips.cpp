/*
 * Supplies the help texts for the photo mode rows from one constant table and hands them to the
 * tooltip manager. Register goes through the table once per call and uses each row's label as its
 * key, so a text is tied to its row by the label's spelling alone. The labels here therefore have
 * to match the names the row builders pass when they create the rows. Nothing is kept between
 * calls, and the strings are literals that live as long as the program.
 */
#include "photomode/PhotoModeTooltips.h"

#include "ui/TooltipManager.h"

namespace Veldra
{
namespace
{
// Plain pointers are enough because both fields point to string literals; that also lets the whole
// table be a compile-time constant.
struct RowTooltip
{
    // The row's label, letter for letter: "Screenshot Res." includes its full stop, and "Time of
    // Day Enabled" has a small "of" where "Show Rule Of Thirds" has a capital one. Renaming a row
    // means changing its entry here too.
    const char* row;
    const char* text;
};

// Each label occurs once, and the order does not affect the result, since every entry is
// registered by itself. Group headers have no entry: "General Settings" heads several panels and
// could not serve as a key for one of them. Texts that begin with "Kept with" tell the player that
// the setting is stored but changes nothing in the picture.
constexpr RowTooltip kTooltips[] = {
    {"Screenshot Res.", "Size of the pictures F12 takes; Screen Size uses the window's"},
    {"Screenshot Format", "File format of the pictures: EXR keeps the light above white"},
    {"Show Reticule", "Shows the centre mark"},
    {"Show Rule Of Thirds", "Shows the thirds grid"},
    {"Load Last Settings", "Opens photo mode with the values it had when it last closed"},
    {"Reset When Closed", "Closing photo mode puts back every setting it changed"},
    {"Global Volume", "Loudness of all sound"},
    {"LOD Bias", "Above 1 keeps fine terrain detail further away"},
    {"Shadow Distance", "How far from the camera shadows are drawn, metres"},
    {"Shadow Cascades", "Slices of the shadow distance, each with a map of its own"},
    {"Shadow Resolution", "Size of each shadow map"},
    {"V-Sync Count", "Waits for the display's refresh; the target frame rate then does not apply"},
    {"Target FPS", "Frames per second the game aims for; -1 as fast as it can"},
    {"Anti-Alias Level", "Smooths edges; SMAA and TAA draw as FXAA here"},
    {"Field Of View", "Vertical angle of the camera, degrees"},
    {"Camera Roll", "Tilts the camera about its view, degrees"},
    {"Reflections Enabled",
     "Kept with the scene; this renderer's water always mirrors the sky and the nearest reflection probe"},
    {"Reflection Resolution", "Picture size of the reflection probes the water mirrors"},
    {"Extra Reflection Distance", "How much further the reflection probes the water mirrors can see, metres"},
    {"Exposure", "Brightness of the picture"},
    {"Enable Depth Of Field", "Blurs what is out of focus"},
    {"Auto Focus", "Focuses on what lies at the centre of the view"},
    {"Blur Size", "Larger blurs more and costs more"},
    {"Focus Distance", "Distance that stays sharp, metres"},
    {"Aperture", "f-number: lower blurs more"},
    {"Focal Length", "Lens length, millimetres: longer blurs more"},
    {"Draw Instanced", "Kept with the terrain; this renderer always draws it in one call"},
    {"Detail Density", "Kept with the terrain; this world has no detail objects to draw"},
    {"Detail Distance", "Kept with the terrain; this world has no detail objects to draw"},
    {"Pixel Error", "Larger lets the terrain coarsen sooner: faster, less exact"},
    {"Base Map Distance", "Kept with the terrain; this renderer textures it the same at every distance"},
    {"Terrain Range", "How far around the camera terrain tiles load, metres"},
    {"Impostor Range", "How far around the camera distant tile stand-ins load, metres"},
    {"Ambient Intensity", "Brightness of the light that comes from everywhere"},
    {"Override Sun", "Lets the rows below set the sun"},
    {"Sun Rotation", "Heading the sunlight comes from, degrees"},
    {"Sun Pitch", "Height of the sun above the horizon, degrees"},
    {"Sun Intensity", "Brightness of the sunlight"},
    {"Sun Color", "Colour of the sunlight"},
    {"Override Fog", "Lets the rows below set the fog"},
    {"Fog Mode", "How fog thickens with distance"},
    {"Fog Color", "Colour of the fog"},
    {"Fog Start", "Where linear fog begins, metres"},
    {"Fog End", "Where linear fog hides everything, metres"},
    {"Fog Density", "Thickness of exponential fog"},
    {"Override Skybox", "Lets the rows below set the sky"},
    {"Skybox Rotation", "Turns the sky, degrees"},
    {"Skybox Exposure", "Brightness of the sky"},
    {"Skybox Tint Color", "Colour the sky is tinted with"},
    {"Extra Culling Distance", "Moves the far edge of the view, and the culling distances with it, metres"},
    {"Current Time", "Hour of the scene's clock: while it runs, the sun stands where this hour puts it"},
    {"Time of Day Enabled",
     "Lets the scene's clock place the sun: on the horizon at 6 and 18, overhead at noon"},
    {"Time Scale",
     "Speed of the scene's clock; kept with the scene, the clock does not advance by itself here"},
    {"Extra Fog Color", "Colour blended into the weather's fog by its alpha"},
    {"Extra Fog Distance", "Brings the weather's fog closer: metres for linear fog, density for exponential"},
    {"Weather Enabled", "Lets rain and snow fall; off stops them at once"},
    {"Rain", "Starts or stops a shower; no snow while it rains"},
    {"Snow", "Starts or stops snow; no rain while it snows"},
    {"Override Wind", "Lets the rows below set the wind"},
    {"Wind Direction", "Where the wind blows towards, as a share of a turn from north"},
    {"Wind Speed", "Strength of the wind: 1 is a gale"},
};
} // namespace

// Call it with the manager that serves the photo mode rows. Each call passes on the whole table
// again, as there is no record of an earlier registration.
void PhotoModeTooltips::Register(TooltipManager* manager)
{
    // Without a manager there is nowhere to put the texts, so the call does nothing and reports
    // nothing.
    if (!manager)
        return;
    // The label fills the first two arguments and the help text the third, so the name a tooltip
    // is filed under is the same one the player reads on the row.
    for (const RowTooltip& tip : kTooltips)
        manager->AddTooltip(tip.row, tip.row, tip.text);
}

} // namespace Veldra
