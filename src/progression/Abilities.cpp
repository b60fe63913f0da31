#include "progression/Abilities.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/services/ProgressStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progression/Ability.hpp"
#include "progression/Experience.hpp"
#include "records/StoreKeys.hpp"
#include "run/Player.hpp"

#include <string>

namespace rw {
namespace {

constexpr float kPickInvulnerability = 1;

std::string Translation(const World& world, const std::string& name) {
    const Localization* localization = world.Service<Localization>();
    if (!localization) return {};
    return localization->Translate(name).value_or(std::string());
}

std::string Green(std::string_view text) {
    std::string wrapped(Abilities::kGreenOpen);
    wrapped += text;
    wrapped += Abilities::kGreenClose;
    return wrapped;
}

Transform* Child(const Transform& parent, std::size_t index) {
    const auto& children = parent.Children();
    return index < children.size() ? children[index] : nullptr;
}

template <class T>
T* ChildComponent(const Transform& parent, std::size_t index) {
    Transform* child = Child(parent, index);
    return child ? child->Object().GetComponent<T>() : nullptr;
}

/// The page a list of buttons stands on: the parent of its first button.
GameObject* PageOf(const std::vector<Ref<Transform>>& buttons) {
    if (buttons.empty()) return nullptr;
    const Transform* first = buttons.front().Get();
    const Transform* page = first ? first->Parent() : nullptr;
    return page ? &page->Object() : nullptr;
}

}  // namespace

void Abilities::OnCreate() {
    if (GameObject* camera = GetWorld().FindWithTag("MainCamera"))
        _animatorVignette = camera->GetComponent<Animator>();
}

void Abilities::OnStart() {
    FindPlayer();
}

void Abilities::FindPlayer() {
    const World& world = GetWorld();
    if (GameObject* mage = world.FindWithTag("Player")) _player = mage->GetComponent<Player>();
    // A level-up during the death delay: the mage is hidden, and its picks count all the same.
    if (!_player) _player = world.FindObjectOfType<Player>(true);
}

void Abilities::OnEnable() {
    World& world = GetWorld();
    // (first, so an empty pool can still leave the run going)
    Filter();
    // Nothing left to offer: the level-up passes without a panel rather than a panel that
    // cannot be closed.
    if (_abilities.empty()) {
        Object().SetActive(false);
        return;
    }
    world.SetTimeScale(0);
    _level += 1;
    const ProgressStore* store = world.Service<ProgressStore>();
    const int maxLevel = store ? store->Get(StoreKeys::kMaxLevel) : 0;
    _levelToken.SetValue(world, std::to_string(_level) + "/" + std::to_string(maxLevel));
    if (GameObject* page = PageOf(_abilityButtons)) page->SetActive(true);
    if (GameObject* page = PageOf(_evolutionButtons)) page->SetActive(false);
    DrawOffer();
    // A pool smaller than the offer leaves the spare buttons hidden.
    for (std::size_t i = 0; i < _abilityButtons.size(); ++i) {
        Transform* button = _abilityButtons[i].Get();
        if (!button) continue;
        const Ability* ability = i < _indexAbilities.size() ? PoolEntry(_indexAbilities[i]) : nullptr;
        if (ability) {
            ShowButton(static_cast<int>(i), *ability);
        } else {
            button->Object().SetActive(false);
        }
    }
    if (Animator* animator = _animatorVignette.Get()) animator->SetTrigger("Vignette");
}

void Abilities::Filter() {
    if (_cleaning) return;
    _cleaning = true;
    const ProgressStore* store = GetWorld().Service<ProgressStore>();
    for (std::size_t i = 0; i < _abilities.size();) {
        const Ability* ability = _abilities[i].Get();
        // An absent key reads as locked; erasing moves the next entry into this position.
        if (!ability || !store || !store->Has(ability->Key())) {
            _abilities.erase(_abilities.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void Abilities::DrawOffer() {
    std::vector<int> positions;
    positions.reserve(_abilities.size());
    for (std::size_t p = 0; p < _abilities.size(); ++p) positions.push_back(static_cast<int>(p));
    // Every ordered selection of distinct positions is equally likely.
    Random& random = GetWorld().GetRandom();
    _indexAbilities.assign(kOfferSize, -1);
    for (int slot = 0; slot < kOfferSize && !positions.empty(); ++slot) {
        const int k = random.Range(0, static_cast<int>(positions.size()));
        _indexAbilities[static_cast<std::size_t>(slot)] = positions[static_cast<std::size_t>(k)];
        positions.erase(positions.begin() + k);
    }
}

void Abilities::ShowButton(int i, const Ability& ability) {
    const World& world = GetWorld();
    Transform& button = *_abilityButtons[static_cast<std::size_t>(i)].Get();
    const std::string prefix = "Ability_" + ability.Title;
    if (Image* icon = ChildComponent<Image>(button, 0)) icon->sprite = ability.Icon;
    if (Text* title = ChildComponent<Text>(button, 1)) title->SetText(Translation(world, prefix + "_Title"));
    if (LocalizedLabel* level = ChildComponent<LocalizedLabel>(button, 3))
        level->SetToken(kLevelToken, ability.Level + 1);
    std::string text;
    if (ability.Level > 3 && ability.EvolutionB) {
        text = Green(Translation(world, "Ability_Evolution"));
    } else {
        const Localization* localization = world.Service<Localization>();
        const std::optional<std::string> description =
            localization ? localization->Translate(prefix + "_Discription") : std::nullopt;
        if (description) text = *description + "\n";
        // A new ability with a description shows that alone; otherwise the next upgrade follows.
        if (!(ability.Level < 1 && description)) text += Green(Translation(world, prefix + "_Upgrade"));
    }
    if (Text* description = ChildComponent<Text>(button, 2)) description->SetText(std::move(text));
    button.Object().SetActive(true);
}

void Abilities::ChooseTheAbility(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= _indexAbilities.size()) return;
    const int position = _indexAbilities[static_cast<std::size_t>(i)];
    Ability* ability = PoolEntry(position);
    if (!ability) return;  // a hidden button: nothing was offered there
    if (!_player) FindPlayer();
    if (ability->Level != 0) {
        // The run stays paused until a variant is picked.
        if (ability->Level > 3 && ability->EvolutionB) {
            ShowEvolutionPage(i);
            return;
        }
        ability->PickUpgrade();
        ability->Level += 1;
        if (ability->Level == Ability::kMaxLevel) {
            _abilities.erase(_abilities.begin() + position);
        }
    } else if (Player* player = _player.Get()) {
        // The copy runs its own creation step at once, often applying its first level there;
        // under a hidden mage, when the mage is shown again.
        Ability& copy = GetWorld().Instantiate(*ability, &player->GetTransform());
        _abilities[static_cast<std::size_t>(position)] = copy;
        copy.Level = ability->Level + 1;
    }
    Close();
}

void Abilities::ShowEvolutionPage(int index) {
    const World& world = GetWorld();
    _indexEvolution = _indexAbilities[static_cast<std::size_t>(index)];
    const Ability* ability = PoolEntry(_indexEvolution);
    if (!ability) return;
    const std::string prefix = "Ability_" + ability->Title;
    for (std::size_t j = 0; j < _evolutionButtons.size(); ++j) {
        const Transform* button = _evolutionButtons[j].Get();
        if (!button) continue;
        if (Image* icon = ChildComponent<Image>(*button, 0)) icon->sprite = ability->Icon;
        if (Text* name = ChildComponent<Text>(*button, 1)) {
            name->SetText(Translation(world, prefix + "_Evolution" + std::to_string(j + 1)));
        }
    }
    if (GameObject* page = PageOf(_evolutionButtons)) {
        if (Text* title = ChildComponent<Text>(page->GetTransform(), 0)) {
            title->SetText(Translation(world, prefix + "_Title"));
        }
        page->SetActive(true);
    }
    if (GameObject* page = PageOf(_abilityButtons)) page->SetActive(false);
}

void Abilities::Evolution(int i) {
    Ability* ability = PoolEntry(_indexEvolution);
    if (!ability || !EvolutionPageShown()) return;
    ability->PickEvolution(i);
    // Its level stays 4; the evolved ability stays in play on the mage.
    _abilities.erase(_abilities.begin() + _indexEvolution);
    Close();
}

void Abilities::Close() {
    // Still shown here, so it does not count itself.
    RunHold::Release(GetWorld(), *this);
    if (Player* player = _player.Get()) {
        // Does nothing while the mage already is invulnerable.
        player->Invulnerability(kPickInvulnerability, true);
        player->Ability();
    }
    Object().SetActive(false);
    // A surplus that covers the next requirement opens the panel again, with a fresh offer.
    if (Experience* experience = Experience::Instance()) experience->AddExperience(0);
}

Ability* Abilities::PoolEntry(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= _abilities.size()) return nullptr;
    return _abilities[static_cast<std::size_t>(position)].Get();
}

std::vector<Ability*> Abilities::Offer() const {
    std::vector<Ability*> offer;
    if (!ChoicePageShown()) return offer;
    for (const int position : _indexAbilities) {
        if (Ability* ability = PoolEntry(position)) offer.push_back(ability);
    }
    return offer;
}

bool Abilities::ChoicePageShown() const {
    const GameObject* page = PageOf(_abilityButtons);
    return Object().ActiveInHierarchy() && page && page->ActiveSelf();
}

bool Abilities::EvolutionPageShown() const {
    const GameObject* page = PageOf(_evolutionButtons);
    return Object().ActiveInHierarchy() && page && page->ActiveSelf();
}

}  // namespace rw
