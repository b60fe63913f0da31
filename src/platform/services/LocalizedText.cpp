/*
 * Setters only mark the text dirty; each reader calls Refresh first, which renders through
 * Localization when the mark is set or the language version has moved.
 */
#include "platform/services/LocalizedText.hpp"

#include <algorithm>

namespace rw {

LocalizedText::LocalizedText(const Localization& localization, std::string name)
    : _localization(&localization), _name(std::move(name)) {}

void LocalizedText::SetName(std::string name) {
    if (name == _name) return;
    _name = std::move(name);
    _dirty = true;
}

void LocalizedText::SetToken(std::string_view token, TokenValue value) {
    const auto it =
        std::find_if(_tokens.begin(), _tokens.end(), [&](const auto& t) { return t.first == token; });
    if (it == _tokens.end()) {
        _tokens.emplace_back(std::string(token), std::move(value));
    } else if (it->second == value) {
        // An equal value leaves the text clean, so setting the same token every frame costs no
        // rendering.
        return;
    } else {
        it->second = std::move(value);
    }
    _dirty = true;
}

// The pointer leads into the token vector, so adding another token may invalidate it.
const TokenValue* LocalizedText::Token(std::string_view token) const {
    const auto it =
        std::find_if(_tokens.begin(), _tokens.end(), [&](const auto& t) { return t.first == token; });
    return it == _tokens.end() ? nullptr : &it->second;
}

const std::string& LocalizedText::Text() const {
    Refresh();
    return _text;
}

bool LocalizedText::HasTranslation() const {
    Refresh();
    return _found;
}

std::uint64_t LocalizedText::Revision() const {
    Refresh();
    return _revision;
}

void LocalizedText::Refresh() const {
    if (!_dirty && _renderedVersion == _localization->Version()) return;
    auto rendered = _localization->Translate(_name, _tokens);
    _found = rendered.has_value();
    std::string text = rendered ? std::move(*rendered) : std::string();
    // The revision follows the visible text, not the rendering: a language switch that yields the
    // same words spares the UI a new layout.
    if (text != _text) {
        _text = std::move(text);
        ++_revision;
    }
    _dirty = false;
    _renderedVersion = _localization->Version();
}

}  // namespace rw
