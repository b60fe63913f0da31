/*
 * Pushes a translated phrase into the Text component of the same object, rendering only when the
 * name, a token or the language version has changed.
 */
#include "platform/services/LocalizedLabel.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Localization.hpp"
#include "platform/ui/Text.hpp"

namespace rw {

void LocalizedLabel::SetName(std::string_view name) {
    if (name == _name) return;
    _name.assign(name);
    _dirty = true;
    Refresh();
}

void LocalizedLabel::SetToken(std::string_view token, TokenValue value) {
    for (auto& [name, current] : _tokens) {
        if (name == token) {
            current = std::move(value);
            _dirty = true;
            Refresh();
            return;
        }
    }
    _tokens.emplace_back(std::string(token), std::move(value));
    _dirty = true;
    Refresh();
}

void LocalizedLabel::Refresh() {
    // Leaving early keeps _dirty set, so a name or token given before the label is attached or has
    // a Text is rendered by a later Refresh.
    if (!IsAttached()) return;
    Text* text = GetComponent<Text>();
    if (!text) return;
    const Localization* localization = GetWorld().Service<Localization>();
    // Shifted by one so that 0 can mean no service: a service at version 0 counts as 1, and its
    // appearing later triggers a render.
    const std::uint64_t version = localization ? localization->Version() + 1 : 0;
    if (!_dirty && version == _renderedVersion) return;
    _dirty = false;
    _renderedVersion = version;
    std::string shown;
    if (localization) {
        std::vector<Localization::Token> tokens(_tokens.begin(), _tokens.end());
        shown = localization->Translate(_name, tokens).value_or(std::string());
    }
    text->SetText(std::move(shown));
}

}  // namespace rw
