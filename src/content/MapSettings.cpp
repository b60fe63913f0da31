/*
 * Reads one map's tuning tree into a MapSettings value and refuses numbers outside its rules. Read
 * walks the root node field by field, with AtLeast guarding lower limits and Stars the star
 * thresholds. The first value that breaks a rule throws a TuningError naming its place, so a
 * caller gets either a complete MapSettings or an exception. Nothing is kept between calls.
 */
#include "content/MapSettings.hpp"

namespace rw::content {
namespace {

float AtLeast(const TuningNode& node, std::string_view field, float minimum, bool inclusive) {
    const float value = node.Float(field);
    // Both tests are negated comparisons so that NaN, which compares false with everything, is
    // refused too. With a minimum of 0, the value 0 passes when inclusive is true and throws when
    // it is false.
    if (inclusive ? !(value >= minimum) : !(value > minimum)) {
        throw TuningError(node.Where(field) + (inclusive ? ": must not be below " : ": must be above ") +
                          std::to_string(static_cast<int>(minimum)));
    }
    return value;
}

/// Three whole, non-negative and non-decreasing numbers of seconds.
std::vector<std::int32_t> Stars(const TuningNode& node, std::string_view field) {
    std::vector<std::int32_t> stars;
    for (const float value : node.Floats(field)) {
        // The cast to a whole number and back drops a fraction: 90.5 becomes 90, no longer equal,
        // and is refused, while 90 passes.
        if (!(value >= 0) || value != static_cast<float>(static_cast<std::int32_t>(value))) {
            throw TuningError(node.Where(field) + ": thresholds are whole seconds, not below 0");
        }
        // Equal neighbours are allowed: 60, 60, 120 passes, while 60, 50 throws at the second
        // number.
        if (!stars.empty() && static_cast<std::int32_t>(value) < stars.back()) {
            throw TuningError(node.Where(field) + ": a star must not need less time than the one before it");
        }
        stars.push_back(static_cast<std::int32_t>(value));
    }
    // Checked after the loop, so a bad number is reported before a wrong count.
    if (stars.size() != 3) throw TuningError(node.Where(field) + ": expected the thresholds of three stars");
    return stars;
}

}  // namespace

MapSettings MapSettings::Read(const TuningNode& root, int number) {
    MapSettings map;
    map.number = number;
    map._extraLives = root.Int("_extraLives");
    if (map._extraLives < 0) throw TuningError(root.Where("_extraLives") + ": must not be below 0");
    map.coinMultiplier = AtLeast(root, "coinMultiplier", 0, true);
    map.groundTile = AtLeast(root, "groundTile", 0, false);
    const TuningNode camera = root.Child("camera");
    map.cameraSpeed = AtLeast(camera, "_speed", 0, true);
    map.cameraSize = AtLeast(camera, "size", 0, false);
    map.zoomedOutSize = AtLeast(camera, "zoomedOutSize", 0, false);
    map.zoomSeconds = AtLeast(camera, "zoomSeconds", 0, false);
    map.background = camera.Colour("background");
    const TuningNode far = camera.Child("farCrowd");
    map.farCrowd.enabled = far.Bool("on");
    map.farCrowd.margin = AtLeast(far, "margin", 0, true);
    map.farCrowd.hysteresis = AtLeast(far, "hysteresis", 0, false);
    map.farCrowd.guestReach = AtLeast(far, "guestReach", 0, false);
    map.directionMagnitude = AtLeast(root.Child("direction"), "_magnitude", 0, true);
    for (const TuningNode& node : root.List("conveyors")) {
        map.conveyors.push_back({node.Vector2("position"), node.Float("rotation"), node.Float("_magnitude"),
                                 AtLeast(node, "radius", 0, false)});
    }
    map.picture = root.Sprite("picture");
    map.ground = root.Sprite("ground");
    map.stars = Stars(root, "Stars");
    map.newAbilities = AbilityTitles::Read(root, "NewAbilities");
    return map;
}

}  // namespace rw::content
