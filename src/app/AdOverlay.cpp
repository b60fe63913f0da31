/*
 * Mirrors the state of the ads client into interface objects. Each Sync asks the client what is on
 * screen, then either destroys the object tree, builds it, or only rewrites the countdown. Build
 * makes the static parts and leaves the countdown without words; the same Sync then fills it in
 * through ShowCountdown. The root and countdown handles and the last number shown carry the state
 * from one Sync to the next, so an unchanged second costs no text work.
 */
#include "app/AdOverlay.hpp"

#include "platform/core/World.hpp"
#include "platform/services/LocalAdsClient.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

#include <cmath>
#include <optional>
#include <string>

namespace rw::app {
namespace {

constexpr int kOverlayOrder = 30000;  // over every canvas of the game

/// Translation names of the overlay's words, and the English shown when there are no texts.
struct Phrase {
    const char* name;
    const char* english;
};
constexpr Phrase kTitle{"Interface_Advertisement", "Advertisement"};
constexpr Phrase kRewardIn{"Interface_AdCountdown", "Reward in {seconds} s"};
constexpr Phrase kEndsIn{"Interface_AdEndsIn", "Ends in {seconds} s"};
constexpr Phrase kClose{"Interface_Close", "Close"};
// Must match the word in braces in the English phrases above, since the fallback searches for it
// there; the label gets it as its token name.
constexpr const char* kSecondsToken = "seconds";

/// Shows `phrase` on `object`'s text: through a label that follows the language when the world
/// has texts, else in English.
void Say(World& world, GameObject& object, const Phrase& phrase, std::optional<int> seconds = std::nullopt) {
    // A repeated call reuses the label the first one added, so the countdown keeps a single label
    // however often its number changes.
    if (world.Service<Localization>()) {
        LocalizedLabel* label = object.GetComponent<LocalizedLabel>();
        if (!label) label = &object.AddComponent<LocalizedLabel>();
        label->SetName(phrase.name);
        if (seconds) label->SetToken(kSecondsToken, *seconds);
        label->Refresh();
        return;
    }
    std::string text = phrase.english;
    const std::string placeholder = std::string("{") + kSecondsToken + "}";
    // With 5 seconds, "Reward in {seconds} s" becomes "Reward in 5 s". A phrase without the
    // placeholder, or a call without seconds, keeps its text as it is.
    if (const auto at = text.find(placeholder); seconds && at != std::string::npos)
        text.replace(at, placeholder.size(), std::to_string(*seconds));
    // The object must already have its Text here, which is why Build adds that component before
    // calling Say.
    object.GetComponent<Text>()->SetText(std::move(text));
}

GameObject& Element(World& world, const char* name, Transform& parent, Vec2 anchor, Vec2 size, Vec2 offset) {
    GameObject& object = world.CreateObject(name, &parent);
    object.AddComponent<RectTransform>([&](RectTransform& rect) { rect.Pin(anchor, size, offset); });
    return object;
}

}  // namespace

AdOverlay::AdOverlay(LocalAdsClient& ads) : _ads(ads) {}

bool AdOverlay::Showing() const {
    return static_cast<bool>(_root);
}

void AdOverlay::Sync(World& world) {
    const auto onScreen = _ads.OnScreen();
    if (!onScreen) {
        if (GameObject* root = _root.Get()) world.Destroy(*root);
        // Both handles are dropped together, so Showing() turns false at once and the next
        // advertisement gets a fresh build.
        _root = nullptr;
        _countdown = nullptr;
        return;
    }
    // A scene change can take the root away while the advertisement goes on, so a root that is
    // gone or on its way out is built anew.
    if (!_root || _root->IsDestroying()) Build(world);
    // Rounds up, so 4.2 seconds left reads 5 and 0 appears only when no time is left; a negative
    // remainder counts as 0.
    const int seconds = static_cast<int>(std::ceil(std::max(onScreen->secondsLeft, 0.0f)));
    if (seconds != _shownSeconds) ShowCountdown(world, onScreen->rewarded, seconds);
}

void AdOverlay::ShowCountdown(World& world, bool rewarded, int seconds) {
    GameObject* countdown = _countdown.Get();
    // Returns before the number is recorded, so a later Sync tries again.
    if (!countdown) return;
    Say(world, *countdown, rewarded ? kRewardIn : kEndsIn, seconds);
    _shownSeconds = seconds;
}

void AdOverlay::Build(World& world) {
    GameObject& root = world.CreateObject("AdOverlay");
    root.AddComponent<RectTransform>([](RectTransform& rect) { rect.Stretch(); });
    root.AddComponent<Canvas>([](Canvas& canvas) { canvas.sortingOrder = kOverlayOrder; });
    Transform& top = root.GetTransform();

    GameObject& panel = world.CreateObject("AdPanel", &top);
    panel.AddComponent<RectTransform>([](RectTransform& rect) {
        rect.Stretch();
        rect.blocksPointer = true;
    });
    panel.AddComponent<Image>([](Image& image) { image.color = {0.05f, 0.06f, 0.1f, 1}; });

    GameObject& title = Element(world, "AdTitle", top, {0.5f, 0.62f}, {480, 80}, {0, 0});
    title.AddComponent<Text>([&](Text& text) {
        text.color = Color::White();
        text.fontSize = 44;
    });
    Say(world, title, kTitle);
    GameObject& countdown = Element(world, "AdCountdown", top, {0.5f, 0.5f}, {480, 60}, {0, 0});
    countdown.AddComponent<Text>([&](Text& text) {
        text.color = {0.85f, 0.88f, 1.0f, 1};
        text.fontSize = 30;
    });
    _countdown = countdown;
    // Sync never computes a negative count, so -1 differs from every real one and forces the first
    // text.
    _shownSeconds = -1;  // Sync fills it in

    GameObject& close = Element(world, "AdCloseButton", top, {1, 1}, {150, 64}, {-90, -56});
    Image& face = close.AddComponent<Image>([](Image& image) { image.color = {0.9f, 0.9f, 0.95f, 1}; });
    close.AddComponent<Button>([&](Button& button) {
        button.targetGraphic = face;
        button.cancel = true;
        // Only tells the client; the objects stay until a Sync finds nothing on screen.
        button.onClick.AddListener([this] { _ads.Close(); });
    });
    GameObject& label = world.CreateObject("AdCloseLabel", &close.GetTransform());
    label.AddComponent<RectTransform>([](RectTransform& rect) { rect.Stretch(); });
    label.AddComponent<Text>([&](Text& text) {
        text.color = {0.1f, 0.1f, 0.15f, 1};
        text.fontSize = 26;
    });
    Say(world, label, kClose);
    _root = root;
}

}  // namespace rw::app
