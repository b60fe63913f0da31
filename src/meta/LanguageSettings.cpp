/*
 * Ties a list of toggles to the language in force: OnCreate sets them from the localization
 * service, and Choose carries a toggle's change to that service and then to the settings file.
 */
#include "meta/LanguageSettings.hpp"

#include "meta/SettingsFile.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Localization.hpp"
#include "platform/ui/Toggle.hpp"

namespace rw {

void LanguageSettings::OnCreate() {
    const Localization* localization = GetWorld().Service<Localization>();
    const std::string current =
        localization ? localization->Language() : std::string(Localization::kFallbackLanguage);
    // Quietly: showing the panel must not write the choice that is already in force.
    for (const Choice& choice : languages) {
        if (Toggle* toggle = choice.toggle.Get()) toggle->SetIsOnWithoutNotify(choice.code == current);
    }
}

void LanguageSettings::Choose(int index, bool on) {
    // The off of the toggle being left is ignored, as is an index outside the list.
    if (!on || index < 0 || index >= static_cast<int>(languages.size())) return;
    World& world = GetWorld();
    const std::string& code = languages[static_cast<std::size_t>(index)].code;
    Localization* localization = world.Service<Localization>();
    if (!localization || localization->Language() == code) return;
    // Saved only once the service has accepted the code, so a refused language does not reach the
    // file.
    if (!localization->SetLanguage(code)) return;
    if (SettingsFile* settings = world.Service<SettingsFile>()) settings->SetLanguage(code);
}

}  // namespace rw
