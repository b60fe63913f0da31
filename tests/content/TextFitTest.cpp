// Every translated text of both languages, laid out in the element that shows it with the real
// font (DejaVu Sans, measured as the backend measures it), at the window sizes of phones and
// desktops: nothing may run over its box or need the ellipsis, nor run into an icon beside it.
// Elements whose words change at run time (ability, map and mage names) are tried with every
// phrase they can show.
#include "content/Content.hpp"
#include "content/ContentScene.hpp"
#include "content/ListLayout.hpp"

#include "platform/core/World.hpp"
#include "platform/sdl/FontCache.hpp"
#include "platform/sdl/FontMetrics.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/services/MemoryProgressStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/RowLayout.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace rw::test {
namespace {

/// Screen pixels per canvas unit: a small window, the default 540x960, and phone screens.
constexpr float kScales[] = {0.75f, 1.0f, 4.0f / 3.0f, 2.0f};

/// The widest values the tokens take in play.
std::string FillTokens(std::string phrase) {
    static const std::vector<std::pair<std::string, std::string>> kSamples{
        {"{time}", "88:88"}, {"{kills}", "8888"},  {"{level}", "88"},   {"{maxLevel}", "88"},
        {"{count}", "88"},   {"{percent}", "888"}, {"{seconds}", "88"}, {"{coins}", "88888"},
    };
    for (const auto& [token, value] : kSamples) {
        for (std::size_t at = phrase.find(token); at != std::string::npos; at = phrase.find(token))
            phrase.replace(at, token.size(), value);
    }
    return phrase;
}

std::vector<std::string> TranslationNames(const std::string& code) {
    std::ifstream file(kData / "locale" / (code + ".json"));
    const nlohmann::json table = nlohmann::json::parse(file);
    std::vector<std::string> names;
    for (const auto& [name, phrase] : table.items()) names.push_back(name);
    return names;
}

/// Elements whose words the game sets while playing: by the element's name and its parent's
/// name (a prefix), the translation names they show.
struct Changing {
    std::string element;
    std::string parentPrefix;
    std::regex names;
};

const std::vector<Changing>& ChangingTexts() {
    static const std::vector<Changing> kChanging{
        {"MapTitle", "MapCard", std::regex("Map_\\d+_Title")},
        {"MapDescription", "MapCard", std::regex("Map_\\d+_Discription")},
        {"MageName", "Card", std::regex("Mage_\\d+_Name")},
        {"MageAdvantages", "Card", std::regex("Mage_\\d+_Advantages")},
        {"Title", "Row", std::regex("Ability_\\w+_Title")},
        {"Description", "Row", std::regex("Ability_\\w+_Discription")},
        {"Title", "NewRow", std::regex("Ability_\\w+_Title")},
        {"Description", "NewRow", std::regex("Ability_\\w+_Discription")},
        {"Name", "Choice", std::regex("Ability_\\w+_Title")},
        {"Description", "Choice", std::regex("Ability_\\w+_(Discription|Upgrade)")},
        {"Name", "Evolution", std::regex("Ability_\\w+_Evolution\\d")},
        {"Title", "EvolutionPage", std::regex("Ability_\\w+_Title")},
        {"NightBanner", "Canvas", std::regex("Interface_(NightFalls|Dawn)")},
    };
    return kChanging;
}

std::string PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->Object().Name() + "/" + path;
    return path;
}

/// Where the laid-out words stand inside `box`, by the text's alignment.
Rect Ink(const Rect& box, const TextLayout& layout, TextAlignment alignment) {
    const int a = static_cast<int>(alignment);
    const float across[] = {0.0f, 0.5f, 1.0f};
    const float w = static_cast<float>(layout.Width());
    const float h = static_cast<float>(layout.Height());
    return {box.x + (box.width - w) * across[a % 3], box.y + (box.height - h) * across[a / 3], w, h};
}

/// How far two rectangles overlap along the narrower of the two axes (0 when apart).
float Overlap(const Rect& a, const Rect& b) {
    const float across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float down = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return std::max(0.0f, std::min(across, down));
}

class TextFit : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        texts = &ProvideGame(world, std::make_shared<MemoryProgressStore>());
        world.Provide<TextMetrics>(metrics);
        RegisterContent(world, kData);
        texts->SetLanguage(GetParam());
        names = TranslationNames(GetParam());
    }

    /// The phrases `text` can show: its label's, the changing ones of its element, and what it
    /// shows now.
    std::vector<std::string> Candidates(Text& text) const {
        std::vector<std::string> shown;
        const GameObject& object = text.Object();
        if (const auto* label = object.GetComponent<LocalizedLabel>(); label && !label->Name().empty()) {
            if (const auto phrase = texts->Find(label->Name()))
                shown.push_back(FillTokens(std::string(*phrase)));
        }
        const Transform* parent = object.GetTransform().Parent();
        const std::string parentName = parent ? parent->Object().Name() : "";
        for (const Changing& changing : ChangingTexts()) {
            if (object.Name() != changing.element || parentName.rfind(changing.parentPrefix, 0) != 0)
                continue;
            for (const std::string& name : names) {
                if (std::regex_match(name, changing.names))
                    shown.push_back(FillTokens(std::string(*texts->Find(name))));
            }
        }
        if (!text.GetText().empty()) shown.push_back(text.GetText());
        return shown;
    }

    /// Lays every text of the scene (shown or hidden) out with each of its phrases.
    void ExpectEveryTextFits() {
        for (content::ListLayout* list : world.FindObjectsOfType<content::ListLayout>(true)) list->Arrange();
        UiSystem& ui = *UiSystem::Of(world);
        int checked = 0;
        for (Text* text : world.FindObjectsOfType<Text>(true)) {
            auto* rect = text->GetComponent<RectTransform>();
            auto* row = text->Object().GetTransform().Parent()
                            ? text->Object().GetTransform().Parent()->Object().GetComponent<RowLayout>()
                            : nullptr;
            const std::string before = text->GetText();
            for (const std::string& words : Candidates(*text)) {
                text->SetText(words);
                if (row) row->Arrange();
                for (const float scale : kScales) {
                    ui.SetScreenSize({540 * scale, 960 * scale});
                    const auto placement = rect ? ui.Place(*rect) : std::nullopt;
                    if (!placement) continue;
                    const Rect& box = placement->screenRect;
                    const TextLayout& layout =
                        text->Layout({box.width, box.height}, placement->scale.y, *metrics);
                    ++checked;
                    EXPECT_TRUE(layout.Fits())
                        << GetParam() << " at " << scale << "x: " << PathOf(text->Object()) << " \"" << words
                        << "\" needs " << layout.Width() << "x" << layout.Height() << " px at "
                        << layout.pixelSize << " px, has " << box.width << "x" << box.height
                        << (layout.truncated ? " (cut)" : " (runs over)");
                    ExpectClearOfIcons(*text, Ink(box, layout, text->alignment), words, scale);
                }
            }
            text->SetText(before);
            if (row) row->Arrange();
        }
        ui.SetScreenSize({540, 960});
        EXPECT_GT(checked, 100);
    }

    /// The words may not run into a picture that shares their parent (an icon beside a label);
    /// a pixel of anti-aliasing is allowed.
    void ExpectClearOfIcons(const Text& text, const Rect& ink, const std::string& words, float scale) {
        const Transform* parent = text.Object().GetTransform().Parent();
        if (!parent) return;
        UiSystem& ui = *UiSystem::Of(world);
        for (const Transform* sibling : parent->Children()) {
            const GameObject& other = sibling->Object();
            if (&other == &text.Object() || !other.ActiveSelf()) continue;
            const auto* image = other.GetComponent<Image>();
            const auto* rect = other.GetComponent<RectTransform>();
            if (!image || !image->Enabled() || !image->sprite || !rect) continue;
            const auto placement = ui.Place(*rect);
            if (!placement) continue;
            const Rect& area = placement->screenRect;
            const bool overlay = area.x <= ink.x && area.y <= ink.y &&
                                 area.x + area.width >= ink.x + ink.width &&
                                 area.y + area.height >= ink.y + ink.height;
            if (overlay) continue;  // a shade laid over the whole row, as on a locked ability
            EXPECT_LE(Overlap(ink, area), 1.0f)
                << GetParam() << " at " << scale << "x: " << PathOf(text.Object()) << " \"" << words
                << "\" runs into " << PathOf(other);
        }
    }

    World world;
    Localization* texts = nullptr;
    std::vector<std::string> names;
    std::shared_ptr<sdl::FontMetrics> metrics =
        std::make_shared<sdl::FontMetrics>(sdl::FontCache::kDefaultFont);
};

TEST_P(TextFit, EveryMenuTextFitsItsElement) {
    world.LoadSceneNow("Menu");
    world.RunFrames(2);
    // Opened once, so the lists hold their real rows and the shop its mage's words.
    UiSystem& ui = *UiSystem::Of(world);
    for (const char* open : {"CollectionButton", "ShopButton"}) {
        ASSERT_EQ(ui.Tap(open), TapResult::Pressed) << open;
        world.RunFrames(2);
        const std::string close =
            std::string(open).replace(std::string(open).find("Button"), 6, "CloseButton");
        ASSERT_EQ(ui.Tap(close), TapResult::Pressed) << close;
        world.RunFrames(1);
    }
    ExpectEveryTextFits();
}

TEST_P(TextFit, EveryRunTextFitsItsElement) {
    world.LoadSceneNow("Map_1");
    world.RunFrames(2);
    // Paused once, so the build on the pause panel shows what it shows with no abilities taken.
    UiSystem& ui = *UiSystem::Of(world);
    ASSERT_EQ(ui.Tap("PauseButton"), TapResult::Pressed);
    world.RunFrames(2);
    ExpectEveryTextFits();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TextFit, ::testing::Values("en", "de"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace rw::test
