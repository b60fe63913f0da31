/*
 * Turns the tuning nodes of the mages into settings, checking fields as they are read. ReadAll
 * calls Read for each entry, and Read passes the nested parts of the shot to the helpers above it.
 * A failed check here throws a TuningError that starts with the field's place, so no partly read
 * list is returned.
 */
#include "content/MageSettings.hpp"

#include "content/TuningChecks.hpp"

namespace rw::content {
namespace {

// The four numbers are told apart by position alone, so a list of any other length is refused.
Shaking ReadShaking(const TuningNode& node, std::string_view field) {
    const std::vector<float> values = node.Floats(field);
    if (values.size() != 4) {
        throw TuningError(node.Where(field) + ": expected [magnitude, roughness, fadeInTime, fadeOutTime]");
    }
    return {values[0], values[1], values[2], values[3]};
}

BlastSettings ReadBlast(const TuningNode& node) {
    return {Positive(node, "radius"), node.Sprite("sprite")};
}

SplitSettings ReadSplit(const TuningNode& node) {
    SplitSettings split;
    // At least one piece is required, so a split that is present never yields an empty burst.
    split._quantity = AtLeast(node, "_quantity", 1);
    split._angleOffset = Finite(node, "_angleOffset");
    split.start = NotNegative(node, "start");
    split.sprite = node.Sprite("sprite");
    split.damage = Positive(node, "damage");
    split.speed = Positive(node, "speed");
    split.lifetime = Positive(node, "lifetime");
    split.radius = Positive(node, "radius");
    return split;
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
    mage.projectile.sound = shot.Sound("sound");
    mage.projectile.hitSound = shot.Sound("hitSound");
    // Tested before either part is read, so a shot with both gets this message and not one about a
    // field inside them. With neither, both optionals stay empty and the shot is plain.
    if (shot.Has("blast") && shot.Has("split"))
        throw TuningError(shot.Where("split") + ": a shot either bursts (blast) or splits, not both");
    if (shot.Has("blast")) mage.projectile.blast = ReadBlast(shot.Child("blast"));
    if (shot.Has("split")) mage.projectile.split = ReadSplit(shot.Child("split"));
    mage.Price = node.Int("Price");
    // A price of 0 passes, which a free mage needs.
    if (mage.Price < 0) throw TuningError(node.Where("Price") + ": must not be below 0");
    mage.newAbilities = AbilityTitles::Read(node, "NewAbilities");
    return mage;
}

std::vector<MageSettings> MageSettings::ReadAll(const TuningNode& root) {
    std::vector<MageSettings> mages;
    // Keeps the order of the file, and one bad entry ends the whole read.
    for (const TuningNode& node : root.List("mages")) mages.push_back(Read(node));
    if (mages.empty()) throw TuningError(root.Where("mages") + ": needs at least one mage");
    return mages;
}

}  // namespace rw::content
