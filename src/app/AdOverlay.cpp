#include "app/AdOverlay.hpp"

#include "platform/core/World.hpp"
#include "platform/services/LocalAdsClient.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

#include <cmath>

namespace rw::app {
namespace {

constexpr int kOverlayOrder = 30000;  // over every canvas of the game

struct Words {
    const char* title;
    const char* rewardIn;
    const char* closesIn;
    const char* close;
};

const Words& WordsFor(const std::string& language) {
    static const Words kEnglish{"Advertisement", "Reward in {} s", "Ends in {} s", "Close"};
    static const Words kGerman{"Werbung", "Belohnung in {} s", "Endet in {} s", "Schließen"};
    return language == "de" ? kGerman : kEnglish;
}

std::string WithNumber(const char* pattern, int number) {
    std::string text = pattern;
    const auto at = text.find("{}");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}

GameObject& Element(World& world, const char* name, Transform& parent, Vec2 anchor, Vec2 size, Vec2 offset) {
    GameObject& object = world.CreateObject(name, &parent);
    object.AddComponent<RectTransform>([&](RectTransform& rect) { rect.Pin(anchor, size, offset); });
    return object;
}

}  // namespace

AdOverlay::AdOverlay(LocalAdsClient& ads, std::string language) : _ads(ads), _language(std::move(language)) {}

bool AdOverlay::Showing() const { return static_cast<bool>(_root); }

void AdOverlay::Sync(World& world) {
    const auto onScreen = _ads.OnScreen();
    if (!onScreen) {
        if (GameObject* root = _root.Get()) world.Destroy(*root);
        _root = nullptr;
        _countdown = nullptr;
        return;
    }
    if (!_root || _root->IsDestroying()) Build(world, onScreen->rewarded);
    const int seconds = static_cast<int>(std::ceil(std::max(onScreen->secondsLeft, 0.0f)));
    if (Text* countdown = _countdown.Get(); countdown && seconds != _shownSeconds) {
        const Words& words = WordsFor(_language);
        countdown->SetText(WithNumber(onScreen->rewarded ? words.rewardIn : words.closesIn, seconds));
        _shownSeconds = seconds;
    }
}

void AdOverlay::Build(World& world, bool rewarded) {
    const Words& words = WordsFor(_language);
    GameObject& root = world.CreateObject("AdOverlay");
    root.AddComponent<RectTransform>([](RectTransform& rect) { rect.Stretch(); });
    root.AddComponent<Canvas>([](Canvas& canvas) { canvas.sortingOrder = kOverlayOrder; });
    Transform& top = root.GetTransform();

    GameObject& panel = world.CreateObject("AdPanel", &top);
    panel.AddComponent<RectTransform>([](RectTransform& rect) {
        rect.Stretch();
        rect.blocksPointer = true;
    });
    panel.AddComponent<Image>([](Image& image) { image.color = {0.05f, 0.06f, 0.1f, 0.96f}; });

    GameObject& title = Element(world, "AdTitle", top, {0.5f, 0.62f}, {480, 80}, {0, 0});
    title.AddComponent<Text>([&](Text& text) {
        text.color = Color::White();
        text.fontSize = 44;
        text.SetText(words.title);
    });
    GameObject& countdown = Element(world, "AdCountdown", top, {0.5f, 0.5f}, {480, 60}, {0, 0});
    _countdown = countdown.AddComponent<Text>([&](Text& text) {
        text.color = {0.85f, 0.88f, 1.0f, 1};
        text.fontSize = 30;
    });
    _shownSeconds = -1;
    (void)rewarded;

    GameObject& close = Element(world, "AdCloseButton", top, {1, 1}, {150, 64}, {-90, -56});
    Image& face = close.AddComponent<Image>([](Image& image) { image.color = {0.9f, 0.9f, 0.95f, 1}; });
    close.AddComponent<Button>([&](Button& button) {
        button.targetGraphic = face;
        button.onClick.AddListener([this] { _ads.Close(); });
    });
    GameObject& label = world.CreateObject("AdCloseLabel", &close.GetTransform());
    label.AddComponent<RectTransform>([](RectTransform& rect) { rect.Stretch(); });
    label.AddComponent<Text>([&](Text& text) {
        text.color = {0.1f, 0.1f, 0.15f, 1};
        text.fontSize = 26;
        text.SetText(words.close);
    });
    _root = root;
}

}  // namespace rw::app
