#include "meta/MenuController.hpp"

#include "meta/AbilityCollection.hpp"
#include "platform/anim/AnimationPlayer.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/AdsClient.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/services/ProgressStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "records/AnalyticsEvents.hpp"
#include "records/StoreKeys.hpp"
#include "run/Score.hpp"

#include <cstddef>
#include <string>

namespace rw {
namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

/// Clears the running flag however the sequence ends, also when leaving the menu cuts it short.
struct RunningFlag {
    bool& flag;
    explicit RunningFlag(bool& f) : flag(f) { flag = true; }
    ~RunningFlag() { flag = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
};

}  // namespace

std::optional<float> MenuController::CoinMultiplierOf(int mapNumber) {
    return CoinMultipliers::Of(mapNumber);
}

void MenuController::OnCreate() {
    if (ProgressStore* store = GetWorld().Service<ProgressStore>()) store->Set(StoreKeys::Map(1), 1);
    _coinMultiplier.clear();
    for (const Map& map : _maps) _coinMultiplier.push_back(map.CoinMultiplier);
}

void MenuController::OnStart() {
    const ProgressStore* store = GetWorld().Service<ProgressStore>();
    int current = store ? store->Get(StoreKeys::kCurrentMap, 1) : 1;
    if (current < 1 || current > static_cast<int>(_maps.size())) {
        // Only a store edited from outside holds such a number; the menu starts on map 1
        // rather than showing a map that does not exist.
        log::Warnf("menu: \"{}\" = {} names no map (there are {}); showing map 1", StoreKeys::kCurrentMap,
                   current, _maps.size());
        current = 1;
    }
    // The index starts at 0, so this shows the stored map.
    ChangeMap(current - 1 - _indexMap);
    StartSequence(Unlocking());
}

void MenuController::OnUpdate() {
    const Input* input = Input::Of(GetWorld());
    if (input && input->GetKeyDown("R")) GetWorld().ReloadScene();
}

bool MenuController::StarShown(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= _stars.size()) return false;
    const GameObject* star = _stars[static_cast<std::size_t>(i)].Get();
    return star && star->ActiveSelf();
}

void MenuController::ChangeMap(int direction) {
    const int k = _indexMap + direction;
    if (k < 0 || k >= static_cast<int>(_maps.size())) {
        // The switches are shown only where a neighbour exists; a call past either end is
        // refused rather than reading outside the list.
        log::Infof("menu: no map at index {} ({} maps)", k, _maps.size());
        return;
    }
    World& world = GetWorld();
    ProgressStore* store = world.Service<ProgressStore>();
    const Map& map = _maps[static_cast<std::size_t>(k)];
    const int n = k + 1;
    _indexMap = k;
    if (store) store->Set(StoreKeys::kCurrentMap, n);
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        SetShown(_stars[i], store && store->Has(StoreKeys::Star(static_cast<int>(i), k)));
    }
    for (std::size_t i = 0; i < _starsText.size() && i < map.Stars.size(); ++i) {
        if (Text* text = _starsText[i].Get()) text->SetText(Score::GetTime(map.Stars[i]));
    }
    if (Text* time = _time.Get())
        time->SetText(Score::GetTime(store ? store->Get(StoreKeys::BestTime(n)) : 0));
    if (Image* picture = _map.Get()) picture->sprite = map.Sprite;
    const std::string prefix = "Map_" + std::to_string(n);
    if (LocalizedLabel* title = _mapTitle.Get()) title->SetName(prefix + "_Title");
    if (LocalizedLabel* description = _mapDiscription.Get()) description->SetName(prefix + "_Discription");
    // Single precision, as the table holds it: 1.2 shows 20, not 20.0000048.
    const float multiplier = _coinMultiplier.size() > static_cast<std::size_t>(k)
                                 ? _coinMultiplier[static_cast<std::size_t>(k)]
                                 : map.CoinMultiplier;
    if (LocalizedLabel* token = _coinMultiplierToken.Get()) {
        if (Transform* label = token->GetTransform().Parent()) label->Object().SetActive(multiplier != 1.0f);
        token->SetToken(kBonusToken, (multiplier - 1.0f) * 100.0f);
    }
    SetShown(_switchLeft, k != 0);
    SetShown(_switchRight, store && store->Has(StoreKeys::Map(k + 2)));
}

void MenuController::Play() {
    World& world = GetWorld();
    world.LoadScene("Map_" + std::to_string(_indexMap + 1));
    const ProgressStore* store = world.Service<ProgressStore>();
    AnalyticsEvents::Send(world, AnalyticsEvents::GameStart(store ? store->Get(StoreKeys::kMage) : 0));
}

bool MenuController::StarToAward(int k, int best) const {
    const Map& map = _maps[static_cast<std::size_t>(k)];
    for (std::size_t i = 0; i < _stars.size() && i < map.Stars.size(); ++i) {
        if (!StarShown(static_cast<int>(i)) && best >= map.Stars[i]) return true;
    }
    return false;
}

void MenuController::ShowSwitchLeft() const {
    SetShown(_switchLeft, _indexMap != 0);
}

Sequence MenuController::Unlocking() {
    World& world = GetWorld();
    ProgressStore* store = world.Service<ProgressStore>();
    if (!store || _maps.empty()) co_return;
    // Stars and unlocks are awarded where the player sees them: after the leaving advertisement.
    while (AdvertisementCovers(world)) co_await NextFrame{};
    const RunningFlag running(_unlocking);
    // The switches stay hidden while the sequence runs, so the shown map is the one it began on.
    const int k = _indexMap;
    const int n = k + 1;
    const Map& map = _maps[static_cast<std::size_t>(k)];
    const bool lastMap = k + 1 >= static_cast<int>(_maps.size());

    const int best = store->Get(StoreKeys::BestTime(n));
    // Once the next map is open there is no unlock left to pay, but a better time still earns the
    // stars it reaches: a map passed on its first star would otherwise keep the other two out of
    // reach for good. With no star to award the sequence ends at once.
    const bool nextOpen = store->Has(StoreKeys::Map(k + 2));
    const bool starsToAward = StarToAward(k, best);
    if (nextOpen) {
        // Nothing is owed any more once the next map is open.
        if (store->Has(StoreKeys::UnlockOwed(n))) store->Erase(StoreKeys::UnlockOwed(n));
        if (!starsToAward) co_return;
    }
    SetShown(_switchLeft, false);
    SetShown(_switchRight, false);
    // The second star's key, and strictly more than the first threshold.
    const bool passedFirst = !nextOpen && !map.Stars.empty() && map.Stars[0] < best;
    // A visit cut short before the unlock (the menu left during a wait, the program killed) would
    // otherwise leave the next map locked for good once a star had been stored. The unlock is still
    // owed, and is paid now: recorded by its own key, or, in a store from before that key, known
    // from a stored second star.
    const bool owed =
        !lastMap && !nextOpen &&
        (store->Has(StoreKeys::UnlockOwed(n)) || (store->Has(StoreKeys::Star(1, k)) && passedFirst));
    const bool unlock = (!store->Has(StoreKeys::Star(1, k)) && passedFirst) || owed;
    if (!starsToAward && !owed) {
        ShowSwitchLeft();
        co_return;
    }
    // Recorded before the first wait: the stars are stored one by one, and once the first is, this
    // visit can no longer be told apart from one that earned no unlock.
    if (unlock && !lastMap) store->Set(StoreKeys::UnlockOwed(n), 1);
    if (starsToAward) {
        co_await WaitSeconds{_unlockingStartDelay};
        // The stars earned by the best time, one after another.
        for (std::size_t i = 0; i < _stars.size() && i < map.Stars.size(); ++i) {
            const int star = static_cast<int>(i);
            if (StarShown(star) || best < map.Stars[i]) continue;
            co_await WaitSeconds{_unlockingDelayStars};
            AnalyticsEvents::Send(world, AnalyticsEvents::Stars(n, star + 1));
            if (GameObject* icon = _stars[i].Get()) {
                icon->SetActive(true);
                if (auto* animation = icon->GetComponent<AnimationPlayer>()) {
                    animation->Stop();
                    animation->Play();
                }
            }
            store->Set(StoreKeys::Star(star, k), 1);
        }
    }
    if (!unlock) {
        ShowSwitchLeft();
        SetShown(_switchRight, nextOpen);
        co_return;
    }
    co_await WaitSeconds{_unlockingDelay};

    // The unlock itself.
    ShowSwitchLeft();
    AnalyticsEvents::Send(world, AnalyticsEvents::MapPassed(n, best));
    if (lastMap) co_return;
    store->Set(StoreKeys::Map(k + 2), 1);
    store->Erase(StoreKeys::UnlockOwed(n));
    ChangeMap(+1);
    // The abilities of the map just unlocked.
    if (AbilityCollection* collection = AbilityCollection::Instance()) {
        collection->NewAbility(_maps[static_cast<std::size_t>(k + 1)].NewAbilities);
    }
    if (_unlockingMap.HasListeners()) _unlockingMap.Invoke();
    ShowSwitchLeft();
}

}  // namespace rw
