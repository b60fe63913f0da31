/*
 * Builds the "Menu" scene in code: the map card, the collection, the shop, the settings, the
 * announcement of new abilities and the coin counter. RegisterMenuScene runs first and resolves
 * tuning, sprites, abilities and the coin prototype into one shared MenuLibrary, which the
 * registered scene function captures. On each build, BuildMenuScene reads that library and calls
 * the Build functions in an order that matters, since later canvas children are drawn over earlier
 * ones and some steps look up what earlier ones made. Game logic lives in the meta components; the
 * code here creates their objects, fills in their fields and connects buttons and clips to them.
 * Handlers and curves hold Refs to the objects they touch.
 */
#include "content/MenuScene.hpp"

#include "content/Art.hpp"
#include "content/InterfaceKit.hpp"
#include "content/ListLayout.hpp"
#include "content/MenuSettings.hpp"
#include "endgame/MobAdsInitialize.hpp"
#include "meta/AbilityCollection.hpp"
#include "meta/AbilityList.hpp"
#include "meta/AbilitySlot.hpp"
#include "meta/AudioSettings.hpp"
#include "meta/Coin.hpp"
#include "meta/Coins.hpp"
#include "meta/LanguageSettings.hpp"
#include "meta/MageAnimation.hpp"
#include "meta/MenuController.hpp"
#include "meta/NewAbilityPanel.hpp"
#include "meta/Shop.hpp"
#include "platform/anim/AnimationPlayer.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorController.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteLibrary.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/RowLayout.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "progression/Ability.hpp"

#include <algorithm>
#include <memory>
#include <string>

namespace rw::content {
namespace {

constexpr std::string_view kCoinSprite = "coin";
// Partly transparent, so a locked ability row still shows through its cover.
constexpr Color kLocked{0.05f, 0.03f, 0.1f, 0.78f};
constexpr Color kRow{0.2f, 0.16f, 0.34f, 1};
constexpr Color kGreen{0.45f, 1.0f, 0.5f, 1};
constexpr Color kBadge{0.9f, 0.2f, 0.25f, 1};
constexpr float kPopSeconds = 0.22f;

/// Everything the menu's builder needs, resolved once at start.
struct MenuLibrary {
    MenuSettings settings;
    // In the order of the map settings given at registration; MenuController receives a copy of
    // the whole list.
    std::vector<Map> maps;
    struct Mage {
        std::int32_t price = 0;
        std::vector<Ref<Ability>> abilities;
        std::vector<SpritePtr> portrait;
    };
    // The position in this list is the mage's index: the shop passes it to ShowInformation and
    // fills its own list in the same order.
    std::vector<Mage> mages;
    std::vector<Ref<Ability>> defaults;
    std::vector<Ref<Ability>> collection;
    // A prototype made once at registration and handed to Coins as its template on each build of
    // the scene.
    Ref<GameObject> coin;
    // The largest number of abilities that a single map or mage unlocks. It sets how many rows the
    // announcement panel gets, so the lists of both must be counted.
    std::size_t longestUnlock = 0;
};

// ---- Small pieces ---------------------------------------------------------------------------

Image& AddImage(World& world, GameObject& object, std::string_view sprite, Color colour = Color::White()) {
    // Looked up before the component is added, so the lambda only assigns an already resolved
    // sprite.
    SpritePtr picture = RequireSprite(world, sprite);
    return object.AddComponent<Image>([&](Image& i) {
        i.sprite = picture;
        i.color = colour;
        i.preserveAspect = true;
    });
}

LocalizedLabel& LabelOf(GameObject& object) {
    // The result of GetComponent is dereferenced unchecked, so the object must already carry a
    // LocalizedLabel. Callers here pass objects that went through AddLabel; one filled with
    // AddText is not meant for this function.
    return *object.GetComponent<LocalizedLabel>();
}

/// A scale curve on an interface element (it scales about its pivot).
AnimationCurve ScaleCurve(Ref<Transform> target, std::vector<Keyframe> keys) {
    return AnimationCurve(std::move(keys), [target](float s) {
        // The Ref is resolved at each sample, so a curve whose target no longer exists writes
        // nothing. One key value drives x and y alike, while z stays 1.
        if (Transform* t = target.Get()) t->SetLocalScale({s, s, 1});
    });
}

/// A one-shot clip that pops `object` from nothing past full size and back.
AnimationClip PopClip(std::string name, GameObject& object, float seconds, float from = 0) {
    AnimationClip clip(std::move(name), seconds);
    // The peak of 1.25 comes at 60 percent of the length, and the rest settles to exactly 1. A
    // clip of 0.4 seconds grows until 0.24 and is back at full size at 0.4.
    clip.AddCurve(ScaleCurve(object.GetTransform(), {{0, from}, {seconds * 0.6f, 1.25f}, {seconds, 1}}));
    return clip;
}

/// Plays `sound` through the shared interface source.
std::function<void()> Sound(Ref<AudioSource> source, AudioClipPtr sound) {
    return [source, sound] {
        // Both the source and the sound may be absent; a click then stays silent, and the button's
        // action still runs.
        if (AudioSource* s = source.Get(); s && sound) s->PlayOneShot(sound);
    };
}

/// A menu button: the kit's button, with the click sound before its action.
Button& MenuButton(World& world, std::string name, Transform& parent, Vec2 anchor, Vec2 size,
                   std::string phrase, Color colour, const std::function<void()>& click,
                   std::function<void()> action) {
    // The closure takes its own copy of click and owns the moved action. Capturing click by
    // reference would leave it dangling, because the original is a local of BuildMenuScene and is
    // gone once the scene is built.
    return MakeButton(world, std::move(name), parent, anchor, size, std::move(phrase), colour,
                      [click, action = std::move(action)] {
                          click();
                          action();
                      });
}

/// A button showing only a picture (the switches, the settings gear).
Button& IconButton(World& world, std::string name, Transform& parent, Vec2 anchor, Vec2 size,
                   std::string_view icon, const std::function<void()>& click, std::function<void()> action) {
    GameObject& object = Element(world, std::move(name), parent, anchor, size);
    // The picture doubles as the button's target graphic, so the Image has to be added before the
    // Button that refers to it.
    Image& image = AddImage(world, object, icon);
    return object.AddComponent<Button>([&](Button& b) {
        b.targetGraphic = image;
        b.onClick.AddListener([click, action = std::move(action)] {
            click();
            action();
        });
    });
}

/// Shown panels pop in: the shade fades and the card grows, in real time.
void AddPopIn(GameObject& panel, GameObject& card) {
    // The panel must already have a CanvasGroup, since the pointer is dereferenced unchecked.
    // MenuOverlay meets this by calling MakeOverlay first.
    Ref<CanvasGroup> group = *panel.GetComponent<CanvasGroup>();
    // ClampForever holds the last keys, so the panel stays at alpha 1 and the card at scale 1
    // after the 0.22 seconds have run.
    AnimationClip open("Open", kPopSeconds, WrapMode::ClampForever);
    open.AddCurve(AnimationCurve({{0, 0}, {kPopSeconds, 1}}, [group](float a) {
        if (CanvasGroup* g = group.Get()) g->alpha = a;
    }));
    // The card starts at 85 percent, overshoots to 103 percent at 0.154 seconds and settles at
    // full size together with the end of the fade.
    open.AddCurve(
        ScaleCurve(card.GetTransform(), {{0, 0.85f}, {kPopSeconds * 0.7f, 1.03f}, {kPopSeconds, 1}}));
    AnimatorController controller;
    controller.AddState("Open", std::move(open));
    // Resolve comes after the last state is added and before the controller is moved into the
    // Animator. Anything added later would miss that step.
    controller.Resolve();
    panel.AddComponent<Animator>([&](Animator& a) {
        // Unscaled time lets the panel open at its normal pace whatever the game's time scale is.
        a.timeMode = TimeMode::Unscaled;
        a.SetController(std::move(controller));
    });
}

Overlay MenuOverlay(World& world, std::string name, Transform& canvas, Vec2 cardSize, std::string title) {
    // Shared base of the collection, shop and settings panels. The overlay is returned active, and
    // each of those builders fills its card and then deactivates the panel itself. The heading
    // sits just under the card's top edge, 40 units narrower than the card, so a 520 wide card
    // gets a 480 wide heading.
    const Overlay overlay = MakeOverlay(world, std::move(name), canvas, cardSize);
    AddPopIn(overlay.panel, overlay.card);
    GameObject& heading =
        Element(world, "Heading", overlay.card.GetTransform(), {0.5f, 1}, {cardSize.x - 40, 60}, {0, -44});
    AddLabel(heading, std::move(title), 40, Palette::kGold);
    return overlay;
}

/// One ability row: 0 icon, 1 title, 2 description, 3 lock cover, then the new marker.
AbilitySlot& AbilityRow(World& world, std::string name, Transform& parent, Vec2 size, bool collectionRow) {
    // The child numbers given above come from the order of creation in this function: icon, title,
    // description, lock cover. A new child belongs after these, or the numbers shift.
    GameObject& row = Element(world, std::move(name), parent, {0.5f, 0.5f}, size);
    AddPanelImage(world, row, kRow);
    // The icon size drives the text layout. A collection row has a 40 unit icon, so its text
    // starts at 56; an announcement row has 52 and starts at 68.
    const float iconSize = collectionRow ? 40 : 52;
    // Text starts right of the icon and keeps a margin from the row's edges.
    const float textLeft = iconSize + 16;
    const float margin = 6;
    const float titleHeight = collectionRow ? 22 : 28;
    GameObject& icon =
        Element(world, "Icon", row.GetTransform(), {0, 0.5f}, {iconSize, iconSize}, {iconSize / 2 + 8, 0});
    icon.AddComponent<Image>([](Image& i) { i.preserveAspect = true; });
    GameObject& title = world.CreateObject("Title", &row.GetTransform());
    // Stretched across the row's width and fixed to its top, so the title follows when the row is
    // resized. In a 240 wide collection row, the negative size of 62 leaves 178 units, from 56 to
    // the margin of 6 at the right.
    title.AddComponent<RectTransform>([&](RectTransform& r) {
        r.anchorMin = {0, 1};
        r.anchorMax = {1, 1};
        r.pivot = {0, 1};
        r.anchoredPosition = {textLeft, -margin + 2};
        r.sizeDelta = {-(textLeft + margin), titleHeight};
    });
    Text& titleText = AddLabel(title, {}, collectionRow ? 18 : 22, Palette::kGold);
    titleText.alignment = TextAlignment::MiddleLeft;
    titleText.wrap = false;
    GameObject& description = world.CreateObject("Description", &row.GetTransform());
    // Stretched in both directions, so it takes the height the title leaves over. In an 80 high
    // collection row the title covers 4 to 26 from the top; the description loses 30, is 50 high,
    // starts 4 above the bottom and so begins exactly where the title ends. The same sum holds for
    // the taller announcement row: 86 less 36 is 50 again.
    description.AddComponent<RectTransform>([&](RectTransform& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.pivot = {0, 0};
        r.anchoredPosition = {textLeft, margin - 2};
        r.sizeDelta = {-(textLeft + margin), -(titleHeight + 2 * margin - 4)};
    });
    Text& words = AddLabel(description, {}, collectionRow ? 12 : 16, Palette::kText);
    words.alignment = TextAlignment::UpperLeft;

    // Created after the icon and the texts, so that the cover lies over them. The padlock uses the
    // icon's own offset and therefore sits on the icon's centre.
    GameObject& lock = FullScreen(world, "Lock", row.GetTransform());
    AddPanelImage(world, lock, kLocked);
    GameObject& padlock =
        Element(world, "Padlock", lock.GetTransform(), {0, 0.5f}, {36, 36}, {iconSize / 2 + 8, 0});
    AddImage(world, padlock, "icon_lock");
    lock.SetActive(false);

    // Stays empty for announcement rows, which have no marker; the slot then receives an empty
    // Ref.
    Ref<GameObject> marker;
    if (collectionRow) {
        // The marker covers the row with a glow that the row's animation pulses while it is new.
        GameObject& fresh = FullScreen(world, "New", row.GetTransform());
        Image& glow = fresh.AddComponent<Image>([&](Image& i) {
            i.sprite = RequireSprite(world, "panel");
            SlicePanel(i);
            i.color = Palette::kGold.WithAlpha(0.25f);
        });
        // Over the row's top edge, clear of its title.
        GameObject& tag = Element(world, "Tag", fresh.GetTransform(), {1, 1}, {58, 22}, {-32, 2});
        AddPanelImage(world, tag, kBadge);
        GameObject& words2 = FullScreen(world, "Words", tag.GetTransform());
        AddLabel(words2, "Interface_New", 14, Palette::kText);
        fresh.SetActive(false);
        marker = fresh;
        // The first and last keys of both curves are equal, so the 1.2 second loop repeats without
        // a jump. The glow's alpha swings between 0.1 and 0.45 and replaces the 0.25 set above as
        // soon as the clip plays; the tag grows by 15 percent at the same moment.
        AnimationClip pulse("New", 1.2f, WrapMode::Loop);
        Ref<Image> glowRef = glow;
        pulse.AddCurve(AnimationCurve({{0, 0.1f}, {0.6f, 0.45f}, {1.2f, 0.1f}}, [glowRef](float a) {
            if (Image* g = glowRef.Get()) g->color.a = a;
        }));
        pulse.AddCurve(ScaleCurve(tag.GetTransform(), {{0, 1}, {0.6f, 1.15f}, {1.2f, 1}}));
        // The player sits on the row and not on the marker, so it remains available while the
        // marker is inactive.
        row.AddComponent<AnimationPlayer>([&](AnimationPlayer& p) {
            p.timeMode = TimeMode::Unscaled;
            p.AddClip(std::move(pulse));
        });
    }
    // Added last, when the marker it refers to exists. The icon and text fields are not assigned
    // here; only the marker is.
    return row.AddComponent<AbilitySlot>([&](AbilitySlot& s) { s._textNew = marker; });
}

// ---- The world behind the interface ---------------------------------------------------------

void BuildBackdrop(World& world, const MenuLibrary& library) {
    GameObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera>([&](Camera& c) {
        c.orthographicSize = 10;
        c.backgroundColor = library.settings.background;
    });
    // Placed behind everything else twice over: farther along z than the camera's focus at 0, and
    // with a sorting order of -100. The sprite is tiled over 24 by 24 units instead of being
    // stretched.
    GameObject& sky = world.CreateObject("Backdrop");
    sky.GetTransform().SetPosition({0, 0, 5});
    sky.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, "menu_backdrop");
        r.drawMode = SpriteDrawMode::Tiled;
        r.tiledSize = {24, 24};
        r.sortingOrder = -100;
    });
    GameObject& music = world.CreateObject("Music");
    // Music goes into its own audio group, so that it can be controlled apart from the other
    // sounds, and it starts and loops without a call from here.
    music.AddComponent<AudioSource>([&](AudioSource& a) {
        a.clip = FindSound(world, "MenuMusic");
        a.group = AudioGroup::Music;
        a.loop = true;
        a.playOnEnable = true;
        a.volume = 0.7f;
    });
    world.CreateObject("MobAdsInitialize").AddComponent<MobAdsInitialize>();
}

// ---- The map card ---------------------------------------------------------------------------

struct StarsOfCard {
    std::vector<Ref<GameObject>> icons;
    std::vector<Ref<Text>> thresholds;
};

// Builds three slots at a quarter, a half and three quarters of the card's width, the middle one
// raised by 10. Each slot shows an empty star, with the filled star as its child on top. Icons and
// thresholds are filled in the same order, so index i means the same star in both lists and in the
// map's own thresholds.
StarsOfCard BuildStars(World& world, Transform& card) {
    StarsOfCard stars;
    const AudioClipPtr chime = FindSound(world, "Star");
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        GameObject& slot =
            Element(world, "StarSlot" + n, card, {0.25f + 0.25f * static_cast<float>(i), 0.13f}, {76, 76},
                    {0, i == 1 ? 10.0f : 0.0f});
        AddImage(world, slot, "star_empty");
        GameObject& star = Element(world, "Star" + n, slot.GetTransform(), {0.5f, 0.5f}, {76, 76});
        AddImage(world, star, "star");
        star.AddComponent<AudioSource>([&](AudioSource& a) { a.clip = chime; });
        AnimationClip pop = PopClip("Star", star, 0.4f);
        Ref<AudioSource> source = *star.GetComponent<AudioSource>();
        // The chime is an event at the clip's start, so whoever plays "Star" gets sound and
        // movement together and needs no separate call.
        pop.AddEvent(0, [source] {
            if (AudioSource* s = source.Get()) s->PlayOneShot();
        });
        star.AddComponent<AnimationPlayer>([&](AnimationPlayer& p) { p.AddClip(std::move(pop)); });
        // Filled stars start hidden, leaving the empty ones visible until a star is switched on.
        star.SetActive(false);
        GameObject& threshold =
            Element(world, "StarText" + n, slot.GetTransform(), {0.5f, 0}, {110, 28}, {0, -16});
        // Plain text from AddText, because a threshold is a number set at run time. AddLabel is
        // used where a phrase has to follow the language.
        stars.thresholds.emplace_back(AddText(threshold, 20, Palette::kText));
        stars.icons.emplace_back(star);
    }
    return stars;
}

// Builds the visible card first, then the controller that needs references to its parts, then the
// arrows that need a reference to the controller. The returned Ref lets the Play button reach the
// same controller.
Ref<MenuController> BuildMapCard(World& world, Transform& main, const MenuLibrary& library,
                                 const std::function<void()>& click) {
    GameObject& card = Element(world, "MapCard", main, {0.5f, 0.565f}, {470, 520});
    AddPanelImage(world, card, Palette::kPanel);
    Transform& c = card.GetTransform();
    GameObject& frame = Element(world, "PictureFrame", c, {0.5f, 0.74f}, {420, 250});
    AddPanelImage(world, frame, Palette::kGold.WithAlpha(0.85f));
    GameObject& picture = Element(world, "MapPicture", frame.GetTransform(), {0.5f, 0.5f}, {404, 234});
    // Aspect is given up so that each map's picture fills the whole 404 by 234 area. The gold
    // frame is 420 by 250, which leaves an even border of 8.
    Image& pictureImage = picture.AddComponent<Image>([](Image& i) { i.preserveAspect = false; });

    // Opaque, as it sits on the picture and its frame; coin and words in a row that cannot overlap.
    GameObject& bonus = Element(world, "BonusLabel", frame.GetTransform(), {1, 1}, {190, 44}, {-77, -8});
    AddPanelImage(world, bonus, Palette::kPanel);
    bonus.AddComponent<RowLayout>([](RowLayout& r) {
        r.spacing = 6;
        r.padding = 8;
    });
    GameObject& bonusCoin = Element(world, "Coin", bonus.GetTransform(), {0, 0.5f}, {28, 28});
    AddImage(world, bonusCoin, kCoinSprite);
    GameObject& bonusText = Element(world, "BonusText", bonus.GetTransform(), {0, 0.5f}, {140, 40});
    AddLabel(bonusText, "Interface_CoinBonus", 22, Palette::kGold).wrap = false;

    GameObject& title = Element(world, "MapTitle", c, {0.5f, 0.45f}, {430, 46});
    // Title and description start with an empty phrase; the controller receives their labels below
    // and is the one to fill them.
    AddLabel(title, {}, 34, Palette::kGold);
    GameObject& description = Element(world, "MapDescription", c, {0.5f, 0.36f}, {420, 52});
    AddLabel(description, {}, 18, Palette::kText);

    GameObject& best = Element(world, "Best", c, {0.5f, 0.275f}, {420, 36});
    best.AddComponent<RowLayout>([](RowLayout& r) { r.spacing = 10; });
    GameObject& clock = Element(world, "Clock", best.GetTransform(), {0, 0.5f}, {30, 30});
    AddImage(world, clock, "icon_clock");
    GameObject& bestLabel = Element(world, "BestLabel", best.GetTransform(), {0, 0.5f}, {180, 34});
    AddLabel(bestLabel, "Interface_BestTime", 22, Palette::kText).wrap = false;
    GameObject& bestTime = Element(world, "BestTime", best.GetTransform(), {0, 0.5f}, {100, 34});
    Text& bestText = AddText(bestTime, 26, Palette::kGold, "00:00");
    bestText.wrap = false;
    StarsOfCard stars = BuildStars(world, c);

    GameObject& controllerObject = world.CreateObject("MenuController");
    // The two arrow fields are missing here on purpose of order: the arrows' handlers call this
    // controller, so it has to exist before they are made.
    MenuController& controller = controllerObject.AddComponent<MenuController>([&](MenuController& m) {
        m._map = pictureImage;
        m._time = bestText;
        m._mapTitle = LabelOf(title);
        m._mapDiscription = LabelOf(description);
        m._coinMultiplierToken = LabelOf(bonusText);
        m._stars = stars.icons;
        m._starsText = stars.thresholds;
        m._unlockingStartDelay = library.settings._unlockingStartDelay;
        m._unlockingDelay = library.settings._unlockingDelay;
        m._unlockingDelayStars = library.settings._unlockingDelayStars;
        // A copy of the list, since the library is shared by later builds of the scene and is
        // read-only here.
        m._maps = library.maps;
    });
    Ref<MenuController> ref = controller;
    // The fanfare of a newly unlocked map.
    const AudioClipPtr fanfare = FindSound(world, "MapUnlock");
    controllerObject.AddComponent<AudioSource>([&](AudioSource& a) { a.clip = fanfare; });
    Ref<AudioSource> fanfareSource = *controllerObject.GetComponent<AudioSource>();
    // The controller only raises _unlockingMap; the sound hangs on that event, so it can be
    // changed here without touching the unlocking itself.
    controller._unlockingMap.AddListener([fanfareSource] {
        if (AudioSource* s = fanfareSource.Get()) s->PlayOneShot();
    });
    // The arrows are children of the main screen, not of the card, so they stand at its sides.
    // ChangeMap receives a step of -1 or +1, and the controller keeps the button objects
    // themselves so that it can reach them later.
    controller._switchLeft =
        IconButton(world, "MapLeftButton", main, {0.06f, 0.66f}, {56, 96}, "icon_arrow_left", click, [ref] {
            ref->ChangeMap(-1);
        }).Object();
    controller._switchRight =
        IconButton(world, "MapRightButton", main, {0.94f, 0.66f}, {56, 96}, "icon_arrow_right", click, [ref] {
            ref->ChangeMap(+1);
        }).Object();
    return ref;
}

// ---- The collection -------------------------------------------------------------------------

/// A button's picture and caption side by side, centred together on the button.
void IconCaption(World& world, Transform& button, std::string_view icon, std::string phrase) {
    // The row fills the button, and the layout places icon and caption. It needs no Image of its
    // own; the button's background is added by the caller.
    GameObject& row = FullScreen(world, "Row", button);
    row.AddComponent<RowLayout>([](RowLayout& r) {
        r.spacing = 10;
        r.padding = 14;
    });
    GameObject& picture = Element(world, "Icon", row.GetTransform(), {0, 0.5f}, {44, 44});
    AddImage(world, picture, icon);
    GameObject& caption = Element(world, "Caption", row.GetTransform(), {0, 0.5f}, {150, 60});
    AddLabel(caption, std::move(phrase), 26, Palette::kText).wrap = false;
}

// Plain references for use while the scene is being built. The indicator goes to
// AbilityCollection, the button to the announcement panel; neither keeps this struct.
struct CollectionButton {
    GameObject& button;
    Text& indicator;
};

// Creates only the look of the button. Its Button component is added in BuildCollection, because
// the handler needs the AbilityCollection that is made there, while the object itself has to be
// created early for its place in the drawing order.
CollectionButton BuildCollectionButton(World& world, Transform& canvas) {
    GameObject& button = Element(world, "CollectionButton", canvas, {0.27f, 0.07f}, {220, 86});
    AddPanelImage(world, button, Palette::kButton);
    IconCaption(world, button.GetTransform(), "icon_book", "Interface_Collection");
    GameObject& badge = Element(world, "Badge", button.GetTransform(), {1, 1}, {44, 44}, {-6, -6});
    AddImage(world, badge, "circle", kBadge);
    // The clip is on the badge itself, so it can only be seen once the badge has been activated;
    // it starts hidden below.
    badge.AddComponent<AnimationPlayer>([&](AnimationPlayer& p) {
        p.timeMode = TimeMode::Unscaled;
        p.AddClip(PopClip("Badge", badge, 0.45f));
    });
    GameObject& number = FullScreen(world, "Indicator", badge.GetTransform());
    Text& indicator = AddText(number, 24, Palette::kText, "0");
    badge.SetActive(false);
    return {button, indicator};
}

// Builds the panel, its one list row and the AbilityCollection that opens it, then completes the
// collection button made earlier. The entry must come from BuildCollectionButton, since its Image
// is taken unchecked at the end.
void BuildCollection(World& world, Transform& canvas, const MenuLibrary& library, CollectionButton& entry,
                     const std::function<void()>& click) {
    const Overlay overlay = MenuOverlay(world, "CollectionPanel", canvas, {520, 868}, "Interface_Collection");
    // Lowered so the coin counter above keeps clear of the heading.
    overlay.card.GetComponent<RectTransform>()->anchoredPosition = {0, -38};
    Transform& card = overlay.card.GetTransform();
    GameObject& cap = Element(world, "MaxLevel", card, {0.5f, 1}, {460, 34}, {0, -84});
    AddLabel(cap, "Interface_MaxLevel", 22, Palette::kText);
    GameObject& count = Element(world, "Count", card, {0.5f, 1}, {300, 34}, {0, -120});
    count.AddComponent<RowLayout>();
    GameObject& book = Element(world, "Book", count.GetTransform(), {0, 0.5f}, {30, 30});
    AddImage(world, book, "icon_book");
    GameObject& quantity = Element(world, "Quantity", count.GetTransform(), {0, 0.5f}, {120, 34});
    Text& quantityText = AddText(quantity, 24, Palette::kGold);
    quantityText.wrap = false;

    constexpr Vec2 kListArea{500, 636};
    // The offset is the list's centre: 144 below the card's top plus half of 636 gives 462. The
    // list ends at 780 of the card's 868, which leaves 88 at the bottom. The close button reaches
    // up to 75 there, so the two do not touch. Changing one of these sizes means checking the
    // others.
    GameObject& list = Element(world, "List", card, {0.5f, 1}, kListArea, {0, -144 - kListArea.y / 2});
    list.AddComponent<ListLayout>([](ListLayout& l) {
        l.columns = 2;
        l.maxCellHeight = 92;
        l.spacing = 4;
    });
    // A single row is built, however many abilities the collection holds. The abilities go to the
    // AbilityList on the same object, which has this row as its child.
    AbilityRow(world, "Row", list.GetTransform(), {240, 80}, true);
    list.AddComponent<AbilityList>([&](AbilityList& l) { l._abilities = library.collection; });

    Ref<GameObject> panel = overlay.panel;
    // Closing only deactivates the panel, and nothing is destroyed. Opening goes through
    // AbilityCollection instead of a plain SetActive.
    Button& closeCollection = MenuButton(world, "CollectionCloseButton", card, {0.5f, 0}, {240, 62},
                                         "Interface_Close", Palette::kButton, click, [panel] {
                                             if (GameObject* p = panel.Get()) p->SetActive(false);
                                         });
    closeCollection.cancel = true;
    closeCollection.GetComponent<RectTransform>()->anchoredPosition = {0, 44};
    overlay.panel.SetActive(false);

    // An object of its own at the root of the scene, so the component stays active while the panel
    // it manages is hidden.
    GameObject& object = world.CreateObject("AbilityCollection");
    AbilityCollection& collection = object.AddComponent<AbilityCollection>([&](AbilityCollection& a) {
        a._panel = overlay.panel;
        a._list = list;
        a._indicator = entry.indicator;
        a._maxLevel = LabelOf(cap);
        a._quantity = quantityText;
        a._abilityValue = library.settings._abilityValue;
        a._defaultAbilities = library.defaults;
    });
    Ref<AbilityCollection> ref = collection;
    // The button's background was added by AddPanelImage in BuildCollectionButton and serves as
    // the graphic of the Button added here.
    Image& background = *entry.button.GetComponent<Image>();
    entry.button.AddComponent<Button>([&](Button& b) {
        b.targetGraphic = background;
        // The sound is called by hand, because this button is assembled from parts and does not
        // pass through MenuButton.
        b.onClick.AddListener([click, ref] {
            click();
            ref->Open();
        });
    });
}

/// The panel announcing new abilities. Its animator keeps it out of sight in "Hidden", pops it
/// up on "Open" and, on "Close", shrinks it toward the collection button, which is drawn over
/// the fading shade meanwhile and gets its badge when the panel has gone.
void BuildNewAbilityPanel(World& world, Transform& canvas, const MenuLibrary& library,
                          GameObject& collectionButton, const std::function<void()>& click) {
    // This object stays active for the life of the scene, since it carries the animator, the chime
    // and the NewAbilityPanel. Only its two children, shade and window, are switched on and off.
    // Deactivating the panel itself would take its animator with it.
    GameObject& panel = FullScreen(world, "NewAbilitiesPanel", canvas);
    GameObject& shade = FullScreen(world, "Shade", panel.GetTransform());
    // Blocks the pointer while shown, so clicks beside the window do not reach the menu beneath.
    // The shade's alpha starts at 0 and is driven by the clips.
    shade.GetComponent<RectTransform>()->blocksPointer = true;
    Image& shadeImage = shade.AddComponent<Image>([](Image& i) { i.color = Palette::kShade.WithAlpha(0); });
    // Enough rows for the longest unlock list, and at least one, so the window keeps a sensible
    // height when nothing is unlocked. With three rows the height is 300 + 288 = 588.
    const std::size_t rows = std::max<std::size_t>(library.longestUnlock, 1);
    const float height = 300 + 96 * static_cast<float>(rows);
    GameObject& window = Element(world, "Window", panel.GetTransform(), {0.5f, 0.5f}, {480, height});
    window.GetComponent<RectTransform>()->blocksPointer = true;
    AddPanelImage(world, window, Palette::kPanel);
    window.AddComponent<CanvasGroup>();
    Transform& w = window.GetTransform();
    GameObject& heading = Element(world, "Heading", w, {0.5f, 1}, {440, 56}, {0, -42});
    AddLabel(heading, "Interface_NewAbilities", 38, Palette::kGold);
    std::vector<Ref<AbilitySlot>> slots;
    for (std::size_t i = 0; i < rows; ++i) {
        AbilitySlot& slot = AbilityRow(world, "NewRow" + std::to_string(i), w, {440, 86}, false);
        // AbilityRow anchors at the centre of its parent. The rows are moved to the top edge
        // instead, so their offsets do not depend on the window's height. Their centres lie at
        // 120, 216 and 312 below the top; being 86 high and 96 apart, they keep gaps of 10.
        slot.GetComponent<RectTransform>()->anchorMin =
            slot.GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
        slot.GetComponent<RectTransform>()->anchoredPosition = {0, -120 - 96 * static_cast<float>(i)};
        slots.emplace_back(slot);
    }
    GameObject& caps = Element(world, "Caps", w, {0.5f, 0}, {440, 40}, {0, 150});
    caps.AddComponent<RowLayout>([](RowLayout& r) { r.spacing = 10; });
    GameObject& capLabel = Element(world, "CapLabel", caps.GetTransform(), {0, 0.5f}, {280, 40});
    AddLabel(capLabel, "Interface_LevelCap", 22, Palette::kText).wrap = false;
    GameObject& oldCap = Element(world, "OldMaxLevel", caps.GetTransform(), {0, 0.5f}, {60, 40});
    Text& oldText = AddText(oldCap, 28, Palette::kText);
    oldText.wrap = false;
    GameObject& arrow = Element(world, "Arrow", caps.GetTransform(), {0, 0.5f}, {26, 26});
    AddImage(world, arrow, "icon_arrow_right", Palette::kGold);
    GameObject& newCap = Element(world, "NewMaxLevel", caps.GetTransform(), {0, 0.5f}, {60, 40});
    Text& newText = AddText(newCap, 30, kGreen);
    newText.wrap = false;

    NewAbilityPanel& announcer = panel.AddComponent<NewAbilityPanel>([&](NewAbilityPanel& p) {
        // Handed over so that the panel can lift the button above the shade while closing and put
        // it back afterwards.
        p._abilitiesButton = collectionButton;
        p._oldMaxLevel = oldText;
        p._newMaxLevel = newText;
        p._abilitySlots = slots;
    });
    Ref<NewAbilityPanel> ref = announcer;
    // Calls Close on the component and does not hide anything directly, because closing is an
    // animation whose events also handle the button and its badge.
    Button& closeAnnouncement =
        MenuButton(world, "NewAbilitiesCloseButton", w, {0.5f, 0}, {260, 72}, "Interface_Continue",
                   Palette::kButton, click, [ref] { ref->Close(); });
    closeAnnouncement.cancel = true;
    closeAnnouncement.GetComponent<RectTransform>()->anchoredPosition = {0, 62};

    // Shown and hidden by the clips, so the animator alone decides what is on screen.
    Ref<GameObject> shadeRef = shade;
    Ref<GameObject> windowRef = window;
    Ref<Image> shadeImageRef = shadeImage;
    Ref<CanvasGroup> windowGroup = *window.GetComponent<CanvasGroup>();
    // Turns a curve value into a switch for both objects: above 0.5 they are active, otherwise
    // not. The curves that use it hold a single constant key, 0 or 1, so no blend can land in
    // between.
    auto shown = [shadeRef, windowRef](float v) {
        for (const Ref<GameObject>& o : {shadeRef, windowRef}) {
            if (GameObject* g = o.Get()) g->SetActive(v > 0.5f);
        }
    };
    auto shadeAlpha = [shadeImageRef](float a) {
        if (Image* i = shadeImageRef.Get()) i->color.a = a;
    };
    auto windowAlpha = [windowGroup](float a) {
        if (CanvasGroup* g = windowGroup.Get()) g->alpha = a;
    };
    // Keeps writing 0 for as long as the state lasts, which holds shade and window inactive.
    AnimationClip hidden("Hidden", 1, WrapMode::Loop);
    hidden.AddCurve(AnimationCurve({{0, 0}}, shown, Interpolation::Constant));
    AnimationClip open("Open", 0.4f, WrapMode::ClampForever);
    open.AddCurve(AnimationCurve({{0, 1}}, shown, Interpolation::Constant));
    // The shade reaches its full strength at 0.3 seconds, a little before the window settles at
    // 0.4.
    open.AddCurve(AnimationCurve({{0, 0}, {0.3f, Palette::kShade.a}}, shadeAlpha));
    // Needed from the second opening on: the closing clip leaves the window's alpha at 0, and
    // without this key the window would come back invisible.
    open.AddCurve(AnimationCurve({{0, 1}}, windowAlpha));
    open.AddCurve(ScaleCurve(window.GetTransform(), {{0, 0.2f}, {0.28f, 1.06f}, {0.4f, 1}}));
    const AudioClipPtr chime = FindSound(world, "NewAbility");
    panel.AddComponent<AudioSource>([&](AudioSource& a) { a.clip = chime; });
    Ref<AudioSource> chimeSource = *panel.GetComponent<AudioSource>();
    open.AddEvent(0, [chimeSource] {
        if (AudioSource* s = chimeSource.Get()) s->PlayOneShot();
    });
    // One constant for the clip's length, the last keys and the final event, so that they stay in
    // step when the time is changed.
    constexpr float kClose = 0.45f;
    AnimationClip closing("Close", kClose);
    closing.AddCurve(AnimationCurve({{0, 1}}, shown, Interpolation::Constant));
    closing.AddCurve(AnimationCurve({{0, Palette::kShade.a}, {kClose, 0}}, shadeAlpha));
    closing.AddCurve(AnimationCurve({{0, 1}, {kClose, 0}}, windowAlpha));
    closing.AddCurve(ScaleCurve(window.GetTransform(), {{0, 1}, {kClose, 0.25f}}));
    // TurnOnButton runs as the shrinking starts and TurnOffButton at the clip's end, so the button
    // is raised only for these 0.45 seconds.
    closing.AddEvent(0, [ref] {
        if (NewAbilityPanel* p = ref.Get()) p->TurnOnButton();
    });
    closing.AddEvent(kClose, [ref] {
        if (NewAbilityPanel* p = ref.Get()) {
            // The badge is shown at the very end, when window and shade have both faded to
            // nothing.
            p->ShowIndicator();
            p->TurnOffButton();
        }
    });
    AnimatorController controller;
    controller.AddTrigger("Open");
    controller.AddTrigger("Close");
    const int hiddenState = controller.AddState("Hidden", std::move(hidden));
    const int openState = controller.AddState("Open", std::move(open));
    const int closeState = controller.AddState("Close", std::move(closing));
    // The cycle is Hidden, Open, Close and back to Hidden. "Open" works from whatever state is
    // active, "Close" only leads out of the open state, and the return to Hidden needs no trigger,
    // as it follows the end of the closing clip.
    controller.AddAnyStateTransition(openState).WhenTrigger("Open");
    controller.AddTransition(openState, closeState).WhenTrigger("Close");
    controller.AddTransition(closeState, hiddenState).AtClipEnd();
    controller.Resolve();
    panel.AddComponent<Animator>([&](Animator& a) {
        a.timeMode = TimeMode::Unscaled;
        a.SetController(std::move(controller));
    });
    // Set by hand as well, so that nothing shows before the animator has applied a clip for the
    // first time.
    shade.SetActive(false);
    window.SetActive(false);
}

// ---- The shop -------------------------------------------------------------------------------

void BuildShop(World& world, Transform& canvas, const MenuLibrary& library,
               const std::function<void()>& click) {
    // Builds the panel from top to bottom, then the Shop with the labels that exist by then. The
    // mage buttons and the price row need a reference to the Shop, or belong to objects made
    // later, so the remaining fields are filled in afterwards.
    const Overlay overlay = MenuOverlay(world, "ShopPanel", canvas, {510, 800}, "Interface_Shop");
    Transform& card = overlay.card.GetTransform();
    GameObject& row = Element(world, "Mages", card, {0.5f, 1}, {480, 170}, {0, -170});
    // All mage toggles join this one group, which ties their selection together.
    ToggleGroup& group = row.AddComponent<ToggleGroup>();

    GameObject& name = Element(world, "MageName", card, {0.5f, 0.59f}, {460, 48});
    AddLabel(name, {}, 34, Palette::kGold);
    GameObject& advantages = Element(world, "MageAdvantages", card, {0.5f, 0.47f}, {440, 90});
    AddLabel(advantages, {}, 20, Palette::kText);
    GameObject& unlocks = Element(world, "AbilitiesLabel", card, {0.5f, 0.36f}, {440, 40});
    unlocks.AddComponent<RowLayout>();
    GameObject& unlocksBook = Element(world, "Book", unlocks.GetTransform(), {0, 0.5f}, {30, 30});
    AddImage(world, unlocksBook, "icon_book");
    GameObject& unlocksText = Element(world, "AbilitiesCount", unlocks.GetTransform(), {0, 0.5f}, {340, 40});
    AddLabel(unlocksText, "Interface_UnlocksAbilities", 22, kGreen).wrap = false;

    GameObject& shopObject = world.CreateObject("Shop");
    const AudioClipPtr kaching = FindSound(world, "Purchase");
    shopObject.AddComponent<AudioSource>([&](AudioSource& a) { a.clip = kaching; });
    Shop& shop = shopObject.AddComponent<Shop>([&](Shop& s) {
        s._mageName = LabelOf(name);
        s._mageAdvantages = LabelOf(advantages);
        s._numberOfAbilities = LabelOf(unlocksText);
        s._enoughMoney = library.settings._enoughMoney;
        s._notEnoughMoney = library.settings._notEnoughMoney;
        s._purchaseSound = *shopObject.GetComponent<AudioSource>();
    });
    Ref<Shop> ref = shop;

    const float count = static_cast<float>(library.mages.size());
    // Shares the row among the mages but caps a place at 150. Three mages would get 156 each and
    // are cut to 150; four get 117.5. The lower bound of 1 keeps the division valid for an empty
    // list, for which the loop below does not run at all.
    const float width = std::min(150.0f, 470.0f / std::max(1.0f, count));
    for (std::size_t m = 0; m < library.mages.size(); ++m) {
        // The centre of an equal slice of the row: with four mages 0.125, 0.375, 0.625 and 0.875.
        // In a 480 wide row the centres are 120 apart, and the buttons, at 107.5, fit between
        // them.
        const float x = (static_cast<float>(m) + 0.5f) / count;
        GameObject& button =
            Element(world, "Mage" + std::to_string(m), row.GetTransform(), {x, 0.5f}, {width - 10, 160});
        Image& frame = button.AddComponent<Image>([&](Image& i) {
            i.sprite = RequireSprite(world, "panel");
            SlicePanel(i);
            i.color = kRow;
        });
        // Created before the portrait, so the selection's glow lies under the mage. The toggle
        // below uses it as the graphic that marks the chosen button.
        GameObject& selected = FullScreen(world, "Selected", button.GetTransform());
        Image& glow = selected.AddComponent<Image>([&](Image& i) {
            i.sprite = RequireSprite(world, "panel");
            SlicePanel(i);
            i.color = Palette::kGold.WithAlpha(0.55f);
        });
        GameObject& portrait =
            Element(world, "Portrait", button.GetTransform(), {0.5f, 0.5f}, {width - 34, 136});
        const std::vector<SpritePtr>& frames = library.mages[m].portrait;
        portrait.AddComponent<Image>([&](Image& i) {
            // Taking the first frame without a check is valid because PortraitFrames adds a sprite
            // of its own when it finds no frames.
            i.sprite = frames.front();
            i.preserveAspect = true;
        });
        portrait.AddComponent<MageAnimation>([&](MageAnimation& a) {
            a.sprites = frames;
            a.delay = library.settings.portraitDelay;
        });
        Toggle& toggle = button.AddComponent<Toggle>([&](Toggle& t) {
            t.group = group;
            t.targetGraphic = frame;
            t.graphic = glow;
            t.onValueChanged.AddListener([ref, m](bool on) {
                // The event arrives for switching off as well as on. Only the toggle that turns on
                // may show its mage; otherwise the one being left would also ask to be shown.
                if (on) ref->ShowInformation(static_cast<int>(m));
            });
        });
        // Added in loop order, so the entry's position equals the m captured by the handler.
        // Skipping a mage here would make ShowInformation describe the wrong one.
        shop._mages.push_back({toggle, library.mages[m].price, library.mages[m].abilities});
    }

    // Beneath the buy button, so it shows exactly when the button is hidden: the mage is owned,
    // and showing an owned mage chooses it.
    GameObject& chosen = Element(world, "ChosenLabel", card, {0.5f, 0.2f}, {300, 60});
    AddLabel(chosen, "Interface_Chosen", 28, kGreen).wrap = false;
    // The price stands on the buy button, so an owned mage (no button) shows no price.
    Button& buy = MenuButton(world, "BuyButton", card, {0.5f, 0.2f}, {300, 84}, "Interface_Buy",
                             Palette::kButton, click, [ref] { ref->Buy(); });
    // Child 0 is the caption that MakeButton created, so this has to happen before the price row
    // is added. The caption is confined to 4 to 50 percent of the width, units 12 to 150 of 300.
    // The price row, 130 wide and centred at 216, starts at 151, just beside it.
    Transform& caption = buy.GetTransform().Child(0);
    caption.Object().GetComponent<RectTransform>()->anchorMin = {0.04f, 0};
    caption.Object().GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
    GameObject& price = Element(world, "PriceRow", buy.GetTransform(), {0.72f, 0.5f}, {130, 36});
    price.AddComponent<RowLayout>([](RowLayout& r) { r.spacing = 6; });
    GameObject& priceCoin = Element(world, "Coin", price.GetTransform(), {0, 0.5f}, {28, 28});
    AddImage(world, priceCoin, kCoinSprite);
    GameObject& priceText = Element(world, "Price", price.GetTransform(), {0, 0.5f}, {90, 36});
    // The colour for an affordable price is only the starting value; the shop has both colours and
    // the text itself.
    Text& priceWords = AddText(priceText, 28, library.settings._enoughMoney);
    priceWords.wrap = false;
    shop._price = priceWords;
    shop._buttonBuy = buy.Object();
    // A purchase the balance does not cover: the price shakes and a low buzz says no.
    Ref<RectTransform> priceRect = *price.GetComponent<RectTransform>();
    // Named by Shop's own constant, so that the clip and the code that asks for it cannot drift
    // apart.
    AnimationClip shake(std::string(Shop::kRefusalClip), 0.36f, WrapMode::Once);
    // The swings shrink from 9 to 3 and both ends are 0. The keys are absolute positions and not
    // offsets, so the row must rest at x = 0, or it would jump when the clip starts and stay there
    // afterwards.
    shake.AddCurve(
        AnimationCurve({{0, 0}, {0.06f, -9}, {0.12f, 9}, {0.18f, -7}, {0.24f, 6}, {0.3f, -3}, {0.36f, 0}},
                       [priceRect](float x) {
                           if (RectTransform* r = priceRect.Get()) r->anchoredPosition.x = x;
                       }));
    shop._priceShake = price.AddComponent<AnimationPlayer>([&](AnimationPlayer& p) {
        p.timeMode = TimeMode::Unscaled;
        p.AddClip(std::move(shake));
    });
    // A separate object for the second source, since the shop's own AudioSource already holds the
    // purchase sound.
    GameObject& refusal = world.CreateObject("RefusalSound", &shopObject.GetTransform());
    shop._refusalSound =
        refusal.AddComponent<AudioSource>([&](AudioSource& a) { a.clip = FindSound(world, "Refuse"); });

    // The panel is only hidden on closing. It is opened by the shop button in BuildMenuScene,
    // which finds it by its name, so "ShopPanel" must match there.
    Ref<GameObject> panel = overlay.panel;
    Button& closeShop = MenuButton(world, "ShopCloseButton", card, {0.5f, 0}, {260, 70}, "Interface_Close",
                                   Palette::kButtonDanger, click, [panel] {
                                       if (GameObject* p = panel.Get()) p->SetActive(false);
                                   });
    closeShop.cancel = true;
    closeShop.GetComponent<RectTransform>()->anchoredPosition = {0, 50};
    overlay.panel.SetActive(false);
}

// ---- The settings ---------------------------------------------------------------------------

/// A mute switch: a picture of what it silences, crossed out while the switch is on.
Toggle& MuteToggle(World& world, std::string name, Transform& card, float y, std::string_view icon,
                   std::string phrase) {
    GameObject& row = Element(world, std::move(name), card, {0.5f, y}, {380, 74});
    Image& background = row.AddComponent<Image>([&](Image& i) {
        i.sprite = RequireSprite(world, "panel");
        SlicePanel(i);
        i.color = kRow;
    });
    GameObject& picture = Element(world, "Icon", row.GetTransform(), {0, 0.5f}, {48, 48}, {44, 0});
    AddImage(world, picture, icon);
    GameObject& cross = Element(world, "Muted", picture.GetTransform(), {0.5f, 0.5f}, {52, 52});
    Image& crossImage = AddImage(world, cross, "icon_mute");
    GameObject& label = Element(world, "Label", row.GetTransform(), {0.6f, 0.5f}, {260, 60});
    AddLabel(label, std::move(phrase), 26, Palette::kText);
    return row.AddComponent<Toggle>([&](Toggle& t) {
        // The toggle's graphic is the cross, not the icon: on means muted and shows the cross, off
        // means audible and shows the plain picture. The icon itself stays visible in both cases.
        t.targetGraphic = background;
        t.graphic = crossImage;
    });
}

Toggle& LanguageToggle(World& world, std::string name, Transform& card, float x, std::string phrase,
                       ToggleGroup& group) {
    // The height is fixed, as the language buttons share one line; x is the position across the
    // parent, which is the container made in BuildSettings and not the card itself.
    GameObject& button = Element(world, std::move(name), card, {x, 0.33f}, {170, 64});
    Image& background = button.AddComponent<Image>([&](Image& i) {
        i.sprite = RequireSprite(world, "panel");
        SlicePanel(i);
        i.color = kRow;
    });
    GameObject& check = Element(world, "Check", button.GetTransform(), {0, 0.5f}, {30, 30}, {26, 0});
    Image& checkImage = AddImage(world, check, "icon_check", kGreen);
    GameObject& label = Element(world, "Label", button.GetTransform(), {0.58f, 0.5f}, {120, 56});
    AddLabel(label, std::move(phrase), 24, Palette::kText);
    return button.AddComponent<Toggle>([&](Toggle& t) {
        t.group = group;
        t.targetGraphic = background;
        t.graphic = checkImage;
    });
}

void BuildSettings(World& world, Transform& canvas, Transform& main, const std::function<void()>& click) {
    const Overlay overlay = MenuOverlay(world, "SettingsPanel", canvas, {440, 520}, "Interface_Settings");
    // Raised so its lower edge stays above the Play button behind it.
    overlay.card.GetComponent<RectTransform>()->anchoredPosition = {0, 36};
    Transform& card = overlay.card.GetTransform();
    Toggle& vfx = MuteToggle(world, "VfxToggle", card, 0.72f, "icon_speaker", "Interface_SoundEffects");
    Toggle& music = MuteToggle(world, "MusicToggle", card, 0.57f, "icon_note", "Interface_Music");
    GameObject& languageLabel = Element(world, "LanguageLabel", card, {0.5f, 0.45f}, {380, 36});
    AddLabel(languageLabel, "Interface_Language", 24, Palette::kGold);
    // Holds the group and is the parent of both language buttons, so their anchors refer to it. It
    // is 560 high around the centre of a 520 high card and reaches 20 below it. The buttons'
    // height of 0.33 is thus about 185 above its bottom, or 165 above the card's.
    GameObject& choices = Element(world, "Languages", card, {0.5f, 0.5f}, {440, 560});
    ToggleGroup& group = choices.AddComponent<ToggleGroup>();
    Toggle& english =
        LanguageToggle(world, "LanguageEnglish", choices.GetTransform(), 0.3f, "Interface_English", group);
    Toggle& german =
        LanguageToggle(world, "LanguageGerman", choices.GetTransform(), 0.7f, "Interface_German", group);
    Ref<GameObject> panel = overlay.panel;
    Button& closeSettings = MenuButton(world, "SettingsCloseButton", card, {0.5f, 0}, {260, 70},
                                       "Interface_Close", Palette::kButton, click, [panel] {
                                           if (GameObject* p = panel.Get()) p->SetActive(false);
                                       });
    closeSettings.cancel = true;
    closeSettings.GetComponent<RectTransform>()->anchoredPosition = {0, 56};
    overlay.panel.SetActive(false);

    // On an object that is always there: the mixer takes the stored levels when the menu
    // starts, not when the panel is first opened.
    GameObject& settings = world.CreateObject("Settings");
    // The listeners are attached after the component exists, because they call into it; the
    // component in turn only needs the two toggles.
    AudioSettings& audio = settings.AddComponent<AudioSettings>([&](AudioSettings& a) {
        a.vfx = vfx;
        a.music = music;
    });
    Ref<AudioSettings> audioRef = audio;
    vfx.onValueChanged.AddListener(Bind(audioRef, &AudioSettings::VFX));
    music.onValueChanged.AddListener(Bind(audioRef, &AudioSettings::Music));
    LanguageSettings& languages = settings.AddComponent<LanguageSettings>([&](LanguageSettings& l) {
        // The order gives each language its index: English is 0 and German 1. The numbers passed
        // to Choose below must match it.
        l.languages = {{"en", english}, {"de", german}};
    });
    Ref<LanguageSettings> languageRef = languages;
    // Both events are passed on together with their state, so Choose is also called with false for
    // the language that is switched off.
    english.onValueChanged.AddListener([languageRef](bool on) { languageRef->Choose(0, on); });
    german.onValueChanged.AddListener([languageRef](bool on) { languageRef->Choose(1, on); });

    // Placed on the main screen, so the panel, created earlier on the canvas, must be reached
    // through the captured Ref. It is hidden above and shown only by this button.
    IconButton(world, "SettingsButton", main, {0.92f, 0.955f}, {64, 64}, "icon_gear", click, [panel] {
        if (GameObject* p = panel.Get()) p->SetActive(true);
    });
}

// ---- The wallet -----------------------------------------------------------------------------

void BuildWallet(World& world, Transform& canvas, const MenuLibrary& library) {
    // Built last on the canvas, which puts the coin counter above the panels, so the balance stays
    // visible while the shop is open.
    GameObject& hud = FullScreen(world, "Hud", canvas);
    Transform& h = hud.GetTransform();
    GameObject& counter = Element(world, "CoinCounter", h, {0.2f, 0.958f}, {180, 58});
    AddPanelImage(world, counter, Palette::kShade);
    AnimationPlayer& counterPop = counter.AddComponent<AnimationPlayer>([&](AnimationPlayer& p) {
        p.timeMode = TimeMode::Unscaled;
        AnimationClip pop("Pop", 0.18f);
        // A short bump of 14 percent that ends at normal size, so repeated plays leave the counter
        // as it was.
        pop.AddCurve(ScaleCurve(counter.GetTransform(), {{0, 1}, {0.06f, 1.14f}, {0.18f, 1}}));
        p.AddClip(std::move(pop));
    });
    GameObject& coinIcon = Element(world, "CoinIcon", counter.GetTransform(), {0, 0.5f}, {38, 38}, {32, 0});
    AddImage(world, coinIcon, kCoinSprite);
    GameObject& value = Element(world, "Counter", counter.GetTransform(), {0.62f, 0.5f}, {110, 50});
    Text& valueText = AddText(value, 32, Palette::kGold, "0");
    valueText.alignment = TextAlignment::MiddleLeft;

    // Shares the counter's anchor and starts 62 beneath it. The clip's first height key is the
    // same -62, so the text does not jump when it begins.
    GameObject& received = Element(world, "Received", h, {0.2f, 0.958f}, {190, 44}, {0, -62});
    Text& receivedText = AddText(received, 30, kGreen);
    AnimationPlayer& receivedAnimation = received.AddComponent<AnimationPlayer>([&](AnimationPlayer& p) {
        // The amount fades in within 0.2 seconds, stays readable until 1.8 and is gone at 2.4,
        // drifting upwards by 22 units all the while. The keys end at alpha 0, so nothing has to
        // hide the text afterwards.
        AnimationClip rise("Received", 2.4f);
        Ref<RectTransform> rect = *received.GetComponent<RectTransform>();
        Ref<Text> words = receivedText;
        rise.AddCurve(AnimationCurve({{0, -62}, {0.3f, -52}, {2.4f, -40}}, [rect](float y) {
            if (RectTransform* r = rect.Get()) r->anchoredPosition.y = y;
        }));
        rise.AddCurve(AnimationCurve({{0, 0}, {0.2f, 1}, {1.8f, 1}, {2.4f, 0}}, [words](float a) {
            if (Text* t = words.Get()) t->color.a = a;
        }));
        rise.AddCurve(ScaleCurve(received.GetTransform(), {{0, 0.4f}, {0.25f, 1.2f}, {0.4f, 1}}));
        p.AddClip(std::move(rise));
    });

    GameObject& wallet = Element(world, "Wallet", h, {0.5f, 0.5f}, {10, 10});
    wallet.AddComponent<AudioSource>([&](AudioSource& a) {
        a.clip = FindSound(world, "Coin");
        a.volume = 0.8f;
    });
    // Coins receives everything for a payment: the prototype to fly, the icon as its target, the
    // counter's text and bump, and the separate line for the amount received.
    wallet.AddComponent<Coins>([&](Coins& c) {
        c.durationSpawn = library.settings.durationSpawn;
        c.coinTemplate = library.coin;
        c.target = coinIcon;
        c.coinsAnimation = counterPop;
        c.coinsText = valueText;
        c.receivedCoinsAnimation = receivedAnimation;
        c.receivedCoinsText = receivedText;
    });
}

/// The flying coin: it spins while its clip "Coin" bursts it outwards, then slides it onto the
/// counter, growing a little on the way and shrinking into the counter at the end.
GameObject& BuildCoinPrototype(World& world, const MenuSettings& settings) {
    // Called once from RegisterMenuScene, not on each build of the scene, so the world holds one
    // such prototype however often the menu is opened.
    GameObject& coin = world.CreatePrototype("MenuCoin");
    coin.AddComponent<RectTransform>([](RectTransform& r) { r.sizeDelta = {30, 30}; });
    const SpritePtr sprite = RequireSprite(world, kCoinSprite);
    Image& image = coin.AddComponent<Image>([&](Image& i) { i.sprite = sprite; });
    Coin& flying = coin.AddComponent<Coin>([&](Coin& c) {
        c.minRange = settings.coinMinRange;
        c.maxRange = settings.coinMaxRange;
    });
    // Key times are fractions of the flight, so a new coinFlight in the tuning stretches the whole
    // movement evenly.
    const float t = settings.coinFlight;
    AnimationClip clip("Coin", t);
    Ref<Coin> ref = flying;
    // The burst covers 85 percent of its way in the first 22 percent of the time and is complete
    // at 38 percent.
    clip.AddCurve(
        AnimationCurve({{0, 0}, {0.22f * t, 0.85f}, {0.38f * t, 1}}, FieldSetter(ref, &Coin::rangeLerp)));
    // Stays 0 until 42 percent, after the burst has finished, so the two movements do not mix. The
    // slide then speeds up: 45 percent of the way takes a third of the flight, the remaining 55
    // percent only a quarter.
    clip.AddCurve(
        AnimationCurve({{0, 0}, {0.42f * t, 0}, {0.75f * t, 0.45f}, {t, 1}}, FieldSetter(ref, &Coin::lerp)));
    clip.AddCurve(ScaleCurve(coin.GetTransform(), {{0, 0.3f}, {0.2f * t, 1.2f}, {0.85f * t, 1}, {t, 0.6f}}));
    // Turning through its frames, a little faster than the art's own pace.
    const int frames = std::max(1, sprite->FrameCount());
    std::vector<Keyframe> spin;
    const float step = 1.0f / 12.0f;
    // One key for each twelfth of a second that begins before the flight ends. A flight of 0.8
    // seconds gets ten keys, and with eight frames they read 0 to 7, then 0 and 1.
    for (int k = 0; static_cast<float>(k) * step < t; ++k) {
        spin.push_back({static_cast<float>(k) * step, static_cast<float>(k % frames)});
    }
    // Constant interpolation makes each frame hold until the next key. A blended curve would run
    // backwards through the pictures between the last frame and 0.
    clip.AddCurve(AnimationCurve(std::move(spin), IntFieldSetter(Ref<Image>(image), &Image::frame),
                                 Interpolation::Constant));
    coin.AddComponent<AnimationPlayer>([&](AnimationPlayer& p) {
        // Each coin made from the prototype starts its flight by itself when it is enabled.
        p.playOnEnable = true;
        p.AddClip(std::move(clip));
    });
    return coin;
}

// ---- The scene ------------------------------------------------------------------------------

void BuildMenuScene(World& world, const MenuLibrary& library) {
    // The backdrop stands in the world and not on the canvas, so its place in this order is free;
    // the canvas children that follow are not.
    BuildBackdrop(world, library);

    GameObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>([](RectTransform& rect) { rect.Stretch(); });
    canvasObject.AddComponent<Canvas>();
    Transform& canvas = canvasObject.GetTransform();
    GameObject& sounds = world.CreateObject("InterfaceSounds");
    AudioSource& clicks = sounds.AddComponent<AudioSource>();
    // One source and one sound serve all buttons. Each handler keeps its own copy of this
    // function, which holds only the source's Ref and the clip.
    const std::function<void()> click = Sound(clicks, FindSound(world, "Click"));

    // The collection button comes first: beneath the panels, until the new-ability panel lifts it.
    CollectionButton collectionButton = BuildCollectionButton(world, canvas);
    // Holds what belongs to the menu itself. The panels are added to the canvas after it and
    // therefore cover it when shown.
    GameObject& main = FullScreen(world, "Main", canvas);
    Transform& m = main.GetTransform();
    GameObject& title = Element(world, "GameTitle", m, {0.5f, 0.885f}, {300, 64});
    AddText(title, 48, Palette::kGold, "Runewake");
    const Ref<MenuController> controller = BuildMapCard(world, m, library, click);
    Button& play = MenuButton(world, "PlayButton", m, {0.5f, 0.2f}, {320, 104}, "Interface_Play",
                              Palette::kButton, click, [controller] {
                                  if (MenuController* c = controller.Get()) c->Play();
                              });
    play.firstFocus = true;
    BuildShop(world, canvas, library, click);
    // BuildShop has to run first, as the result is dereferenced unchecked. The second argument
    // makes the search include inactive objects, which is needed because BuildShop leaves the
    // panel hidden.
    Ref<GameObject> shopPanel = *world.FindByName("ShopPanel", true);
    GameObject& shopButton = Element(world, "ShopButton", m, {0.73f, 0.07f}, {220, 86});
    AddPanelImage(world, shopButton, Palette::kButton);
    IconCaption(world, shopButton.GetTransform(), "icon_bag", "Interface_Shop");
    // Assembled by hand, since MenuButton makes a text button and this one shows an icon beside
    // its caption. The click sound is therefore called in the handler.
    shopButton.AddComponent<Button>([&](Button& b) {
        b.targetGraphic = *shopButton.GetComponent<Image>();
        b.onClick.AddListener([click, shopPanel] {
            click();
            if (GameObject* p = shopPanel.Get()) p->SetActive(true);
        });
    });

    BuildCollection(world, canvas, library, collectionButton, click);
    BuildSettings(world, canvas, m, click);
    // Comes after the other panels so that the announcement covers them, and after
    // BuildCollectionButton, whose button it is given.
    BuildNewAbilityPanel(world, canvas, library, collectionButton.button, click);
    BuildWallet(world, canvas, library);
}

std::vector<SpritePtr> PortraitFrames(const World& world, const std::string& sprite) {
    const SpriteLibrary* sprites = world.Service<SpriteLibrary>();
    // Without a sprite library the list is simply empty and the fallback below takes over.
    std::vector<SpritePtr> frames = sprites ? sprites->Frames(sprite) : std::vector<SpritePtr>{};
    // The mage art stands in frame 0 and runs in the others; the portrait runs.
    if (frames.size() > 2) frames.erase(frames.begin());
    // Guarantees at least one picture for the callers. Up to two frames are left untouched above,
    // so only a longer strip loses its standing frame: one of five keeps four.
    if (frames.empty()) frames.push_back(RequireSprite(world, sprite));
    return frames;
}

}  // namespace

// Does the work that is the same for each build of the menu: reading the tuning, resolving names
// and sprites and making the coin. It expects the ability prototypes to exist already, because the
// titles are resolved against them.
void RegisterMenuScene(World& world, const std::filesystem::path& tuning,
                       const std::vector<MapSettings>& maps, const std::vector<MageSettings>& mages,
                       const std::vector<Ref<GameObject>>& abilities) {
    // Shared ownership lets the library outlive this function: the scene's callback keeps it alive
    // for as long as it stays registered.
    auto library = std::make_shared<MenuLibrary>();
    library->settings = MenuSettings::Read(TuningFile::Load(tuning / "menu.json"));
    for (const Ref<GameObject>& prototype : abilities) {
        // Empty Refs and prototypes without an Ability are passed over; the others keep their
        // given order in the collection.
        if (Ability* ability = prototype ? prototype->GetComponent<Ability>() : nullptr) {
            library->collection.emplace_back(ability);
        }
    }
    // Needs the settings read above, which hold the titles; Resolve finds the matching entries
    // among the prototypes.
    library->defaults = library->settings._defaultAbilities.Resolve(abilities);
    for (const MapSettings& settings : maps) {
        Map map;
        map.Sprite = RequireSprite(world, settings.picture);
        map.CoinMultiplier = settings.coinMultiplier;
        map.Stars = settings.stars;
        map.NewAbilities = settings.newAbilities.Resolve(abilities);
        // Taken before the map is moved into the list, since its abilities must not be read from
        // it afterwards.
        library->longestUnlock = std::max(library->longestUnlock, map.NewAbilities.size());
        library->maps.push_back(std::move(map));
    }
    for (const MageSettings& settings : mages) {
        MenuLibrary::Mage mage;
        mage.price = settings.Price;
        mage.abilities = settings.newAbilities.Resolve(abilities);
        mage.portrait = PortraitFrames(world, settings.sprite);
        // Mages count towards the same maximum as maps, so the announcement has room for the
        // unlocks of a bought mage as well.
        library->longestUnlock = std::max(library->longestUnlock, mage.abilities.size());
        library->mages.push_back(std::move(mage));
    }
    // Made before the scene is registered, so the template is in place when the builder runs. The
    // builder receives the library as const and cannot alter what the next build will see.
    library->coin = BuildCoinPrototype(world, library->settings);
    world.RegisterScene("Menu", 0, [library](World& w) { BuildMenuScene(w, *library); });
}

}  // namespace rw::content
