#include "shell/TransitionFader.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace Quillmar::UI
{
namespace
{
constexpr float kMaxLifeTime = 10.0f;
}

void TransitionFader::OnCreated()
{
    // The lower bound wins over the upper one: when the fades alone outlast 10 s, the fader lives
    // as long as they need, so the fade to solid always completes before the fade back begins.
    const float shortest = fadeOnDuration + fadeOffDuration + delay;
    lifeTime = std::max(std::min(lifeTime, kMaxLifeTime), shortest);
}

void TransitionFader::Play()
{
    StartRoutine(Transition());
}

void TransitionFader::PlayTransition(const engine::TemplateRef<TransitionFader>& transitionFaderTemplate)
{
    engine::Engine* e = engine::Engine::Current();
    if (!transitionFaderTemplate || !e)
        return;
    TransitionFader* copy = e->Instantiate(transitionFaderTemplate);
    if (!copy)
        return;
    copy->Node().SetPosition(engine::Vector3::Zero());
    copy->Node().SetRotation(engine::Quaternion::Identity());
    copy->Play();
}

engine::Routine TransitionFader::Transition()
{
    SetAlpha(clearAlpha);
    co_await engine::WaitSeconds(delay);
    FadeOn();
    co_await engine::WaitSeconds(lifeTime - (fadeOffDuration + delay));
    FadeOff();
    GetEngine().Destroy(&Object(), fadeOffDuration);
}

} // namespace Quillmar::UI
