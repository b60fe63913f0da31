#include "run/EnemySpawner.hpp"

#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "run/Enemy.hpp"
#include "run/Score.hpp"

#include <cmath>

namespace rw {
namespace {
constexpr float kWaveSeconds = 30;
constexpr int kPhasesPerCycle = 3;
constexpr int kNightPhase = 2;
}  // namespace

bool EnemySpawner::IsNight(float seconds) {
    const int phase = static_cast<int>(seconds / kPhaseSeconds);
    return phase % kPhasesPerCycle == kNightPhase;
}

void EnemySpawner::OnStart() {
    if (GameObject* player = GetWorld().FindWithTag("Player")) _player = player->GetTransform();
    _spawnCircle = GetComponent<CircleCollider>();
    // Every pool exists before the first sequence runs its first step.
    _pools.assign(_enemies.size(), {});
    for (std::size_t k = 0; k < _enemies.size(); ++k) StartSequence(SpawnEnemies(static_cast<int>(k)));
}

Sequence EnemySpawner::SpawnEnemies(int indexEnemy) {
    const EnemySettings& kind = _enemies[static_cast<std::size_t>(indexEnemy)];
    int w = 0;
    for (;;) {
        // The sum in integers, then scaled and truncated toward zero.
        int q = static_cast<int>(_multiplier * static_cast<float>(kind.StartQuantity + kind.Increase * w));
        // Out of its phase or not yet due: test again next frame. A due wave counts even when
        // it works out empty, so a kind that starts at 0 grows into its first enemy.
        const bool night = IsNight(Score::Time);
        if (kind.SpawnInNight != night || kind.StartTime > Score::Time / 60) {
            q = 0;
        } else {
            w += 1;
        }
        for (int n = 0; n < q; ++n) {
            // While the mage is dead the wave still runs its course, showing nobody.
            const Transform* player = _player.Get();
            if (player && player->Object().ActiveInHierarchy() && kind.Template) {
                GameObject& enemy = GetEnemy(indexEnemy);
                enemy.GetTransform().SetPosition(Vec3(GetNewEnemyPosition(), 0));
                enemy.SetActive(true);
            }
            // The wave's enemies come spread over its seconds.
            co_await WaitSeconds{kWaveSeconds / static_cast<float>(q)};
        }
        co_await NextFrame{};
    }
}

GameObject& EnemySpawner::GetEnemy(int i) {
    std::vector<Ref<Enemy>>& pool = _pools[static_cast<std::size_t>(i)];
    // Creation order, so the oldest free enemy goes first.
    for (const Ref<Enemy>& ref : pool) {
        Enemy* enemy = ref.Get();
        if (enemy && !enemy->Active) return enemy->Object();
    }
    // Under the spawner, so a dasher knows the spawn circle as its parent's collider.
    const GameObject* prototype = _enemies[static_cast<std::size_t>(i)].Template.Get();
    GameObject& copy = GetWorld().Instantiate(*prototype, &GetTransform());
    copy.SetActive(false);
    pool.emplace_back(copy.GetComponent<Enemy>());
    return copy;
}

Vec2 EnemySpawner::GetNewEnemyPosition() {
    Random& random = GetWorld().GetRandom();
    const float x = random.Range(-1.0f, 1.0f);
    const float y = random.Range(-1.0f, 1.0f);
    // A zero vector stays zero: the enemy then appears on the mage itself.
    Vec2 direction(x, y);
    const float length = glm::length(direction);
    if (length > 0) direction /= length;
    const Transform* player = _player.Get();
    const Vec2 centre = player ? Vec2(player->Position()) : Vec2(0, 0);
    return centre + direction * _radius;
}

void EnemySpawner::OnUpdate() {
    // The offset is in the spawner's own space; standing at the origin, that is the world.
    if (CircleCollider* circle = _spawnCircle.Get()) {
        if (const Transform* player = _player.Get()) circle->SetOffset(Vec2(player->Position()));
    }
    const Input* input = Input::Of(GetWorld());
    if (input && input->GetKeyDown("R")) {
        World& world = GetWorld();
        world.SetTimeScale(1);
        world.LoadScene(world.ActiveSceneName());
    }
}

void EnemySpawner::OnTriggerEnd(Collider& other) {
    GameObject& object = other.Object();
    // Hiding an enemy at its death ends its pair as well; only a living one has left the circle.
    if (!object.CompareTag("Enemy") || !object.ActiveInHierarchy()) return;
    object.GetTransform().SetPosition(Vec3(GetNewEnemyPosition(), 0));
}

int EnemySpawner::ActiveCount() const {
    int count = 0;
    for (const auto& pool : _pools) {
        for (const Ref<Enemy>& ref : pool) {
            const Enemy* enemy = ref.Get();
            if (enemy && enemy->Active) ++count;
        }
    }
    return count;
}

int EnemySpawner::PooledCount() const {
    int count = 0;
    for (const auto& pool : _pools) count += static_cast<int>(pool.size());
    return count;
}

}  // namespace rw
