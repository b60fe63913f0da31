// TextCollator: culture-aware comparison of UTF-8 texts for one language, as a person of that
// language sorts (German puts "Äther" beside "Abwehr", not after "Zauber"). Case only breaks ties.
// Localization keeps one per language; lists sorted by their shown titles use it.
#pragma once

#include <memory>
#include <string_view>

namespace rw {

class TextCollator {
public:
    /// Builds the collator of `language` (a code such as "en" or "de"). Throws std::runtime_error
    /// when the collation rules cannot be loaded.
    explicit TextCollator(std::string_view language);
    ~TextCollator();
    TextCollator(TextCollator&&) noexcept;
    TextCollator& operator=(TextCollator&&) noexcept;

    /// Negative when `a` sorts before `b`, zero when they are equal, positive otherwise.
    int Compare(std::string_view a, std::string_view b) const;
    bool Less(std::string_view a, std::string_view b) const { return Compare(a, b) < 0; }

private:
    struct Rules;
    std::unique_ptr<Rules> _rules;
};

}  // namespace rw
