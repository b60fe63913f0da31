// Callback: a copyable callable like std::function, for callbacks that are copied with the
// objects holding them (animation setters and events). std::function puts every callable that
// is not trivially copyable on the heap — and a lambda capturing a Ref is not — so each copy of
// a prototype paid an allocation per callback. A Callback keeps callables of up to kInlineSize
// bytes inside itself and larger ones in a MemoryPool block. Copying it copies the callable, so
// a prototype copy redirects the Refs it captured, as for any other field.
//
// An empty callable (a null function pointer, an empty std::function) gives an empty Callback;
// calling an empty Callback does nothing and returns a value-initialised result.
#pragma once

#include "platform/core/PoolAllocator.hpp"

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace rw {

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
public:
    static constexpr std::size_t kInlineSize = 6 * sizeof(void*);
    /// Callables kept inside; others take a MemoryPool block.
    template <class F>
    static constexpr bool kFitsInside = sizeof(F) <= kInlineSize && alignof(F) <= alignof(std::max_align_t) &&
                                        std::is_nothrow_move_constructible_v<F>;

    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}

    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Callback(F&& callable) {
        using Stored = std::decay_t<F>;
        if constexpr (std::is_constructible_v<bool, const Stored&>) {
            if (!static_cast<bool>(callable)) return;
        }
        if constexpr (kFitsInside<Stored>) {
            ::new (static_cast<void*>(_storage)) Stored(std::forward<F>(callable));
            _ops = &Inside<Stored>::kOps;
        } else {
            ::new (static_cast<void*>(_storage)) Stored*(Boxed<Stored>::Make(std::forward<F>(callable)));
            _ops = &Boxed<Stored>::kOps;
        }
    }

    Callback(const Callback& other) {
        if (other._ops) {
            other._ops->copy(_storage, other._storage);
            _ops = other._ops;
        }
    }
    Callback(Callback&& other) noexcept { TakeFrom(other); }

    Callback& operator=(const Callback& other) {
        if (this != &other) {
            Callback copy(other);
            Reset();
            TakeFrom(copy);
        }
        return *this;
    }
    Callback& operator=(Callback&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~Callback() { Reset(); }

    explicit operator bool() const noexcept { return _ops != nullptr; }

    R operator()(Args... args) const {
        if (!_ops) return R();
        return _ops->invoke(_storage, std::forward<Args>(args)...);
    }

    void Reset() noexcept {
        if (!_ops) return;
        _ops->destroy(_storage);
        _ops = nullptr;
    }

private:
    struct Ops {
        R (*invoke)(void* storage, Args&&... args);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;  // `from` is left without a callable
        void (*destroy)(void* storage) noexcept;
    };


    template <class F>
    static R Call(F& callable, Args&&... args) {
        if constexpr (std::is_void_v<R>) {
            std::invoke(callable, std::forward<Args>(args)...);
        } else {
            return std::invoke(callable, std::forward<Args>(args)...);
        }
    }

    template <class F>
    struct Inside {
        static F& Get(void* storage) { return *std::launder(static_cast<F*>(storage)); }
        static R Invoke(void* storage, Args&&... args) {
            return Call(Get(storage), std::forward<Args>(args)...);
        }
        static void Copy(void* to, const void* from) { ::new (to) F(Get(const_cast<void*>(from))); }
        static void Move(void* to, void* from) noexcept {
            F& source = Get(from);
            ::new (to) F(std::move(source));
            source.~F();
        }
        static void Destroy(void* storage) noexcept { Get(storage).~F(); }
        static constexpr Ops kOps{&Invoke, &Copy, &Move, &Destroy};
    };

    template <class F>
    struct Boxed {
        static F*& Pointer(void* storage) { return *std::launder(static_cast<F**>(storage)); }
        template <class... A>
        static F* Make(A&&... from) {
            PoolAllocator<F> allocator;
            F* block = allocator.allocate(1);
            try {
                return ::new (static_cast<void*>(block)) F(std::forward<A>(from)...);
            } catch (...) {
                allocator.deallocate(block, 1);
                throw;
            }
        }
        static R Invoke(void* storage, Args&&... args) {
            return Call(*Pointer(storage), std::forward<Args>(args)...);
        }
        static void Copy(void* to, const void* from) {
            ::new (to) F*(Make(static_cast<const F&>(*Pointer(const_cast<void*>(from)))));
        }
        static void Move(void* to, void* from) noexcept { ::new (to) F*(Pointer(from)); }
        static void Destroy(void* storage) noexcept {
            F* callable = Pointer(storage);
            callable->~F();
            PoolAllocator<F>().deallocate(callable, 1);
        }
        static constexpr Ops kOps{&Invoke, &Copy, &Move, &Destroy};
    };

    void TakeFrom(Callback& other) noexcept {
        if (!other._ops) return;
        other._ops->move(_storage, other._storage);
        _ops = std::exchange(other._ops, nullptr);
    }

    alignas(std::max_align_t) mutable unsigned char _storage[kInlineSize];
    const Ops* _ops = nullptr;
};

}  // namespace rw
