// MenuController: the menu's map choice. It shows one map at a time (picture, title,
// description, best time, stars with their thresholds, coin bonus), steps to the previous or
// the next unlocked map, starts a run on the shown map, and when the menu opens awards the
// stars the shown map's best time has earned since the last visit, one by one, unlocking the
// next map with its abilities once the map is passed.
//
// The coin multiplier table (records/CoinMultipliers) outlives the menu: content fills it from
// the maps' tuning when the program starts, so a map scene started without the menu
// (--scene Map_2) finds its multiplier, and the menu refills it with the same values; the
// game-over screen reads it to pay a run.
//
// The switch buttons call ChangeMap(-1) and ChangeMap(+1), the play button Play().
#pragma once

#include "meta/Map.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/ui/Event.hpp"
#include "records/CoinMultipliers.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace rw {

class GameObject;
class Image;
class LocalizedLabel;
class Text;

class MenuController : public Behaviour {
public:
    /// The placeholder of the bonus label's phrase that receives the bonus in percent.
    static constexpr std::string_view kBonusToken = "percent";

    // ---- Scene values ------------------------------------------------------------------
    /// Shows the map's picture.
    Ref<Image> _map;
    /// The shown map's best time.
    Ref<Text> _time;
    /// Show the phrases of the map's title and description.
    Ref<LocalizedLabel> _mapTitle;
    Ref<LocalizedLabel> _mapDiscription;
    /// Holds the coin bonus in percent (token kBonusToken); its parent object is the bonus label.
    Ref<LocalizedLabel> _coinMultiplierToken;
    /// The star icons, each with an animation that plays when the star is awarded.
    std::vector<Ref<GameObject>> _stars;
    /// The threshold shown under each star.
    std::vector<Ref<Text>> _starsText;
    /// Waits of the unlocking sequence, in scaled seconds.
    float _unlockingStartDelay = 0.5f;
    float _unlockingDelay = 0.6f;
    float _unlockingDelayStars = 0.45f;
    /// Raised after a new map has been unlocked.
    Event<> _unlockingMap;
    /// The buttons that show the previous and the next map.
    Ref<GameObject> _switchLeft;
    Ref<GameObject> _switchRight;
    /// Every map; element k is map number k + 1, played in the scene "Map_" + (k + 1).
    std::vector<Map> _maps;

    /// Coin multiplier of each map: element n - 1 for map n (the table in CoinMultipliers).
    static inline std::vector<float>& _coinMultiplier = CoinMultipliers::table;

    // ---- State -------------------------------------------------------------------------
    /// Index (from 0) of the shown map.
    int _indexMap = 0;

    /// The multiplier of map `mapNumber` (from 1), or nothing for a map the table lacks.
    static std::optional<float> CoinMultiplierOf(int mapNumber);

    /// Seeds "Map_1" and refills the coin multiplier table.
    void OnCreate() override;
    /// Shows the map stored in "CurrentMap" and starts the unlocking sequence.
    void OnStart() override;
    /// The key R loads the menu again.
    void OnUpdate() override;

    /// Adds `direction` to the shown map's index and refreshes the whole display.
    void ChangeMap(int direction);
    /// Starts a run on the shown map.
    void Play();

    /// The unlocking sequence is running (for the state line).
    bool IsUnlocking() const { return _unlocking; }
    /// Star icon `i` is shown.
    bool StarShown(int i) const;

private:
    Sequence Unlocking();
    /// Some star that is hidden has a threshold `best` reaches.
    bool StarToAward(int k, int best) const;
    void ShowSwitchLeft() const;

    bool _unlocking = false;
};

}  // namespace rw
