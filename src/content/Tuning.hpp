// Tuning: the numbers of the game's content, read from data/tuning/*.json at start so they can
// be changed without a rebuild. A missing, mistyped or out-of-range value stops the start with a
// message that names the file and the field ("tuning/map_1.json: camera._speed: expected a
// number, found a string"); every number's range is in TuningRanges.
#pragma once

#include "platform/core/Math.hpp"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rw::content {

class TuningError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One object of a tuning file; reads its fields by name, checking their types.
class TuningNode {
public:
    float Float(std::string_view field) const;
    int Int(std::string_view field) const;
    bool Bool(std::string_view field) const;
    std::string String(std::string_view field) const;
    /// A sprite's name, checked against the sprites loaded (while an AssetCheckScope lives).
    std::string Sprite(std::string_view field) const;
    /// A sound's name, checked against the sounds loaded (while an AssetCheckScope lives).
    std::string Sound(std::string_view field) const;
    Vec2 Vector2(std::string_view field) const;  // [x, y]
    Color Colour(std::string_view field) const;  // "#RRGGBB" or "#RRGGBBAA"
    bool Has(std::string_view field) const;
    TuningNode Child(std::string_view field) const;
    std::vector<TuningNode> List(std::string_view field) const;
    std::vector<float> Floats(std::string_view field) const;
    std::vector<std::string> Strings(std::string_view field) const;

    /// "file.json: path" for messages.
    std::string Where(std::string_view field = {}) const;

private:
    friend class TuningFile;
    TuningNode(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* node, std::string file,
               std::string path);
    const nlohmann::json& Field(std::string_view field) const;

    std::shared_ptr<const nlohmann::json> _document;  // keeps `_node` alive
    const nlohmann::json* _node;
    std::string _file;
    std::string _path;
};

/// The kinds of named asset a tuning file refers to.
enum class AssetKind { Sprite, Sound };

/// While it lives, TuningNode::Sprite (or ::Sound) checks each name with `exists`; content
/// reading makes one of each. A scope inside another of its kind gives the outer check back at
/// its end; a null `exists` checks nothing while it lives.
class AssetCheckScope {
public:
    AssetCheckScope(AssetKind kind, std::function<bool(std::string_view)> exists);
    ~AssetCheckScope();
    AssetCheckScope(const AssetCheckScope&) = delete;
    AssetCheckScope& operator=(const AssetCheckScope&) = delete;

private:
    AssetKind _kind;
    std::function<bool(std::string_view)> _outer;
};

class TuningFile {
public:
    /// Reads and parses a file; throws TuningError naming the file (and line and column for a
    /// syntax error).
    static TuningNode Load(const std::filesystem::path& path);
    /// Parses text; `fileName` names it in messages.
    static TuningNode Parse(std::string_view text, const std::string& fileName);
};

}  // namespace rw::content
