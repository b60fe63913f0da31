/*
 * Hands each call to the World with this behaviour as its owner; no sequence or delayed call is
 * stored here.
 */
#include "platform/core/Behaviour.hpp"

#include "platform/core/World.hpp"

namespace rw {

SequenceId Behaviour::StartSequence(Sequence sequence) {
    return GetWorld().StartSequence(*this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceId id) { GetWorld().StopSequence(*this, id); }

void Behaviour::StopAllSequences() { GetWorld().StopSequences(*this); }

void Behaviour::InvokeMethod(Method method, float seconds) { GetWorld().AddInvocation(*this, method, seconds); }

// A null method, as the CancelInvoke without arguments passes, stands for every pending call.
void Behaviour::CancelMethod(Method method) { GetWorld().CancelInvocations(*this, method); }

bool Behaviour::HasPending(Method method) const { return GetWorld().HasInvocation(*this, method); }

}  // namespace rw
