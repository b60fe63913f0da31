/*
 * Hit-tests the pointer each frame, turns the result into a direction and compares it with the
 * last one sent.
 */
#include "content/ChoiceTilt.hpp"

#include "endgame/Revival.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UiSystem.hpp"

namespace rw::content {

void ChoiceTilt::OnUpdate() {
    const World& world = GetWorld();
    const Input* input = Input::Of(world);
    const UiSystem* ui = UiSystem::Of(world);
    Revival* offer = revival.Get();
    if (!input || !ui || !offer) return;
    const Selectable* under = ui->HitTest(input->PointerPosition());
    // The null test on `under` matters: with nothing hit, an empty button reference would
    // otherwise match it.
    const float direction = under && under == revive.Get()    ? 1.0f
                            : under && under == decline.Get() ? -1.0f
                                                              : 0.0f;
    if (direction == _reported) return;
    _reported = direction;
    offer->OnEnter(direction);
}

}  // namespace rw::content
