#include "platform/core/Callback.hpp"

#include "platform/core/World.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace rw::test {
namespace {

class Trigger : public Behaviour {
public:
    int hits = 0;
    Callback<void(int)> onHit;
};

// A callable is kept inside or in a pool block by its size; both kinds must copy, move and end
// like std::function.
template <std::size_t Padding>
void ExpectValueSemantics() {
    auto owner = std::make_shared<int>(0);
    std::array<char, Padding> padding{};
    auto callable = [owner, padding, calls = 0](int add) mutable {
        (void)padding;
        *owner += add;
        return ++calls;
    };
    static_assert(Callback<int(int)>::kFitsInside<decltype(callable)> == (Padding < 16));
    Callback<int(int)> counter = callable;
    EXPECT_EQ(counter(1), 1);
    Callback<int(int)> copy = counter;  // its own count from here
    EXPECT_EQ(copy(1), 2);
    EXPECT_EQ(copy(1), 3);
    EXPECT_EQ(counter(1), 2);
    EXPECT_EQ(*owner, 4);

    Callback<int(int)> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(moved(0), 4);
    counter = moved;
    EXPECT_EQ(counter(0), 5);
    EXPECT_EQ(owner.use_count(), 4);  // with `callable` itself
    counter = nullptr;
    moved.Reset();
    EXPECT_EQ(owner.use_count(), 2);  // each copy destroyed its callable exactly once
    EXPECT_EQ(counter(7), 0);  // an empty callback does nothing
}

TEST(Callback, SmallAndLargeCallablesHaveValueSemantics) {
    ExpectValueSemantics<1>();
    ExpectValueSemantics<200>();
}

TEST(Callback, EmptyCallablesGiveEmptyCallbacks) {
    void (*none)(int) = nullptr;
    EXPECT_FALSE(Callback<void(int)>(none));
    EXPECT_FALSE(Callback<void(int)>(std::function<void(int)>()));
    EXPECT_TRUE(Callback<void(int)>([](int) {}));
}

TEST(Callback, CopiedPrototypeCallsItsOwnComponent) {
    World world;
    GameObject& prototype = world.CreatePrototype("Trap");
    Trigger& trap = prototype.AddComponent<Trigger>();
    trap.onHit = [self = Ref<Trigger>(trap)](int damage) {
        if (Trigger* t = self.Get()) t->hits += damage;
    };
    // Lambdas holding a Ref need no heap block of their own.
    static_assert(Callback<void()>::kFitsInside<decltype([r = Ref<Trigger>()] { (void)r; })>);

    Trigger& copy = world.Instantiate(trap);
    copy.onHit(3);
    EXPECT_EQ(copy.hits, 3);
    EXPECT_EQ(trap.hits, 0);
    Trigger& copyOfCopy = world.Instantiate(copy);
    world.Destroy(copy.Object());
    world.Frame(1.0f / 60);
    copyOfCopy.onHit(2);
    EXPECT_EQ(copyOfCopy.hits, 5);  // the 3 it was copied with, then its own hit
}

}  // namespace
}  // namespace rw::test
