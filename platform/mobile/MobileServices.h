#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/mobile/AdBanner.h"
#include "platform/mobile/AdNetworkSettings.h"
#include "platform/mobile/AdRequestCounts.h"
#include "platform/ui/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class SceneObject;
}

namespace engine::ui
{
class Button;
class Text;
} // namespace engine::ui

namespace engine::mobile
{

/// The mobile services package of one engine: a simulated ad network ("SimNet" by default) with
/// banners, interstitial and rewarded advertisements, plus the store rating prompt.
///
/// One service exists per engine: Get() creates it on first use as the only component of a kept
/// object "Mobile Services", so it survives every scene load. Full-screen advertisements load in
/// the background (real seconds, see AdNetworkSettings), take over the screen with an overlay
/// object "Ad Overlay" (title, countdown, close button) while the game's audio is paused, and close
/// by themselves when their countdown ends; the next one starts loading when one closes. A rewarded
/// advertisement that runs to its end completes; one closed before that (close button or
/// CloseShownAd) is skipped. Either way the matching listeners hear the network and the placement.
class MobileServices : public Component
{
public:
    /// Receives the network name and the placement of a rewarded advertisement.
    using RewardedListener = std::function<void(const std::string& network, const std::string& placement)>;

    /// Name of the object that carries the service.
    static constexpr const char* kObjectName = "Mobile Services";
    /// Name of the full-screen advertisement overlay object.
    static constexpr const char* kOverlayName = "Ad Overlay";
    /// Sort order of the service's canvas: above the menus and the loading screen.
    static constexpr int kCanvasSortOrder = 2000;

    /// The engine's service, created on first use.
    static MobileServices* Get(Engine& engine);
    /// The engine's service if one was created; never creates one (safe in teardown).
    static MobileServices* Find(Engine& engine);
    /// Get() of Engine::Current(), for the static ads facade; null when no engine exists.
    static MobileServices* Get();
    /// Find() of Engine::Current(); null when no engine exists.
    static MobileServices* Find();

    // --- Initialisation -------------------------------------------------------------------------
    /// Starts the ad network once: both full-screen kinds begin loading. Later calls do nothing.
    void Initialize();
    /// True once Initialize ran on this service.
    bool IsInitialized() const { return m_initialized; }

    // --- Banners --------------------------------------------------------------------------------
    /// Shows a banner anchored to the top or bottom edge; a second request for the same edge keeps
    /// the banner already there. Refused with a warning before initialisation.
    void ShowBanner(BannerPosition position, BannerSize size = BannerSize::Standard);
    /// The banner at that edge, or null when none was shown.
    AdBanner* Banner(BannerPosition position) const;

    // --- Full-screen advertisements -------------------------------------------------------------
    /// Records (counts and logs) that the game asked for an advertisement of this kind, whether or
    /// not one is ready; the facade calls it before asking for readiness.
    void NoteRequest(AdKind kind);
    /// An interstitial is loaded and no advertisement is on screen.
    bool IsInterstitialReady();
    /// Shows the loaded interstitial; when none is ready it logs why and shows nothing.
    void ShowInterstitial();
    /// A rewarded advertisement is loaded and no advertisement is on screen.
    bool IsRewardedReady();
    /// Shows the loaded rewarded advertisement; when none is ready it logs why and shows nothing.
    void ShowRewarded();
    /// True while a full-screen advertisement covers the screen.
    bool IsAdShowing() const { return m_showing; }
    /// The kind on screen; meaningful only while IsAdShowing().
    AdKind ShownKind() const { return m_shownKind; }
    /// Real seconds the advertisement on screen still plays; 0 when none is shown.
    float RemainingSeconds() const;
    /// Closes the advertisement on screen as the close button does; a rewarded one closed before its
    /// end counts as skipped. Does nothing (logged) when none is shown.
    void CloseShownAd();
    /// The overlay object while an advertisement is on screen, else null.
    SceneObject* Overlay() const;
    /// The overlay's countdown label (remaining whole seconds), or null before the first show.
    ui::Text* CountdownText() const;
    /// The overlay's close button, or null before the first show.
    ui::Button* CloseButton() const;

    // --- Pacing ---------------------------------------------------------------------------------
    /// The game reports that the player finished a level; the first report lifts the wait of
    /// AdNetworkSettings::interstitialAfterFirstLevel.
    void NoteLevelFinished();
    /// The game reports whether the player is in play (driving); no interstitial is ready meanwhile.
    void SetInPlay(bool inPlay) { m_inPlay = inPlay; }
    /// Why the network holds interstitials back now, or empty when it does not.
    std::string InterstitialPacing() const;

    // --- Rewarded notifications -----------------------------------------------------------------
    /// Adds a listener for rewarded advertisements watched to the end; returns its id (never 0).
    ui::ListenerId AddRewardedCompletedListener(RewardedListener listener);
    /// Adds a listener for rewarded advertisements closed early; returns its id (never 0).
    ui::ListenerId AddRewardedSkippedListener(RewardedListener listener);
    /// Removes a listener of either notification; unknown ids are ignored.
    void RemoveRewardedListener(ui::ListenerId id);
    /// Listeners currently subscribed to either notification.
    std::size_t RewardedListenerCount() const
    {
        return m_completedListeners.size() + m_skippedListeners.size();
    }

    // --- Store rating ---------------------------------------------------------------------------
    /// Asks the store for its rating prompt; the simulated store only logs and counts the request.
    void RequestStoreRating();

    // --- Control for tests and scenarios --------------------------------------------------------
    /// The network's behaviour; changes apply from the next query or frame.
    AdNetworkSettings& Settings() { return m_settings; }
    const AdNetworkSettings& Settings() const { return m_settings; }
    /// Forces interstitials ready (true) or unavailable (false).
    void SetInterstitialReady(bool ready);
    /// Forces rewarded advertisements ready (true) or unavailable (false).
    void SetRewardedReady(bool ready);
    /// What the simulated viewer does with the next rewarded advertisements.
    void SetRewardedOutcome(RewardedOutcome outcome) { m_settings.rewardedOutcome = outcome; }
    /// Requests per kind since the service was created or last reset.
    const AdRequestCounts& Counts() const { return m_counts; }
    void ResetCounts() { m_counts = {}; }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    struct Slot
    {
        bool loaded = false;
        double loadStartedAt = 0.0; ///< real seconds
        AdReadiness lastReadiness = AdReadiness::AfterLoad;
    };
    struct ListenerEntry
    {
        ui::ListenerId id;
        RewardedListener listener;
    };

    Slot& SlotOf(AdKind kind) { return kind == AdKind::Interstitial ? m_interstitial : m_rewarded; }
    AdReadiness ReadinessOf(AdKind kind) const;
    float LoadSecondsOf(AdKind kind) const;
    void StartLoad(AdKind kind);
    void Refresh(AdKind kind);
    bool IsReady(AdKind kind);
    void Show(AdKind kind);
    void UpdateShownAd();
    void EndShownAd(bool watchedToEnd);
    void EnsureOverlay();
    void Notify(const std::vector<ListenerEntry>& listeners, const std::string& network,
                const std::string& placement);
    double Now() const;

    AdNetworkSettings m_settings;
    AdRequestCounts m_counts;
    bool m_initialized = false;
    Slot m_interstitial;
    Slot m_rewarded;

    bool m_showing = false;
    AdKind m_shownKind = AdKind::Interstitial;
    double m_shownAt = 0.0;       ///< real seconds
    float m_shownDuration = 0.0f; ///< real seconds
    std::string m_shownNetwork;   ///< taken at show time, so a settings change cannot relabel it
    std::string m_shownPlacement;
    bool m_audioWasPaused = false;

    double m_initializedAt = 0.0;       ///< real seconds
    double m_lastFullScreenEnd = -1.0;  ///< real seconds; below 0 before the first one closed
    bool m_levelFinished = false;
    bool m_inPlay = false;

    Ref<SceneObject> m_bannerTop;
    Ref<SceneObject> m_bannerBottom;
    Ref<SceneObject> m_overlay;
    Ref<ui::Text> m_title;
    Ref<ui::Text> m_countdown;
    Ref<ui::Button> m_closeButton;

    std::vector<ListenerEntry> m_completedListeners;
    std::vector<ListenerEntry> m_skippedListeners;
};

} // namespace engine::mobile
