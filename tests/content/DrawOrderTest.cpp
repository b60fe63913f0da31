// What draws over what in a run, from the real content: the mage stays visible over the enemies
// (their bars included), its flames and the companions circling it; its shield bubble lies over it.
#include "combat/Flamethrower.hpp"
#include "content/Content.hpp"
#include "content/ContentScene.hpp"
#include "platform/core/World.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/services/MemoryProgressStore.hpp"
#include "progression/Ability.hpp"
#include "run/Enemy.hpp"
#include "run/Player.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rw::test {
namespace {

// Walks the object and everything below it, parents before children, so a renderer on the object
// itself comes first in the list.
void CollectRenderers(const GameObject& object, std::vector<const SpriteRenderer*>& out) {
    if (const auto* renderer = object.GetComponent<SpriteRenderer>()) out.push_back(renderer);
    for (const Transform* child : object.GetTransform().Children()) CollectRenderers(child->Object(), out);
}

// A null object gives an empty list, so a prototype that cannot be found fails the tests'
// emptiness checks and is not dereferenced.
std::vector<const SpriteRenderer*> RenderersOf(const GameObject* object) {
    std::vector<const SpriteRenderer*> out;
    if (object) CollectRenderers(*object, out);
    return out;
}

TEST(DrawOrder, TheMageStandsOverEnemiesFlamesAndCompanions) {
    World world;
    ProvideGame(world, std::make_shared<MemoryProgressStore>());
    RegisterContent(world, kData);
    world.LoadSceneNow("Map_1");
    // Eight seconds at 60 frames a second give enemies time to appear; the comparison needs live
    // ones, and the assertion below stops the test if there are none.
    world.RunFrames(8 * 60);
    const Player* mage = world.FindObjectOfType<Player>();
    ASSERT_NE(mage, nullptr);
    const int order = mage->GetComponent<SpriteRenderer>()->sortingOrder;

    std::vector<std::pair<std::string, const GameObject*>> beneath;
    for (const Enemy* enemy : world.FindObjectsOfType<Enemy>()) beneath.emplace_back("enemy", &enemy->Object());
    ASSERT_FALSE(beneath.empty());
    const GameObject* flamethrower = world.FindPrototype(Ability::PrototypeName("Flamethrower"));
    ASSERT_NE(flamethrower, nullptr);
    // The flame is a prototype of its own that the ability refers to, not one of its children, so
    // it has to be fetched through the ability.
    beneath.emplace_back("flame", flamethrower->GetComponent<Flamethrower>()->_projectile.Get());
    for (const char* companion : {"Satellite", "Spirit"}) {
        beneath.emplace_back(companion, world.FindPrototype(Ability::PrototypeName(companion)));
    }
    for (const auto& [what, object] : beneath) {
        const auto renderers = RenderersOf(object);
        EXPECT_FALSE(renderers.empty()) << what;
        for (const SpriteRenderer* renderer : renderers) {
            // The comparison is strict, because an equal order would not settle which of the two
            // is drawn on top.
            EXPECT_LT(renderer->sortingOrder, order) << what << ": " << renderer->Object().Name();
        }
    }
    const auto shield = RenderersOf(world.FindPrototype(Ability::PrototypeName("Shield")));
    ASSERT_FALSE(shield.empty());
    // Looks at the first renderer found, which is the bubble's own if it has one.
    EXPECT_GT(shield.front()->sortingOrder, order);
}

}  // namespace
}  // namespace rw::test
