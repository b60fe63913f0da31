// LocalizedText: a text element's content given as a translation name plus named token values.
// It re-renders when the name, a token value or the language changes, and reads empty when the
// name has no translation. UI texts hold one and redraw when Revision() moves.
#pragma once

#include "platform/services/Localization.hpp"
#include "platform/services/TokenValue.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class LocalizedText {
public:
    /// `localization` must outlive the text (it is a service that outlives every scene).
    explicit LocalizedText(const Localization& localization, std::string name = {});

    void SetName(std::string name);
    const std::string& Name() const { return _name; }

    /// Sets (or replaces) the value shown for {token}.
    void SetToken(std::string_view token, TokenValue value);
    const TokenValue* Token(std::string_view token) const;

    /// The rendered text; empty when there is no translation.
    const std::string& Text() const;
    bool HasTranslation() const;

    /// Moves each time Text() changes, so a UI element knows when to lay its text out again.
    std::uint64_t Revision() const;

private:
    void Refresh() const;

    const Localization* _localization;
    std::string _name;
    std::vector<Localization::Token> _tokens;
    // Rendering happens on read, so a text changed several times in a frame renders once.
    mutable bool _dirty = true;
    mutable std::string _text;
    mutable bool _found = false;
    mutable std::uint64_t _renderedVersion = 0;
    mutable std::uint64_t _revision = 0;
};

}  // namespace rw
