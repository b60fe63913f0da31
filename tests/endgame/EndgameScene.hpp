// EndgameScene: the smallest map scene a run's end needs — the mage, the run controller, the
// zoom, and the revival offer, game-over screen and rewarded advertisements as the content builds
// them (content::BuildEndOfRunPanels) — built as the scene "Map_2" (so the map number is 2) beside
// an empty "Menu", with the game's sprites, an in-memory store, recorded analytics and a scripted
// ads client.
#pragma once

#include "content/ContentScene.hpp"
#include "content/EndOfRunPanels.hpp"
#include "endgame/CoinsAd.hpp"
#include "endgame/GameOver.hpp"
#include "endgame/Revival.hpp"
#include "endgame/RevivalAd.hpp"
#include "meta/MenuController.hpp"
#include "platform/services/AdUnits.hpp"
#include "platform/services/AdsClient.hpp"
#include "platform/services/MemoryProgressStore.hpp"
#include "platform/services/RecordingAnalytics.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "records/StoreKeys.hpp"
#include "run/CameraZoom.hpp"
#include "run/GameController.hpp"
#include "run/RunScene.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace rw::test {

/// An ads client whose loads finish and whose advertisements end when the test says so.
class ScriptedAds final : public AdsClient {
public:
    struct Ad {
        std::string unitId;
        bool rewarded = false;
        bool loadRequested = false;
        bool loaded = false;
        int shows = 0;
        RewardedAd* owner = nullptr;
        std::vector<std::pair<RewardedAd::HandlerId, RewardedAd::RewardHandler>> handlers;
        RewardedAd::HandlerId nextId = 1;
    };

    int initializations = 0;
    std::vector<std::shared_ptr<Ad>> ads;  // every advertisement made, in order

    void Initialize(std::function<void(const AdsInitializationStatus&)> completion) override {
        ++initializations;
        if (completion) completion({true, "scripted"});
    }
    std::unique_ptr<InterstitialAd> CreateInterstitial(std::string unitId) override {
        return std::make_unique<Interstitial>(Make(std::move(unitId), false));
    }
    std::unique_ptr<RewardedAd> CreateRewarded(std::string unitId) override {
        return std::make_unique<Rewarded>(Make(std::move(unitId), true));
    }

    /// The newest advertisement of `unitId` that has been shown (the one a test watches or
    /// closes), else the newest one; null when there is none.
    Ad* Find(const std::string& unitId) const {
        Ad* newest = nullptr;
        for (auto it = ads.rbegin(); it != ads.rend(); ++it) {
            if ((*it)->unitId != unitId) continue;
            if ((*it)->shows > 0) return it->get();
            if (!newest) newest = it->get();
        }
        return newest;
    }
    /// How many advertisements of `unitId` were made.
    std::size_t Count(const std::string& unitId) const {
        std::size_t n = 0;
        for (const auto& ad : ads) n += ad->unitId == unitId ? 1 : 0;
        return n;
    }
    /// Every load asked for so far completes.
    void FinishLoads() {
        for (const auto& ad : ads) ad->loaded = ad->loaded || ad->loadRequested;
    }
    /// The advertisement, once shown, was watched to the end: its reward handlers run, on this
    /// thread or on a worker thread of the client.
    static void Watch(Ad& ad, bool onWorkerThread = false) {
        if (ad.shows == 0) return;  // nothing on screen to watch
        auto pay = [&ad] {
            const auto handlers = ad.handlers;
            for (const auto& [id, handler] : handlers) {
                if (ad.owner) handler(*ad.owner, AdReward{"coins", 1});
            }
        };
        if (!onWorkerThread) return pay();
        std::thread worker(pay);
        worker.join();
    }

private:
    template <class Base>
    class Common : public Base {
    public:
        explicit Common(std::shared_ptr<Ad> ad) : _ad(std::move(ad)) {}
        void Load(const AdRequest&) override { _ad->loadRequested = true; }
        bool IsLoaded() const override { return _ad->loaded && _ad->shows == 0; }
        void Show() override {
            if (IsLoaded()) ++_ad->shows;
        }
        void SetClosedHandler(std::function<void()>) override {}

    protected:
        std::shared_ptr<Ad> _ad;
    };
    using Interstitial = Common<InterstitialAd>;
    class Rewarded final : public Common<RewardedAd> {
    public:
        explicit Rewarded(std::shared_ptr<Ad> ad) : Common(std::move(ad)) { _ad->owner = this; }
        ~Rewarded() override { _ad->owner = nullptr; }
        Rewarded(const Rewarded&) = delete;
        Rewarded& operator=(const Rewarded&) = delete;
        HandlerId AttachEarnedReward(RewardHandler handler) override {
            _ad->handlers.emplace_back(_ad->nextId, std::move(handler));
            return _ad->nextId++;
        }
        void DetachEarnedReward(HandlerId id) override {
            std::erase_if(_ad->handlers, [id](const auto& h) { return h.first == id; });
        }
    };

    std::shared_ptr<Ad> Make(std::string unitId, bool rewarded) {
        auto ad = std::make_shared<Ad>();
        ad->unitId = std::move(unitId);
        ad->rewarded = rewarded;
        ads.push_back(ad);
        return ad;
    }
};

inline const std::string kInterstitialUnit = "test/interstitial";
inline const std::string kRevivalUnit = "test/revival";
inline const std::string kCoinsUnit = "test/coins";

struct EndgameScene : RunScene {
    static constexpr int kMap = 2;

    MemoryProgressStore& store = Serve<ProgressStore, MemoryProgressStore>();
    RecordingAnalytics& analytics = Serve<AnalyticsClient, RecordingAnalytics>();
    ScriptedAds& ads = Serve<AdsClient, ScriptedAds>();
    UiSystem& ui = UiSystem::Install(world);

    int extraLives = 1;
    /// False: the advertisement configuration names no place (every unit identifier empty).
    /// Read by Start, which provides the configuration.
    bool unitsConfigured = true;
    float coinMultiplier = 1;
    int builds = 0;

    EndgameScene() {
        ProvideSprites(world);
        GameOver::Coins = 0;
        world.RegisterScene("Menu", 0, [](World&) {});
        world.RegisterScene("Map_2", kMap, [this](World&) { Build(); });
    }
    ~EndgameScene() {
        GameOver::Coins = 0;
        MenuController::_coinMultiplier.clear();
    }

    /// Loads the map with the settings chosen so far and runs its first frame, in which the
    /// rewarded advertisements start loading.
    void Start() {
        world.Provide(std::make_shared<AdUnits>(
            unitsConfigured
                ? AdUnits::Parse(R"({"interstitial": ")" + kInterstitialUnit + R"(", "rewardedRevival": ")" +
                                     kRevivalUnit + R"(", "rewardedCoins": ")" + kCoinsUnit + R"("})",
                                 "test")
                : AdUnits()));
        MenuController::_coinMultiplier = {1, coinMultiplier};
        world.LoadSceneNow("Map_2");
        Frames(1);
    }

    // The live objects of the loaded map.
    Player& Mage() const { return *world.FindObjectOfType<Player>(true); }
    GameController& Controller() const { return *world.FindObjectOfType<GameController>(true); }
    Revival& Offer() const { return *world.FindObjectOfType<Revival>(true); }
    GameOver& Screen() const { return *world.FindObjectOfType<GameOver>(true); }
    RevivalAd& ReviveAd() const { return *world.FindObjectOfType<RevivalAd>(true); }
    CoinsAd& DoubleAd() const { return *world.FindObjectOfType<CoinsAd>(true); }
    Animator& ScreenAnimator() const { return *Screen().GetComponent<Animator>(); }
    Animator& OfferAnimator() const { return *Offer().GetComponent<Animator>(); }
    Animator& ZoomAnimator() const {
        return *world.FindObjectOfType<CameraZoom>(true)->GetComponent<Animator>();
    }
    Text& CoinsText() const { return *Screen()._textCoins; }
    GameObject& Buttons() const { return *Screen()._buttons; }
    bool OfferShown() const { return Offer().Object().ActiveSelf(); }
    bool ScreenShown() const { return Screen().Object().ActiveSelf(); }
    int StoredCoins() const { return store.Get(StoreKeys::kCoins); }

    /// The run as Player::Death leaves it after a fatal hit, then the 3 s of game time until
    /// the run controller decides.
    void DieAndWait() {
        Mage().Value = 0;
        Mage().Death();
        Seconds(3.05);
    }
    /// Ends a run of `time` seconds with `kills` kills on the game-over screen, as a given-up
    /// run does (no revival offer).
    void EndRun(float time, int kills) {
        Score::Time = time;
        Score::enemiesKilled = kills;
        Controller().GameOver();
    }

private:
    template <class Interface, class Service>
    Service& Serve() {
        auto service = std::make_shared<Service>();
        world.Provide<Interface>(service);
        return *service;
    }

    void Build() {
        ++builds;
        MainCamera();
        RunScene::Mage();

        // The map's zoom is the content's camera business; the offer only triggers it.
        GameObject& zoom = Object("Zoom");
        zoom.AddComponent<Animator>([](Animator& a) {
            AnimatorController c;
            c.AddTrigger("ZoomIn");
            const int normal = c.AddState("Normal", AnimationClip("Normal", 1, WrapMode::Loop));
            const int in = c.AddState("ZoomedIn", AnimationClip("ZoomedIn", 1, WrapMode::ClampForever));
            c.AddTransition(normal, in).WhenTrigger("ZoomIn");
            c.Resolve();
            a.timeMode = TimeMode::Unscaled;
            a.SetController(std::move(c));
        });
        zoom.AddComponent<CameraZoom>();

        GameObject& canvas = Object("Canvas");
        canvas.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
        canvas.AddComponent<Canvas>();
        const content::EndOfRunPanels panels =
            content::BuildEndOfRunPanels(world, canvas.GetTransform(), content::MapSettings{});

        Object("GameController").AddComponent<GameController>([&](GameController& g) {
            g._extraLives = extraLives;
            g._revivalPanel = panels.revival;
            g._gameOverPanel = panels.gameOver;
        });
    }
};

}  // namespace rw::test
