// The built-in player: keeps the mage alive by steering away from the enemies close to it,
// gathers pick-ups when that is safe, takes abilities by an order of preference that mixes
// weapons with survival (an evolvable one it holds comes first, toward its evolution; a build
// short of weapons takes a new weapon first), and leaves the pause panel. At the
// end of a run it takes the revival when the advertisement for it is ready and declines
// otherwise, takes the doubled coins the same way, and leaves the game-over screen for the
// menu, closing the interstitial on the way; in the menu, once it has settled, it buys the
// cheapest mage it can afford, turns to the newest open map whose stars are not all earned and
// starts the next run. It reads the world only to decide and acts only through taps and the joystick, as a
// player would.
#include "app/Autopilot.hpp"

#include "endgame/GameOver.hpp"
#include "meta/Coins.hpp"
#include "meta/MenuController.hpp"
#include "meta/NewAbilityPanel.hpp"
#include "meta/Shop.hpp"
#include "platform/core/World.hpp"
#include "platform/services/ProgressStore.hpp"
#include "progression/Abilities.hpp"
#include "progression/Ability.hpp"
#include "progression/Bonus.hpp"
#include "progression/BonusHP.hpp"
#include "progression/BonusSpawner.hpp"
#include "records/StoreKeys.hpp"
#include "run/GameController.hpp"
#include "run/Pause.hpp"
#include "run/Player.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace rw::app {
namespace {

/// A weapon, then a survival pick, and so on: damage keeps the waves thin, health and speed keep
/// the mage alive while they are not. Titles not listed come after these, in offer order. An
/// evolvable ability in play goes before all of them (Rank below).
constexpr std::array<std::string_view, 16> kPreference = {
    "Thunderstorm", "Vitality",     "Satellite",       "Regeneration",   "Spirit", "Haste",
    "Blizzard",     "Flamethrower", "Laser",           "ElectricZone",   "Shield", "Intelligence",
    "FastRecharge", "Magnet",       "Invulnerability", "ExperienceGains"};

/// The abilities that hurt enemies on their own.
constexpr std::array<std::string_view, 7> kWeapons = {
    "Satellite", "Spirit", "Blizzard", "Thunderstorm", "ElectricZone", "Flamethrower", "Laser"};
/// A build holding fewer weapons than this takes a new one before anything else.
constexpr int kWantedWeapons = 2;

/// Enemies closer than this are steered away from.
constexpr float kDangerRadius = 4.5f;
/// How far ahead each candidate direction is judged.
constexpr float kLookAhead = 1.5f;
constexpr int kDirections = 16;
/// Below this share of health, health pick-ups count double.
constexpr float kHurtShare = 0.6f;
/// Real seconds an end-of-run screen is given to offer its advertisement (the buttons that
/// show one are usable only while it is ready) before the player goes on without it; also how
/// long the result is looked at before leaving.
constexpr float kAdPatience = 2.5f;
/// Real seconds the menu is looked at before the next run, and at most how long its coins and
/// unlocks are waited for.
constexpr float kMenuGlance = 0.5f;
constexpr float kMenuPatience = 15.0f;

int Rank(std::string_view title) {
    for (std::size_t i = 0; i < kPreference.size(); ++i) {
        if (kPreference[i] == title) return static_cast<int>(i);
    }
    return static_cast<int>(kPreference.size());
}

/// An evolvable ability already in play is raised before anything else, the nearest to its
/// evolution first: one evolved weapon outlasts several weak ones.
bool IsWeapon(std::string_view title) {
    return std::find(kWeapons.begin(), kWeapons.end(), title) != kWeapons.end();
}

/// `weaponsHeld` is how many weapons the build has: below kWantedWeapons a new weapon comes
/// before even an evolution.
int Rank(const Ability& ability, int weaponsHeld) {
    if (weaponsHeld < kWantedWeapons && ability.Level == 0 && IsWeapon(ability.Title)) return -100;
    if (ability.EvolutionB && ability.Level > 0) return -ability.Level;
    return Rank(ability.Title);
}

class Brain final : public AutopilotBrain {
public:
    Brain() {
        // Room for a late run's crowd from the start, so the lists do not grow while it thickens.
        _tagged.reserve(4096);
        _enemies.reserve(1024);
        _bonuses.reserve(512);
    }
    void Think(const World& world, ScriptActions& actions) override {
        const float dt = world.Time().UnscaledDeltaTime();
        if (world.ActiveSceneName() == "Menu") {
            InMenu(world, actions, dt);
            return;
        }
        _menuSeconds = 0;
        if (const EndOfRun end = EndOfRunShown(world); end.gameOver || end.revival) {
            Let(actions);
            // A declined offer stays under the game-over screen while it closes. The game-over
            // screen is answered once its buttons show with the run's payout: the doubled coins,
            // then a look at the result and off to the menu. The revival offer: the
            // advertisement, else the decline; once the advertisement has paid, it closes itself.
            if (end.gameOver) {
                _ending.Answer(actions, dt, end.gameOver->PaidOut(), "DoubleCoinsButton", "MenuButton");
            } else {
                _offer.Answer(actions, dt, true, "ReviveButton", "DeclineButton");
            }
            return;
        }
        _offer = {};
        _ending = {};
        // The pause panel first: it lies over a level-up panel shown when the game was sent away.
        if (const Pause* pause = world.FindObjectOfType<Pause>(true); pause && pause->IsOpen()) {
            Let(actions);
            actions.Tap("ResumeButton");
            return;
        }
        if (const Abilities* panel = world.FindObjectOfType<Abilities>(true);
            panel && panel->Object().ActiveInHierarchy()) {
            Let(actions);
            ChooseAbility(*panel, actions);
            return;
        }
        Steer(world, actions);
    }

    void Release(ScriptActions& actions) override { Let(actions); }

private:
    /// An end-of-run screen with an advertisement button: how long nothing has happened on it,
    /// and whether the advertisement was asked for.
    struct EndScreen {
        float idleSeconds = 0;
        bool adAsked = false;

        /// Waits while the screen is not `ready` or an advertisement shows; taps `adButton` once
        /// (it takes the tap only while its advertisement is ready), else, after a moment,
        /// `otherwise`.
        void Answer(ScriptActions& actions, float dt, bool ready, const std::string& adButton,
                    const std::string& otherwise) {
            if (!ready || actions.AdOnScreen()) {
                idleSeconds = 0;
                return;
            }
            idleSeconds += dt;
            if (!adAsked && !actions.Tap(adButton)) {
                adAsked = true;
                idleSeconds = 0;
                return;
            }
            if (idleSeconds >= kAdPatience) actions.Tap(otherwise);
        }
    };

    struct EndOfRun {
        bool revival = false;
        const GameOver* gameOver = nullptr;  // the shown game-over screen
    };

    static EndOfRun EndOfRunShown(const World& world) {
        EndOfRun end;
        const GameController* controller = world.FindObjectOfType<GameController>(true);
        if (!controller) return end;
        const GameObject* revival = controller->_revivalPanel.Get();
        const GameObject* gameOver = controller->_gameOverPanel.Get();
        end.revival = revival && revival->ActiveInHierarchy();
        if (gameOver && gameOver->ActiveInHierarchy()) end.gameOver = gameOver->GetComponent<GameOver>();
        return end;
    }

    /// The menu after a run: the interstitial is closed, new abilities are acknowledged, and the
    /// next run starts once the coins have flown in and the map's stars and unlocks are done.
    void InMenu(const World& world, ScriptActions& actions, float dt) {
        _menuSeconds += dt;
        if (actions.AdOnScreen()) {
            actions.Tap("AdCloseButton");
            return;
        }
        if (const NewAbilityPanel* panel = NewAbilityPanel::Instance(); panel && panel->IsOpen()) {
            actions.Tap("NewAbilitiesCloseButton");
            return;
        }
        const MenuController* controller = world.FindObjectOfType<MenuController>();
        const Coins* wallet = Coins::Instance();
        const bool busy = (controller && controller->IsUnlocking()) || GameOver::Coins > 0 ||
                          (wallet && wallet->CoinsInFlight() > 0);
        if (_menuSeconds < kMenuGlance || (busy && _menuSeconds < kMenuPatience)) return;
        const ProgressStore* store = world.Service<ProgressStore>();
        if (store && Shopping(world, *store, actions)) return;
        // A tap refused while the menu still animates is simply tried again next frame.
        if (controller && store) {
            const int wanted = WantedMap(*controller, *store);
            if (wanted > controller->_indexMap) {
                actions.Tap("MapRightButton");
                return;
            }
            if (wanted < controller->_indexMap) {
                actions.Tap("MapLeftButton");
                return;
            }
        }
        actions.Tap("PlayButton");
    }

    /// The index of the newest open map with a star still to earn, else of the newest open map.
    static int WantedMap(const MenuController& controller, const ProgressStore& store) {
        int newest = 0;
        for (int n = 2; n <= static_cast<int>(controller._maps.size()); ++n) {
            if (store.Get(StoreKeys::Map(n)) != 1) break;
            newest = n - 1;
        }
        for (int k = newest; k >= 0; --k) {
            for (int star = 0; star < 3; ++star) {
                if (store.Get(StoreKeys::Star(star, k)) != 1) return k;
            }
        }
        return newest;
    }

    /// Buys the cheapest mage the balance covers, one tap a frame: the shop, the mage, the buy
    /// button, and out again. False once there is nothing to buy and the shop is closed.
    static bool Shopping(const World& world, const ProgressStore& store, ScriptActions& actions) {
        const Shop* shop = world.FindObjectOfType<Shop>(true);
        if (!shop) return false;
        int wanted = -1;
        for (int m = 0; m < static_cast<int>(shop->_mages.size()); ++m) {
            const int price = shop->_mages[static_cast<std::size_t>(m)].Price;
            if (store.Get(StoreKeys::OwnedMage(m)) == 1 || price > store.Get(StoreKeys::kCoins)) continue;
            if (wanted < 0 || price < shop->_mages[static_cast<std::size_t>(wanted)].Price) wanted = m;
        }
        const GameObject* panel = world.FindByName("ShopPanel", true);
        const bool open = panel && panel->ActiveInHierarchy();
        if (wanted < 0) {
            if (!open) return false;
            actions.Tap("ShopCloseButton");
            return true;
        }
        if (!open) {
            actions.Tap("ShopButton");
        } else if (shop->indexMage != wanted) {
            actions.Tap("Mage" + std::to_string(wanted));
        } else {
            actions.Tap("BuyButton");
        }
        return true;
    }

    void Let(ScriptActions& actions) {
        if (_held == Vec2(0, 0)) return;
        _held = Vec2(0, 0);
        actions.Joystick(0, 0);
    }

    static void ChooseAbility(const Abilities& panel, ScriptActions& actions) {
        if (panel.EvolutionPageShown()) {
            // The variants differ by ability; the first is as good a rule as any.
            for (int j = 0; j < 3; ++j) {
                if (!actions.Tap("Evolution" + std::to_string(j))) return;
            }
            return;
        }
        // Offer() lists the shown buttons in order; hidden ones only ever follow them.
        const std::vector<Ability*> offer = panel.Offer();
        int weaponsHeld = 0;
        // The pool holds the copies in play (an evolved one has left it, and counts no more).
        for (const Ref<Ability>& entry : panel._abilities) {
            const Ability* held = entry.Get();
            if (held && held->Level > 0 && IsWeapon(held->Title)) ++weaponsHeld;
        }
        std::vector<int> order;
        for (std::size_t i = 0; i < offer.size(); ++i) order.push_back(static_cast<int>(i));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return Rank(*offer[static_cast<std::size_t>(a)], weaponsHeld) <
                   Rank(*offer[static_cast<std::size_t>(b)], weaponsHeld);
        });
        // A button that cannot be tapped yet (still covered) leaves the next best to try.
        for (const int i : order) {
            if (!actions.Tap("Choice" + std::to_string(i))) return;
        }
    }

    void Steer(const World& world, ScriptActions& actions) {
        const Player* mage = world.FindObjectOfType<Player>();
        if (!mage) {
            Let(actions);
            return;
        }
        const Vec2 here(mage->GetTransform().Position());
        _enemies.clear();
        world.FindAllWithTag("Enemy", _tagged);
        for (const GameObject* enemy : _tagged) {
            const Vec2 at(enemy->GetTransform().Position());
            if (glm::distance(at, here) < kDangerRadius) _enemies.push_back(at);
        }
        Pickups(world);
        const std::optional<Vec2> pickup = NearestPickup(_bonuses, *mage, here);

        Vec2 best(0, 0);
        float bestScore = _enemies.empty() ? 0 : Danger(here);
        if (!pickup && _enemies.empty()) {
            Hold(actions, best);
            return;
        }
        for (int k = 0; k < kDirections; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / kDirections;
            const Vec2 direction(std::cos(angle), std::sin(angle));
            float score = -Danger(here + direction * kLookAhead);
            if (pickup) score += 0.35f * glm::dot(direction, glm::normalize(*pickup - here));
            if (k == 0 || score > bestScore) {
                bestScore = score;
                best = direction;
            }
        }
        Hold(actions, best);
    }

    /// How threatening a spot is: closeness to every near enemy, steeply so close by.
    float Danger(const Vec2& spot) const {
        float danger = 0;
        for (const Vec2& enemy : _enemies) {
            const float d = std::max(glm::distance(spot, enemy), 0.25f);
            danger += 1 / (d * d);
        }
        return danger;
    }

    /// The pick-ups shown now, in the order they were made: those of the map's pick-up spawner,
    /// which keeps them all as its children. A look at its children, not at every component of
    /// a crowded scene.
    void Pickups(const World& world) {
        _bonuses.clear();
        const BonusSpawner* spawner = _bonusSpawner.Get();
        if (!spawner) {
            _bonusSpawner = world.FindObjectOfType<BonusSpawner>();
            spawner = _bonusSpawner.Get();
            if (!spawner) return;
        }
        for (const Transform* child : spawner->GetTransform().Children()) {
            if (!child->Object().ActiveInHierarchy()) continue;
            if (Bonus* bonus = child->Object().GetComponent<Bonus>()) _bonuses.push_back(bonus);
        }
    }

    static std::optional<Vec2> NearestPickup(const std::vector<Bonus*>& bonuses, const Player& mage,
                                             const Vec2& here) {
        const bool hurt = mage._maxHealth > 0 && mage.Value < kHurtShare * mage._maxHealth;
        std::optional<Vec2> nearest;
        float nearestCost = std::numeric_limits<float>::max();
        for (const Bonus* bonus : bonuses) {
            const Vec2 at(bonus->GetTransform().Position());
            float cost = glm::distance(at, here);
            if (hurt && dynamic_cast<const BonusHP*>(bonus)) cost *= 0.5f;
            if (cost < nearestCost) {
                nearestCost = cost;
                nearest = at;
            }
        }
        return nearest;
    }

    void Hold(ScriptActions& actions, const Vec2& direction) {
        if (direction == _held) return;
        _held = direction;
        actions.Joystick(direction.x, direction.y);
    }

    Vec2 _held{0, 0};
    // Kept from frame to frame so a steady frame allocates nothing.
    std::vector<Vec2> _enemies;
    std::vector<GameObject*> _tagged;
    std::vector<Bonus*> _bonuses;
    Ref<BonusSpawner> _bonusSpawner;
    EndScreen _offer;
    EndScreen _ending;
    float _menuSeconds = 0;
};

}  // namespace

std::unique_ptr<AutopilotBrain> MakeAutopilotBrain() {
    return std::make_unique<Brain>();
}

}  // namespace rw::app
