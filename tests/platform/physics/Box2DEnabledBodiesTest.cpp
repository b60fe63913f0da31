// Box2D's step as the far crowd leans on it: bodies disabled and enabled again between steps, in
// any order, created and destroyed among them. The step must treat the enabled bodies as they
// stand in the world's body list: every one simulated, each island seeded from its first body in
// that list and solved in that order (the order decides the contacts' order and so every result),
// and the moved ones' broad-phase boxes brought up to date.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace rw::test {
namespace {

constexpr float kRadius = 0.4f;
constexpr float kDt = 1.0f / 60.0f;

/// Records the contacts each solved island reports, in the order the islands were solved.
class SolveOrder : public b2ContactListener {
public:
    std::vector<const b2Contact*> solved;
    void PostSolve(b2Contact* contact, const b2ContactImpulse*) override { solved.push_back(contact); }
};

struct Settings {
    const char* name;
    bool continuous;
    bool clearForces;
};
void PrintTo(const Settings& settings, std::ostream* out) {
    *out << settings.name;
}

class Box2DEnabledBodiesTest : public ::testing::TestWithParam<Settings> {
protected:
    void SetUp() override {
        world.SetAllowSleeping(false);
        world.SetContinuousPhysics(GetParam().continuous);
        world.SetAutoClearForces(GetParam().clearForces);
        world.SetContactListener(&order);
    }

    b2Body* Circle(b2Vec2 at, b2Vec2 velocity) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.position = at;
        def.linearVelocity = velocity;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = kRadius;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        body->CreateFixture(&fixture);
        return body;
    }

    /// Each new body gets a cell of its own on a wide grid, so only a pair's two ever touch.
    b2Vec2 FreshCell() {
        const int cell = cells++;
        return {static_cast<float>(cell % 16) * 40.0f, static_cast<float>(cell / 16) * 40.0f};
    }

    /// Two overlapping circles at rest: an island of their own with one touching contact.
    void AddPair() {
        const b2Vec2 at = FreshCell();
        pairs.push_back({Circle(at, b2Vec2_zero), Circle(at + b2Vec2(1.5f * kRadius, 0.0f), b2Vec2_zero)});
    }
    /// A circle alone, moving: it moves only if it seeds an island of its own.
    void AddMover() {
        const b2Vec2 at = FreshCell();
        movers.push_back(Circle(at, b2Vec2(1.0f + 0.1f * static_cast<float>(movers.size() % 7), 0.5f)));
    }

    std::vector<b2Body*> Bodies() {
        std::vector<b2Body*> all;
        for (const auto& pair : pairs) all.insert(all.end(), {pair.first, pair.second});
        all.insert(all.end(), movers.begin(), movers.end());
        return all;
    }

    void Destroy(b2Body* body) {
        for (auto it = pairs.begin(); it != pairs.end(); ++it) {
            if (it->first == body || it->second == body) {
                // The partner stays, moving off alone from now on.
                b2Body* other = it->first == body ? it->second : it->first;
                other->SetLinearVelocity(b2Vec2(-0.75f, 1.0f));
                movers.push_back(other);
                pairs.erase(it);
                break;
            }
        }
        std::erase(movers, body);
        world.DestroyBody(body);
    }

    /// Steps once and checks the step against the body list as it stands.
    void StepAndCheck(int round) {
        std::map<const b2Body*, int> place;
        int index = 0;
        for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) place[body] = index++;
        std::map<const b2Body*, b2Vec2> before;
        for (b2Body* body : Bodies()) before[body] = body->GetPosition();

        order.solved.clear();
        world.Step(kDt, 8, 3);

        // Islands in the order of their first body in the list, one for each pair both of whose
        // bodies are enabled, and none else.
        std::vector<int> seeds, expected;
        for (const b2Contact* contact : order.solved) {
            const b2Body* a = contact->GetFixtureA()->GetBody();
            const b2Body* b = contact->GetFixtureB()->GetBody();
            seeds.push_back(std::min(place.at(a), place.at(b)));
        }
        for (const auto& [a, b] : pairs) {
            if (a->IsEnabled() && b->IsEnabled()) expected.push_back(std::min(place.at(a), place.at(b)));
        }
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(seeds, expected) << "round " << round;

        for (b2Body* body : movers) {
            const b2Vec2 moved = body->GetPosition() - before.at(body);
            if (!body->IsEnabled()) {
                ASSERT_EQ(moved, b2Vec2_zero) << "round " << round << ": a disabled body moved";
                continue;
            }
            ASSERT_NE(moved, b2Vec2_zero) << "round " << round << ": an enabled body was not simulated";
            // Its broad-phase box follows it, so it meets what it moves into.
            b2AABB now;
            body->GetFixtureList()->GetShape()->ComputeAABB(&now, body->GetTransform(), 0);
            ASSERT_TRUE(body->GetFixtureList()->GetAABB(0).Contains(now))
                << "round " << round << ": a moved body's fixtures were not synchronised";
        }
    }

    b2World world{b2Vec2_zero};
    SolveOrder order;
    std::vector<std::pair<b2Body*, b2Body*>> pairs;
    std::vector<b2Body*> movers;
    int cells = 0;
};

TEST_P(Box2DEnabledBodiesTest,
       EachStepSimulatesTheEnabledBodiesInBodyListOrderWhateverWasDisabledOrEnabledBefore) {
    for (int i = 0; i < 24; ++i) {
        AddPair();
        AddMover();
    }
    // A fixed walk over every kind of change: runs of disabled bodies of every length, bodies
    // enabled again in another order than they left, the first and last of the list among them.
    std::uint32_t state = 12345u;
    const auto next = [&](std::uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    for (int round = 0; round < 150; ++round) {
        const int changes = 1 + static_cast<int>(next(12));
        for (int i = 0; i < changes; ++i) {
            std::vector<b2Body*> all = Bodies();
            b2Body* body = all[next(static_cast<std::uint32_t>(all.size()))];
            const std::uint32_t what = next(20);
            if (what < 15) {
                body->SetEnabled(!body->IsEnabled());
            } else if (what < 17 && all.size() > 8) {
                Destroy(body);
            } else if (what < 19) {
                AddPair();
            } else {
                AddMover();
                if (next(2) == 0) movers.back()->SetEnabled(false);
            }
        }
        // Now and then the whole list turns over: all off, then back on from either end.
        if (round % 37 == 36) {
            const std::vector<b2Body*> all = Bodies();
            for (b2Body* body : all) body->SetEnabled(false);
            if (round % 2 == 0) {
                for (b2Body* body : all) body->SetEnabled(true);
            } else {
                for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)->SetEnabled(true);
            }
        }
        StepAndCheck(round);
        if (HasFatalFailure()) return;
    }
}

TEST_P(Box2DEnabledBodiesTest, ABodyCreatedDisabledIsSimulatedOnceEnabledAndNotAfterItIsDisabledAgain) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.enabled = false;
    def.position = FreshCell();
    def.linearVelocity.Set(2.0f, 0.0f);
    b2Body* body = world.CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = kRadius;
    body->CreateFixture(&shape, 1.0f);
    movers.push_back(body);
    AddMover();  // an enabled body after it in creation, before it in the list
    StepAndCheck(0);
    body->SetEnabled(true);
    StepAndCheck(1);
    body->SetEnabled(false);
    StepAndCheck(2);
}

INSTANTIATE_TEST_SUITE_P(Steps, Box2DEnabledBodiesTest,
                         ::testing::Values(Settings{"DiscreteLikeTheGame", false, false},
                                           Settings{"ContinuousClearingForces", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rw::test
