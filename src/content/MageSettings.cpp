#include "content/MageSettings.hpp"

namespace rw::content {
namespace {

float Positive(const TuningNode& node, std::string_view field) {
    const float value = node.Float(field);
    if (!(value > 0)) throw TuningError(node.Where(field) + ": must be above 0");
    return value;
}

Shaking ReadShaking(const TuningNode& node, std::string_view field) {
    const std::vector<float> values = node.Floats(field);
    if (values.size() != 4) {
        throw TuningError(node.Where(field) + ": expected [magnitude, roughness, fadeInTime, fadeOutTime]");
    }
    return {values[0], values[1], values[2], values[3]};
}

}  // namespace

MageSettings MageSettings::Read(const TuningNode& node) {
    MageSettings mage;
    mage.name = node.String("name");
    mage.sprite = node.Sprite("sprite");
    mage.Value = Positive(node, "Value");
    mage.Speed = Positive(node, "Speed");
    mage._rateOfFire = Positive(node, "_rateOfFire");
    mage._detectionRadius = Positive(node, "_detectionRadius");
    mage.radius = Positive(node, "radius");
    const TuningNode shot = node.Child("projectile");
    mage.projectile.sprite = shot.Sprite("sprite");
    mage.projectile.damage = Positive(shot, "damage");
    mage.projectile.speed = Positive(shot, "speed");
    mage.projectile.lifetime = Positive(shot, "lifetime");
    mage.projectile.radius = Positive(shot, "radius");
    mage.projectile.colour = shot.Colour("colour");
    mage.projectile.shaking = ReadShaking(shot, "shaking");
    mage.Price = node.Int("Price");
    if (mage.Price < 0) throw TuningError(node.Where("Price") + ": must not be below 0");
    mage.newAbilities = AbilityTitles::Read(node, "NewAbilities");
    return mage;
}

std::vector<MageSettings> MageSettings::ReadAll(const TuningNode& root) {
    std::vector<MageSettings> mages;
    for (const TuningNode& node : root.List("mages")) mages.push_back(Read(node));
    if (mages.empty()) throw TuningError(root.Where("mages") + ": needs at least one mage");
    return mages;
}

}  // namespace rw::content
