#pragma once

#include "platform/engine/Component.h"

/// Makes its object a root object that survives every scene load, from its creation on.
class DontDestroyedOnLoad : public engine::Component
{
protected:
    void OnCreated() override;
};
