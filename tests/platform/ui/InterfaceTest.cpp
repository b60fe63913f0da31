// The interface in a headless world: layout against the reference resolution, the one pointer
// hit-test, clicks, toggles, taps by name, and the draw list.
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "platform/ui/UiSystem.hpp"

#include <gtest/gtest.h>

namespace rw {
namespace {

constexpr float kFrame = 1.0f / 60;

// Stands in for game code behind a button; the tests read `clicks` to see which handler ran and
// how often.
class Counter : public Behaviour {
public:
    int clicks = 0;
    void Count() { ++clicks; }
};

// Member order matters here: the references are initialised in the order they are declared, and
// those below `world` are made from it. The two counters sit on objects outside the canvas, so
// they take no part in layout or hit-testing.
class InterfaceTest : public ::testing::Test {
protected:
    World world;
    Input& input = Input::Install(world);
    UiSystem& ui = UiSystem::Install(world);
    GameObject& canvas = world.CreateObject("Canvas");

    void SetUp() override {
        canvas.AddComponent<Canvas>();
        // At this size one canvas unit is one pixel, so the canvas centre is pixel (270, 480), the
        // point most clicks below aim at.
        ui.SetScreenSize({540, 960});
    }

    /// An element pinned at the canvas centre plus `offset`, of `size` canvas units.
    GameObject& Element(const std::string& name, Vec2 size, Vec2 offset = {0, 0},
                        Transform* parent = nullptr) {
        // Without a parent the element goes straight under the canvas, behind its earlier siblings
        // in the list and therefore drawn over them.
        GameObject& o = world.CreateObject(name, parent ? parent : &canvas.GetTransform());
        o.AddComponent<RectTransform>().Pin({0.5f, 0.5f}, size, offset);
        return o;
    }

    // Makes a button whose click raises the given counter. With the default size and offset it
    // covers x 170 to 370 and y 430 to 530 on the fixture's screen.
    Button& ButtonNamed(const std::string& name, Counter& counter, Vec2 size = {200, 100},
                        Vec2 offset = {0, 0}) {
        GameObject& o = Element(name, size, offset);
        o.AddComponent<Image>();
        auto& button = o.AddComponent<Button>();
        button.onClick.AddListener(Bind(Ref<Counter>(counter), &Counter::Count));
        return button;
    }

    // Press and release are both queued before the single frame, so a click must be recognised
    // even when it starts and ends within one frame.
    void Click(Vec2 at) {
        input.MouseButtonDown(at);
        input.MouseButtonUp(at);
        world.Frame(kFrame);
    }

    Counter& counter = world.CreateObject("counter").AddComponent<Counter>();
    Counter& other = world.CreateObject("other").AddComponent<Counter>();
};

TEST_F(InterfaceTest, LayoutFollowsAnchorsPivotScaleAndTheWindow) {
    GameObject& bar = Element("bar", {0, 40});
    auto& rect = *bar.GetComponent<RectTransform>();
    // Anchored along the whole top edge, the bar's width of 0 is added to the canvas width, giving
    // 540. The pivot on its own top edge and the offset of -10 put that edge 10 units below the
    // canvas top; anchored positions count upwards, screen pixels downwards.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, -10};
    GameObject& icon = Element("icon", {20, 20}, {0, 0}, &bar.GetTransform());
    // The icon hangs from the middle of the bar's left edge. Its centre is 15 from the left and,
    // with the bar running from y 10 to 50, at y 30; half of its 20 units off each gives the
    // corner (5, 20).
    icon.GetComponent<RectTransform>()->Pin({0, 0.5f}, {20, 20}, {15, 0});

    struct Case {
        Vec2 screen;
        Rect bar;   // pixels
        Rect icon;  // pixels
    } cases[] = {
        {{540, 960}, {0, 10, 540, 40}, {5, 20, 20, 20}},
        {{1080, 1920}, {0, 20, 1080, 80}, {10, 40, 40, 40}},
        // Wider than the reference: the canvas keeps 960 units of height and gains width.
        {{1080, 960}, {0, 10, 1080, 40}, {5, 20, 20, 20}},
    };
    for (const Case& c : cases) {
        ui.SetScreenSize(c.screen);
        EXPECT_EQ(rect.ScreenRect(), c.bar) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(icon.GetComponent<RectTransform>()->ScreenRect(), c.icon)
            << c.screen.x << "x" << c.screen.y;
    }

    // A panel scaled to a half shrinks about its pivot, children with it.
    ui.SetScreenSize({540, 960});
    // The pivot is at pixel (270, 10), so the bar becomes 270 wide from x 135 with its top still
    // at 10. The icon's centre moves to 135 + 7.5 = 142.5 and its width to 10, hence the left edge
    // at 137.5.
    bar.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(rect.ScreenRect(), (Rect{135, 10, 270, 20}));
    EXPECT_EQ(icon.GetComponent<RectTransform>()->ScreenRect(), (Rect{137.5f, 15, 10, 10}));
    // An element with no canvas above it has no place on the screen, so ScreenRect comes back
    // empty and callers must test it before use.
    EXPECT_FALSE(world.CreateObject("loose").AddComponent<RectTransform>().ScreenRect());
}

TEST_F(InterfaceTest, ClickLandsOnTheTopmostElementOnly) {
    ButtonNamed("Under", counter);
    // Over spans x 220 to 420 and Under 170 to 370, so x 290 lies in both and x 175 in Under
    // alone.
    Button& over = ButtonNamed("Over", other, {200, 100}, {50, 0});
    Click({290, 480});  // inside both
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_EQ(other.clicks, 1);

    // Sibling order decides both drawing and hit-testing, so moving Over to the front of the list
    // hands the same point to Under.
    over.GetTransform().SetAsFirstSibling();  // drawn first now, so beneath
    Click({290, 480});
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(other.clicks, 1);

    Click({175, 480});  // only Under reaches that far left
    EXPECT_EQ(counter.clicks, 2);
    Click({10, 10});  // nothing there
    EXPECT_EQ(counter.clicks + other.clicks, 3);
}

TEST_F(InterfaceTest, AClickNeedsDownAndUpOnTheSameElement) {
    ButtonNamed("Left", counter, {100, 100}, {-150, 0});
    ButtonNamed("Right", other, {100, 100}, {150, 0});
    // Left is centred on x 120 and Right on x 420. The press and the release fall in separate
    // frames here, so the pressed element has to be remembered between frames.
    input.MouseButtonDown({120, 480});
    world.Frame(kFrame);
    input.MouseMoved({420, 480});
    input.MouseButtonUp({420, 480});
    world.Frame(kFrame);
    EXPECT_EQ(counter.clicks + other.clicks, 0);

    input.MouseButtonDown({120, 480});
    world.Frame(kFrame);
    // What counts is the element under the release, not the distance moved: (125, 470) is still
    // inside Left, which covers x 70 to 170.
    input.MouseButtonUp({125, 470});  // a wobble stays on it
    world.Frame(kFrame);
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(InterfaceTest, ShownPanelBlocksTheButtonUnderItAndAHiddenOneDoesNot) {
    ButtonNamed("PlayButton", counter);
    GameObject& panel = Element("Panel", {0, 0});
    panel.GetComponent<RectTransform>()->Stretch();
    // The panel has no Image and no Button, so it is this flag that makes its stretched rectangle
    // stop the pointer.
    panel.GetComponent<RectTransform>()->blocksPointer = true;
    Counter& inside = world.CreateObject("inside").AddComponent<Counter>();
    // Being a child of the panel, the close button comes after it in drawing order and so is not
    // covered by it. Its centre is pixel (270, 180).
    GameObject& close = Element("CloseButton", {100, 100}, {0, 300}, &panel.GetTransform());
    close.AddComponent<Button>().onClick.AddListener(Bind(Ref<Counter>(inside), &Counter::Count));

    Click({270, 480});
    EXPECT_EQ(counter.clicks, 0);
    // Tap goes through the same covering rule as a pointer: it finds the button by name but
    // refuses to press what a player could not reach.
    EXPECT_EQ(ui.Tap("PlayButton"), TapResult::Covered);
    EXPECT_EQ(ui.Tap("CloseButton"), TapResult::Pressed);  // the panel's own button works
    EXPECT_EQ(inside.clicks, 1);

    // An inactive panel drops out of hit-testing although its blocksPointer flag is still set.
    panel.SetActive(false);
    Click({270, 480});
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(ui.Tap("PlayButton"), TapResult::Pressed);
    EXPECT_EQ(counter.clicks, 2);
}

TEST_F(InterfaceTest, TapReportsWhyItCannotPress) {
    Button& button = ButtonNamed("BuyButton", counter);
    EXPECT_EQ(ui.Tap("Nothing"), TapResult::NotFound);
    button.interactable = false;
    EXPECT_EQ(ui.Tap("BuyButton"), TapResult::NotInteractable);
    Click({270, 480});
    EXPECT_EQ(counter.clicks, 0);
    button.interactable = true;

    // A CanvasGroup acts on everything below it, so switching it off on the canvas disables the
    // button while the button's own flag stays true.
    auto& group = canvas.AddComponent<CanvasGroup>();
    group.interactable = false;
    EXPECT_EQ(ui.Tap("BuyButton"), TapResult::NotInteractable);
    group.interactable = true;

    // The centre moves to x 1270, with the left edge at 1170, well past the 540 pixel screen.
    button.GetComponent<RectTransform>()->anchoredPosition = {1000, 0};
    EXPECT_EQ(ui.Tap("BuyButton"), TapResult::OffScreen);
    button.GetComponent<RectTransform>()->anchoredPosition = {0, 0};

    // An inactive object is reported the same way as a name that does not exist.
    button.Object().SetActive(false);
    EXPECT_EQ(ui.Tap("BuyButton"), TapResult::NotFound);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_FALSE(Describe(TapResult::Covered).empty());
}

TEST_F(InterfaceTest, NonInteractableElementStillCoversWhatIsUnderIt) {
    ButtonNamed("Under", counter);
    // Lid has the same rectangle as Under and is drawn later. Disabling it stops its own click but
    // does not let the pointer through to what lies beneath.
    Button& lid = ButtonNamed("Lid", other);
    lid.interactable = false;
    Click({270, 480});
    EXPECT_EQ(counter.clicks + other.clicks, 0);
    EXPECT_EQ(ui.Tap("Under"), TapResult::Covered);
}

TEST_F(InterfaceTest, SettingAToggleNotifiesItsListenersOnceWithTheNewState) {
    GameObject& o = Element("VfxToggle", {80, 80});
    auto& toggle = o.AddComponent<Toggle>();
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });

    toggle.SetIsOn(true);
    // Setting the state it already has is not a change, so the listener is not called a second
    // time.
    toggle.SetIsOn(true);
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    // This puts the toggle off behind the listener's back, so the tap that follows turns it on and
    // `heard` gains a second true with no false between.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(ui.Tap("VfxToggle"), TapResult::Pressed);
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    EXPECT_TRUE(toggle.IsOn());
}

TEST_F(InterfaceTest, GroupedTogglesAreExclusive) {
    auto& group = canvas.AddComponent<ToggleGroup>();
    std::vector<std::string> heard;
    Toggle* toggles[3];
    for (int i = 0; i < 3; ++i) {
        GameObject& o = Element("Mage" + std::to_string(i), {80, 80}, {i * 100.0f - 100, 0});
        GameObject& check = Element("Check", {60, 60}, {0, 0}, &o.GetTransform());
        Toggle& t = o.AddComponent<Toggle>();
        t.group = group;
        // The toggle shows its state by enabling and disabling this Image, which is what the
        // checks on `graphic` below rely on.
        t.graphic = check.AddComponent<Image>();
        t.onValueChanged.AddListener(
            [&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles[i] = &t;
    }
    toggles[0]->SetIsOn(true);
    ASSERT_EQ(ui.Tap("Mage2"), TapResult::Pressed);
    // The toggle that was on goes off and reports it before the new one reports on, so a listener
    // to both hears "0-" ahead of "2+".
    EXPECT_EQ(heard, (std::vector<std::string>{"0+", "0-", "2+"}));
    EXPECT_FALSE(toggles[0]->graphic->Enabled());
    EXPECT_TRUE(toggles[2]->graphic->Enabled());
    ui.Tap("Mage2");  // clicking the one that is on keeps it on
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(InterfaceTest, DrawListFollowsSiblingOrderWithGroupAlphaAndPressedTint) {
    GameObject& back = Element("Back", {100, 100});
    back.AddComponent<Image>();
    GameObject& label = Element("Label", {100, 40}, {0, 0}, &back.GetTransform());
    label.AddComponent<Text>().SetText("Go");
    Button& front = ButtonNamed("Front", counter, {50, 50});
    // The group's alpha of 0.5 is handed down to the label inside Back, while Front, a sibling,
    // lies outside the group.
    back.AddComponent<CanvasGroup>().alpha = 0.5f;

    std::vector<UiSystem::DrawItem> items;
    // Order is depth first: Back, then its child Label, then the next sibling Front. The call
    // replaces what `items` held, which is why the same vector can be passed again below.
    ui.CollectDrawList(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].image, back.GetComponent<Image>());
    EXPECT_EQ(items[1].text, label.GetComponent<Text>());
    EXPECT_FLOAT_EQ(items[1].alpha, 0.5f);
    EXPECT_EQ(items[2].image, front.GetComponent<Image>());

    // The button is deliberately not released: the pressed tint lasts while the pointer is held.
    // Front is drawn last, so it is the one hit at the centre.
    input.MouseButtonDown({270, 480});
    world.Frame(kFrame);
    ui.CollectDrawList(items);
    EXPECT_EQ(items[2].tint, front.pressedColor);
    // Disabling the component removes Back's own picture but leaves the object active, so the
    // child label is still drawn.
    back.GetComponent<Image>()->SetEnabled(false);
    ui.CollectDrawList(items);
    EXPECT_EQ(items.size(), 2u);
}

TEST(TextTest, RichTextColourTagsBecomeRuns) {
    World world;
    Text& text = world.CreateObject("t").AddComponent<Text>();
    text.color = {0, 0, 0, 0.5f};
    text.SetText(
        "Burns.\n<color=#4CFF4C>+1 <color=#FF000080>red</color> flame</color> <b>x</b> "
        "<color=#ZZ0000>no</color>");
    EXPECT_EQ(text.PlainText(), "Burns.\n+1 red flame <b>x</b> <color=#ZZ0000>no</color>");
    const auto& runs = text.Runs();
    // The five runs are the plain start, green "+1 ", the nested red, green " flame" and the plain
    // rest. Each colour tag, opening or closing, starts a new run and is itself left out of the
    // text.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(text.RunText(runs[0]), "Burns.\n");
    EXPECT_FALSE(runs[0].hasColor);
    EXPECT_EQ(text.RunText(runs[1]), "+1 ");
    EXPECT_NEAR(text.RunColor(runs[1]).g, 1, 1e-6);
    EXPECT_NEAR(text.RunColor(runs[1]).r, 0x4c / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(text.RunColor(runs[1]).a, 0.5f);  // the text's own alpha fades it
    EXPECT_EQ(text.RunText(runs[2]), "red");
    // The tag's own alpha 80 hex is 128 of 255, and it is multiplied by the text's 0.5, giving
    // about 0.251.
    EXPECT_NEAR(text.RunColor(runs[2]).a, 0.5f * 128 / 255, 1e-6);
    EXPECT_EQ(text.RunText(runs[3]), " flame");
    // Closing the inner tag returns to the outer colour, not to the text's default, so open
    // colours have to be kept as a stack.
    EXPECT_TRUE(runs[3].hasColor);
    // An unsupported tag and a colour that is not valid hex stay in the text as written, along
    // with the closing tag of the latter, so the tail is a single uncoloured run.
    EXPECT_FALSE(runs[4].hasColor);

    // Turning the switch off takes effect without another SetText, so the runs and plain text must
    // not be reused from the earlier parse.
    text.richText = false;
    EXPECT_EQ(text.PlainText(), text.GetText());
}

TEST(ImageTest, FillShapes) {
    World world;
    Image& image = world.CreateObject("i").AddComponent<Image>();
    image.type = ImageType::Filled;
    image.fillAmount = 1.67f;  // the experience bar writes past full
    // The limit to 1 applies to what is drawn; the stored amount keeps the value that was written,
    // so code reading it back sees 1.67.
    EXPECT_FLOAT_EQ(image.VisibleFill(), 1);
    EXPECT_FLOAT_EQ(image.fillAmount, 1.67f);

    image.fillAmount = 0.25f;
    FillShape shape = image.Shape();
    ASSERT_EQ(shape.count, 4);
    // Shape points are fractions of the image's rectangle. Filled from the left, a quarter ends at
    // x 0.25; from the right it begins at 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(shape.points[1].x, 0.25f);
    image.fillOrigin = FillOrigin::Right;
    EXPECT_FLOAT_EQ(image.Shape().points[0].x, 0.75f);

    image.fillMethod = FillMethod::Radial360;
    image.fillOrigin = FillOrigin::Top;
    image.fillAmount = 0.5f;  // clockwise from the top: the right half
    shape = image.Shape();
    // A radial fill is a triangle fan around the centre, point 0. Here y grows upwards, so the top
    // middle is (0.5, 1) and the sweep ends at (0.5, 0).
    ASSERT_TRUE(shape.fan);
    ASSERT_EQ(shape.count, 5);  // centre, top, two right corners, bottom
    EXPECT_NEAR(shape.points[1].x, 0.5f, 1e-5);
    EXPECT_NEAR(shape.points[1].y, 1, 1e-5);
    EXPECT_NEAR(shape.points[2].x, 1, 1e-5);
    EXPECT_NEAR(shape.points[2].y, 1, 1e-5);
    EXPECT_NEAR(shape.points[4].x, 0.5f, 1e-5);
    EXPECT_NEAR(shape.points[4].y, 0, 1e-5);
    image.fillAmount = 1;
    // A full turn takes the centre, the top, four corners and the top once more to close the fan,
    // making seven points; an empty fill has no points at all.
    EXPECT_EQ(image.Shape().count, 7);
    image.fillAmount = 0;
    EXPECT_EQ(image.Shape().count, 0);
}

TEST(EventTest, ListenersRemovedDuringACallAreSkippedAndCopiesCallTheCopysTarget) {
    World world;
    Event<int> event;
    std::vector<int> heard;
    // Declared ahead of the first listener, which captures it by reference and reads the id only
    // when invoked, after the line below has set it.
    ListenerId second;
    event.AddListener([&](int v) {
        heard.push_back(v);
        event.RemoveListener(second);
        event.AddListener([&](int w) { heard.push_back(w * 100); });
    });
    second = event.AddListener([&](int v) { heard.push_back(-v); });
    event.Invoke(1);
    // The removed listener would have added -1 and the newly added one 100. Neither appears:
    // removal counts at once, while a listener added during a call waits for the next one. That
    // leaves two registered, the first and the new one.
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_EQ(event.ListenerCount(), 2u);

    // A button inside a copied hierarchy calls the copy's own behaviour.
    GameObject& row = world.CreatePrototype("Row");
    Counter& rowCounter = row.AddComponent<Counter>();
    // The listener holds a Ref to the prototype's Counter. Instantiate has to redirect that Ref to
    // the copy's own Counter, or each copied row would act on the original.
    row.AddComponent<Button>().onClick.AddListener(Bind(Ref<Counter>(rowCounter), &Counter::Count));
    GameObject& copy = world.Instantiate(row);
    copy.GetComponent<Button>()->Click();
    EXPECT_EQ(copy.GetComponent<Counter>()->clicks, 1);
    EXPECT_EQ(rowCounter.clicks, 0);

    world.Destroy(copy);
    world.Frame(kFrame);
    Event<> orphan;
    // A binding with an empty Ref must be accepted and its call skipped, because a member function
    // cannot run without an object.
    orphan.AddListener(Bind(Ref<Counter>(), &Counter::Count));
    orphan.Invoke();  // the target is gone: nothing happens
}

}  // namespace
}  // namespace rw
