// MenuScene: the smallest headless menu the meta-game's behaviours need — a progress store in
// memory, recorded analytics, texts in English and German, animation, audio and the interface —
// with every menu behaviour wired as the game's content wires it, on tuning the tests choose:
// the maps (thresholds, multipliers, unlock lists), the mages (prices, unlock lists), the
// default abilities and the ability prototypes with their titles in both languages.
//
// Open() (re)loads the scene "Menu"; the scenes "Map_1".."Map_n" exist and hold only a
// SpawnMage with one mage prototype per mage, so a test can leave the menu and come back.
#pragma once

#include "endgame/GameOver.hpp"
#include "meta/AbilityCollection.hpp"
#include "meta/AbilityList.hpp"
#include "meta/AbilitySlot.hpp"
#include "meta/AudioSettings.hpp"
#include "meta/Coin.hpp"
#include "meta/Coins.hpp"
#include "meta/MageAnimation.hpp"
#include "meta/MenuController.hpp"
#include "meta/NewAbilityPanel.hpp"
#include "meta/Shop.hpp"
#include "meta/SpawnMage.hpp"
#include "platform/anim/AnimationPlayer.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/services/MemoryProgressStore.hpp"
#include "platform/services/RecordingAnalytics.hpp"
#include "platform/services/TempDir.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "platform/ui/UiSystem.hpp"
#include "progression/Ability.hpp"
#include "run/Player.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rw::test {

struct MenuScene {
    struct MapTuning {
        float multiplier = 1;
        std::vector<int> stars{60, 120, 180};
        std::vector<std::string> unlocks;  // ability titles
    };
    struct MageTuning {
        int price = 0;
        std::vector<std::string> unlocks;
    };
    struct AbilityTuning {
        std::string title;
        std::string english;
        std::string german;
        bool described = true;
    };

    static constexpr float kFrame = 1.0f / 60.0f;

    // ---- Tuning (change before Open) -----------------------------------------------------
    std::vector<MapTuning> maps{{1, {60, 120, 180}, {}},
                                {1.25f, {60, 120, 180}, {"Frost", "Shield"}},
                                {1.5f, {90, 200, 300}, {"Ether"}}};
    std::vector<MageTuning> mages{{0, {}}, {300, {"Frost", "Shield"}}, {500, {}}};
    std::vector<std::string> defaults{"Haste", "Vitality"};
    std::vector<AbilityTuning> abilityTitles{
        {"Haste", "Haste", "Eile", true},   {"Vitality", "Vitality", "Lebenskraft", true},
        {"Frost", "Frost", "Frost", true},  {"Shield", "Shield", "Abwehr", true},
        {"Ether", "Ether", "Äther", false},
    };
    int abilityValue = 2;
    float startDelay = 0.5f;
    float starDelay = 0.25f;
    float unlockDelay = 0.5f;
    float durationSpawn = 1;
    float coinFlight = 0.5f;

    // ---- The world -----------------------------------------------------------------------
    TempDir localeDir;
    World world;
    MemoryProgressStore& store = static_cast<MemoryProgressStore&>(
        world.Provide<ProgressStore>(std::make_shared<MemoryProgressStore>()));
    RecordingAnalytics& analytics = static_cast<RecordingAnalytics&>(
        world.Provide<AnalyticsClient>(std::make_shared<RecordingAnalytics>()));
    Input& input = Input::Install(world);
    UiSystem& ui = UiSystem::Install(world);
    AnimationSystem& animation = AnimationSystem::Install(world);
    AudioSystem& audio = AudioSystem::Install(world);
    std::vector<Ref<Ability>> abilities;  // prototypes, in abilityTitles order
    std::vector<Ref<GameObject>> magePrototypes;

    MenuScene() { GameOver::Coins = 0; }
    ~MenuScene() { GameOver::Coins = 0; }

    Localization& Texts() {
        if (!_texts) {
            std::string en = "{\n", de = "{\n";
            for (std::size_t m = 1; m <= 3; ++m) {
                const std::string n = std::to_string(m);
                en += "\"Map_" + n + "_Title\": \"Map " + n + "\", \"Map_" + n + "_Discription\": \"About " +
                      n + "\",\n";
                de += "\"Map_" + n + "_Title\": \"Karte " + n + "\", \"Map_" + n + "_Discription\": \"Über " +
                      n + "\",\n";
                en += "\"Mage_" + n + "_Name\": \"Mage " + n + "\", \"Mage_" + n +
                      "_Advantages\": \"Strong " + n + "\",\n";
                de += "\"Mage_" + n + "_Name\": \"Magier " + n + "\", \"Mage_" + n +
                      "_Advantages\": \"Stark " + n + "\",\n";
            }
            for (const AbilityTuning& a : abilityTitles) {
                const std::string p = "\"Ability_" + a.title;
                en +=
                    p + "_Title\": \"" + a.english + "\", " + p + "_Upgrade\": \"More " + a.english + "\",\n";
                de += p + "_Title\": \"" + a.german + "\", " + p + "_Upgrade\": \"Mehr " + a.german + "\",\n";
                if (a.described) {
                    en += p + "_Discription\": \"What " + a.english + " does\",\n";
                    de += p + "_Discription\": \"Was " + a.german + " tut\",\n";
                }
            }
            en +=
                "\"Bonus\": \"+{percent}% coins\", \"Cap\": \"Level-ups: {maxLevel}\", \"Count\": \"{count} "
                "abilities\"\n}";
            de +=
                "\"Bonus\": \"+{percent} % Münzen\", \"Cap\": \"Stufen: {maxLevel}\", \"Count\": \"{count} "
                "Fähigkeiten\"\n}";
            WriteFile(localeDir / "en.json", en);
            WriteFile(localeDir / "de.json", de);
            _texts = &world.Provide(std::make_shared<Localization>(localeDir.Path()));
        }
        return *_texts;
    }

    // ---- Running -------------------------------------------------------------------------

    /// Builds the prototypes (once) and loads the menu.
    void Open() {
        Texts();
        if (!_registered) Register();
        world.LoadSceneNow("Menu");
    }
    void Frames(int frames) { world.RunFrames(frames, kFrame); }
    void Seconds(double seconds) { world.RunSeconds(seconds, kFrame); }
    /// Clicks a button or toggle by object name, as the script's tap does.
    bool Tap(const std::string& name) {
        const TapResult result = ui.Tap(name);
        if (result != TapResult::Pressed) ADD_FAILURE() << "cannot tap " << name << ": " << Describe(result);
        return result == TapResult::Pressed;
    }

    MenuController& Controller() const { return *world.FindObjectOfType<MenuController>(true); }
    Coins& Wallet() const { return *Coins::Instance(); }
    Shop& TheShop() const { return *world.FindObjectOfType<Shop>(true); }
    AbilityCollection& Collection() const { return *AbilityCollection::Instance(); }
    NewAbilityPanel& NewAbilities() const { return *NewAbilityPanel::Instance(); }
    AudioSettings& Audio() const { return *world.FindObjectOfType<AudioSettings>(true); }
    GameObject& Named(const std::string& name) const { return *world.FindByName(name, true); }
    std::string TextOf(const std::string& name) const { return Named(name).GetComponent<Text>()->GetText(); }
    bool Shown(const std::string& name) const { return Named(name).ActiveInHierarchy(); }

    Ability& AbilityTitled(const std::string& title) const {
        for (const Ref<Ability>& a : abilities) {
            if (a->Title == title) return *a;
        }
        throw std::runtime_error("no test ability " + title);
    }
    std::string Key(const std::string& title) const { return AbilityTitled(title).Key(); }

    /// The collection rows in their sibling order, by ability title.
    std::vector<std::string> RowTitles() const {
        std::vector<std::string> titles;
        for (Transform* row : Named("List").GetTransform().Children()) {
            const auto* slot = row->Object().GetComponent<AbilitySlot>();
            titles.push_back(slot && slot->Ability ? slot->Ability->Title : "");
        }
        return titles;
    }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : analytics.Events()) names.push_back(e.name);
        return names;
    }

private:
    Localization* _texts = nullptr;
    bool _registered = false;

    std::vector<Ref<Ability>> Resolve(const std::vector<std::string>& titles) const {
        std::vector<Ref<Ability>> list;
        for (const std::string& t : titles) list.emplace_back(AbilityTitled(t));
        return list;
    }

    void Register() {
        _registered = true;
        for (const AbilityTuning& a : abilityTitles) {
            GameObject& prototype = world.CreatePrototype("Ability_" + a.title);
            abilities.emplace_back(
                prototype.AddComponent<Ability>([&](Ability& ability) { ability.Title = a.title; }));
        }
        for (std::size_t m = 0; m < mages.size(); ++m) {
            GameObject& mage = world.CreatePrototype("Mage_" + std::to_string(m));
            mage.SetTag("Player");
            mage.AddComponent<Player>([](Player& p) { p.Value = 100; });
            magePrototypes.emplace_back(mage);
        }
        GameObject& coin = world.CreatePrototype("Coin");
        coin.AddComponent<RectTransform>([](RectTransform& r) { r.sizeDelta = {24, 24}; });
        Coin& flying = coin.AddComponent<Coin>([](Coin& c) {
            c.minRange = 50;
            c.maxRange = 100;
        });
        AnimationClip clip("Coin", coinFlight);
        clip.AddCurve(AnimationCurve({{0, 0}, {coinFlight * 0.4f, 1}},
                                     FieldSetter(Ref<Coin>(flying), &Coin::rangeLerp)));
        clip.AddCurve(AnimationCurve({{coinFlight * 0.4f, 0}, {coinFlight, 1}},
                                     FieldSetter(Ref<Coin>(flying), &Coin::lerp)));
        coin.AddComponent<AnimationPlayer>([&](AnimationPlayer& p) {
            p.playOnEnable = true;
            p.AddClip(std::move(clip));
        });
        _coin = coin;

        world.RegisterScene("Menu", 0, [this](World&) { Build(); });
        for (std::size_t k = 0; k < maps.size(); ++k) {
            world.RegisterScene("Map_" + std::to_string(k + 1), static_cast<int>(k + 1), [this](World& w) {
                w.CreateObject("SpawnMage").AddComponent<SpawnMage>([this](SpawnMage& s) {
                    s.mages = magePrototypes;
                });
            });
        }
    }

    GameObject& Element(const std::string& name, Transform& parent, Vec2 anchor = {0.5f, 0.5f},
                        Vec2 size = {100, 60}) {
        GameObject& o = world.CreateObject(name, &parent);
        o.AddComponent<RectTransform>([&](RectTransform& r) { r.Pin(anchor, size); });
        return o;
    }
    Text& TextElement(const std::string& name, Transform& parent, Vec2 anchor = {0.5f, 0.5f}) {
        return Element(name, parent, anchor).AddComponent<Text>();
    }
    LocalizedLabel& Label(const std::string& name, Transform& parent, const std::string& phrase = {}) {
        GameObject& o = Element(name, parent);
        o.AddComponent<Text>();
        return o.AddComponent<LocalizedLabel>([&](LocalizedLabel& l) {
            if (!phrase.empty()) l.SetName(phrase);
        });
    }
    template <class Action>
    Button& MakeButton(const std::string& name, Transform& parent, Vec2 anchor, Action action) {
        GameObject& o = Element(name, parent, anchor, {60, 40});
        return o.AddComponent<Button>([&](Button& b) { b.onClick.AddListener(action); });
    }
    /// A button in the corner of `panel` that hides it; the panel starts hidden.
    void CloseButton(const std::string& name, GameObject& panel) {
        Ref<GameObject> panelRef = panel;
        MakeButton(name, panel.GetTransform(), {0.9f, 0.9f}, [panelRef] { panelRef->SetActive(false); });
        panel.SetActive(false);
    }
    /// A player holding one empty clip: the behaviours play it, and here it has nothing to move.
    static AnimationPlayer& AddClip(GameObject& object, const std::string& clip, float seconds) {
        return object.AddComponent<AnimationPlayer>(
            [&](AnimationPlayer& p) { p.AddClip(AnimationClip(clip, seconds)); });
    }
    AbilitySlot& Row(const std::string& name, Transform& parent) {
        GameObject& row = Element(name, parent);
        Element("Icon", row.GetTransform()).AddComponent<Image>();
        Label("Title", row.GetTransform());
        Label("Description", row.GetTransform());
        Element("Lock", row.GetTransform()).AddComponent<Image>();
        GameObject& fresh = Element("New", row.GetTransform());
        fresh.AddComponent<Text>();
        return row.AddComponent<AbilitySlot>([&](AbilitySlot& s) { s._textNew = fresh; });
    }

    void Build() {
        GameObject& canvasObject = world.CreateObject("Canvas");
        canvasObject.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
        canvasObject.AddComponent<Canvas>();
        Transform& canvas = canvasObject.GetTransform();

        // The collection button first among the canvas's children, beneath the panels.
        GameObject& collectionButton = Element("CollectionButton", canvas, {0.2f, 0.1f}, {80, 60});
        GameObject& badge = Element("Badge", collectionButton.GetTransform());
        AddClip(badge, "Badge", 0.3f);
        Text& indicator = TextElement("Indicator", badge.GetTransform());

        // The wallet.
        GameObject& hud = Element("Hud", canvas, {0.5f, 0.5f}, {540, 960});
        GameObject& counter = Element("Counter", hud.GetTransform(), {0.2f, 0.95f}, {120, 50});
        Text& coinsText = counter.AddComponent<Text>();
        AnimationPlayer& coinsPop = AddClip(counter, "Pop", 0.2f);
        GameObject& received = Element("Received", hud.GetTransform(), {0.2f, 0.9f});
        Text& receivedText = received.AddComponent<Text>();
        AnimationPlayer& receivedPop = AddClip(received, "Received", 1);
        GameObject& walletObject = Element("Wallet", hud.GetTransform());
        walletObject.AddComponent<AudioSource>([](AudioSource& a) {
            a.clip = std::make_shared<AudioClip>(AudioClip{"Coin", 0.1f});
        });
        walletObject.AddComponent<Coins>([&](Coins& c) {
            c.durationSpawn = durationSpawn;
            c.coinTemplate = _coin;
            c.target = counter;
            c.coinsAnimation = coinsPop;
            c.coinsText = coinsText;
            c.receivedCoinsAnimation = receivedPop;
            c.receivedCoinsText = receivedText;
        });

        // The map card.
        GameObject& card = Element("Card", canvas, {0.5f, 0.6f}, {500, 300});
        std::vector<Ref<GameObject>> stars;
        std::vector<Ref<Text>> starTexts;
        for (int i = 0; i < 3; ++i) {
            GameObject& slot = Element("StarSlot" + std::to_string(i), card.GetTransform());
            GameObject& star = Element("Star" + std::to_string(i), slot.GetTransform());
            AddClip(star, "Pop", 0.3f);
            stars.emplace_back(star);
            starTexts.emplace_back(TextElement("StarText" + std::to_string(i), slot.GetTransform()));
        }
        Image& picture = Element("Picture", card.GetTransform()).AddComponent<Image>();
        Text& best = TextElement("BestTime", card.GetTransform());
        LocalizedLabel& title = Label("MapTitle", card.GetTransform());
        LocalizedLabel& description = Label("MapDescription", card.GetTransform());
        GameObject& bonus = Element("BonusLabel", card.GetTransform());
        LocalizedLabel& bonusToken = Label("BonusText", bonus.GetTransform(), "Bonus");
        GameObject& controllerObject = world.CreateObject("MenuController");
        MenuController& controller = controllerObject.AddComponent<MenuController>([&](MenuController& c) {
            c._map = picture;
            c._time = best;
            c._mapTitle = title;
            c._mapDiscription = description;
            c._coinMultiplierToken = bonusToken;
            c._stars = stars;
            c._starsText = starTexts;
            c._unlockingStartDelay = startDelay;
            c._unlockingDelay = unlockDelay;
            c._unlockingDelayStars = starDelay;
            for (const MapTuning& m : maps) {
                Map map;
                map.CoinMultiplier = m.multiplier;
                map.Stars = m.stars;
                map.NewAbilities = Resolve(m.unlocks);
                c._maps.push_back(map);
            }
        });
        Ref<MenuController> controllerRef = controller;
        GameObject& left = MakeButton("MapLeftButton", card.GetTransform(), {0.05f, 0.5f}, [controllerRef] {
                               controllerRef->ChangeMap(-1);
                           }).Object();
        GameObject& right = MakeButton("MapRightButton", card.GetTransform(), {0.95f, 0.5f}, [controllerRef] {
                                controllerRef->ChangeMap(+1);
                            }).Object();
        controller._switchLeft = left;
        controller._switchRight = right;
        MakeButton("PlayButton", canvas, {0.5f, 0.2f}, [controllerRef] { controllerRef->Play(); });

        // The collection panel with its list and one template row.
        GameObject& panel = Element("CollectionPanel", canvas, {0.5f, 0.5f}, {500, 800});
        panel.GetComponent<RectTransform>()->blocksPointer = true;
        GameObject& list = Element("List", panel.GetTransform());
        Row("Row", list.GetTransform());
        std::vector<Ref<Ability>> all(abilities.begin(), abilities.end());
        list.AddComponent<AbilityList>([&](AbilityList& l) { l._abilities = all; });
        LocalizedLabel& cap = Label("Cap", panel.GetTransform(), "Cap");
        Text& quantity = TextElement("Quantity", panel.GetTransform());
        CloseButton("CollectionCloseButton", panel);
        GameObject& collectionObject = world.CreateObject("AbilityCollection");
        AbilityCollection& collection =
            collectionObject.AddComponent<AbilityCollection>([&](AbilityCollection& c) {
                c._panel = panel;
                c._list = list;
                c._indicator = indicator;
                c._maxLevel = cap;
                c._quantity = quantity;
                c._abilityValue = abilityValue;
                c._defaultAbilities = Resolve(defaults);
            });
        Ref<AbilityCollection> collectionRef = collection;
        collectionButton.AddComponent<Button>(
            [&](Button& b) { b.onClick.AddListener([collectionRef] { collectionRef->Open(); }); });

        // The new-ability panel: shown while its animator is out of the state "Hidden".
        GameObject& announce = Element("NewAbilitiesPanel", canvas, {0.5f, 0.5f}, {500, 600});
        GameObject& window = Element("Window", announce.GetTransform(), {0.5f, 0.5f}, {500, 600});
        window.GetComponent<RectTransform>()->blocksPointer = true;
        window.SetActive(false);
        std::vector<Ref<AbilitySlot>> slots;
        for (int i = 0; i < 3; ++i)
            slots.emplace_back(Row("NewRow" + std::to_string(i), window.GetTransform()));
        Text& oldCap = TextElement("OldMaxLevel", window.GetTransform());
        Text& newCap = TextElement("NewMaxLevel", window.GetTransform());
        NewAbilityPanel& newPanel = announce.AddComponent<NewAbilityPanel>([&](NewAbilityPanel& p) {
            p._abilitiesButton = collectionButton;
            p._oldMaxLevel = oldCap;
            p._newMaxLevel = newCap;
            p._abilitySlots = slots;
        });
        Ref<NewAbilityPanel> newPanelRef = newPanel;
        Ref<GameObject> windowRef = window;
        AnimatorController machine;
        machine.AddTrigger("Open");
        machine.AddTrigger("Close");
        auto shown = [windowRef](float v) {
            if (GameObject* w = windowRef.Get()) w->SetActive(v > 0.5f);
        };
        AnimationClip hidden("Hidden", 1, WrapMode::Loop);
        hidden.AddCurve(AnimationCurve({{0, 0}}, shown, Interpolation::Constant));
        AnimationClip open("Open", 0.3f, WrapMode::ClampForever);
        open.AddCurve(AnimationCurve({{0, 1}}, shown, Interpolation::Constant));
        AnimationClip closing("Close", 0.3f);
        closing.AddCurve(AnimationCurve({{0, 1}}, shown, Interpolation::Constant));
        closing.AddEvent(0, [newPanelRef] { newPanelRef->TurnOnButton(); });
        closing.AddEvent(0.3f, [newPanelRef] {
            newPanelRef->ShowIndicator();
            newPanelRef->TurnOffButton();
        });
        const int hiddenState = machine.AddState("Hidden", std::move(hidden));
        const int openState = machine.AddState("Open", std::move(open));
        const int closeState = machine.AddState("Close", std::move(closing));
        machine.AddAnyStateTransition(openState).WhenTrigger("Open");
        machine.AddTransition(openState, closeState).WhenTrigger("Close");
        machine.AddTransition(closeState, hiddenState).AtClipEnd();
        machine.Resolve();
        announce.AddComponent<Animator>([&](Animator& a) { a.SetController(std::move(machine)); });
        MakeButton("NewAbilitiesCloseButton", window.GetTransform(), {0.5f, 0.1f},
                   [newPanelRef] { newPanelRef->Close(); });

        // The shop.
        GameObject& shopPanel = Element("ShopPanel", canvas, {0.5f, 0.5f}, {500, 800});
        GameObject& group = Element("Mages", shopPanel.GetTransform(), {0.5f, 0.7f}, {480, 200});
        ToggleGroup& toggles = group.AddComponent<ToggleGroup>();
        LocalizedLabel& mageName = Label("MageName", shopPanel.GetTransform());
        LocalizedLabel& advantages = Label("MageAdvantages", shopPanel.GetTransform());
        Text& price = TextElement("Price", shopPanel.GetTransform());
        GameObject& abilitiesLabel = Element("AbilitiesLabel", shopPanel.GetTransform());
        LocalizedLabel& count = Label("AbilitiesCount", abilitiesLabel.GetTransform(), "Count");
        GameObject& shopObject = world.CreateObject("Shop");
        Shop& shop = shopObject.AddComponent<Shop>([&](Shop& s) {
            s._mageName = mageName;
            s._mageAdvantages = advantages;
            s._price = price;
            s._numberOfAbilities = count;
        });
        Ref<Shop> shopRef = shop;
        for (std::size_t m = 0; m < mages.size(); ++m) {
            GameObject& button = Element("Mage" + std::to_string(m), group.GetTransform(),
                                         {0.2f + 0.3f * static_cast<float>(m), 0.7f}, {80, 80});
            Image& portrait = button.AddComponent<Image>();
            button.AddComponent<MageAnimation>([](MageAnimation& a) { a.delay = 0.1f; });
            Toggle& toggle = button.AddComponent<Toggle>([&](Toggle& t) {
                t.group = toggles;
                t.targetGraphic = portrait;
                t.onValueChanged.AddListener([shopRef, m](bool on) {
                    if (on) shopRef->ShowInformation(static_cast<int>(m));
                });
            });
            shop._mages.push_back({toggle, mages[m].price, Resolve(mages[m].unlocks)});
        }
        GameObject& buy = MakeButton("BuyButton", shopPanel.GetTransform(), {0.5f, 0.2f}, [shopRef] {
                              shopRef->Buy();
                          }).Object();
        shop._buttonBuy = buy;
        shop._priceShake = AddClip(price.Object(), std::string(Shop::kRefusalClip), 0.3f);
        shop._refusalSound = world.CreateObject("RefusalSound", &shopObject.GetTransform())
                                 .AddComponent<AudioSource>([](AudioSource& a) {
                                     a.clip = std::make_shared<AudioClip>(AudioClip{"Refuse", 0.25f});
                                 });
        Ref<GameObject> shopPanelRef = shopPanel;
        MakeButton("ShopButton", canvas, {0.8f, 0.1f}, [shopPanelRef] { shopPanelRef->SetActive(true); });
        CloseButton("ShopCloseButton", shopPanel);

        // The audio switches.
        GameObject& settings = Element("SettingsPanel", canvas, {0.5f, 0.5f}, {400, 400});
        Toggle& vfx = Element("VfxToggle", settings.GetTransform(), {0.5f, 0.6f}).AddComponent<Toggle>();
        Toggle& music = Element("MusicToggle", settings.GetTransform(), {0.5f, 0.4f}).AddComponent<Toggle>();
        AudioSettings& audioSettings = settings.AddComponent<AudioSettings>([&](AudioSettings& a) {
            a.vfx = vfx;
            a.music = music;
        });
        Ref<AudioSettings> audioRef = audioSettings;
        vfx.onValueChanged.AddListener(Bind(audioRef, &AudioSettings::VFX));
        music.onValueChanged.AddListener(Bind(audioRef, &AudioSettings::Music));
    }

    Ref<GameObject> _coin;
};

}  // namespace rw::test
