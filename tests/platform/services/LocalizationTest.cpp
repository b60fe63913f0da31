/*
 * Exercises phrase lookup, token replacement, number and time rendering, sorting and language
 * choice on small JSON tables, then compares the shipped tables with each other. The fixture
 * writes an English and a German table before the test body runs, and the tests using it build a
 * Localization on that folder. A test that needs other phrases must rewrite the file before that
 * construction. The last tests work without the fixture: they feed broken or incomplete folders to
 * the constructor and expect it to throw, or load the real tables and compare names and tokens.
 */
#include "TempDir.hpp"

#include "platform/services/Localization.hpp"
#include "platform/services/LocalizedText.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

namespace rw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest() {
        WriteFile(_dir / "en.json", R"({
  "Play": "Play",
  "Kills": "Enemies defeated: {kills}",
  "Summary": "{kills} kills in {time}, {kills} in all",
  "Bonus": "+{percent}% coins",
  "OnlyEnglish": "Only in English"
})");
        // German lacks "OnlyEnglish", which the fallback check relies on, and its "Summary" uses
        // {kills} once where English uses it twice.
        WriteFile(_dir / "de.json", R"({
  "Play": "Spielen",
  "Kills": "Besiegte Gegner: {kills}",
  "Summary": "{kills} in {time}",
  "Bonus": "+{percent} % Münzen"
})");
    }

    // Members are built before the constructor body runs, so the folder is there for both
    // WriteFile calls, and it outlives the Localization a test holds as a local.
    TempDir _dir;
};

TEST_F(LocalizationTest, MissingTranslationYieldsNoText) {
    Localization localization(_dir.Path());
    // Neither table has this name, so the English fallback finds nothing either. Find and
    // Translate report that as nullopt rather than as an empty phrase or the name itself.
    EXPECT_EQ(localization.Find("Ability_Haste_Discription"), std::nullopt);
    EXPECT_EQ(localization.Translate("Ability_Haste_Discription"), std::nullopt);
    // LocalizedText turns the missing phrase into an empty string, even with a token set.
    // HasTranslation is what tells this case from a phrase that is really empty.
    LocalizedText text(localization, "Ability_Haste_Discription");
    text.SetToken("kills", 3);
    EXPECT_EQ(text.Text(), "");
    EXPECT_FALSE(text.HasTranslation());

    localization.SetLanguage("de");
    EXPECT_EQ(localization.Find("Ability_Haste_Discription"), std::nullopt);
    EXPECT_EQ(localization.Find("OnlyEnglish"), "Only in English") << "a name German lacks shows in English";
}

TEST_F(LocalizationTest, TokensAreReplacedByName) {
    Localization localization(_dir.Path());
    // One token list serves both phrases: "Kills" has no {time}, so a token the phrase doesn't use
    // is ignored, while "Summary" takes {kills} twice. 75 seconds are one minute and 15 seconds,
    // hence 01:15.
    const Localization::Token tokens[] = {{"kills", 17}, {"time", TokenValue::Time{75}}};
    EXPECT_EQ(localization.Translate("Kills", tokens), "Enemies defeated: 17");
    EXPECT_EQ(localization.Translate("Summary", tokens), "17 kills in 01:15, 17 in all");
    EXPECT_EQ(localization.Translate("Kills"), "Enemies defeated: {kills}")
        << "a token without value stays visible";
}

TEST_F(LocalizationTest, OnlyWellFormedPlaceholdersAreReplaced) {
    // Replaces the fixture's English table. This has to come before the Localization below is
    // built from the folder.
    WriteFile(_dir / "en.json", R"({
  "Doubled": "{{kills}}",
  "Open": "left { open",
  "Spaced": "{not a token} {kills}",
  "Empty": "{}{kills}",
  "Tail": "ends with {kills"
})");
    Localization localization(_dir.Path());
    // "not a token" is given a value on purpose of the check: the phrase keeps its braces because
    // a name with spaces is no placeholder, not because the value is absent.
    const Localization::Token tokens[] = {{"kills", 4}, {"not a token", 9}};
    // In "{{kills}}" only the inner braces form a placeholder, so the outer pair survives and 4
    // gives "{4}". An empty pair and a brace that is never closed are copied through as they
    // stand.
    const std::pair<const char*, const char*> cases[] = {
        {"Doubled", "{4}"}, {"Open", "left { open"},      {"Spaced", "{not a token} 4"},
        {"Empty", "{}4"},   {"Tail", "ends with {kills"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(localization.Translate(name, tokens), expected) << name;
}

TEST_F(LocalizationTest, TokenValuesRenderNumbersAndTimes) {
    Localization localization(_dir.Path());
    // Taking TokenValue by value lets an int, a string, a float and a Time convert at the call, so
    // each check goes through the same Render.
    const auto render = [&](TokenValue value) { return value.Render(localization); };
    EXPECT_EQ(render(-42), "-42");
    EXPECT_EQ(render("Time_3"), "Time_3");
    // The coin bonus of a map with multiplier 1.2 is (1.2 - 1) x 100 in single precision,
    // 20.0000038: shown as the general format's seven digits, "20".
    EXPECT_EQ(render((1.2f - 1.0f) * 100.0f), "20");
    EXPECT_EQ(render((1.5f - 1.0f) * 100.0f), "50");
    EXPECT_EQ(render(1.5f), "1.5");
    EXPECT_EQ(render(0.1f), "0.1");
    localization.SetLanguage("de");
    // The same float now gets a decimal comma. The sign comes from the language in force when
    // Render is called, not from the value.
    EXPECT_EQ(render(1.5f), "1,5");
    EXPECT_EQ(render(-0.25f), "-0,25");

    // Minutes are not carried into hours: 3600 seconds give 60:00, and 6000 give 100:00 with a
    // third minute digit. 599 is 9 x 60 + 59, the last value that needs the leading zero. Negative
    // times show as 00:00.
    const std::pair<int, const char*> times[] = {{0, "00:00"},    {59, "00:59"},    {60, "01:00"},
                                                 {599, "09:59"},  {600, "10:00"},   {3599, "59:59"},
                                                 {3600, "60:00"}, {6000, "100:00"}, {-5, "00:00"}};
    for (const auto& [seconds, expected] : times) EXPECT_EQ(render(TokenValue::Time{seconds}), expected);
}

TEST_F(LocalizationTest, LocalizedTextReRendersWhenNameTokenOrLanguageChanges) {
    Localization localization(_dir.Path());
    LocalizedText text(localization, "Kills");
    text.SetToken("kills", 3);
    EXPECT_EQ(text.Text(), "Enemies defeated: 3");
    // The baseline for the next two checks: setting 3 again must leave the revision equal, setting
    // 4 must raise it.
    const auto first = text.Revision();

    text.SetToken("kills", 3);
    EXPECT_EQ(text.Revision(), first) << "an unchanged value must not trigger a redraw";

    text.SetToken("kills", 4);
    EXPECT_EQ(text.Text(), "Enemies defeated: 4");
    EXPECT_GT(text.Revision(), first);

    // Nothing is called on the text itself here, so it has to notice the switch through the
    // Localization it was built with. The token value 4 carries over into the German phrase.
    localization.SetLanguage("de");
    EXPECT_EQ(text.Text(), "Besiegte Gegner: 4");

    // "Play" has no placeholder; the kills token is still set and simply goes unused.
    text.SetName("Play");
    EXPECT_EQ(text.Text(), "Spielen");

    const auto beforeSwitch = text.Revision();
    localization.SetLanguage("en");
    EXPECT_EQ(text.Text(), "Play");
    EXPECT_GT(text.Revision(), beforeSwitch);

    LocalizedText bonus(localization, "Bonus");
    // A whole float renders without a fraction. The space before the percent sign in German comes
    // from the phrase in the table, not from number formatting.
    bonus.SetToken("percent", 50.0f);
    EXPECT_EQ(bonus.Text(), "+50% coins");
    localization.SetLanguage("de");
    EXPECT_EQ(bonus.Text(), "+50 % Münzen");
}

TEST_F(LocalizationTest, GermanCollatorPutsUmlautBesideItsVowel) {
    Localization localization(_dir.Path());
    localization.SetLanguage("de");
    std::vector<std::string> titles = {"Zauber", "Blitz", "Äther", "Abwehr"};
    // In UTF-8 "Ä" starts with byte 0xC3, above "Z" at 0x5A. Without that gap a plain byte sort
    // could pass this test too.
    ASSERT_GT(std::string("Äther"), std::string("Zauber")) << "byte order would put Äther last";
    std::sort(titles.begin(), titles.end(),
              [&](const auto& a, const auto& b) { return localization.Less(a, b); });
    EXPECT_THAT(titles, ElementsAre("Abwehr", "Äther", "Blitz", "Zauber"));
}

TEST_F(LocalizationTest, EnglishCollatorSortsTitlesCaseAside) {
    Localization localization(_dir.Path());
    std::vector<std::string> titles = {"laser",         "Shield",        "Blizzard",
                                       "electric zone", "Fast recharge", "blizzard"};
    // "Blizzard" precedes "blizzard" in the input and a stable sort keeps equal items in order, so
    // a collator that called the two equal would fail the check below.
    std::stable_sort(titles.begin(), titles.end(),
                     [&](const auto& a, const auto& b) { return localization.Less(a, b); });
    // Case only breaks the tie between the two spellings of the same word (lower case first).
    EXPECT_THAT(titles,
                ElementsAre("blizzard", "Blizzard", "electric zone", "Fast recharge", "laser", "Shield"));
    EXPECT_EQ(localization.Compare("Haste", "Haste"), 0);
}

TEST_F(LocalizationTest, LanguageIsChosenByCodeAndUnknownCodesFallBackToEnglish) {
    Localization localization(_dir.Path());
    EXPECT_EQ(localization.Language(), "en");
    EXPECT_THAT(localization.Languages(), ElementsAre("de", "en"));
    EXPECT_TRUE(localization.SetLanguage("DE"));
    EXPECT_EQ(localization.Language(), "de");

    ::testing::internal::CaptureStderr();
    // German is active at this point, so ending in English shows a real fallback and not just the
    // previous language being kept.
    EXPECT_FALSE(localization.SetLanguage("fr"));
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(warning, HasSubstr("\"fr\""));
    EXPECT_EQ(localization.Language(), "en");
    EXPECT_EQ(localization.Translate("Play"), "Play");

    // Only the part before "_", "." or "@" counts, and "C", "POSIX" and an empty name mean
    // English. "fr" is returned although no French table exists: whether a language is available
    // is decided by SetLanguage.
    const std::pair<const char*, const char*> locales[] = {
        {"de_DE.UTF-8", "de"}, {"en_GB", "en"}, {"de", "de"},         {"C", "en"},
        {"POSIX", "en"},       {"", "en"},      {"fr_FR@euro", "fr"}, {"C.UTF-8", "en"}};
    for (const auto& [name, code] : locales) EXPECT_EQ(Localization::LanguageOfLocale(name), code) << name;
}

// The content becomes de.json beside a valid en.json, and every entry of messageParts must occur
// in the error text.
struct BadTable {
    const char* name;
    const char* content;
    std::vector<std::string> messageParts;
};
// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const BadTable& c, std::ostream* out) {
    *out << c.name;
}

class BadLocaleFile : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadLocaleFile, StopsTheStartNamingFileAndPosition) {
    TempDir dir;
    WriteFile(dir / "en.json", R"({"Play": "Play"})");
    WriteFile(dir / "de.json", GetParam().content);
    try {
        Localization localization(dir.Path());
        FAIL() << "loading must throw";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        // Named as it lies in the data folder, its folder and its own name.
        EXPECT_THAT(message, ::testing::StartsWith((dir.Path().filename() / "de.json").string() + ":"));
        for (const auto& part : GetParam().messageParts) EXPECT_THAT(message, HasSubstr(part));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadLocaleFile,
    ::testing::Values(
        BadTable{"TrailingComma", "{\n  \"Play\": \"Spielen\",\n}\n", {"de.json:3:1", "not valid JSON"}},
        BadTable{"Unterminated", "{\n  \"Play\": \"Spielen\n}", {"de.json:2:", "not valid JSON"}},
        BadTable{"NumberPhrase",
                 "{\n  \"Play\": \"Spielen\",\n  \"Kills\": 12\n}",
                 {"de.json:3:3", "\"Kills\"", "number"}},
        BadTable{"NestedPhrase", "{\"Play\": {\"de\": \"Spielen\"}}", {"de.json:1:2", "object"}},
        BadTable{"NotAnObject", "[\"Spielen\"]", {"array"}}, BadTable{"Empty", "", {"not valid JSON"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A valid German table isn't enough: English is what missing names and unknown languages fall back
// to, so its absence is an error.
TEST(Localization, MissingEnglishTableStopsTheStart) {
    TempDir dir;
    WriteFile(dir / "de.json", R"({"Play": "Spielen"})");
    EXPECT_THROW(Localization{dir.Path()}, std::runtime_error);
}

// Returns a set, so repeats and word order don't count: "{kills} kills in {time}, {kills} in all"
// and "{kills} in {time}" both give kills and time.
std::set<std::string> TokensOf(std::string_view phrase) {
    std::set<std::string> tokens;
    const std::regex placeholder(R"(\{([A-Za-z0-9_]+)\})");
    // The regex iterators and their matches point into this copy, so it must live as long as the
    // loop.
    const std::string text(phrase);
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        tokens.insert((*it)[1]);
    return tokens;
}

// The shipped tables: every name in both languages, with the same tokens, so no text goes
// missing or loses its number in one language.
TEST(Localization, ShippedTablesMatchNameForNameAndTokenForToken) {
    const std::filesystem::path dir = std::filesystem::path(RUNEWAKE_SOURCE_DIR) / "data" / "locale";
    const LocaleTable english = LocaleTable::Load(dir / "en.json");
    const LocaleTable german = LocaleTable::Load(dir / "de.json");
    EXPECT_EQ(english.Names(), german.Names());
    for (const auto& name : english.Names()) {
        const auto other = german.Find(name);
        // The comparison of names above has already reported this gap; going on would dereference
        // an empty optional.
        if (!other) continue;
        EXPECT_EQ(TokensOf(*english.Find(name)), TokensOf(*other)) << name;
    }
    EXPECT_NO_THROW(Localization{dir});
}

}  // namespace
}  // namespace rw::test
