#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace content
{

/// Lets a level end once. It sits on each goal and failure zone of a level, after the zone's own
/// component: the first time the truck enters any of them, the zone has opened its menu, and the
/// latch switches off the trigger colliders of every goal and failure zone of the level and lets
/// go of the truck's pedals. A truck rolling on after a win or a loss therefore cannot stack a
/// second level-end menu (whose Next Level would skip a locked level). The zones themselves stay
/// enabled and unchanged; loading the level again builds fresh ones.
class LevelEndLatch : public engine::Component
{
public:
    /// Name of the label on the level lose menu that says how the level was lost.
    static constexpr const char* kLossReasonLabel = "LossReason";

    /// What the level lose menu says when the truck enters this zone ("The truck went into the
    /// water."); empty on the goal.
    std::string lossReason;

protected:
    void OnTriggerEntered(engine::Collider& other) override;

private:
    void CloseEveryZone();
    /// Writes `lossReason` on the level lose menu the zone has just opened.
    void ShowLossReason() const;
    void ReleasePedals();
};

} // namespace content
