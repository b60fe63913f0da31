// Event: an interface event with listeners that content sets when it builds a scene (a
// button's onClick, a toggle's onValueChanged, the map controller's unlocking event).
//
// Listeners are copied with their component when an object is copied. Bind them to Refs
// (Bind(ref, &Type::Method, args...)): a Ref captured in a listener points at the copy's own
// target after a copy, and a listener whose target is gone does nothing.
#pragma once

#include "platform/core/Handle.hpp"

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace rw {

struct ListenerId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
};

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) {
        if (!listener) return {};
        const ListenerId id{++_nextId};
        _listeners.push_back({id.value, std::move(listener)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (Entry& e : _listeners) {
            if (e.id == id.value) e.id = 0;
        }
        Tidy();
    }
    void RemoveAllListeners() {
        for (Entry& e : _listeners) e.id = 0;
        Tidy();
    }
    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const Entry& e : _listeners) n += e.id != 0;
        return n;
    }
    bool HasListeners() const { return ListenerCount() > 0; }

    /// Calls the listeners in the order they were added. Listeners added during the call wait
    /// for the next one; listeners removed during it are not called.
    void Invoke(Args... args) {
        ++_invoking;
        const std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_listeners[i].id == 0) continue;
            Listener call = _listeners[i].call;  // the vector may grow while it runs
            call(args...);
        }
        --_invoking;
        Tidy();
    }

private:
    struct Entry {
        std::uint32_t id;
        Listener call;
    };
    void Tidy() {
        if (_invoking == 0) std::erase_if(_listeners, [](const Entry& e) { return e.id == 0; });
    }

    std::vector<Entry> _listeners;
    std::uint32_t _nextId = 0;
    int _invoking = 0;
};

/// A listener calling `method` on `target` with the event's arguments; nothing once it is gone.
template <class T, class C, class... P>
requires std::is_base_of_v<C, T>
auto Bind(Ref<T> target, void (C::*method)(P...)) {
    return [target, method](P... args) {
        if (T* t = target.Get()) (t->*method)(args...);
    };
}

/// A listener taking no arguments that calls `method` on `target` with fixed arguments
/// (a choice button passing its index).
template <class T, class C, class... P, class... Bound>
requires(std::is_base_of_v<C, T> && sizeof...(Bound) > 0 &&
         sizeof...(Bound) == sizeof...(P)) auto Bind(Ref<T> target, void (C::*method)(P...), Bound... bound) {
    return [target, method, bound...]() {
        if (T* t = target.Get()) (t->*method)(bound...);
    };
}

}  // namespace rw
