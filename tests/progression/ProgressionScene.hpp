// ProgressionScene: a run's progression in the smallest headless scene — the mage, a progress
// store with "MaxLevel", a few phrases, the experience bar and, when asked, the level-up panel
// built as the map builds it (choice buttons with icon, name, text and level; evolution buttons
// with icon and name; the evolution page's title first) around test abilities that count their
// upgrades and evolutions.
#pragma once

#include "platform/services/Localization.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/services/MemoryProgressStore.hpp"
#include "platform/services/TempDir.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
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
        "Test_Level": "{level}",
        "Test_AbilityLevel": "Lv {level}"
    })");
    return std::make_shared<Localization>(dir.Path());
}

struct ProgressionScene : RunScene {
    std::shared_ptr<MemoryProgressStore> store = std::make_shared<MemoryProgressStore>();
    GameObject& camera = MainCamera();
    Player& mage = Mage();
    GameObject* panel = nullptr;
    Abilities* abilities = nullptr;
    Text* levelText = nullptr;
    Experience* experience = nullptr;

    explicit ProgressionScene(int maxLevel = 10) {
        world.Provide<ProgressStore>(store);
        world.Provide(ProgressionPhrases());
        store->Set(StoreKeys::kMaxLevel, maxLevel);
        camera.AddComponent<Animator>([](Animator& a) {
            AnimatorController controller;
            controller.AddTrigger("Vignette");
            controller.AddState("Rest", AnimationClip("Rest", 1, WrapMode::Loop));
            const int pulse = controller.AddState("Pulse", AnimationClip("Pulse", 1));
            controller.AddAnyStateTransition(pulse).WhenTrigger("Vignette");
            controller.Resolve();
            a.timeMode = TimeMode::Unscaled;
            a.SetController(std::move(controller));
        });
    }

    /// The hidden panel with its two pages; call before Bar() so the bar finds it.
    Abilities& Panel() {
        panel = &Object("LevelUpPanel");
        panel->SetActive(false);
        GameObject& level = Object("Level", {0, 0}, &panel->GetTransform());
        levelText = &level.AddComponent<Text>();
        abilities = &panel->AddComponent<Abilities>([&](Abilities& a) {
            a._levelToken.text = *levelText;
            a._levelToken.phrase = "Test_Level";
            a._levelToken.token = "level";
        });
        GameObject& choices = Object("ChoicePage", {0, 0}, &panel->GetTransform());
        for (int i = 0; i < 3; ++i) {
            GameObject& button = Object("Choice" + std::to_string(i), {0, 0}, &choices.GetTransform());
            Object("Icon", {0, 0}, &button.GetTransform()).AddComponent<Image>();
            Object("Name", {0, 0}, &button.GetTransform()).AddComponent<Text>();
            Object("Text", {0, 0}, &button.GetTransform()).AddComponent<Text>();
            GameObject& levelObject = Object("Level", {0, 0}, &button.GetTransform());
            levelObject.AddComponent<Text>();
            levelObject.AddComponent<LocalizedLabel>(
                [](LocalizedLabel& l) { l.SetName("Test_AbilityLevel"); });
            abilities->_abilityButtons.emplace_back(button.GetTransform());
        }
        GameObject& evolutions = Object("EvolutionPage", {0, 0}, &panel->GetTransform());
        Object("Title", {0, 0}, &evolutions.GetTransform()).AddComponent<Text>();
        for (int j = 0; j < 3; ++j) {
            GameObject& button = Object("Evolution" + std::to_string(j), {0, 0}, &evolutions.GetTransform());
            Object("Icon", {0, 0}, &button.GetTransform()).AddComponent<Image>();
            Object("Name", {0, 0}, &button.GetTransform()).AddComponent<Text>();
            abilities->_evolutionButtons.emplace_back(button.GetTransform());
        }
        return *abilities;
    }

    /// The experience bar: requirement 10, then 5 more per level.
    Experience& Bar(int start = 10, int increase = 5) {
        GameObject& bar = Object("ExperienceBar");
        bar.AddComponent<Image>([](Image& i) { i.fillAmount = 0; });
        experience = &bar.AddComponent<Experience>([&](Experience& e) {
            e._lerp = 0.5f;
            e._startExperience = start;
            e._increase = increase;
        });
        return *experience;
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
};

}  // namespace rw::test
