// The keyboard's and the pad's way through the interface: arrows move a focus over what a
// pointer could reach, Enter/Space press it, Escape presses the shown panel's way back.
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace rw {
namespace {

constexpr float kFrame = 1.0f / 60;

class KeyboardFocusTest : public ::testing::Test {
protected:
    World world;
    Input& input = Input::Install(world);
    UiSystem& ui = UiSystem::Install(world);
    GameObject& canvas = world.CreateObject("Canvas");
    std::map<std::string, int> presses;

    void SetUp() override {
        canvas.AddComponent<Canvas>();
        ui.SetScreenSize({540, 960});
    }

    GameObject& Panel(const std::string& name) {
        GameObject& o = world.CreateObject(name, &canvas.GetTransform());
        o.AddComponent<RectTransform>([](RectTransform& r) {
            r.Stretch();
            r.blocksPointer = true;
        });
        o.AddComponent<Image>();
        return o;
    }

    /// A button at canvas offset `offset` from the centre (y up), counting its presses by name.
    Button& Make(const std::string& name, Vec2 offset, Transform* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent ? parent : &canvas.GetTransform());
        o.AddComponent<RectTransform>().Pin({0.5f, 0.5f}, {120, 60}, offset);
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        b.onClick.AddListener([this, name] { ++presses[name]; });
        return b;
    }

    void Key(const std::string& key) {
        input.KeyDown(key);
        world.Frame(kFrame);
        input.KeyUp(key);
        world.Frame(kFrame);
    }

    std::string Focused() const {
        const Selectable* s = ui.Focus().Focused();
        return s && ui.Focus().VisibleRect(ui) ? s->Object().Name() : "";
    }
};

TEST_F(KeyboardFocusTest, ArrowsWalkAGridAndEnterOrSpacePressesTheFocusedButton) {
    Make("TopLeft", {-100, 100});
    Make("TopRight", {100, 100});
    Make("BottomLeft", {-100, -100});
    Make("BottomRight", {100, -100});
    world.Frame(kFrame);
    EXPECT_EQ(Focused(), "");

    // The first arrow only shows the focus where reading starts.
    Key("Right");
    EXPECT_EQ(Focused(), "TopLeft");
    const struct {
        const char* key;
        const char* focus;
    } walk[] = {{"Right", "TopRight"},  {"Right", "TopRight"}, {"Down", "BottomRight"},
                {"Left", "BottomLeft"}, {"Up", "TopLeft"},     {"Up", "TopLeft"}};
    for (const auto& step : walk) {
        Key(step.key);
        EXPECT_EQ(Focused(), step.focus) << "after " << step.key;
    }
    EXPECT_TRUE(presses.empty());

    Key("Return");  // SDL's name for the Enter key
    Key("Down");
    Key("Space");
    Key("Enter");
    EXPECT_EQ(presses, (std::map<std::string, int>{{"TopLeft", 1}, {"BottomLeft", 2}}));

    // A pointer hides the focus; the next key shows it again where it was.
    input.MouseButtonDown({5, 5});
    world.Frame(kFrame);
    input.MouseButtonUp({5, 5});
    world.Frame(kFrame);
    EXPECT_EQ(Focused(), "");
    Key("Up");
    EXPECT_EQ(Focused(), "BottomLeft");
}

TEST_F(KeyboardFocusTest, APanelKeepsTheFocusAndEscapePressesItsWayBack) {
    Button& pause = Make("Pause", {200, 400});
    pause.navigable = false;
    pause.cancel = true;
    Make("Below", {0, 0});
    GameObject& panel = Panel("Panel");
    Button& resume = Make("Resume", {0, 50}, &panel.GetTransform());
    resume.cancel = true;
    Button& quit = Make("Quit", {0, -50}, &panel.GetTransform());
    quit.firstFocus = true;
    Button& locked = Make("Locked", {0, -150}, &panel.GetTransform());
    locked.interactable = false;
    panel.SetActive(false);
    world.Frame(kFrame);

    // Without the panel: Escape presses the pause button, the arrows never reach it.
    Key("Escape");
    EXPECT_EQ(presses["Pause"], 1);
    Key("Up");
    EXPECT_EQ(Focused(), "Below");
    Key("Up");
    EXPECT_EQ(Focused(), "Below");

    // The shown panel takes the focus to its first choice; nothing beneath it or unusable is
    // reached, and Escape presses the panel's way back, not the one it covers.
    panel.SetActive(true);
    world.Frame(kFrame);
    EXPECT_EQ(Focused(), "Quit");
    Key("Down");
    EXPECT_EQ(Focused(), "Quit");
    Key("Up");
    EXPECT_EQ(Focused(), "Resume");
    Key("Escape");
    EXPECT_EQ(presses["Resume"], 1);
    EXPECT_EQ(presses["Pause"], 1);
    EXPECT_EQ(presses.count("Below"), 0u);

    panel.SetActive(false);
    world.Frame(kFrame);
    EXPECT_EQ(Focused(), "Below");
}

TEST_F(KeyboardFocusTest, ClosingAPanelGivesTheFocusBackToTheButtonThatOpenedIt) {
    Button& play = Make("Play", {0, 0});
    play.firstFocus = true;
    Button& shop = Make("Shop", {200, 0});
    GameObject& panel = Panel("ShopPanel");
    Button& close = Make("Close", {0, -300}, &panel.GetTransform());
    close.cancel = true;
    Make("Buy", {0, 100}, &panel.GetTransform());
    panel.SetActive(false);
    close.onClick.AddListener([&panel] { panel.SetActive(false); });
    shop.onClick.AddListener([&panel] { panel.SetActive(true); });
    world.Frame(kFrame);

    Key("Right");
    EXPECT_EQ(Focused(), "Play");
    Key("Right");
    Key("Enter");
    EXPECT_EQ(Focused(), "Buy");
    Key("Escape");
    EXPECT_EQ(Focused(), "Shop");

    // Opened again, the panel starts on its first choice, not on the button that closed it.
    Key("Enter");
    EXPECT_EQ(Focused(), "Buy");

    // An opener no longer shown leaves the focus to the first choice beneath.
    shop.Object().SetActive(false);
    Key("Escape");
    EXPECT_EQ(Focused(), "Play");
}

}  // namespace
}  // namespace rw
