#include "content/MapScene.hpp"

#include "content/Art.hpp"
#include "content/EndOfRunPanels.hpp"
#include "content/InterfaceKit.hpp"
#include "content/Layers.hpp"
#include "content/ProgressionContent.hpp"
#include "effects/Conveyor.hpp"
#include "effects/Direction.hpp"
#include "effects/FlashBackground.hpp"
#include "effects/Ground.hpp"
#include "effects/Nightfall.hpp"
#include "effects/TransparencyChange.hpp"
#include "meta/SpawnMage.hpp"
#include "platform/anim/AnimationPlayer.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorController.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/input/VirtualJoystick.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraShake.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/Vignette.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/RowLayout.hpp"
#include "platform/ui/Text.hpp"
#include "progression/PauseBuild.hpp"
#include "run/CameraController.hpp"
#include "run/CameraZoom.hpp"
#include "run/GameController.hpp"
#include "run/Health.hpp"
#include "run/Pause.hpp"
#include "run/PhysicsView.hpp"
#include "run/Score.hpp"

#include <vector>

namespace rw::content {
namespace {

constexpr int kGroundOrder = -100;
constexpr int kAreaOrder = -90;
constexpr float kGroundSpan = 24;  // world units of tiled ground: more than the zoomed-out view

// ---- The world ----------------------------------------------------------------------------

/// The run's music loop; the "Music" mixer group follows the stored switch from the start, so
/// a map loaded directly plays or stays silent as the menu's switch says.
void BuildMusic(World& world) {
    GameObject& music = world.CreateObject("Music");
    music.AddComponent<AudioSource>([&](AudioSource& a) {
        a.clip = FindSound(world, "Music");
        a.group = AudioGroup::Music;
        a.loop = true;
        a.playOnEnable = true;
        a.volume = 0.6f;
    });
}

void BuildCamera(World& world, const MapSettings& map, Ref<FlashBackground> flash) {
    GameObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera>([&](Camera& c) {
        c.orthographicSize = map.cameraSize;
        c.backgroundColor = map.background;
    });
    camera.AddComponent<Vignette>([](Vignette& v) { v.color = {0.55f, 0.0f, 0.05f, 1}; });
    camera.AddComponent<CameraShake>();
    camera.AddComponent<CameraController>([&](CameraController& c) { c._speed = map.cameraSpeed; });
    // After the follow: the physics world is told where the camera stands for the coming step.
    camera.AddComponent<PhysicsView>([&](PhysicsView& v) { v._detail = map.farCrowd; });

    // The zoom animation drives CameraZoom._size; death zooms out, revival back in. Real time,
    // so the zoom also plays while a panel holds the run.
    GameObject& zoom = world.CreateObject("Zoom");
    CameraZoom& cameraZoom = zoom.AddComponent<CameraZoom>([&](CameraZoom& z) { z._size = map.cameraSize; });
    Ref<CameraZoom> target = cameraZoom;
    AnimatorController controller;
    controller.AddTrigger("ZoomIn");
    controller.AddTrigger("ZoomOut");
    AnimationClip normal("Normal", 1, WrapMode::Loop);
    normal.AddCurve(AnimationCurve({{0, map.cameraSize}}, FieldSetter(target, &CameraZoom::_size)));
    AnimationClip out("ZoomedOut", map.zoomSeconds, WrapMode::ClampForever);
    out.AddCurve(AnimationCurve({{0, map.cameraSize}, {map.zoomSeconds, map.zoomedOutSize}},
                                FieldSetter(target, &CameraZoom::_size)));
    // The screen flashes as the mage falls.
    out.AddEvent(0, [flash] {
        if (FlashBackground* f = flash.Get()) f->Flash();
    });
    AnimationClip in("ZoomedIn", map.zoomSeconds, WrapMode::ClampForever);
    in.AddCurve(AnimationCurve({{0, map.zoomedOutSize}, {map.zoomSeconds, map.cameraSize}},
                               FieldSetter(target, &CameraZoom::_size)));
    controller.AddState("Normal", std::move(normal));
    const int outState = controller.AddState("ZoomedOut", std::move(out));
    const int inState = controller.AddState("ZoomedIn", std::move(in));
    controller.AddAnyStateTransition(outState).WhenTrigger("ZoomOut");
    controller.AddAnyStateTransition(inState).WhenTrigger("ZoomIn");
    controller.Resolve();
    zoom.AddComponent<Animator>([&](Animator& a) {
        a.timeMode = TimeMode::Unscaled;
        a.SetController(std::move(controller));
    });
}

void BuildGround(World& world, const MapSettings& map) {
    GameObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, 0, 1});
    ground.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, map.ground);
        r.drawMode = SpriteDrawMode::Tiled;
        r.tiledSize = {kGroundSpan, kGroundSpan};
        r.sortingOrder = kGroundOrder;
    });
    ground.AddComponent<Ground>([&](Ground& g) { g.scale = map.groundTile; });
}

void BuildConveyors(World& world, const MapSettings& map) {
    const SpritePtr rune = RequireSprite(world, "conveyor");
    for (const ConveyorSettings& settings : map.conveyors) {
        GameObject& conveyor = world.CreateObject("Conveyor");
        conveyor.SetLayer(kAreaLayer);
        Transform& t = conveyor.GetTransform();
        t.SetPosition({settings.position, 0.5f});
        t.SetEulerAngles({0, 0, settings.rotation});
        // The collider scales with the object, which is sized to the pushing circle below.
        conveyor.AddComponent<CircleCollider>([&](CircleCollider& c) {
            c.SetRadius(0.5f);
            c.SetTrigger(true);
        });
        conveyor.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
            r.sprite = rune;
            r.sortingOrder = kAreaOrder;
        });
        // The rune picture is one unit wide, as is the collider: both cover the pushing circle.
        t.SetLocalScale({settings.radius * 2, settings.radius * 2, 1});
        conveyor.AddComponent<Conveyor>([&](Conveyor& c) {
            c._magnitude = settings._magnitude;
            c._targetLayer = kPlayerLayer;
        });
    }
}

// ---- The interface ------------------------------------------------------------------------

Ref<FlashBackground> BuildFlash(World& world, Transform& canvas) {
    GameObject& flashObject = FullScreen(world, "BackgroundFlash", canvas);
    MaterialPtr material = NewMaterial("Flash");
    material->SetFloat("_Slide", 0);
    Image& image = flashObject.AddComponent<Image>([&](Image& i) {
        i.color = Color{1, 0.95f, 0.9f, 0};
        i.material = material;
    });
    FlashBackground& flash = flashObject.AddComponent<FlashBackground>();
    AnimationPlayer& player = flashObject.AddComponent<AnimationPlayer>(
        [](AnimationPlayer& p) { p.timeMode = TimeMode::Unscaled; });
    AnimationClip clip("Flash", 0.45f);
    clip.AddCurve(AnimationCurve({{0, 1}, {0.45f, 0}},
                                 FieldSetter(Ref<FlashBackground>(flash), &FlashBackground::value)));
    // The shader's slide shows as the picture's strength on screen.
    Ref<Image> shown = image;
    clip.AddCurve(AnimationCurve({{0, 0.55f}, {0.45f, 0}}, [shown](float alpha) {
        if (Image* i = shown.Get()) i->color.a = alpha;
    }));
    player.AddClip(std::move(clip));
    return flash;
}

/// The night: a shade over the world (under the interface) and the banner that names nightfall
/// and dawn, under the clock.
void BuildNight(World& world, Transform& canvas, const NightSettings& settings) {
    GameObject& shadeObject = FullScreen(world, "NightShade", canvas);
    Image& shade = shadeObject.AddComponent<Image>([&](Image& i) { i.color = settings.colour.WithAlpha(0); });

    GameObject& banner = Element(world, "NightBanner", canvas, {0.5f, 0.8f}, {480, 72});
    CanvasGroup& group = banner.AddComponent<CanvasGroup>([](CanvasGroup& g) {
        g.alpha = 0;
        g.interactable = false;
        g.blocksPointer = false;
    });
    Text& text = AddLabel(banner, "Interface_NightFalls", 42, Palette::kGold);
    text.outlineWidth = 3;
    text.outlineColor = Color{0.06f, 0.04f, 0.12f, 0.9f};
    banner.SetActive(false);

    GameObject& controller = world.CreateObject("Nightfall");
    controller.AddComponent<Nightfall>([&](Nightfall& n) {
        n._shade = shade;
        n._darkness = settings.darkness;
        n._fadeSeconds = settings.fadeSeconds;
        n._banner = group;
        n._bannerLabel = *banner.GetComponent<LocalizedLabel>();
        n._nightPhrase = "Interface_NightFalls";
        n._dawnPhrase = "Interface_Dawn";
        n._bannerSeconds = settings.bannerSeconds;
    });
}

void BuildHud(World& world, Transform& canvas, Pause& pause) {
    GameObject& hud = FullScreen(world, "Hud", canvas);
    GameObject& clock = Element(world, "Clock", hud.GetTransform(), {0.5f, 0.955f}, {220, 60});
    Text& time = AddText(clock, 44, Palette::kText, "00:00");
    // Light grounds (the snow map) would swallow a bare light text.
    time.outlineWidth = 2.5f;
    time.outlineColor = Color{0.06f, 0.04f, 0.12f, 0.9f};
    clock.AddComponent<Score>();

    Ref<Pause> pauseRef = pause;
    GameObject& pauseButton = Element(world, "PauseButton", hud.GetTransform(), {0.9f, 0.955f}, {76, 76});
    AddPanelImage(world, pauseButton, Palette::kShade);
    pauseButton.AddComponent<Button>([&](Button& b) {
        b.targetGraphic = *pauseButton.GetComponent<Image>();
        // Escape pauses; the arrow keys steer the mage while the run goes on.
        b.navigable = false;
        b.cancel = true;
        b.onClick.AddListener([pauseRef] {
            if (Pause* p = pauseRef.Get()) p->Open();
        });
    });
    GameObject& icon = Element(world, "Icon", pauseButton.GetTransform(), {0.5f, 0.5f}, {40, 40});
    icon.AddComponent<Image>([&](Image& i) { i.sprite = RequireSprite(world, "icon_pause"); });

    GameObject& stick = world.CreateObject("Joystick", &hud.GetTransform());
    stick.AddComponent<RectTransform>([](RectTransform& rect) {
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 0.5f};
        rect.sizeDelta = {0, 0};
    });
    GameObject& base = Element(world, "Base", stick.GetTransform(), {0.5f, 0.3f}, {200, 200});
    base.AddComponent<Image>([&](Image& i) { i.sprite = RequireSprite(world, "joystick_base"); });
    GameObject& thumb = Element(world, "Thumb", base.GetTransform(), {0.5f, 0.5f}, {90, 90});
    thumb.AddComponent<Image>([&](Image& i) { i.sprite = RequireSprite(world, "joystick_thumb"); });
    stick.AddComponent<VirtualJoystick>([&](VirtualJoystick& j) {
        j.radius = 85;
        j.background = *base.GetComponent<RectTransform>();
        j.handle = *thumb.GetComponent<RectTransform>();
    });
    hud.AddComponent<TransparencyChange>();
}

/// Fades a panel in when shown and out on the trigger "Close", in real time.
void AddFade(GameObject& panel, float closeSeconds) {
    Ref<CanvasGroup> group = *panel.GetComponent<CanvasGroup>();
    auto alpha = [group](float value) {
        if (CanvasGroup* g = group.Get()) g->alpha = value;
    };
    AnimatorController controller;
    controller.AddTrigger("Close");
    AnimationClip open("Open", 0.25f, WrapMode::ClampForever);
    open.AddCurve(AnimationCurve({{0, 0}, {0.25f, 1}}, alpha));
    AnimationClip closing("Closing", closeSeconds, WrapMode::ClampForever);
    closing.AddCurve(AnimationCurve({{0, 1}, {closeSeconds, 0}}, alpha));
    controller.AddState("Open", std::move(open));
    const int closingState = controller.AddState("Closing", std::move(closing));
    controller.AddAnyStateTransition(closingState).WhenTrigger("Close");
    controller.Resolve();
    panel.AddComponent<Animator>([&](Animator& a) {
        a.timeMode = TimeMode::Unscaled;
        a.SetController(std::move(controller));
    });
}

/// Where an element `fromBottom` canvas units above the foot of a card `height` tall lies when the
/// card is pinned to its top (anchor y 1), so that the card can lose height beneath it.
Vec2 FromTop(float fromBottom, float height) {
    return {0, fromBottom - height};
}

/// The pause panel's build: the abilities taken (icon, level, evolved mark) in up to two rows,
/// and the mage's figures that passives change beneath them. The card is `cardHeight` tall with
/// both rows; PauseBuild takes a missing second row out of it, so the figures and the buttons
/// (pinned to the card's foot) move up under the first.
void BuildPauseBuild(World& world, GameObject& panel, Transform& card, float cardHeight) {
    constexpr int kColumns = 8, kRows = 2;
    constexpr float kSlot = 52, kGap = 4, kRowPitch = 58;
    PauseBuild& build = panel.AddComponent<PauseBuild>();
    build._card = *card.Object().GetComponent<RectTransform>();
    build._cardHeight = cardHeight;
    build._rowHeight = kRowPitch;
    GameObject& heading =
        Element(world, "BuildHeading", card, {0.5f, 1}, {420, 40}, FromTop(560, cardHeight));
    AddLabel(heading, "Interface_Build", 28, Palette::kGold);
    const SpritePtr star = RequireSprite(world, "star");
    // Each row centres the slots it shows, so a short build sits under its heading.
    std::vector<Transform*> rows;
    for (int row = 0; row < kRows; ++row) {
        GameObject& line = Element(world, "BuildRow" + std::to_string(row), card, {0.5f, 1},
                                   {kColumns * kSlot + (kColumns - 1) * kGap, kSlot},
                                   FromTop(505 - kRowPitch * static_cast<float>(row), cardHeight));
        line.AddComponent<RowLayout>([](RowLayout& r) { r.spacing = kGap; });
        rows.push_back(&line.GetTransform());
    }
    for (int i = 0; i < kColumns * kRows; ++i) {
        Transform& row = *rows[static_cast<std::size_t>(i / kColumns)];
        GameObject& slot = Element(world, "BuildSlot" + std::to_string(i), row, {0, 0.5f}, {kSlot, kSlot});
        AddPanelImage(world, slot, Palette::kShade);
        GameObject& icon = Element(world, "Icon", slot.GetTransform(), {0.5f, 0.5f}, {44, 44});
        Image& iconImage = icon.AddComponent<Image>([](Image& image) { image.preserveAspect = true; });
        GameObject& level = Element(world, "Level", slot.GetTransform(), {1, 0}, {26, 22}, {-11, 9});
        Text& levelText = AddText(level, 18, Palette::kText);
        levelText.alignment = TextAlignment::LowerRight;
        GameObject& mark = Element(world, "Evolved", slot.GetTransform(), {1, 0}, {22, 22}, {-9, 9});
        mark.AddComponent<Image>([&](Image& image) { image.sprite = star; });
        build._slots.push_back({slot, iconImage, levelText, mark});
    }
    // In the first row's place: an empty build is one row tall.
    GameObject& empty = Element(world, "BuildEmpty", card, {0.5f, 1}, {420, 40}, FromTop(505, cardHeight));
    AddLabel(empty, "Interface_BuildEmpty", 22, Palette::kText);
    build._empty = empty;

    struct Figure {
        LocalizedToken PauseBuild::*token;
        const char* name;
        const char* phrase;
        Vec2 place;  // x: fraction of the card's width; y: canvas units above its foot
    };
    const Figure figures[] = {
        {&PauseBuild::_health, "Health", "Interface_StatHealth", {0.27f, 380}},
        {&PauseBuild::_speed, "Speed", "Interface_StatSpeed", {0.73f, 380}},
        {&PauseBuild::_damage, "Damage", "Interface_StatDamage", {0.27f, 340}},
        {&PauseBuild::_interval, "Interval", "Interface_StatInterval", {0.73f, 340}},
        {&PauseBuild::_reach, "Reach", "Interface_StatReach", {0.27f, 300}},
    };
    for (const Figure& figure : figures) {
        GameObject& line =
            Element(world, figure.name, card, {figure.place.x, 0}, {210, 34}, {0, figure.place.y});
        LocalizedToken& token = build.*figure.token;
        token.text = AddText(line, 22, Palette::kText);
        token.phrase = figure.phrase;
        token.token = "value";
    }
}

GameObject& BuildPausePanel(World& world, Transform& canvas, Pause& pause) {
    constexpr float kCardHeight = 720;
    const Overlay overlay = MakeOverlay(world, "PausePanel", canvas, {480, kCardHeight});
    GameObject& panel = overlay.panel;
    AddFade(panel, 1);
    Transform& c = overlay.card.GetTransform();
    GameObject& title = Element(world, "Title", c, {0.5f, 1}, {400, 70}, FromTop(670, kCardHeight));
    AddLabel(title, "Interface_Pause", 52, Palette::kGold);
    GameObject& kills = Element(world, "Kills", c, {0.5f, 1}, {400, 44}, FromTop(615, kCardHeight));
    Text& killsText = AddText(kills, 30, Palette::kText);
    BuildPauseBuild(world, panel, c, kCardHeight);
    Ref<Pause> pauseRef = pause;
    Button& resume = MakeButton(world, "ResumeButton", c, {0.5f, 0}, {300, 76}, "Interface_Resume",
                                Palette::kButton, [pauseRef] {
                                    if (Pause* p = pauseRef.Get()) p->Close();
                                });
    resume.cancel = true;
    resume.GetComponent<RectTransform>()->anchoredPosition = {0, 200};
    Button& giveUp = MakeButton(world, "GiveUpButton", c, {0.5f, 0}, {300, 76}, "Interface_GiveUp",
                                Palette::kButtonDanger, [pauseRef] {
                                    if (Pause* p = pauseRef.Get()) p->GiveUp();
                                });
    giveUp.GetComponent<RectTransform>()->anchoredPosition = {0, 95};
    pause._tokenEnemiesKilled.text = killsText;
    pause._tokenEnemiesKilled.phrase = "Interface_EnemiesKilled";
    pause._tokenEnemiesKilled.token = "kills";
    pause._panel = panel;
    panel.SetActive(false);
    return panel;
}

}  // namespace

NightSettings NightSettings::Read(const TuningNode& node) {
    NightSettings night;
    night.colour = node.Colour("colour");
    night.darkness = node.Float("darkness");
    if (!(night.darkness >= 0 && night.darkness <= 1))
        throw TuningError(node.Where("darkness") + ": must lie between 0 and 1");
    night.fadeSeconds = node.Float("fadeSeconds");
    if (!(night.fadeSeconds > 0)) throw TuningError(node.Where("fadeSeconds") + ": must be above 0");
    night.bannerSeconds = node.Float("bannerSeconds");
    if (!(night.bannerSeconds > 0)) throw TuningError(node.Where("bannerSeconds") + ": must be above 0");
    return night;
}

void BuildMapScene(World& world, const MapSettings& map, const NightSettings& night,
                   const PrototypeSet& prototypes) {
    GameObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>([](RectTransform& rect) { rect.Stretch(); });
    canvasObject.AddComponent<Canvas>();
    Transform& canvas = canvasObject.GetTransform();
    const Ref<FlashBackground> flash = BuildFlash(world, canvas);
    BuildNight(world, canvas, night);

    BuildCamera(world, map, flash);
    BuildGround(world, map);
    BuildConveyors(world, map);
    BuildMusic(world);

    // The pause behaviour stands on the always-shown canvas so it hears the application going
    // to the background while its panel is hidden.
    Pause& pause = canvasObject.AddComponent<Pause>();
    BuildHud(world, canvas, pause);
    BuildPausePanel(world, canvas, pause);
    const EndOfRunPanels endOfRun = BuildEndOfRunPanels(world, canvas, map);
    BuildProgression(world, canvas, prototypes.progression);

    GameObject& controller = world.CreateObject("GameController");
    controller.AddComponent<GameController>([&](GameController& g) {
        g._extraLives = map._extraLives;
        g._revivalPanel = endOfRun.revival;
        g._gameOverPanel = endOfRun.gameOver;
    });

    // Last, so every object the mage looks for at its creation already stands in the scene.
    GameObject& spawn = world.CreateObject("SpawnMage");
    spawn.AddComponent<SpawnMage>([&](SpawnMage& s) {
        s.mages = prototypes.mages;
        // The mages are the same on every map; the arrow's distance is the map's.
        s._mageSpawned.AddListener([magnitude = map.directionMagnitude](GameObject& mage) {
            if (Direction* direction = mage.GetComponentInChildren<Direction>(true))
                direction->_magnitude = magnitude;
        });
    });
}

}  // namespace rw::content
