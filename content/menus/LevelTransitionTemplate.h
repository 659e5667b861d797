#pragma once

#include "platform/engine/Template.h"

namespace Quillmar::UI
{
class TransitionFader;
}

namespace content
{

/// The level complete menu's transition: a black curtain over every menu that dips in and out
/// while the next level (or the same one again) loads. It is kept across the load it covers and
/// removes itself when done; it never takes the pointer, so the new level's buttons answer at once.
class LevelTransitionTemplate
{
public:
    /// Name of the copy's object.
    static constexpr const char* kName = "LevelTransition";

    /// The template, built once per process.
    static engine::TemplateRef<Quillmar::UI::TransitionFader> Get();
};

} // namespace content
