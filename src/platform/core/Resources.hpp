// Resources: named assets (materials, sprites, clips) looked up by name and type. A missing
// name gives null, never an error: callers treat it as an unset reference.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace rw {

class Resources {
public:
    template <class T>
    T& Add(std::string name, std::shared_ptr<T> resource) {
        T& ref = *resource;
        _entries[{std::type_index(typeid(T)), std::move(name)}] = std::move(resource);
        return ref;
    }

    template <class T>
    T* Get(std::string_view name) const {
        const auto it = _entries.find(Key{std::type_index(typeid(T)), std::string(name)});
        return it == _entries.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    template <class T>
    std::shared_ptr<T> Share(std::string_view name) const {
        const auto it = _entries.find(Key{std::type_index(typeid(T)), std::string(name)});
        return it == _entries.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }

private:
    using Key = std::pair<std::type_index, std::string>;
    std::map<Key, std::shared_ptr<void>> _entries;
};

}  // namespace rw
