#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

#include <string>

namespace content
{

/// A short line of text shown over every screen for a few seconds, for what the player must
/// know but need not act on (a page that cannot open). One kept object "Screen Notice" carries it;
/// a new notice replaces the one shown.
class ScreenNotice : public engine::Component
{
public:
    static constexpr const char* kObjectName = "Screen Notice";
    /// The text shown when a web link cannot open.
    static constexpr const char* kLinkFailed = "The page could not be opened";
    /// Real seconds a notice stays up.
    static constexpr double kSeconds = 3.0;

    /// Shows `text` on the engine's notice, making the notice on first use.
    static void Show(engine::Engine& engine, const std::string& text);
    /// Lets the application's failed web links show kLinkFailed on this engine.
    static void ReportFailedLinks(engine::Engine& engine);

private:
    void Display(const std::string& text);
    engine::Routine HideLater();
};

} // namespace content
