// ProgressionScene: a run's progression in the smallest headless map — the main camera, the mage,
// a progress store with "MaxLevel" and a few phrases, with the experience bar, the level-up panel,
// the invulnerability indicator, the pick-ups round the mage and the vignette pulse as the map
// builds them (content::BuildProgression), from tuning the tests choose. The panel's pool holds
// the tests' own abilities, which count their upgrades and evolutions, in place of the game's
// passives.
#pragma once

#include "content/ContentScene.hpp"
#include "content/ProgressionContent.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/MemoryProgressStore.hpp"
#include "platform/services/TempDir.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "progression/Abilities.hpp"
#include "progression/Ability.hpp"
#include "progression/Experience.hpp"
#include "records/StoreKeys.hpp"
#include "run/RunScene.hpp"

#include <memory>
#include <string>
#include <vector>

namespace rw::test {

/// An ability that only counts what the panel does to it.
struct CountingAbility : Ability {
    int upgrades = 0;
    std::vector<int> evolutions;
    void Upgrade() override { ++upgrades; }
    void Evolution(int indexEvolution) override { evolutions.push_back(indexEvolution); }
};

inline std::shared_ptr<Localization> ProgressionPhrases() {
    TempDir dir;
    WriteFile(dir / "en.json", R"({
        "Ability_Described_Title": "Described",
        "Ability_Described_Discription": "Does things",
        "Ability_Described_Upgrade": "More things",
        "Ability_Plain_Title": "Plain",
        "Ability_Plain_Upgrade": "Plainer",
        "Ability_Evolving_Title": "Evolving",
        "Ability_Evolving_Discription": "Grows",
        "Ability_Evolving_Upgrade": "Grows more",
        "Ability_Evolving_Evolution1": "Evo one",
        "Ability_Evolving_Evolution2": "Evo two",
        "Ability_Evolving_Evolution3": "Evo three",
        "Ability_Evolution": "Evolve!",
        "Interface_LevelUp": "Up",
        "Interface_LevelToken": "{level}",
        "Interface_AbilityLevel": "Lv {level}",
        "Interface_ChooseEvolution": "Choose"
    })");
    return std::make_shared<Localization>(dir.Path());
}

/// Progression tuning small enough to follow by hand: the bar needs 10 experience, then 5 more
/// per level, and covers half of the way to its target each frame; no pick-ups lie round the mage.
inline content::ProgressionSettings TestProgression() {
    content::ProgressionSettings settings;
    settings._lerp = 0.5f;
    settings._startExperience = 10;
    settings._increase = 5;
    settings.experienceQuantity = 0;
    settings.healthQuantity = 0;
    return settings;
}

struct ProgressionScene : RunScene {
    /// Leaves "MaxLevel" out of the store.
    static constexpr int kNoMaxLevel = -1;

    std::shared_ptr<MemoryProgressStore> store = std::make_shared<MemoryProgressStore>();
    UiSystem& ui = UiSystem::Install(world);
    // The loaded map's objects.
    Player& mage;
    GameObject& camera;
    Abilities* abilities = nullptr;
    GameObject* panel = nullptr;
    Text* levelText = nullptr;
    Experience* experience = nullptr;

    explicit ProgressionScene(int maxLevel = 10,
                              const content::ProgressionSettings& settings = TestProgression())
        : mage(Open(maxLevel, settings)), camera(*world.FindWithTag("MainCamera")) {
        abilities = world.FindObjectOfType<Abilities>(true);
        panel = &abilities->Object();
        levelText = abilities->_levelToken.text.Get();
        experience = world.FindObjectOfType<Experience>();
    }

    /// An ability prototype in the pool, unlocked unless asked otherwise.
    CountingAbility& Prototype(const std::string& title, bool evolvable = false, bool unlocked = true) {
        GameObject& prototype = world.CreatePrototype(Ability::PrototypeName(title));
        CountingAbility& ability = prototype.AddComponent<CountingAbility>([&](CountingAbility& a) {
            a.Title = title;
            a.Icon = std::make_shared<Sprite>();
            a.EvolutionB = evolvable;
        });
        if (unlocked) store->Set(ability.Key(), 2);
        abilities->_abilities.emplace_back(ability);
        return ability;
    }

    /// Fills the bar to the next level-up.
    void LevelUp() {
        experience->AddExperience(static_cast<float>(experience->GetExperience()) - experience->_experience);
    }

    Transform& Button(int i) const { return *abilities->_abilityButtons[static_cast<std::size_t>(i)].Get(); }
    Transform& EvolutionButton(int j) const {
        return *abilities->_evolutionButtons[static_cast<std::size_t>(j)].Get();
    }
    static const std::string& ChildText(const Transform& button, std::size_t child) {
        return button.Children()[child]->Object().GetComponent<Text>()->GetText();
    }
    static SpritePtr ChildIcon(const Transform& button) {
        return button.Children()[0]->Object().GetComponent<Image>()->sprite;
    }
    bool Shown() const { return panel->ActiveSelf(); }
    bool ButtonShown(int i) const { return Button(i).Object().ActiveSelf(); }
    /// Titles on offer, button by button.
    std::vector<std::string> OfferTitles() const {
        std::vector<std::string> titles;
        for (const Ability* a : abilities->Offer()) titles.push_back(a->Title);
        return titles;
    }
    /// The pool entry offered on button `i`.
    Ability* Offered(int i) const { return abilities->Offer().at(static_cast<std::size_t>(i)); }
    /// The button offering `title`, or -1.
    int ButtonOf(const std::string& title) const {
        const auto offer = abilities->Offer();
        for (std::size_t i = 0; i < offer.size(); ++i) {
            if (offer[i]->Title == title) return static_cast<int>(i);
        }
        return -1;
    }
    float TimeScale() const { return world.Time().TimeScale(); }

private:
    /// Loads "Map_1": the camera, the mage and a canvas, then the progression as the map builds
    /// it, drawn with the game's sprites; short silent clips stand in for its sounds.
    Player& Open(int maxLevel, const content::ProgressionSettings& settings) {
        ProvideSprites(world);
        for (const char* sound : {"LevelUp", "Choose", "Pickup", "Heal"})
            world.GetResources().Add(sound, std::make_shared<AudioClip>(AudioClip{sound, 0.1f}));
        world.Provide<ProgressStore>(store);
        world.Provide(ProgressionPhrases());
        if (maxLevel != kNoMaxLevel) store->Set(StoreKeys::kMaxLevel, maxLevel);
        content::ProgressionPrototypes prototypes = content::BuildProgressionPrototypes(world, settings);
        // The pool starts empty; each test puts in its own abilities with Prototype().
        prototypes.abilities.clear();
        world.RegisterScene("Map_1", 1, [this, prototypes](World&) {
            MainCamera();
            RunScene::Mage();
            GameObject& canvas = Object("Canvas");
            canvas.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
            canvas.AddComponent<Canvas>();
            content::BuildProgression(world, canvas.GetTransform(), prototypes);
        });
        world.LoadSceneNow("Map_1");
        return *world.FindObjectOfType<Player>();
    }
};

}  // namespace rw::test
