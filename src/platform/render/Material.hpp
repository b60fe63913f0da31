// Material: how a sprite or an interface image is shaded — a name plus named float properties
// that the backend's shading reads and game code may change at run time ("_Slide" of the
// flashing background). Materials are shared: changing one changes every renderer using it.
//
// The properties the backend understands (absent ones read as their default):
//   _FlashAmount (0)   0..1, how far the picture is replaced by the flash colour (its alpha kept)
//   _FlashR/G/B  (1)   the flash colour
//   _TintR/G/B   (1)   multiplies the picture's colour
//   _Slide       (0)   0..1, the sweep of a background flash across the element, left to right
//
// "White" (the hit flash) and "Freezing" (frozen enemies) are registered by RegisterStandard.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw {

class Resources;

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    void SetFloat(std::string_view property, float value);
    /// The property's value, or `fallback` when it was never set.
    float GetFloat(std::string_view property, float fallback = 0) const;
    bool HasFloat(std::string_view property) const;
    const std::vector<std::pair<std::string, float>>& Floats() const { return _floats; }

    /// Registers the game's named materials "White" and "Freezing" in `resources`.
    static void RegisterStandard(Resources& resources);
    /// The named material of `resources`, or null (logged once with --verbose) when there is none.
    static std::shared_ptr<Material> Load(const Resources& resources, std::string_view name);

private:
    std::string _name;
    std::vector<std::pair<std::string, float>> _floats;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace rw
