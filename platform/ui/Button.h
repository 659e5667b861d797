#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

#include <string>

namespace engine::ui
{

/// A push button. Its label is the text of the first text label on it or among its children.
class Button : public Selectable
{
public:
    /// Raised when the button is clicked.
    Event<> onClick;

    /// A click by the player (pointer, touch or script): raises `onClick` when the button is
    /// operable; returns whether it did.
    bool Click();
    /// The button's label, or empty when it has none.
    std::string Label() const;

    /// A primary press and release over the button clicks it.
    void OnPointerClick(const PointerData& data) override;
};

} // namespace engine::ui
