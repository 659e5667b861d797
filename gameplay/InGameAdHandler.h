#pragma once

#include "platform/engine/Component.h"

/// The buttons of the cross-promotion panel it sits on.
class InGameAdHandler : public engine::Component
{
public:
    /// Close button: removes the panel (this component's object).
    void OnCrossPressed();
    /// Store button: opens the cross-promoted game's store page; the panel stays.
    void OnGetItOnGooglePlayPresed();
};
