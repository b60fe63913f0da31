// Behaviour: the base of every game behaviour. On top of a component's lifecycle it owns timed
// sequences (coroutines, see Sequence.hpp) and delayed calls of its own member functions.
//
// Delayed calls count scaled seconds, run even while the object is hidden, and are dropped
// when the behaviour's object is destroyed. Sequences stop when the object is hidden.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"

#include <type_traits>

namespace rw {

class Behaviour : public Component {
public:
    using Method = void (Behaviour::*)();

    /// Runs `sequence` at once up to its first wait. On an object that is not active in the
    /// hierarchy nothing runs and the result is empty (the sequence is discarded).
    SequenceId StartSequence(Sequence sequence);

    /// Stops one sequence of this behaviour; unknown or finished ids are ignored.
    void StopSequence(SequenceId id);
    void StopAllSequences();

    /// Calls `method` on this behaviour after `seconds` of scaled time (0: in this frame's turn
    /// for timed calls, or the next frame's when that turn has passed).
    template <class T>
    void Invoke(void (T::*method)(), float seconds) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        InvokeMethod(static_cast<Method>(method), seconds);
    }

    /// Drops the pending calls of `method`; with no argument, every pending call.
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelMethod(static_cast<Method>(method));
    }
    void CancelInvoke() { CancelMethod(nullptr); }

    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        return HasPending(static_cast<Method>(method));
    }

private:
    void InvokeMethod(Method method, float seconds);
    void CancelMethod(Method method);
    bool HasPending(Method method) const;
};

}  // namespace rw
