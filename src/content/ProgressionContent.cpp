/*
 * Works in two stages that share one ProgressionPrototypes. Read checks the tuning,
 * BuildProgressionPrototypes turns it into library objects and keeps a copy of the settings beside
 * them, and BuildProgression later uses that set to furnish a map. The map's parts are not handed
 * to each other: they meet through names, tags and handles, and each handle is tested when a click
 * or an animation uses it. The level-up panel is built active and hidden as its last step, once
 * its rows are registered with Abilities.
 */
#include "content/ProgressionContent.hpp"

#include "combat/ExperienceGains.hpp"
#include "combat/FastRecharge.hpp"
#include "combat/Haste.hpp"
#include "combat/Intelligence.hpp"
#include "combat/Invulnerability.hpp"
#include "combat/Magnet.hpp"
#include "combat/Regeneration.hpp"
#include "combat/Vitality.hpp"
#include "content/AbilityPrototypes.hpp"
#include "content/Art.hpp"
#include "content/InterfaceKit.hpp"
#include "content/Layers.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorController.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/Vignette.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "progression/Abilities.hpp"
#include "progression/BonusEXP.hpp"
#include "progression/BonusHP.hpp"
#include "progression/BonusSpawner.hpp"
#include "progression/Experience.hpp"

#include <algorithm>
#include <cctype>
#include <memory>

namespace rw::content {
namespace {

constexpr int kPickupOrder = 5;
// Seconds each of the two glint frames is shown, so a full cycle takes 0.7 seconds.
constexpr float kGlintSeconds = 0.35f;
constexpr Color kExperienceColour{0.24f, 0.82f, 1.0f, 1};
constexpr Color kInvulnerabilityColour{0.55f, 0.85f, 1.0f, 0.9f};
constexpr Color kVignettePulse{1.0f, 0.82f, 0.24f, 1};

// ---- Prototypes ---------------------------------------------------------------------------

std::string IconName(std::string_view title) {
    // The title "FastRecharge" becomes "icon_fastrecharge", so icon art must be named in lower
    // case. The cast to unsigned char is needed because std::tolower is undefined for negative
    // values, which a plain char can hold.
    std::string name = "icon_";
    for (const char c : title) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

/// A passive in the library: an object named for its Title carrying the ability. `configure`
/// sets the ability's own scene values.
template <class T, class Configure>
GameObject& Passive(World& world, std::string_view title, Configure&& configure) {
    GameObject& prototype = world.CreatePrototype(Ability::PrototypeName(title));
    prototype.AddComponent<T>([&](T& ability) {
        // Passives keep the base Evolution: their fifth pick upgrades.
        Entitle(ability, title, world, IconName(title), false);
        // Runs after Entitle, so a value set here wins over one that Entitle gave.
        configure(ability);
    });
    return prototype;
}
template <class T>
GameObject& Passive(World& world, std::string_view title) {
    // For passives with no scene values of their own: the same path with a configure step that
    // does nothing.
    return Passive<T>(world, title, [](T&) {});
}

// Makes what both kinds of pick-up share: layer, body, trigger, picture and sound. The prototype
// does nothing for the mage yet; the caller adds the component that holds the reward.
GameObject& Pickup(World& world, std::string name, std::string_view sprite, std::string_view sound) {
    GameObject& pickup = world.CreatePrototype(std::move(name));
    pickup.SetLayer(kPickupLayer);
    // A static body of its own: without one, its collider would join the spawner's body, and
    // colliders of one body never touch, so it could not notice leaving the circle. Static
    // bodies cost nothing while they lie still; the spawner's and the mage's bodies move.
    pickup.AddComponent<Rigidbody>([](Rigidbody& body) { body.SetType(BodyType::Static); });
    pickup.AddComponent<CircleCollider>([](CircleCollider& c) {
        c.SetRadius(0.3f);
        c.SetTrigger(true);
    });
    // The frame count decides the glint: with two or more frames, 1 % count is 1 and the flipbook
    // alternates 0 and 1; with a single frame, 1 % 1 is 0, so it shows frame 0 twice and never
    // asks for a missing one. The max keeps a count of 0 from dividing by zero.
    const SpritePtr picture = RequireSprite(world, sprite);
    pickup.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = picture;
        r.sortingOrder = kPickupOrder;
        // The glint: shown together when the run starts and never hidden, all pick-ups glint
        // in step, and worked out only when drawn.
        r.flipbook = {0, 1 % std::max(1, picture->FrameCount())};
        // The flipbook wants a rate, not a duration: 1 / 0.35 is about 2.86 frames per second.
        r.flipbookFps = 1 / kGlintSeconds;
    });
    const AudioClipPtr clip = FindSound(world, sound);
    pickup.AddComponent<AudioSource>([&](AudioSource& a) {
        a.clip = clip;
        a.group = AudioGroup::Vfx;
    });
    return pickup;
}

// ---- The map's parts ----------------------------------------------------------------------

void BuildExperienceBar(World& world, Transform& hud, const ProgressionSettings& settings) {
    // The dark back is 532 by 14 and the fill 526 by 8, both centred, which leaves a rim of 3
    // units on every side. Change the two sizes together.
    GameObject& back = Element(world, "ExperienceBar", hud, {0.5f, 0.994f}, {532, 14});
    back.AddComponent<Image>([](Image& i) { i.color = Color{0.05f, 0.04f, 0.1f, 0.85f}; });
    GameObject& fill = Element(world, "Fill", back.GetTransform(), {0.5f, 0.5f}, {526, 8});
    fill.AddComponent<Image>([](Image& i) {
        i.color = kExperienceColour;
        i.type = ImageType::Filled;
        i.fillMethod = FillMethod::Horizontal;
        i.fillOrigin = FillOrigin::Left;
        i.fillAmount = 0;
    });
    // Experience sits on the same object as the filled Image, whose amount starts at 0, so a run
    // begins with an empty bar.
    fill.AddComponent<Experience>([&](Experience& e) {
        e._lerp = settings._lerp;
        e._startExperience = settings._startExperience;
        e._increase = settings._increase;
    });
}

// The ability's prototype is built without a reference to this ring, so the tag is the link
// between them and must not be renamed on one side only. The ring stays active but draws nothing
// at a fill of 0; only the icon inside is switched off.
void BuildInvulnerabilityIndicator(World& world, Transform& hud) {
    GameObject& ring = Element(world, "InvulnerabilityIndicator", hud, {0.1f, 0.955f}, {76, 76});
    ring.SetTag("InvulnerabilityAbility");
    ring.AddComponent<Image>([&](Image& i) {
        i.sprite = RequireSprite(world, "ring");
        i.color = kInvulnerabilityColour;
        i.type = ImageType::Filled;
        i.fillMethod = FillMethod::Radial360;
        i.fillOrigin = FillOrigin::Top;
        i.fillAmount = 0;
    });
    // Shown by the ability when it is first picked.
    GameObject& icon = Element(world, "Icon", ring.GetTransform(), {0.5f, 0.5f}, {44, 44});
    icon.AddComponent<Image>([&](Image& i) {
        i.sprite = RequireSprite(world, "icon_invulnerability");
        i.preserveAspect = true;
    });
    icon.SetActive(false);
}

void BuildPickups(World& world, const ProgressionPrototypes& prototypes) {
    const ProgressionSettings& settings = prototypes.settings;
    GameObject& spawner = world.CreateObject("BonusSpawner");
    spawner.SetLayer(kPickupAreaLayer);
    // The pick-ups' bodies are static, so the circle needs a moving one to touch them.
    spawner.AddComponent<Rigidbody>([](Rigidbody& body) { body.SetType(BodyType::Dynamic); });
    spawner.AddComponent<CircleCollider>([&](CircleCollider& c) {
        // The rim of this circle is the limit a pick-up notices when the mage has moved away from
        // it.
        c.SetRadius(settings.spawnRadius);
        c.SetTrigger(true);
    });
    spawner.AddComponent<BonusSpawner>([&](BonusSpawner& s) {
        // The two lists run in parallel: entry 0 is experience and entry 1 is health in both. A
        // new kind of pick-up needs an entry at the same position in each.
        s._quantity = {settings.experienceQuantity, settings.healthQuantity};
        s._bonuses = {prototypes.experiencePickup, prototypes.healthPickup};
        s._minRadius = settings._minRadius;
    });
}

/// The main camera's animator: the trigger "Vignette" pulses the screen edges gold as the
/// level-up panel opens, in real time since the run stands still then.
void BuildVignettePulse(World& world) {
    GameObject* camera = world.FindWithTag("MainCamera");
    Vignette* vignette = camera ? camera->GetComponent<Vignette>() : nullptr;
    // A map whose camera is absent or has no vignette gets no pulse and no animator; the rest of
    // the build goes on.
    if (!vignette) return;
    const Ref<Vignette> target = *vignette;
    // Taken once, when the map is built. The pulse fades from and back to this colour, so a
    // different resting colour set later would be overwritten by the next pulse.
    const Color rest = vignette->color;
    AnimatorController controller;
    controller.AddTrigger("Vignette");
    // Must stay the first state added: the transition at the end of the pulse returns to it by its
    // index, 0.
    controller.AddState("Rest", AnimationClip("Rest", 1, WrapMode::Loop));
    AnimationClip pulse("Vignette", 0.7f);
    // The edge the mage's health shows when the pulse starts, given back when it ends: the
    // drawing shows any edge above zero, so a pulse must not leave a trace at full health.
    auto before = std::make_shared<float>(0.0f);
    // The start event writes the edge while the curve and the end event read it, so all three
    // share one float through the pointer. A float captured by value would give each its own copy,
    // stuck at 0.
    pulse.AddEvent(0, [target, before] {
        if (const Vignette* v = target.Get()) *before = v->Falloff();
    });
    // Strength climbs to 1 at 0.15 seconds, is back at 0 by 0.6 and rests there until the clip
    // ends. The larger edge wins: at strength 0.5 the pulse asks for 0.225, so a health edge of
    // 0.3 stays at 0.3 and only the colour shifts, while an edge of 0.1 widens to 0.225.
    pulse.AddCurve(
        AnimationCurve({{0, 0}, {0.15f, 1}, {0.6f, 0}, {0.7f, 0}}, [target, rest, before](float strength) {
            Vignette* v = target.Get();
            if (!v) return;
            v->color = Lerp(rest, kVignettePulse, strength);
            v->SetFalloff(std::max(*before, 0.45f * strength));
        }));
    // Placed between the curve's return to 0 at 0.6 and the clip's end at 0.7, so it fires while
    // the clip still plays. The curve at strength 0 writes the same colour and edge, so the two do
    // not fight over the last frames.
    pulse.AddEvent(0.65f, [target, rest, before] {
        if (Vignette* v = target.Get()) {
            v->color = rest;
            v->SetFalloff(*before);
        }
    });
    const int pulseState = controller.AddState("Vignette", std::move(pulse));
    controller.AddAnyStateTransition(pulseState).WhenTrigger("Vignette");
    controller.AddTransition(pulseState, 0).AtClipEnd();
    controller.Resolve();
    camera->AddComponent<Animator>([&](Animator& a) {
        a.timeMode = TimeMode::Unscaled;
        a.SetController(std::move(controller));
    });
}

/// Fades the panel in each time it is shown, in real time.
void AddOpening(GameObject& panel) {
    // The panel must already carry a CanvasGroup when this is called. The curve keeps a handle to
    // it and skips the write if the group is gone.
    const Ref<CanvasGroup> group = *panel.GetComponent<CanvasGroup>();
    AnimatorController controller;
    // The controller has this one state and no transitions, so the clip has to hold its last key:
    // alpha stays at 1 from 0.2 seconds on.
    AnimationClip open("Open", 0.2f, WrapMode::ClampForever);
    open.AddCurve(AnimationCurve({{0, 0}, {0.2f, 1}}, [group](float alpha) {
        if (CanvasGroup* g = group.Get()) g->alpha = alpha;
    }));
    controller.AddState("Open", std::move(open));
    controller.Resolve();
    panel.AddComponent<Animator>([&](Animator& a) {
        a.timeMode = TimeMode::Unscaled;
        a.SetController(std::move(controller));
    });
}

Button& PanelButton(World& world, std::string name, Transform& page, Vec2 anchor, Vec2 size,
                    std::function<void()> onClick) {
    GameObject& object = Element(world, std::move(name), page, anchor, size);
    AddPanelImage(world, object, Palette::kButton);
    return object.AddComponent<Button>([&](Button& b) {
        // The Image comes from AddPanelImage, so that call has to stay ahead of adding the Button.
        b.targetGraphic = *object.GetComponent<Image>();
        b.onClick.AddListener(std::move(onClick));
    });
}

// Leaves the sprite unset, since the picture depends on the ability offered. Keeping the aspect
// lets a picture that is not square fit the box undistorted.
void AddIcon(World& world, Transform& button, Vec2 anchor, float size) {
    GameObject& icon = Element(world, "Icon", button, anchor, {size, size});
    icon.AddComponent<Image>([](Image& i) { i.preserveAspect = true; });
}

// For texts written at run time: no wording is set here. Fixed wording goes through AddLabel with
// a phrase key instead.
Text& AddTextAt(World& world, std::string name, Transform& parent, Vec2 anchor, Vec2 size, float fontSize,
                Color colour, TextAlignment alignment) {
    GameObject& object = Element(world, std::move(name), parent, anchor, size);
    Text& text = AddText(object, fontSize, colour);
    text.alignment = alignment;
    return text;
}

// Builds the panel from the outside in: overlay and sounds, then Abilities with its pool, then the
// two pages whose rows are handed to Abilities. Abilities has to exist before the rows, because
// each button's click calls back into it.
void BuildLevelUpPanel(World& world, Transform& canvas, const ProgressionPrototypes& prototypes) {
    const Overlay overlay = MakeOverlay(world, "LevelUpPanel", canvas, {500, 780});
    GameObject& panel = overlay.panel;
    Transform& card = overlay.card.GetTransform();
    AddOpening(panel);
    panel.AddComponent<AudioSource>([&](AudioSource& a) {
        a.clip = FindSound(world, "LevelUp");
        a.group = AudioGroup::Vfx;
        a.playOnEnable = true;
    });
    // The choice sound outlives the panel, which hides itself as the pick is made.
    GameObject& sounds = world.CreateObject("LevelUpSounds", &canvas);
    const Ref<AudioSource> choose = sounds.AddComponent<AudioSource>([&](AudioSource& a) {
        a.clip = FindSound(world, "Choose");
        a.group = AudioGroup::Vfx;
    });

    GameObject& title = Element(world, "Title", card, {0.5f, 0.94f}, {460, 60});
    AddLabel(title, "Interface_LevelUp", 46, Palette::kGold);
    Text& levelText = AddTextAt(world, "Level", card, {0.5f, 0.875f}, {460, 40}, 26, Palette::kText,
                                TextAlignment::MiddleCenter);

    Abilities& abilities = panel.AddComponent<Abilities>([&](Abilities& a) {
        // Copies the pool in offer order. A handle whose prototype is gone is skipped, so the
        // entries after it move up by one.
        for (const Ref<GameObject>& prototype : prototypes.abilities) {
            if (const GameObject* object = prototype.Get())
                a._abilities.emplace_back(object->GetComponent<Ability>());
        }
        a._levelToken.text = levelText;
        a._levelToken.phrase = "Interface_LevelToken";
        a._levelToken.token = "level";
    });
    // The clicks hold this handle rather than the reference, and test it each time; if the panel
    // is gone, a click makes no pick.
    const Ref<Abilities> target = abilities;
    auto chosen = [choose] {
        if (AudioSource* source = choose.Get()) source->PlayOneShot();
    };

    GameObject& choicePage = Element(world, "ChoicePage", card, {0.5f, 0.42f}, {500, 640});
    for (int i = 0; i < Abilities::kOfferSize; ++i) {
        // Centres fall at 0.84, 0.52 and 0.2 of the page. A step of 0.32 on a height of 640 is
        // 204.8, so rows 190 tall leave a gap of 14.8. A fourth row would land at -0.12, below the
        // page, so a larger kOfferSize needs new spacing.
        const float y = 0.84f - 0.32f * static_cast<float>(i);
        Button& button = PanelButton(world, "Choice" + std::to_string(i), choicePage.GetTransform(),
                                     {0.5f, y}, {464, 190}, [target, chosen, i] {
                                         // The sound starts before the pick, which may hide the
                                         // panel. The row number is captured by value, so each
                                         // button reports its own row and not the loop's last.
                                         chosen();
                                         if (Abilities* a = target.Get()) a->ChooseTheAbility(i);
                                     });
        Transform& t = button.GetTransform();
        // 0 icon, 1 name, 2 description, 3 level after the pick: the panel fills them by position.
        AddIcon(world, t, {0.13f, 0.55f}, 84);
        AddTextAt(world, "Name", t, {0.6f, 0.82f}, {330, 40}, 28, Palette::kGold, TextAlignment::MiddleLeft);
        Text& description = AddTextAt(world, "Description", t, {0.6f, 0.4f}, {330, 110}, 19, Palette::kText,
                                      TextAlignment::UpperLeft);
        // Descriptions can run over several lines; the box of 330 by 110 is sized for that, unlike
        // the name and level boxes.
        description.wrap = true;
        GameObject& level = Element(world, "Level", t, {0.13f, 0.14f}, {100, 28});
        AddLabel(level, "Interface_AbilityLevel", 20, Palette::kText);
        // Rows are appended in the order of i, so a row's position in this list equals the index
        // its click passes to ChooseTheAbility.
        abilities._abilityButtons.emplace_back(t);
    }

    // Takes the same place and size as the choice page, so only one of the two may be active at a
    // time.
    GameObject& evolutionPage = Element(world, "EvolutionPage", card, {0.5f, 0.42f}, {500, 640});
    AddTextAt(world, "Title", evolutionPage.GetTransform(), {0.5f, 0.95f}, {460, 50}, 32, Palette::kGold,
              TextAlignment::MiddleCenter);
    GameObject& evolutionLabel =
        Element(world, "Label", evolutionPage.GetTransform(), {0.5f, 0.88f}, {460, 36});
    AddLabel(evolutionLabel, "Interface_ChooseEvolution", 22, Palette::kText);
    for (int j = 0; j < 3; ++j) {
        // Centres fall at 0.7, 0.43 and 0.16. The step of 0.27 is 172.8 units, so rows 150 tall
        // leave 22.8 between them and the first stays clear of the label above.
        const float y = 0.7f - 0.27f * static_cast<float>(j);
        Button& button = PanelButton(world, "Evolution" + std::to_string(j), evolutionPage.GetTransform(),
                                     {0.5f, y}, {464, 150}, [target, chosen, j] {
                                         chosen();
                                         if (Abilities* a = target.Get()) a->Evolution(j);
                                     });
        Transform& t = button.GetTransform();
        // Icon first and name second, the same leading order as in the choice rows; keep it when
        // adding children.
        AddIcon(world, t, {0.14f, 0.5f}, 84);
        AddTextAt(world, "Name", t, {0.62f, 0.5f}, {320, 60}, 26, Palette::kText, TextAlignment::MiddleLeft);
        abilities._evolutionButtons.emplace_back(t);
    }
    // Under the pause panel: sent to the background during a level-up, the game shows the pause
    // panel on top, and the pick waits until the run is resumed to its stopped state.
    if (GameObject* pause = world.FindByName("PausePanel", true);
        pause && pause->GetTransform().Parent() == panel.GetTransform().Parent()) {
        // Sibling indices can be compared only under one parent, hence the test above. With the
        // pause panel at 3 and this panel at 5, this one takes 3 and the pause panel moves to 4,
        // so it is still drawn later.
        panel.GetTransform().SetSiblingIndex(pause->GetTransform().SiblingIndex());
    }
    // The choice page is left active inside the hidden panel, so that is the page ready for the
    // first level-up.
    evolutionPage.SetActive(false);
    panel.SetActive(false);
}

}  // namespace

// Reads each section and then checks it, so the first bad section stops the reading with an error
// that says where it lies. Fields that other checks depend on must be read before them.
ProgressionSettings ProgressionSettings::Read(const TuningNode& root) {
    ProgressionSettings s;
    const TuningNode experience = root.Child("experience");
    s._lerp = experience.Float("_lerp");
    s._startExperience = experience.Int("_startExperience");
    s._increase = experience.Int("_increase");
    // 1 is allowed and 0 is not.
    if (s._lerp <= 0 || s._lerp > 1) throw TuningError(experience.Where("_lerp") + ": must lie in (0, 1]");
    if (s._startExperience <= 0)
        throw TuningError(experience.Where("_startExperience") + ": must be positive");
    if (s._increase < 0) throw TuningError(experience.Where("_increase") + ": must not be negative");

    const TuningNode pickups = root.Child("pickups");
    s._minRadius = pickups.Float("_minRadius");
    s.spawnRadius = pickups.Float("radius");
    // This "experience" is the child of "pickups", not the section of the same name at the root,
    // which holds the bar's values.
    s.experienceQuantity = pickups.Child("experience").Int("_quantity");
    s.experience = pickups.Child("experience").Int("experience");
    s.healthQuantity = pickups.Child("health").Int("_quantity");
    s._recovery = pickups.Child("health").Float("_recovery");
    // The larger of the two limits counts: with a _minRadius of 6 the radius must be at least 6,
    // with a _minRadius of 3 at least 5. Equality passes.
    if (s.spawnRadius < std::max(s._minRadius, 5.0f)) {
        throw TuningError(pickups.Where("radius") + ": must reach at least _minRadius and 5");
    }
    // Zero is accepted for either kind, so a map can be tuned to go without it.
    if (s.experienceQuantity < 0 || s.healthQuantity < 0) {
        throw TuningError(pickups.Where("_quantity") + ": must not be negative");
    }

    const TuningNode magnet = root.Child("magnet");
    // The check below needs _minRadius, so the pick-ups are read first. The default 1.2 grows to
    // 2.16, well inside 6; a radius of 3.4 would grow to 6.12 and throw, and a product equal to
    // _minRadius is refused too.
    s.magnetRadius = magnet.Float("radius");
    // A pick-up reappearing within the widest reach would be taken again at once, forever.
    if (s.magnetRadius <= 0 || s.magnetRadius * 1.8f >= s._minRadius) {
        throw TuningError(magnet.Where("radius") +
                          ": must be positive and, grown to 1.8 times, stay inside _minRadius");
    }
    const TuningNode invulnerability = root.Child("invulnerability");
    s.invulnerabilityCooldown = invulnerability.Float("_cooldown");
    s.invulnerabilityDuration = invulnerability.Float("_duration");
    if (s.invulnerabilityCooldown <= 0 || s.invulnerabilityDuration <= 0) {
        throw TuningError(invulnerability.Where() + ": _cooldown and _duration must be positive");
    }
    return s;
}

// The order of the appends is the order of the pool, so inserting a passive in the middle shifts
// those after it. Call it once per library, since each call creates the prototypes anew under the
// same names.
ProgressionPrototypes BuildProgressionPrototypes(World& world, const ProgressionSettings& settings) {
    ProgressionPrototypes set;
    set.settings = settings;
    set.abilities.emplace_back(Passive<ExperienceGains>(world, "ExperienceGains"));
    set.abilities.emplace_back(Passive<FastRecharge>(world, "FastRecharge"));
    set.abilities.emplace_back(Passive<Haste>(world, "Haste"));
    set.abilities.emplace_back(Passive<Intelligence>(world, "Intelligence"));
    set.abilities.emplace_back(Passive<Invulnerability>(world, "Invulnerability", [&](Invulnerability& a) {
        a._cooldown = settings.invulnerabilityCooldown;
        a._duration = settings.invulnerabilityDuration;
    }));
    // Built apart from the list because its prototype needs more than the ability: a tag, a layer
    // and a trigger circle. It is appended once complete, keeping its place between
    // Invulnerability and Regeneration.
    GameObject& magnet = Passive<Magnet>(world, "Magnet");
    // The reach counts as the mage for pick-ups and touches nothing else.
    magnet.SetTag("Player");
    magnet.SetLayer(kReachLayer);
    magnet.AddComponent<CircleCollider>([&](CircleCollider& c) {
        // The reach before any growth; Read has already made sure that 1.8 times this value stays
        // inside _minRadius.
        c.SetRadius(settings.magnetRadius);
        c.SetTrigger(true);
    });
    set.abilities.emplace_back(magnet);
    set.abilities.emplace_back(Passive<Regeneration>(world, "Regeneration"));
    set.abilities.emplace_back(Passive<Vitality>(world, "Vitality"));

    set.experiencePickup = Pickup(world, "BonusEXP", "gem_exp", "Pickup");
    // The reward is copied into the prototype here, so tuning changed afterwards does not reach
    // it.
    set.experiencePickup->AddComponent<BonusEXP>([&](BonusEXP& b) { b.experience = settings.experience; });
    set.healthPickup = Pickup(world, "BonusHP", "potion_hp", "Heal");
    set.healthPickup->AddComponent<BonusHP>([&](BonusHP& b) { b._recovery = settings._recovery; });
    return set;
}

void BuildProgression(World& world, Transform& canvas, const ProgressionPrototypes& prototypes) {
    GameObject* hudObject = world.FindByName("Hud");
    // Without a "Hud" object the bar and the ring hang directly on the canvas, and their anchors
    // are then fractions of the canvas.
    Transform& hud = hudObject ? hudObject->GetTransform() : canvas;
    BuildExperienceBar(world, hud, prototypes.settings);
    BuildInvulnerabilityIndicator(world, hud);
    BuildPickups(world, prototypes);
    BuildVignettePulse(world);
    // Looks up "PausePanel" while building, so that panel must already stand under the same parent
    // to end up on top; otherwise this panel keeps the place it was created in.
    BuildLevelUpPanel(world, canvas, prototypes);
}

}  // namespace rw::content
