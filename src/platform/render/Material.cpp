/*
 * Keeps a material's float properties as a small list searched by name, and registers and looks up
 * shared materials in Resources. Writes replace an existing entry, so each name appears once and
 * readers can stop at the first match.
 */
#include "platform/render/Material.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Resources.hpp"

#include <algorithm>

namespace rw {

void Material::SetFloat(std::string_view property, float value) {
    // The scan must finish before anything is appended, or a repeated name would leave a stale
    // first entry for GetFloat to find.
    for (auto& [name, stored] : _floats) {
        if (name == property) {
            stored = value;
            return;
        }
    }
    _floats.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    for (const auto& [name, stored] : _floats) {
        if (name == property) return stored;
    }
    return fallback;
}

bool Material::HasFloat(std::string_view property) const {
    return std::any_of(_floats.begin(), _floats.end(), [&](const auto& p) { return p.first == property; });
}

std::shared_ptr<Material> Material::Load(const Resources& resources, std::string_view name) {
    auto material = resources.Share<Material>(name);
    // A missing name is reported and null is still returned, so callers must check the result.
    if (!material)
        log::InfoOnce(fmt::format("material:{}", name), fmt::format("no material named \"{}\"", name));
    return material;
}

void Material::RegisterStandard(Resources& resources) {
    // The hit flash: the whole sprite in white, its outline (alpha) kept.
    auto white = std::make_shared<Material>("White");
    white->SetFloat("_FlashAmount", 1);
    white->SetFloat("_FlashR", 1);
    white->SetFloat("_FlashG", 1);
    white->SetFloat("_FlashB", 1);
    resources.Add<Material>("White", std::move(white));

    // Frozen enemies: an icy tint with a little frost on top.
    auto freezing = std::make_shared<Material>("Freezing");
    // The tint multiplies: a white pixel becomes 0.55, 0.8, 1.0, losing mostly red.
    freezing->SetFloat("_TintR", 0.55f);
    freezing->SetFloat("_TintG", 0.8f);
    freezing->SetFloat("_TintB", 1.0f);
    // Only a quarter of the way to the flash colour, so the picture still shows through.
    freezing->SetFloat("_FlashAmount", 0.25f);
    freezing->SetFloat("_FlashR", 0.8f);
    freezing->SetFloat("_FlashG", 0.95f);
    freezing->SetFloat("_FlashB", 1.0f);
    resources.Add<Material>("Freezing", std::move(freezing));
}

}  // namespace rw
