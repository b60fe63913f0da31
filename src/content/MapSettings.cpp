#include "content/MapSettings.hpp"

namespace rw::content {
namespace {

float AtLeast(const TuningNode& node, std::string_view field, float minimum, bool inclusive) {
    const float value = node.Float(field);
    if (inclusive ? !(value >= minimum) : !(value > minimum)) {
        throw TuningError(node.Where(field) + (inclusive ? ": must not be below " : ": must be above ") +
                          std::to_string(static_cast<int>(minimum)));
    }
    return value;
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
    map.directionMagnitude = AtLeast(root.Child("direction"), "_magnitude", 0, true);
    for (const TuningNode& node : root.List("conveyors")) {
        map.conveyors.push_back({node.Vector2("position"), node.Float("rotation"), node.Float("_magnitude"),
                                 AtLeast(node, "radius", 0, false)});
    }
    return map;
}

}  // namespace rw::content
