// Shop: sells mages for coins in the menu. Mage 0 is owned from the start; showing an owned
// mage also chooses it for the next runs (SpawnMage reads "Mage" in every map scene); buying a
// mage spends its price, chooses it and unlocks the abilities that come with it. The mage
// buttons call ShowInformation with their index when selected, the buy button Buy().
#pragma once

#include "meta/MageSlot.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"

#include <string_view>
#include <vector>

namespace rw {

class AnimationPlayer;
class AudioSource;
class GameObject;
class LocalizedLabel;
class Text;

class Shop : public Behaviour {
public:
    /// The placeholder of `_numberOfAbilities`'s phrase that receives the count.
    static constexpr std::string_view kAbilitiesToken = "count";
    /// The clip of `_priceShake` played when a purchase is refused.
    static constexpr std::string_view kRefusalClip = "Shake";

    // ---- Scene values ------------------------------------------------------------------
    std::vector<MageSlot> _mages;
    /// Show the mage's name and advantages phrases.
    Ref<LocalizedLabel> _mageName;
    Ref<LocalizedLabel> _mageAdvantages;
    /// The price, coloured by whether the balance covers it.
    Ref<Text> _price;
    Color _enoughMoney{1.0f, 0.86f, 0.3f, 1};
    Color _notEnoughMoney{0.95f, 0.3f, 0.3f, 1};
    Ref<GameObject> _buttonBuy;
    /// The number of abilities the mage unlocks (token kAbilitiesToken); its parent object is
    /// the label that holds it.
    Ref<LocalizedLabel> _numberOfAbilities;
    /// Plays when a purchase goes through (may be empty).
    Ref<AudioSource> _purchaseSound;
    /// A tap on the buy button that the balance does not cover plays this sound and shakes the
    /// price (its animation player's clip kRefusalClip); both may be empty.
    Ref<AudioSource> _refusalSound;
    Ref<AnimationPlayer> _priceShake;
    /// The buy button's tint while the balance does not cover the price: it looks disabled but
    /// still takes the tap that explains why.
    Color _cannotAffordTint{0.55f, 0.55f, 0.6f, 1};

    // ---- State -------------------------------------------------------------------------
    /// Index of the mage whose details are shown.
    int indexMage = 0;

    /// Seeds "Mage_0" and shows the chosen mage.
    void OnCreate() override;

    /// Shows the details of mage `i`; an owned mage is also chosen.
    void ShowInformation(int i);
    /// Buys the shown mage when the shown balance covers its price; otherwise refuses it audibly
    /// and visibly.
    void Buy();

private:
    /// Tints the buy button by whether the balance covers the shown mage's price.
    void ShowAffordable(bool affordable);
};

}  // namespace rw
