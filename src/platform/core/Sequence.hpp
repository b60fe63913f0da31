// Sequence: a timed sequence, written as a C++20 coroutine that a Behaviour owns.
//
//   Sequence Flashing() {
//       _renderer->SetMaterial(_white);
//       co_await WaitSeconds(0.1f);          // scaled game time
//       _renderer->SetMaterial(_normal);
//   }
//   StartSequence(Flashing());
//
// A started sequence runs at once up to its first wait. Waits are scaled seconds (WaitSeconds),
// real seconds (WaitRealSeconds) or one frame (NextFrame), and always last into a later frame.
// A sequence may co_await another Sequence, which then runs inside it. It stops for good when
// its owner's object stops being active in the hierarchy or is destroyed, not when only the
// behaviour is disabled. A Sequence that is never started does nothing and frees itself.
#pragma once

#include "platform/core/Coroutine.hpp"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace rw {

class World;

namespace detail {
/// Coroutine frames of sequences come from MemoryPool, so the flash that every hit starts does
/// not cost a heap allocation once the game has warmed up.
void* AllocateSequenceFrame(std::size_t size);
void FreeSequenceFrame(void* frame, std::size_t size);
}  // namespace detail

enum class WaitKind : std::uint8_t { None, Scaled, Unscaled, Frame };

class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        // Filled on the root promise only; nested sequences point at their root.
        promise_type* root = this;
        Handle leaf;  // the innermost sequence that waits
        World* world = nullptr;
        WaitKind wait = WaitKind::None;
        double until = 0;  // time at which the wait ends, in the wait's own clock
        std::uint64_t frame = 0;  // frame in which the wait began
        std::coroutine_handle<> continuation;  // the sequence that awaits this one

        static void* operator new(std::size_t size) { return detail::AllocateSequenceFrame(size); }
        static void operator delete(void* frame, std::size_t size) { detail::FreeSequenceFrame(frame, size); }

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle self) noexcept {
                    auto next = self.promise().continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        // Game logic throws nothing; an escaping exception is a programming fault.
        void unhandled_exception() { std::terminate(); }
    };

    Sequence() = default;
    explicit Sequence(Handle handle) : _handle(handle) {}
    Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Destroy(); }

    /// Hands the coroutine over to a runner; this object is empty afterwards.
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a sequence runs it inside the awaiting one.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        promise_type& child = _handle.promise();
        child.root = parent.promise().root;
        child.world = parent.promise().world;
        child.continuation = parent;
        return _handle;
    }
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

namespace detail {
/// Records a wait on the root of the waiting sequence; defined with the world's clocks.
void BeginWait(Sequence::promise_type& waiting, Sequence::Handle self, WaitKind kind, double seconds);
}

/// Waits `seconds` of scaled game time (stands still at time scale 0).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle self) const {
        detail::BeginWait(self.promise(), self, WaitKind::Scaled, seconds);
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real (unscaled) time.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle self) const {
        detail::BeginWait(self.promise(), self, WaitKind::Unscaled, seconds);
    }
    void await_resume() const noexcept {}
};

/// Waits until the next frame's turn for timed sequences.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle self) const {
        detail::BeginWait(self.promise(), self, WaitKind::Frame, 0);
    }
    void await_resume() const noexcept {}
};

/// Identifies a started sequence, for StopSequence. Empty when the start was refused.
struct SequenceId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace rw
