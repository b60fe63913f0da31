/*
 * Registers a scene builder with the world and a reader with the state line. Build lays out world
 * sprites, a camera and an interface canvas, and wires one button to a TapCounter. The two halves
 * share no pointer: the reader looks the counter up by type whenever the field is asked for, so
 * taps flow from the click listener through the component to the state line.
 */
#include "app/TestScene.hpp"

#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/SpriteLibrary.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/Vignette.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace rw::app {
namespace {

// An 8x8 block with a one-pixel darker rim: red, so the silhouette copy is told apart at once.
constexpr const char* kBlock = R"(name test_block
ppu 8
palette
r e03c3c
d 802020
frame
dddddddd
drrrrrrd
drrrrrrd
drrrrrrd
drrrrrrd
drrrrrrd
drrrrrrd
dddddddd
)";

// Sits on the canvas object; a component of its own type lets the state line find the count
// without knowing the button.
class TapCounter : public Component {
public:
    int taps = 0;
};

// Creates a child of `parent` that already has its RectTransform, so callers add only graphics and
// may fetch the rect without a null check.
GameObject& Element(World& world, const char* name, Transform& parent, Vec2 anchor, Vec2 size) {
    GameObject& object = world.CreateObject(name, &parent);
    object.AddComponent<RectTransform>([&](RectTransform& rect) { rect.Pin(anchor, size); });
    return object;
}

void Build(World& world) {
    SpriteLibrary* library = world.Service<SpriteLibrary>();
    // The library is a world service that may already exist, and so may the sprite; both are
    // reused, so building again does not add "test_block" twice.
    if (!library) library = &world.Provide(std::make_shared<SpriteLibrary>());
    const SpritePtr block = library->Has("test_block") ? library->Get("test_block")
                                                        : library->Add(SpriteSource::Parse(kBlock, "test_block.sprite"));

    GameObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera>([](Camera& c) {
        c.orthographicSize = 5;
        c.backgroundColor = {0.2f, 0.4f, 0.3f, 1};
    });
    camera.AddComponent<Vignette>([](Vignette& v) {
        v.color = Color::Black();
        v.SetFalloff(1);
    });

    // The lambda captures by reference and is called only within Build. Both objects share one
    // sprite and differ just in place and material.
    auto place = [&](const char* name, Vec3 at, MaterialPtr material) {
        GameObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(at);
        object.GetTransform().SetLocalScale({2, 2, 1});
        object.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
            r.sprite = block;
            r.material = std::move(material);
        });
    };
    place("Block", {-1.5f, 1, 0}, nullptr);
    place("Silhouette", {1.5f, 1, 0}, world.GetResources().Share<Material>("White"));

    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>([](RectTransform& rect) { rect.Stretch(); });
    canvas.AddComponent<Canvas>();
    Transform& top = canvas.GetTransform();

    GameObject& title = Element(world, "Title", top, {0.5f, 0.85f}, {500, 90});
    title.AddComponent<Text>([](Text& text) {
        text.color = Color::White();
        text.fontSize = 64;
        text.SetText("Rune<color=#ffd23c>wake</color>");
    });

    TapCounter& counter = canvas.AddComponent<TapCounter>();
    GameObject& button = Element(world, "TestButton", top, {0.5f, 0.3f}, {260, 80});
    Image& face = button.AddComponent<Image>([](Image& image) { image.color = {0.25f, 0.45f, 0.9f, 1}; });
    button.AddComponent<Button>([&](Button& b) {
        b.targetGraphic = face;
        // The listener outlives Build's local reference, so it holds a Ref by value; once the
        // counter is gone, a tap does nothing.
        b.onClick.AddListener([ref = Ref<TapCounter>(counter)] {
            if (TapCounter* c = ref.Get()) ++c->taps;
        });
    });

    GameObject& covered = Element(world, "CoveredButton", top, {0.5f, 0.15f}, {260, 80});
    covered.AddComponent<Image>([](Image& image) { image.color = {0.9f, 0.6f, 0.2f, 1}; });
    covered.AddComponent<Button>();
    // Same anchor as CoveredButton but larger, 400x120 against 260x80. That button has no
    // listener, so tapping there leaves `taps` unchanged.
    GameObject& panel = Element(world, "TestPanel", top, {0.5f, 0.15f}, {400, 120});
    panel.GetComponent<RectTransform>()->blocksPointer = true;
    panel.AddComponent<Image>([](Image& image) { image.color = {0.1f, 0.1f, 0.1f, 0.85f}; });
}

}  // namespace

void RegisterTestScene(World& world) { world.RegisterScene(kTestSceneName, kTestSceneIndex, &Build); }

void AddTestSceneFields(StateLine& line) {
    line.Add("test", [](const World& world, StateValue& state) {
        // In other scenes the "test" group is not written at all, rather than reported as zero.
        if (world.ActiveSceneName() != kTestSceneName) return;
        if (const TapCounter* counter = world.FindObjectOfType<TapCounter>()) {
            state.Group("test").Set("taps", counter->taps);
        }
    });
}

}  // namespace rw::app
