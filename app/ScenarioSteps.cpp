/*
 * Tells the steps that check the game from the steps that act on it, by the type held in the
 * step's action.
 */
#include "app/ScenarioSteps.h"

namespace app
{

bool ScenarioStep::IsExpectation() const
{
    // The list is kept by hand: a new Expect type added to StepAction but not here still compiles
    // and counts as an ordinary step.
    return std::holds_alternative<ExpectMenuStep>(action) ||
           std::holds_alternative<ExpectStackStep>(action) || std::holds_alternative<ExpectLogStep>(action) ||
           std::holds_alternative<ExpectSettingStep>(action) ||
           std::holds_alternative<ExpectSceneStep>(action) ||
           std::holds_alternative<ExpectTimeScaleStep>(action) ||
           std::holds_alternative<ExpectFuelStep>(action) ||
           std::holds_alternative<ExpectPlayingStep>(action) ||
           std::holds_alternative<ExpectTextStep>(action) || std::holds_alternative<ExpectShownStep>(action) ||
           std::holds_alternative<ExpectTileStep>(action) || std::holds_alternative<ExpectTileCountStep>(action) ||
           std::holds_alternative<ExpectGroundStep>(action);
}

} // namespace app
