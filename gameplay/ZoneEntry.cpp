/*
 * Supplies the zones' vehicle test, sound start and delayed advertisement.
 */
#include "gameplay/ZoneEntry.h"

#include "ads/AdsManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"

namespace gameplay
{

bool IsVehicle(const engine::Collider& collider)
{
    // Only this object's own tag is compared; its parents are not searched here.
    return collider.Object().CompareTag("Vehicle");
}

void PlayUnlessPlaying(const engine::Ref<engine::AudioSource>& source)
{
    engine::AudioSource* audio = source.Get();
    if (audio && !audio->IsPlaying())
        audio->Play();
}

engine::Routine InterstitialAfterDelay()
{
    co_await engine::WaitSeconds(0.5);
    // Looked up after the wait, so the facade's presence is judged when it is needed.
    if (auto* ads = Quillmar::Ads::AdsManager::Instance())
        ads->ShowInterstitisalAds();
}

} // namespace gameplay
