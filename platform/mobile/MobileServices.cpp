/*
 * Runs a simulated ad network from one per-engine component: banners, interstitial and rewarded
 * advertisements, and counted rating requests. No timers are used: loads and countdowns are start
 * times compared with the engine's real time, re-evaluated by OnFrame, the queries and the show
 * calls. Initialize has to come first, since banners and full-screen shows are refused before it.
 * A full-screen advertisement then goes from StartLoad through Refresh to Show, and ends in
 * EndShownAd, which starts the next load and then tells the rewarded listeners. Both kinds share
 * one overlay and one set of shown-ad fields, so at most one is on screen at a time.
 */
#include "platform/mobile/MobileServices.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FillParent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine::mobile
{
namespace
{
// Real time advances in steps of the frame clock; a load or a countdown that ends on a frame
// boundary must not slip a frame through rounding.
constexpr double kTimeEpsilon = 1e-6;
constexpr Vector2 kStandardBannerSize{320.0f, 50.0f};

// The engine's service slot: the first service created in it.
struct ServiceSlot
{
    // Weak, so it reads as null once the service is destroyed; Find then returns null and Get
    // builds a new service.
    Ref<MobileServices> service;
};

// Ids are unique in the process, so an id kept from a replaced service never removes someone else's
// listener from a new one.
ui::ListenerId NextListenerId()
{
    // Starting at 1 keeps 0 free, so a caller can use 0 for "no listener".
    static ui::ListenerId next = 1;
    return next++;
}

std::string KindName(AdKind kind)
{
    return kind == AdKind::Interstitial ? "interstitial" : "rewarded";
}
std::string PositionName(BannerPosition position)
{
    return position == BannerPosition::Top ? "top" : "bottom";
}

// Uses one point for both anchors and the pivot, so the rectangle sits inside its parent against
// that edge or corner. With anchor {0.5, 1} and size 320 x 50, a banner is centred and hangs down
// from the top edge.
RectLayout& Pin(SceneObject& object, Vector2 anchor, Vector2 size)
{
    RectLayout& rect = object.Node().MakeRect();
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.pivot = anchor;
    rect.sizeDelta = size;
    return rect;
}
} // namespace

MobileServices* MobileServices::Find(Engine& engine)
{
    const ServiceSlot* slot = engine.Services().Find<ServiceSlot>();
    return slot ? slot->service.Get() : nullptr;
}

MobileServices* MobileServices::Find()
{
    Engine* engine = Engine::Current();
    return engine ? Find(*engine) : nullptr;
}

MobileServices* MobileServices::Get()
{
    Engine* engine = Engine::Current();
    return engine ? Get(*engine) : nullptr;
}

// Registers a service that was added without going through Get. The first one keeps the slot while
// it lives; a second component does not displace it.
void MobileServices::OnCreated()
{
    ServiceSlot& slot = GetEngine().Services().Get<ServiceSlot>();
    if (!slot.service)
        slot.service = this;
}

MobileServices* MobileServices::Get(Engine& engine)
{
    if (MobileServices* service = Find(engine))
        return service;
    SceneObject* object = engine.CreateObject(kObjectName);
    // A full-screen layer: the banners and the overlay are its children and are kept with it.
    ui::FillParent(*object);
    // A canvas of its own above every other one, so the overlay covers (and takes the pointer
    // from) the menus and the loading screen.
    object->AddComponent<ui::Canvas>()->SetSortOrder(kCanvasSortOrder);
    MobileServices* service = object->AddComponent<MobileServices>();
    engine.KeepAcrossLoads(object);
    // Fills the slot directly, so a following Find or Get sees this service whether or not
    // OnCreated has already claimed it.
    engine.Services().Get<ServiceSlot>().service = service;
    return service;
}

double MobileServices::Now() const
{
    return GetEngine().Time().realTime;
}

// --- Initialisation ------------------------------------------------------------------------------

void MobileServices::Initialize()
{
    // A second run would restart both loads and move m_initializedAt, which would push back the
    // first interstitial.
    if (m_initialized)
    {
        Log::Info("Ads: already initialised");
        return;
    }
    m_initialized = true;
    m_initializedAt = Now();
    Log::Info("Ads: initialised (network " + m_settings.networkName + ")");
    // Recording the current settings first keeps the Refresh inside StartLoad from logging a
    // readiness change when a mode was chosen before initialisation.
    m_interstitial.lastReadiness = m_settings.interstitialReadiness;
    m_rewarded.lastReadiness = m_settings.rewardedReadiness;
    StartLoad(AdKind::Interstitial);
    StartLoad(AdKind::Rewarded);
}

// --- Banners -------------------------------------------------------------------------------------

void MobileServices::ShowBanner(BannerPosition position, BannerSize size)
{
    const bool top = position == BannerPosition::Top;
    // Counted ahead of the checks below, so refused and repeated requests show up in the counts
    // too.
    ++(top ? m_counts.bannerTop : m_counts.bannerBottom);
    const std::string where = PositionName(position);
    Log::Info("Ads: banner requested (" + where + ", standard size)");
    if (!m_initialized)
    {
        Log::Warning("Ads: not initialised; banner not shown");
        return;
    }
    Ref<SceneObject>& slot = top ? m_bannerTop : m_bannerBottom;
    if (SceneObject* existing = slot.Get())
    {
        // The banner keeps its own tally of requests, so a repeat for the same edge is recorded on
        // it instead of creating a second object.
        if (AdBanner* banner = existing->GetComponent<AdBanner>())
            banner->AddRequest();
        Log::Info("Ads: banner already shown (" + where + ")");
        return;
    }

    Engine& engine = GetEngine();
    SceneObject* object = engine.CreateObject(top ? "Banner Top" : "Banner Bottom", &Object());
    Pin(*object, {0.5f, top ? 1.0f : 0.0f}, kStandardBannerSize);
    auto* background = object->AddComponent<ui::Image>();
    background->SetColor({0.15f, 0.15f, 0.15f, 1.0f});
    object->AddComponent<AdBanner>(position, size)->AddRequest();
    SceneObject* label = engine.CreateObject("Label", object);
    ui::FillParent(*label);
    auto* text = label->AddComponent<ui::Text>();
    text->SetText("Advertisement");
    text->SetFontSize(20);
    // Later requests for this edge find the banner through this reference; if the object is
    // destroyed, the next request builds a new one.
    slot = object;
    Log::Info("Ads: banner shown (" + where + ")");
}

AdBanner* MobileServices::Banner(BannerPosition position) const
{
    SceneObject* object = (position == BannerPosition::Top ? m_bannerTop : m_bannerBottom).Get();
    return object ? object->GetComponent<AdBanner>() : nullptr;
}

// --- Loading -------------------------------------------------------------------------------------

AdReadiness MobileServices::ReadinessOf(AdKind kind) const
{
    return kind == AdKind::Interstitial ? m_settings.interstitialReadiness : m_settings.rewardedReadiness;
}

float MobileServices::LoadSecondsOf(AdKind kind) const
{
    const float seconds =
        kind == AdKind::Interstitial ? m_settings.interstitialLoadSeconds : m_settings.rewardedLoadSeconds;
    // A negative setting counts as zero, which means loaded at once.
    return std::max(seconds, 0.0f);
}

// Drops whatever was loaded and restarts the clock. The closing Refresh settles the state in the
// same call, so a forced-ready kind or a zero load time is loaded on return. When an advertisement
// has just closed, m_showing must already be false, or Refresh would return early for that kind.
void MobileServices::StartLoad(AdKind kind)
{
    Slot& slot = SlotOf(kind);
    slot.loaded = false;
    slot.loadStartedAt = Now();
    Log::Info("Ads: " + KindName(kind) + " loading");
    Refresh(kind);
}

// Brings one slot up to date with the settings and the clock. It can be called any number of
// times, because it only logs and changes state on a transition. Settings are plain data without
// change notification, so comparing with lastReadiness is how an edit is noticed.
void MobileServices::Refresh(AdKind kind)
{
    if (!m_initialized)
        return;
    Slot& slot = SlotOf(kind);
    const AdReadiness readiness = ReadinessOf(kind);
    if (readiness != slot.lastReadiness)
    {
        slot.lastReadiness = readiness;
        const char* what = readiness == AdReadiness::Ready      ? " readiness forced on"
                           : readiness == AdReadiness::NotReady ? " readiness forced off"
                                                                : " readiness follows the load time";
        Log::Info("Ads: " + KindName(kind) + what);
    }
    // The ad on screen is the one that was loaded; its successor starts loading when it closes.
    if (m_showing && m_shownKind == kind)
        return;
    const std::string name = KindName(kind);
    switch (readiness)
    {
    case AdReadiness::Ready:
        if (!slot.loaded)
        {
            slot.loaded = true;
            Log::Info("Ads: " + name + " loaded");
        }
        break;
    case AdReadiness::NotReady:
        if (slot.loaded)
        {
            slot.loaded = false;
            Log::Info("Ads: " + name + " withdrawn (no fill)");
        }
        // Holding the start at "now" makes a lifted block take the whole load time from then on.
        slot.loadStartedAt = Now();
        break;
    case AdReadiness::AfterLoad:
        // The deadline is recomputed on each call, so changing the load time affects a load
        // already running. A load started at 10.0 with 2 seconds is ready from 12.0; if the
        // setting becomes 5 at 11.0, it is ready from 15.0.
        if (!slot.loaded && Now() + kTimeEpsilon >= slot.loadStartedAt + LoadSecondsOf(kind))
        {
            slot.loaded = true;
            Log::Info("Ads: " + name + " loaded");
        }
        break;
    }
}

bool MobileServices::IsReady(AdKind kind)
{
    if (!m_initialized || m_showing)
        return false;
    // Refreshing here makes a settings change visible to the caller straight away instead of on
    // the next frame.
    Refresh(kind);
    // An interstitial can be loaded and still not ready, because pacing holds it back; the loaded
    // one is kept until pacing allows it.
    return SlotOf(kind).loaded && (kind == AdKind::Rewarded || InterstitialPacing().empty());
}

// --- Pacing --------------------------------------------------------------------------------------

void MobileServices::NoteLevelFinished()
{
    if (!m_levelFinished)
        Log::Info("Ads: first level finished");
    m_levelFinished = true;
}

// Returns the first reason that applies, in the order tested. With the default times and a level
// finished, a service initialised at 5 s allows interstitials from 65 s; if an advertisement
// closes at 100 s, the next is allowed from 220 s. Forced readiness skips every check, including
// the one for being in play.
std::string MobileServices::InterstitialPacing() const
{
    if (m_settings.interstitialReadiness != AdReadiness::AfterLoad)
        return {};
    if (m_inPlay)
        return "the player is in play";
    if (m_settings.interstitialAfterFirstLevel && !m_levelFinished)
        return "no level finished yet";
    const double now = Now() + kTimeEpsilon;
    if (now < m_initializedAt + std::max(m_settings.interstitialFirstDelaySeconds, 0.0f))
        return "too soon after start";
    // The negative start value means nothing has closed yet. Without this test, -1 would be taken
    // as a real end time and the gap would apply before any advertisement had been shown.
    if (m_lastFullScreenEnd >= 0.0 &&
        now < m_lastFullScreenEnd + std::max(m_settings.interstitialGapSeconds, 0.0f))
        return "too soon after the last advertisement";
    return {};
}

bool MobileServices::IsInterstitialReady()
{
    return IsReady(AdKind::Interstitial);
}
bool MobileServices::IsRewardedReady()
{
    return IsReady(AdKind::Rewarded);
}

void MobileServices::SetInterstitialReady(bool ready)
{
    // Both values force a mode; returning to timed loading means setting AdReadiness::AfterLoad
    // through Settings().
    m_settings.interstitialReadiness = ready ? AdReadiness::Ready : AdReadiness::NotReady;
    Refresh(AdKind::Interstitial);
}

void MobileServices::SetRewardedReady(bool ready)
{
    m_settings.rewardedReadiness = ready ? AdReadiness::Ready : AdReadiness::NotReady;
    Refresh(AdKind::Rewarded);
}

// --- Showing -------------------------------------------------------------------------------------

void MobileServices::NoteRequest(AdKind kind)
{
    // Show does not count requests itself, so a caller that skips this call raises only the shown
    // count.
    ++(kind == AdKind::Interstitial ? m_counts.interstitialRequests : m_counts.rewardedRequests);
    Log::Info("Ads: " + KindName(kind) + " requested");
}

void MobileServices::ShowInterstitial()
{
    Show(AdKind::Interstitial);
}
void MobileServices::ShowRewarded()
{
    Show(AdKind::Rewarded);
}

// Puts one advertisement on screen, or logs the reason and leaves the state untouched. It repeats
// the checks made by IsReady, so calling it without asking first cannot get round loading or
// pacing.
void MobileServices::Show(AdKind kind)
{
    const std::string name = KindName(kind);
    if (!m_initialized)
    {
        Log::Warning("Ads: not initialised; " + name + " not shown");
        return;
    }
    if (m_showing)
    {
        Log::Info("Ads: an advertisement is already on screen; " + name + " not shown");
        return;
    }
    Refresh(kind);
    Slot& slot = SlotOf(kind);
    if (!slot.loaded)
    {
        Log::Info("Ads: " + name + " not ready; nothing shown");
        return;
    }
    if (kind == AdKind::Interstitial)
        if (const std::string held = InterstitialPacing(); !held.empty())
        {
            Log::Info("Ads: interstitial held back (" + held + "); nothing shown");
            return;
        }

    // The loaded advertisement is used up here. While it is on screen Refresh leaves this slot
    // alone, and EndShownAd starts the replacement.
    slot.loaded = false;
    m_showing = true;
    m_shownKind = kind;
    m_shownAt = Now();
    // The length is fixed at show time, so later edits affect only the next advertisement. The
    // rewarded outcome and skip time are read each frame and do affect the one on screen.
    m_shownDuration = std::max(
        kind == AdKind::Interstitial ? m_settings.interstitialSeconds : m_settings.rewardedSeconds, 0.0f);
    m_shownNetwork = m_settings.networkName;
    m_shownPlacement =
        kind == AdKind::Interstitial ? m_settings.interstitialPlacement : m_settings.rewardedPlacement;
    ++(kind == AdKind::Interstitial ? m_counts.interstitialShown : m_counts.rewardedShown);

    AudioSettings& audio = GetEngine().App().Audio();
    // The previous value is kept so that a game which had already paused its audio finds it still
    // paused afterwards.
    m_audioWasPaused = audio.paused;
    audio.paused = true;

    // Must come before the texts are set, because m_title and m_countdown are null until the
    // overlay has been built.
    EnsureOverlay();
    if (ui::Text* title = m_title.Get())
        title->SetText(m_shownNetwork + (kind == AdKind::Interstitial ? " interstitial" : " rewarded video"));
    // Rounds up, so 4.2 seconds shows as 5. Taking off the epsilon first keeps a value a hair
    // above 15 from showing as 16.
    if (ui::Text* countdown = m_countdown.Get())
        countdown->SetText(std::to_string(static_cast<int>(std::ceil(m_shownDuration - kTimeEpsilon))));
    if (SceneObject* overlay = m_overlay.Get())
        overlay->SetActive(true);
    Log::Info("Ads: " + name + " shown");
    // The countdown runs from the next frame on, so even a zero-length advertisement ends in a
    // frame of its own rather than inside the caller's request.
}

void MobileServices::EnsureOverlay()
{
    // Built on the first show and reused afterwards, only switched between active and inactive.
    if (m_overlay)
        return;
    Engine& engine = GetEngine();
    SceneObject* overlay = engine.CreateObject(kOverlayName, &Object());
    // Built inactive so that nothing shows until the first advertisement is set up.
    overlay->SetActive(false);
    ui::FillParent(*overlay);
    overlay->AddComponent<ui::Image>()->SetColor(Color::Black());

    SceneObject* title = engine.CreateObject("Title", overlay);
    Pin(*title, {0.5f, 0.5f}, {600.0f, 80.0f});
    auto* titleText = title->AddComponent<ui::Text>();
    titleText->SetFontSize(40);

    SceneObject* countdown = engine.CreateObject("Countdown", overlay);
    Pin(*countdown, {0.0f, 1.0f}, {120.0f, 60.0f});
    auto* countdownText = countdown->AddComponent<ui::Text>();
    countdownText->SetAlignment(ui::TextAlignment::Left);

    SceneObject* close = engine.CreateObject("Close", overlay);
    Pin(*close, {1.0f, 1.0f}, {120.0f, 60.0f});
    close->AddComponent<ui::Image>()->SetColor({0.3f, 0.3f, 0.3f, 1.0f});
    auto* button = close->AddComponent<ui::Button>();
    // The overlay is the service's child, but a weak reference keeps a click harmless in teardown.
    button->onClick.AddListener(
        [self = Ref<MobileServices>(this)]
        {
            if (MobileServices* service = self.Get())
                service->CloseShownAd();
        });
    SceneObject* label = engine.CreateObject("Label", close);
    ui::FillParent(*label);
    label->AddComponent<ui::Text>()->SetText("Close");

    m_overlay = overlay;
    m_title = titleText;
    m_countdown = countdownText;
    m_closeButton = button;
}

SceneObject* MobileServices::Overlay() const
{
    // The object outlives each advertisement, so m_showing decides whether callers get to see it.
    return m_showing ? m_overlay.Get() : nullptr;
}
ui::Text* MobileServices::CountdownText() const
{
    return m_countdown.Get();
}
ui::Button* MobileServices::CloseButton() const
{
    return m_closeButton.Get();
}

float MobileServices::RemainingSeconds() const
{
    if (!m_showing)
        return 0.0f;
    // Clamped because time can pass the end before the frame that closes the advertisement.
    return static_cast<float>(std::max(0.0, m_shownAt + m_shownDuration - Now()));
}

// The kind that is not on screen keeps loading during an advertisement, since Refresh holds back
// only the shown kind.
void MobileServices::OnFrame()
{
    Refresh(AdKind::Interstitial);
    Refresh(AdKind::Rewarded);
    if (m_showing)
        UpdateShownAd();
}

// The early skip is tested before the normal end. With a 15 second advertisement and a skip time
// of 1, the viewer closes it at 1 second; with a skip time of 15 or more the skip never applies
// and it completes.
void MobileServices::UpdateShownAd()
{
    const double elapsed = Now() - m_shownAt;
    if (m_shownKind == AdKind::Rewarded && m_settings.rewardedOutcome == RewardedOutcome::Skipped &&
        m_settings.skipAfterSeconds < m_shownDuration &&
        elapsed + kTimeEpsilon >= m_settings.skipAfterSeconds)
    {
        Log::Info("Ads: the viewer closes the rewarded advertisement early");
        EndShownAd(false);
        return;
    }
    if (elapsed + kTimeEpsilon >= m_shownDuration)
    {
        EndShownAd(true);
        return;
    }
    if (ui::Text* countdown = m_countdown.Get())
        countdown->SetText(
            std::to_string(static_cast<int>(std::ceil(m_shownDuration - elapsed - kTimeEpsilon))));
}

void MobileServices::CloseShownAd()
{
    if (!m_showing)
    {
        Log::Info("Ads: no advertisement on screen to close");
        return;
    }
    // Reaching the end time is enough to count as watched, even if no frame has processed it yet.
    // A 15 second rewarded advertisement closed after 14 seconds is skipped; closed at 15 it is
    // completed.
    EndShownAd(Now() + kTimeEpsilon >= m_shownAt + m_shownDuration);
}

// Shared ending for the countdown, the simulated viewer and the close button. The state is cleared
// and the audio restored before listeners run, so a listener may show another advertisement. That
// would overwrite the m_shown fields, which is why kind, network and placement are copied first.
void MobileServices::EndShownAd(bool watchedToEnd)
{
    const AdKind kind = m_shownKind;
    const std::string network = m_shownNetwork;
    const std::string placement = m_shownPlacement;
    m_showing = false;
    m_lastFullScreenEnd = Now();
    if (SceneObject* overlay = m_overlay.Get())
        overlay->SetActive(false);
    GetEngine().App().Audio().paused = m_audioWasPaused;

    if (kind == AdKind::Interstitial)
    {
        Log::Info(watchedToEnd ? "Ads: interstitial finished" : "Ads: interstitial closed early");
    }
    else
    {
        ++(watchedToEnd ? m_counts.rewardedCompleted : m_counts.rewardedSkipped);
        Log::Info(std::string("Ads: rewarded ") + (watchedToEnd ? "completed" : "skipped") + " (network " +
                  network + ", placement " + placement + ")");
    }
    // The successor loads before listeners run, so a listener that asks for readiness sees the
    // network's real state.
    StartLoad(kind);
    // Kept as the last step: a listener may destroy this service, so no member may be touched
    // after it. Interstitials have no listeners.
    if (kind == AdKind::Rewarded)
        Notify(watchedToEnd ? m_completedListeners : m_skippedListeners, network, placement);
}

// --- Notifications -------------------------------------------------------------------------------

ui::ListenerId MobileServices::AddRewardedCompletedListener(RewardedListener listener)
{
    const ui::ListenerId id = NextListenerId();
    m_completedListeners.push_back({id, std::move(listener)});
    return id;
}

ui::ListenerId MobileServices::AddRewardedSkippedListener(RewardedListener listener)
{
    const ui::ListenerId id = NextListenerId();
    m_skippedListeners.push_back({id, std::move(listener)});
    return id;
}

void MobileServices::RemoveRewardedListener(ui::ListenerId id)
{
    // Both lists draw ids from the same counter, so an id matches in one of them at most.
    auto matches = [id](const ListenerEntry& e) { return e.id == id; };
    std::erase_if(m_completedListeners, matches);
    std::erase_if(m_skippedListeners, matches);
}

void MobileServices::Notify(const std::vector<ListenerEntry>& listeners, const std::string& network,
                            const std::string& placement)
{
    // Listeners open menus, which unsubscribe others: call a snapshot, but skip anyone removed by
    // an earlier listener of the same notification (its owner may be on its way out).
    const std::vector<ListenerEntry> snapshot = listeners;
    // A listener may destroy the service, and `listeners` refers to one of its members. This weak
    // reference is tested before each look at that list.
    const Ref<MobileServices> self(this);
    for (const ListenerEntry& entry : snapshot)
    {
        if (!self)
            return;
        // Looks in the live list, not the snapshot, to see removals. Listeners added during the
        // notification are not in the snapshot and first hear the next one.
        const bool stillSubscribed = std::any_of(listeners.begin(), listeners.end(),
                                                 [&](const ListenerEntry& e) { return e.id == entry.id; });
        // Calling an empty std::function would throw, so an entry without a callable is passed
        // over.
        if (stillSubscribed && entry.listener)
            entry.listener(network, placement);
    }
}

// --- Store rating --------------------------------------------------------------------------------

void MobileServices::RequestStoreRating()
{
    ++m_counts.ratingRequests;
    Log::Info("Mobile services: store rating prompt requested");
}

// Restores the audio only: an advertisement cut off here is counted neither as completed nor as
// skipped, and no listener is called.
void MobileServices::OnDestroyed()
{
    // The overlay dies with this object; the game's audio must not stay paused behind it.
    if (m_showing)
    {
        m_showing = false;
        GetEngine().App().Audio().paused = m_audioWasPaused;
    }
}

} // namespace engine::mobile
