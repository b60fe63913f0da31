// LanguageSettings: the language switch of the settings panel — one toggle per language, in a
// group. Turning one on switches every text of the game to that language at once and remembers
// the choice in the data dir's settings.json (not in the progress store), so the next start
// speaks it too unless --lang says otherwise. The toggles' value changes call Choose.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

#include <string>
#include <vector>

namespace rw {

class Toggle;

class LanguageSettings : public Behaviour {
public:
    struct Choice {
        /// The language code ("en", "de").
        std::string code;
        Ref<Toggle> toggle;
    };

    // ---- Scene values ------------------------------------------------------------------
    std::vector<Choice> languages;

    /// Turns on the toggle of the current language, quietly.
    void OnCreate() override;

    /// Toggle `index` changed to `on`: an `on` switches to its language.
    void Choose(int index, bool on);
};

}  // namespace rw
