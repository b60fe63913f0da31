// LocalizedLabel: keeps an interface text showing the phrase of a translation name, with its
// tokens, in the current language — button captions, titles, the pause panel's lines. It
// re-renders when the name, a token or the language changes. Without a Localization service
// (tests of other parts) it shows nothing, as a missing translation does.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/services/TokenValue.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw {

class Text;

class LocalizedLabel : public Component {
public:
    /// Takes `name` into the label's own string: setting the name it already has, or one that
    /// fits where the last one was, allocates nothing (banners set theirs again and again).
    void SetName(std::string_view name);
    const std::string& Name() const { return _name; }
    void SetToken(std::string_view token, TokenValue value);

    /// Renders now if anything changed since the last rendering.
    void Refresh();

    void OnEnable() override { Refresh(); }
    void OnUpdate() override { Refresh(); }

private:
    std::string _name;
    std::vector<std::pair<std::string, TokenValue>> _tokens;
    std::uint64_t _renderedVersion = 0;
    bool _dirty = true;
};

}  // namespace rw
