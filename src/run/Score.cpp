#include "run/Score.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace rw {

void Score::EnemyKilled() {
    enemiesKilled += 1;
}

std::string Score::GetTime(int time) {
    const int minutes = time / 60;
    const int seconds = time % 60;
    // The minutes' leading zero depends on the whole time, so 100 minutes read "100:00".
    std::string text = time < 600 ? "0" : "";
    text += std::to_string(minutes);
    text += seconds < 10 ? ":0" : ":";
    text += std::to_string(seconds);
    return text;
}

void Score::OnCreate() {
    // A new run starts here; the statics still hold the previous run's figures.
    Time = 0;
    enemiesKilled = 0;
    textTime = GetComponent<Text>();
}

void Score::OnStart() {
    player = GetWorld().FindWithTag("Player");
}

void Score::OnUpdate() {
    // The mage's own flag: hidden after death, shown again by a revival.
    const GameObject* mage = player.Get();
    if (mage && mage->ActiveSelf()) Time += GetWorld().Time().DeltaTime();
    // Truncated: 59.99 s still reads 00:59.
    if (Text* text = textTime.Get()) text->SetText(GetTime(static_cast<int>(Time)));
}

}  // namespace rw
