#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"

namespace gameplay
{

/// Shows or hides an object a field refers to; an empty or destroyed reference is skipped, so a
/// face left unset in a template does not stop the rest of a handler.
inline void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown)
{
    if (engine::SceneObject* target = object.Get())
        target->SetActive(shown);
}

} // namespace gameplay
