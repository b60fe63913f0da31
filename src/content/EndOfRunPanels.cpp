/*
 * Builds the two panels a run can end on, both left inactive, and an active object that holds the
 * advertisement components. The order of building matters: a panel's button calls its ad component
 * and that component is handed the button in return, so the ad components come first. Both panels
 * share the frame made by MakeEndPanel and differ in their card, their buttons and the small state
 * machine that moves them. Setters and button bindings work through Refs, and the panels'
 * animations run on unscaled time.
 */
#include "content/EndOfRunPanels.hpp"

#include "content/AdBadge.hpp"
#include "content/Art.hpp"
#include "content/ChoiceTilt.hpp"
#include "content/InterfaceKit.hpp"
#include "content/TiltView.hpp"
#include "endgame/CoinsAd.hpp"
#include "endgame/GameOver.hpp"
#include "endgame/MobAdsInitialize.hpp"
#include "endgame/Revival.hpp"
#include "endgame/RevivalAd.hpp"
#include "platform/anim/AnimationPlayer.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorController.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/services/AdUnits.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/RowLayout.hpp"
#include "platform/ui/Text.hpp"

namespace rw::content {
namespace {

// Shared by the doubled-coins and revive buttons, the two that start an advertisement.
constexpr Color kAdButton{0.16f, 0.58f, 0.3f, 1};
constexpr Color kRevivalTint{0.04f, 0.32f, 0.14f, 0.62f};
constexpr Color kDeathTint{0.38f, 0.03f, 0.07f, 0.62f};
constexpr float kRevivalClosing = 1;  // Revival's closing sequence waits as long

// ---- Animation helpers --------------------------------------------------------------------

AnimationCurve::Setter Alpha(Ref<CanvasGroup> group) {
    // The Ref is looked up on each call and tested, as in the other setters here, so a curve whose
    // target is gone writes nothing.
    return [group](float value) {
        if (CanvasGroup* g = group.Get()) g->alpha = value;
    };
}

// Scales x and y alike and holds z at 1, so a pop never distorts the picture.
AnimationCurve::Setter Scale(Ref<Transform> transform) {
    return [transform](float value) {
        if (Transform* t = transform.Get()) t->SetLocalScale({value, value, 1});
    };
}

// Turns a float curve into a switch with its threshold at 0.5: a key of 1 lets the group take
// input, a key of 0 stops it.
AnimationCurve::Setter Interactable(Ref<CanvasGroup> group) {
    return [group](float value) {
        if (CanvasGroup* g = group.Get()) g->interactable = value > 0.5f;
    };
}

// Writes only y, so the element keeps its horizontal place. The starting height comes from the
// curve's keys, not from here.
AnimationCurve::Setter RiseFrom(Ref<RectTransform> rect) {
    return [rect](float value) {
        if (RectTransform* r = rect.Get()) r->anchoredPosition.y = value;
    };
}

AnimationCurve Fade(Ref<CanvasGroup> group, float from, float to) {
    return AnimationCurve({{from, 0}, {to, 1}}, Alpha(group));
}

/// An interface element holding a CanvasGroup, so an animation can fade it and all below it.
GameObject& FadingElement(World& world, std::string name, Transform& parent, Vec2 anchor, Vec2 size) {
    GameObject& object = Element(world, std::move(name), parent, anchor, size);
    // Starts invisible, so an element made here stays unseen until some clip raises its alpha;
    // each one needs a Fade in the panel's animation.
    object.AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; });
    return object;
}

/// A row of the statistics: a picture on the left, then a text.
struct IconRow {
    Image& icon;
    Text& text;
};

// Lays the row out from the icon's width. With a 40 wide icon the picture's centre is 24 from the
// row's left edge, so it covers 4 to 44, and the text begins at 58 and runs to the row's right
// edge.
IconRow MakeIconRow(World& world, GameObject& row, std::string_view sprite, Vec2 iconSize, float textSize,
                    Color colour) {
    GameObject& iconObject =
        Element(world, "Icon", row.GetTransform(), {0, 0.5f}, iconSize, {iconSize.x / 2 + 4, 0});
    Image& icon = iconObject.AddComponent<Image>([&](Image& i) {
        i.sprite = RequireSprite(world, sprite);
        i.preserveAspect = true;
    });
    GameObject& label = world.CreateObject("Text", &row.GetTransform());
    label.AddComponent<RectTransform>([&](RectTransform& r) {
        r.Stretch();
        // The text area is narrowed by iconSize.x + 18 and moved right by half of that, which
        // keeps its right edge on the row's. For 40 that is 58 narrower and 29 to the right;
        // changing one number without the other shifts the right edge.
        r.anchoredPosition = {iconSize.x / 2 + 9, 0};
        r.sizeDelta = {-(iconSize.x + 18), 0};
    });
    Text& text = AddText(label, textSize, colour);
    text.alignment = TextAlignment::MiddleLeft;
    text.wrap = false;
    return {icon, text};
}

/// A one-shot player of the sound `name` on `object`; `playOnEnable` plays it each time shown.
AudioSource& AddSound(const World& world, GameObject& object, std::string_view name, bool playOnEnable) {
    return object.AddComponent<AudioSource>([&](AudioSource& s) {
        // FindSound gives null for a sound the world does not have, and the source is then added
        // with no clip.
        s.clip = FindSound(world, name);
        s.playOnEnable = playOnEnable;
    });
}

/// The picture that says whether the button's advertisement is ready, in a row before the
/// caption so the two never touch.
void AddAdBadge(World& world, Button& button) {
    GameObject& badge = Element(world, "AdBadge", button.GetTransform(), {0, 0.5f}, {34, 34});
    // The badge is created after the button's caption, and the row takes its children in order, so
    // it has to be moved to the front.
    badge.GetTransform().SetAsFirstSibling();
    button.Object().AddComponent<RowLayout>([](RowLayout& r) {
        r.spacing = 12;
        r.padding = 18;
    });
    // No sprite is set here: both candidates go to the AdBadge, together with this image.
    Image& image = badge.AddComponent<Image>([&](Image& i) { i.preserveAspect = true; });
    badge.AddComponent<AdBadge>([&](AdBadge& b) {
        b.button = button;
        b.image = image;
        b.ready = RequireSprite(world, "icon_ad");
        b.waiting = RequireSprite(world, "hourglass");
    });
}

/// A looping frame animation of an interface picture, in real time (the run is stopped).
void AnimateFrames(GameObject& object, Image& image, int frames, float fps, std::string clipName) {
    // Makes one key per frame. Four frames at 8 a second give a clip of 0.5 s with keys at 0,
    // 0.125, 0.25 and 0.375; the last frame has its full share because the clip ends one step
    // after its key. Needs fps above 0 and a sprite with at least that many frames.
    object.AddComponent<AnimationPlayer>([&](AnimationPlayer& p) {
        p.timeMode = TimeMode::Unscaled;
        p.playOnEnable = true;
        const float length = static_cast<float>(frames) / fps;
        AnimationClip clip(std::move(clipName), length, WrapMode::Loop);
        std::vector<Keyframe> keys;
        for (int f = 0; f < frames; ++f) keys.push_back({static_cast<float>(f) / fps, static_cast<float>(f)});
        // Constant interpolation holds each frame until the next key; blending would pass through
        // values between two frame numbers.
        clip.AddCurve(AnimationCurve(std::move(keys), IntFieldSetter(Ref<Image>(image), &Image::frame),
                                     Interpolation::Constant));
        p.AddClip(std::move(clip));
    });
}

/// An overlay as the end-of-run screens need it: the shade over the whole screen (fading in
/// with the panel), a holder that pops, and the card inside it.
struct EndPanel {
    // The root's CanvasGroup fades shade and card together, while only the pop holder is scaled,
    // so the shade keeps covering the whole screen during the pop.
    GameObject& root;
    GameObject& pop;
    GameObject& card;
};

EndPanel MakeEndPanel(World& world, std::string name, Transform& canvas, Vec2 cardSize) {
    GameObject& root = FullScreen(world, std::move(name), canvas);
    // Keeps taps on the shade from reaching the interface beneath the panel.
    root.GetComponent<RectTransform>()->blocksPointer = true;
    root.AddComponent<Image>([](Image& i) { i.color = Palette::kShade; });
    // Invisible until the Open clip of the panel's animator fades it in; a panel without that
    // animator would be active but unseen.
    root.AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; });
    GameObject& pop = Element(world, "Pop", root.GetTransform(), {0.5f, 0.5f}, cardSize);
    GameObject& card = FullScreen(world, "Card", pop.GetTransform());
    AddPanelImage(world, card, Palette::kPanel);
    return {root, pop, card};
}

// Without an AdUnits service in the world the unit id is empty, so the panels can still be built.
std::string UnitOf(const World& world, AdUnits::Place place) {
    const AdUnits* units = world.Service<AdUnits>();
    return units ? units->UnitId(place) : std::string();
}

// ---- The game-over screen -----------------------------------------------------------------

struct GameOverParts {
    // Collected while the panel is built and then copied into the clips' setters. Every member has
    // to be set before GameOverAnimation runs, since later changes do not reach the clips.
    Ref<CanvasGroup> title, time, kills, coins, doubleCoins;
    Ref<Transform> pop, coinsRow;
    Ref<GameObject> doubleCoinsButton;
};

/// Opens in stages (title, time, kills, coins); "Speed" hurries every stage. "Buttons" follows
/// the doubled payout: the coins pulse and the spent doubled-coins button leaves.
AnimatorController GameOverAnimation(const Ref<CanvasGroup>& root, const GameOverParts& parts) {
    // Each row starts to fade only after the one before has finished: title until 0.4 s, time from
    // 0.45 s, kills from 0.75 s, coins from 1.05 s. Moving one stage means moving those after it.
    AnimatorController controller;
    controller.AddFloat("Speed", 1);
    controller.AddTrigger("Buttons");

    // ClampForever holds the last pose, so the panel stays fully shown once the stages are over.
    AnimationClip open("Open", 1.4f, WrapMode::ClampForever);
    open.AddCurve(Fade(root, 0, 0.25f));
    open.AddCurve(AnimationCurve({{0, 0.7f}, {0.25f, 1.06f}, {0.4f, 1}}, Scale(parts.pop)));
    open.AddCurve(Fade(parts.title, 0.15f, 0.4f));
    open.AddCurve(Fade(parts.time, 0.45f, 0.65f));
    open.AddCurve(Fade(parts.kills, 0.75f, 0.95f));
    open.AddCurve(Fade(parts.coins, 1.05f, 1.25f));
    // This shrink ends at 1.4 s, after the coins' own fade, and so sets the length of the clip.
    open.AddCurve(AnimationCurve({{1.05f, 1.5f}, {1.4f, 1}}, Scale(parts.coinsRow)));

    // Has curves only for the coins row and the spent button. The root, the holder and the other
    // rows have none here, so it counts on Open having already brought them in.
    AnimationClip doubled("Doubled", 0.8f, WrapMode::ClampForever);
    doubled.AddCurve(AnimationCurve({{0, 1}, {0.2f, 1.45f}, {0.6f, 1}}, Scale(parts.coinsRow)));
    doubled.AddCurve(AnimationCurve({{0, 1}, {0.3f, 0}}, Alpha(parts.doubleCoins)));
    // Fires at 0.3 s, the moment the fade above reaches 0, so the button is switched off only once
    // it can no longer be seen. Keep the two times equal.
    doubled.AddEvent(0.3f, [button = parts.doubleCoinsButton] {
        if (GameObject* b = button.Get()) b->SetActive(false);
    });

    const int openState = controller.AddState("Open", std::move(open));
    const int doubledState = controller.AddState("Doubled", std::move(doubled));
    // Both states read the same parameter, so one change of Speed affects whichever is playing: at
    // 2 the opening takes 0.7 s instead of 1.4 s.
    controller.states[static_cast<std::size_t>(openState)].speedParameter = "Speed";
    controller.states[static_cast<std::size_t>(doubledState)].speedParameter = "Speed";
    controller.AddAnyStateTransition(doubledState).WhenTrigger("Buttons");
    // Comes last, once the parameters, states, speed links and transition are all in place.
    controller.Resolve();
    return controller;
}

/// The restart, menu and doubled-coins buttons, shown (rising into place) with the first payout.
GameObject& BuildLeaveButtons(World& world, Transform& card, GameOver& screen, CoinsAd& coinsAd,
                              GameOverParts& parts) {
    // Also fills in parts.doubleCoins and parts.doubleCoinsButton, so it has to be called before
    // the animator is given its clips.
    GameObject& buttons = FullScreen(world, "Buttons", card);
    CanvasGroup& group = buttons.AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; });
    Ref<GameOver> screenRef = screen;

    Button& doubleCoins =
        MakeButton(world, "DoubleCoinsButton", buttons.GetTransform(), {0.5f, 0.33f}, {360, 72},
                   "Interface_DoubleCoins", kAdButton, Bind(Ref<CoinsAd>(coinsAd), &CoinsAd::ShowAd));
    AddAdBadge(world, doubleCoins);
    // A group of its own lets the Doubled clip fade this button alone; the group above covers all
    // three.
    parts.doubleCoins = doubleCoins.Object().AddComponent<CanvasGroup>();
    parts.doubleCoinsButton = doubleCoins.Object();
    // Completes the link in both directions: the button calls ShowAd, and the ad component knows
    // which button is its own.
    coinsAd._button = doubleCoins;

    MakeButton(world, "RestartButton", buttons.GetTransform(), {0.5f, 0.2f}, {360, 64}, "Interface_Restart",
               Palette::kButton, Bind(screenRef, &GameOver::Restart));
    Button& menu = MakeButton(world, "MenuButton", buttons.GetTransform(), {0.5f, 0.085f}, {360, 64},
                              "Interface_Menu", Palette::kButton, Bind(screenRef, &GameOver::Menu));
    // Until the menu scene is part of the build the way out is the restart.
    menu.interactable = world.SceneIndexOf("Menu").has_value();
    // Gives the pad's B to the menu button here, as the offer gives it to declining.
    menu.cancel = true;

    // The clip starts each time the object is enabled, so activating the buttons is all it takes
    // to make them rise.
    buttons.AddComponent<AnimationPlayer>([&](AnimationPlayer& p) {
        p.timeMode = TimeMode::Unscaled;
        p.playOnEnable = true;
        AnimationClip appear("Appear", 0.35f);
        appear.AddCurve(AnimationCurve({{0, 0}, {0.3f, 1}}, Alpha(group)));
        // Starts 40 below the final place and settles at 0.35 s, slightly after the fade is
        // complete at 0.3 s.
        appear.AddCurve(
            AnimationCurve({{0, -40}, {0.35f, 0}}, RiseFrom(*buttons.GetComponent<RectTransform>())));
        p.AddClip(std::move(appear));
    });
    buttons.SetActive(false);
    return buttons;
}

// The GameOver component is added first because the buttons bind to it, its texts, sound and
// buttons are filled in once they exist, and the animator comes after everything it moves.
GameObject& BuildGameOver(World& world, Transform& canvas, CoinsAd& coinsAd) {
    const EndPanel panel = MakeEndPanel(world, "GameOverPanel", canvas, {460, 660});
    GameOver& screen = panel.root.AddComponent<GameOver>([&](GameOver& g) {
        g._speed = 3;
        g._duration = 0.5f;
        g.interstitialUnitId = UnitOf(world, AdUnits::Place::Interstitial);
    });
    AddSound(world, panel.root, "GameOver", true);
    Transform& card = panel.card.GetTransform();
    GameOverParts parts;
    parts.pop = panel.pop.GetTransform();

    // Heights in the card are shares of its 660 measured from the bottom: the time row at 0.645
    // sits about 426 up and the kills row at 0.575 about 380. The lower part, from 0.33 down,
    // belongs to the leave buttons.
    GameObject& heading = FadingElement(world, "Heading", card, {0.5f, 0.83f}, {420, 150});
    parts.title = *heading.GetComponent<CanvasGroup>();
    // A child of the heading, as the title is, so the one fade of the heading covers both.
    GameObject& stone = Element(world, "Tombstone", heading.GetTransform(), {0.5f, 0.7f}, {72, 72});
    stone.AddComponent<Image>([&](Image& i) { i.sprite = RequireSprite(world, "tombstone"); });
    GameObject& title = Element(world, "Title", heading.GetTransform(), {0.5f, 0.16f}, {420, 60});
    AddLabel(title, "Interface_GameOver", 48, Palette::kGold);

    GameObject& timeRow = FadingElement(world, "Time", card, {0.5f, 0.645f}, {380, 48});
    parts.time = *timeRow.GetComponent<CanvasGroup>();
    Text& timeText = MakeIconRow(world, timeRow, "hourglass", {40, 40}, 28, Palette::kText).text;
    GameObject& killsRow = FadingElement(world, "Kills", card, {0.5f, 0.575f}, {380, 48});
    parts.kills = *killsRow.GetComponent<CanvasGroup>();
    Text& killsText = MakeIconRow(world, killsRow, "skull", {40, 40}, 28, Palette::kText).text;

    GameObject& coinsRow = FadingElement(world, "Coins", card, {0.5f, 0.48f}, {220, 64});
    parts.coins = *coinsRow.GetComponent<CanvasGroup>();
    parts.coinsRow = coinsRow.GetTransform();
    const IconRow coins = MakeIconRow(world, coinsRow, "coin", {48, 48}, 44, Palette::kGold);
    // Expects a coin sprite with four frames; one turn takes half a second.
    AnimateFrames(coins.icon.Object(), coins.icon, 4, 8, "Spin");
    Text& coinsText = coins.text;
    coinsText.SetText("+0");
    // Silent when the row appears; GameOver receives it below as _countSound.
    AudioSource& countSound = AddSound(world, coinsRow, "CoinCount", false);

    GameObject& buttons = BuildLeaveButtons(world, card, screen, coinsAd, parts);

    screen._tokenTime = {timeText, "Interface_TimeSurvived", "time", {}};
    screen._tokenEnemiesKilled = {killsText, "Interface_EnemiesKilled", "kills", {}};
    // These fields could not be set when the component was added, because the objects they point
    // to are built after it.
    screen._textCoins = coinsText;
    screen._buttons = buttons;
    screen._countSound = countSound;
    panel.root.AddComponent<Animator>([&](Animator& a) {
        a.timeMode = TimeMode::Unscaled;
        a.SetController(GameOverAnimation(*panel.root.GetComponent<CanvasGroup>(), parts));
    });
    panel.root.SetActive(false);
    return panel.root;
}

// ---- The revival offer --------------------------------------------------------------------

/// Pops in; "Close" fades it out over the closing second, and a closing panel takes no taps.
AnimatorController RevivalAnimation(const Ref<CanvasGroup>& root, const Ref<Transform>& pop) {
    // The same trigger pattern as the game-over screen, but with no speed parameter, so the
    // closing takes its full length.
    AnimatorController controller;
    controller.AddTrigger("Close");
    AnimationClip open("Open", 0.4f, WrapMode::ClampForever);
    open.AddCurve(Fade(root, 0, 0.25f));
    open.AddCurve(AnimationCurve({{0, 0.6f}, {0.28f, 1.06f}, {0.4f, 1}}, Scale(pop)));
    // A single key that switches input on. Closing switches it off, so without this curve a panel
    // opened a second time could stay deaf to taps.
    open.AddCurve(AnimationCurve({{0, 1}}, Interactable(root)));
    // Uses the constant for its length and its last keys, so the fade and the slight shrink to
    // 0.85 finish together with the clip.
    AnimationClip closing("Closing", kRevivalClosing, WrapMode::ClampForever);
    closing.AddCurve(AnimationCurve({{0, 1}, {kRevivalClosing, 0}}, Alpha(root)));
    closing.AddCurve(AnimationCurve({{0, 1}, {kRevivalClosing, 0.85f}}, Scale(pop)));
    // Input is off from the first instant of the closing, so a second choice cannot be made while
    // the panel fades.
    closing.AddCurve(AnimationCurve({{0, 0}}, Interactable(root)));
    controller.AddState("Open", std::move(open));
    const int closingState = controller.AddState("Closing", std::move(closing));
    controller.AddAnyStateTransition(closingState).WhenTrigger("Close");
    controller.Resolve();
    return controller;
}

GameObject& BuildRevival(World& world, Transform& canvas, RevivalAd& revivalAd, AudioSource& reviveSound) {
    const EndPanel panel = MakeEndPanel(world, "RevivalPanel", canvas, {440, 560});
    Revival& revival = panel.root.AddComponent<Revival>([&](Revival& r) {
        r.lerp = 8;
        r.angle = 18;
        r.colorRevival = kRevivalTint;
        r.colorDeath = kDeathTint;
        r.colorDefault = Palette::kShade;
        // Revival and the TiltView get the card, while the clips scale the holder around it; the
        // pop therefore has a transform to itself.
        r.panel = panel.card.GetTransform();
        r._reviveSound = reviveSound;
    });
    AddSound(world, panel.root, "RevivalOffer", true);
    Transform& card = panel.card.GetTransform();

    GameObject& heart = Element(world, "Heart", card, {0.5f, 0.82f}, {96, 96});
    Image& heartImage =
        heart.AddComponent<Image>([&](Image& i) { i.sprite = RequireSprite(world, "heart"); });
    // Two frames at 2.5 a second: each shows for 0.4 s and a beat takes 0.8 s.
    AnimateFrames(heart, heartImage, 2, 2.5f, "Beat");
    GameObject& title = Element(world, "Title", card, {0.5f, 0.64f}, {420, 60});
    AddLabel(title, "Interface_RevivalOffer", 44, Palette::kGold);
    GameObject& hint = Element(world, "Hint", card, {0.5f, 0.51f}, {380, 70});
    AddLabel(hint, "Interface_RevivalHint", 22, Palette::kText);

    Button& revive = MakeButton(world, "ReviveButton", card, {0.5f, 0.32f}, {340, 76}, "Interface_Revive",
                                kAdButton, Bind(Ref<RevivalAd>(revivalAd), &RevivalAd::ShowAd));
    AddAdBadge(world, revive);
    revivalAd._button = revive;
    Button& decline = MakeButton(world, "DeclineButton", card, {0.5f, 0.13f}, {340, 64}, "Interface_Decline",
                                 Palette::kButtonDanger, Bind(Ref<Revival>(revival), &Revival::Death));
    // The pad's B on an offer means "no, thanks", as in every other game.
    decline.cancel = true;

    // Added after the buttons because it refers to both; the revive button is the upper one at
    // 0.32, the decline button the lower at 0.13.
    panel.card.AddComponent<TiltView>([&](TiltView& t) {
        t.top = revive.GetTransform();
        t.bottom = decline.GetTransform();
        t.depth = 0.5f;
    });
    panel.root.AddComponent<ChoiceTilt>([&](ChoiceTilt& c) {
        c.revival = revival;
        c.revive = revive;
        c.decline = decline;
    });
    panel.root.AddComponent<Animator>([&](Animator& a) {
        a.timeMode = TimeMode::Unscaled;
        a.SetController(RevivalAnimation(*panel.root.GetComponent<CanvasGroup>(), panel.pop.GetTransform()));
    });
    // Switched off only after everything is wired. The sound on the root is set to play on enable,
    // so it belongs to the moment the panel is shown.
    panel.root.SetActive(false);
    return panel.root;
}

}  // namespace

// Creates the ad components before the panels that bind to them, then returns Refs to the two
// inactive roots. The ads object stays outside the canvas and is not deactivated here, so hiding a
// panel does not touch it.
EndOfRunPanels BuildEndOfRunPanels(World& world, Transform& canvas, const MapSettings&) {
    // Always shown, so both rewarded advertisements load from the start of the run and are
    // ready by the time the run ends.
    GameObject& ads = world.CreateObject("Advertisements");
    ads.AddComponent<MobAdsInitialize>();
    RevivalAd& revivalAd = ads.AddComponent<RevivalAd>(
        [&](RevivalAd& r) { r.rewardedUnitId = UnitOf(world, AdUnits::Place::RewardedRevival); });
    CoinsAd& coinsAd = ads.AddComponent<CoinsAd>(
        [&](CoinsAd& c) { c.rewardedUnitId = UnitOf(world, AdUnits::Place::RewardedCoins); });
    // Here rather than on the panel, which hides while the sound still rings.
    AudioSource& reviveSound = AddSound(world, ads, "Revive", false);

    // The game-over screen comes last so that it covers a declined offer as that closes.
    GameObject& revival = BuildRevival(world, canvas, revivalAd, reviveSound);
    GameObject& gameOver = BuildGameOver(world, canvas, coinsAd);
    return {revival, gameOver};
}

}  // namespace rw::content
