/*
 * Reads JSON tuning files and hands out typed, checked values. TuningFile::Load reads the text and
 * Parse turns it into one shared document, whose root becomes a TuningNode; Child and List make
 * further nodes that point into that document and keep it alive. A reader checks the type first,
 * then the range for numbers or, for sprites and sounds, the check that an AssetCheckScope has
 * installed. Failures leave as TuningError, and each node carries its file name and path so that
 * the message can say where.
 */
#include "content/Tuning.hpp"

#include "content/TuningRanges.hpp"
#include "platform/core/DataFile.hpp"
#include "platform/core/JsonNesting.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <utility>

namespace rw::content {
namespace {

using Json = nlohmann::json;

// Words for the "found ..." part of a message, article included so they fit straight in. Signed
// and unsigned integers read the same, as the difference means nothing to someone editing the
// file.
const char* TypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a true/false value";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "a whole number";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

// Line and column of a byte offset, for parse errors a person can find.
std::string Position(std::string_view text, std::size_t offset) {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// The value of one hex digit in either case, so 'b' and 'B' both give 11; -1 marks a character
// that is not one.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number as a double, checked against its field's range.
double Checked(const Json& value, std::string_view field, const std::string& where) {
    const double number = value.get<double>();
    // The range is found by field name alone, so fields of the same name in different objects
    // share their limits. Callers must have made sure that `value` is a number.
    const TuningRange& range = RangeOf(field);
    // Both ends of the range are allowed, and the negated form also refuses NaN.
    if (!(number >= range.min && number <= range.max)) {
        throw TuningError(fmt::format("{}: {} is outside {}", where, value.dump(), Describe(range)));
    }
    return number;
}

// Whether an asset of that name exists, by kind; set while content is read (null: not checked).
std::function<bool(std::string_view)> gAssetChecks[2];

// Returns a reference to the slot itself, which lets AssetCheckScope replace and restore the check
// in place.
std::function<bool(std::string_view)>& CheckOf(AssetKind kind) {
    return gAssetChecks[kind == AssetKind::Sprite ? 0 : 1];
}

std::string CheckedName(std::string name, AssetKind kind, const std::string& where) {
    const auto& exists = CheckOf(kind);
    // With no check installed the name passes as it is, so a misspelt name goes unnoticed here
    // outside an AssetCheckScope.
    if (exists && !exists(name)) {
        const char* noun = kind == AssetKind::Sprite ? "sprite" : "sound";
        throw TuningError(
            fmt::format("{}: no {} named '{}' ({}s/ has no such NAME.{})", where, noun, name, noun, noun));
    }
    return name;
}

}  // namespace

// Installs the new check and keeps the one it displaced, all in one exchange. Scopes of the same
// kind can therefore nest, with the innermost in force.
AssetCheckScope::AssetCheckScope(AssetKind kind, std::function<bool(std::string_view)> exists)
    : _kind(kind), _outer(std::exchange(CheckOf(kind), std::move(exists))) {}

// Puts back the check that was in force before. Scopes of one kind must end in reverse order of
// their start, or an older check would be restored too early.
AssetCheckScope::~AssetCheckScope() {
    CheckOf(_kind) = std::move(_outer);
}

// `node` must point into `document`: the shared pointer is what keeps the raw one valid, so a node
// may outlive the one it came from.
TuningNode::TuningNode(std::shared_ptr<const Json> document, const Json* node, std::string file,
                       std::string path)
    : _document(std::move(document)), _node(node), _file(std::move(file)), _path(std::move(path)) {}

// Names a place for messages: file "skystrikes.json", path "Blizzard" and field "radius" give
// "skystrikes.json: Blizzard.radius". At the root the dot is left out, and without a field either,
// the place reads "(top level)".
std::string TuningNode::Where(std::string_view field) const {
    std::string where = _file;
    where.append(": ");
    where.append(_path);
    if (!field.empty()) {
        if (!_path.empty()) where.push_back('.');
        where.append(field);
    }
    if (_path.empty() && field.empty()) where.append("(top level)");
    return where;
}

// Tells whether the key is there, whatever its value, so a field set to null counts as present and
// still fails in a typed reader.
bool TuningNode::Has(std::string_view field) const {
    return _node->contains(std::string(field));
}

// The common way in for the typed readers, which makes a missing field an error rather than a
// default. The reference points into the document.
const Json& TuningNode::Field(std::string_view field) const {
    const auto it = _node->find(std::string(field));
    if (it == _node->end()) throw TuningError(Where(field) + ": missing");
    return *it;
}

// Accepts whole numbers too, so 2 and 2.0 both work. The range is tested on the double, before
// narrowing to float.
float TuningNode::Float(std::string_view field) const {
    const Json& value = Field(field);
    if (!value.is_number()) throw TuningError(Where(field) + ": expected a number, found " + TypeName(value));
    return static_cast<float>(Checked(value, field, Where(field)));
}

int TuningNode::Int(std::string_view field) const {
    const Json& value = Field(field);
    // Goes by how the number is written: 3.0 is stored as a float and refused.
    if (!value.is_number_integer()) {
        throw TuningError(Where(field) + ": expected a whole number, found " + TypeName(value));
    }
    // Read wide first: a number beyond 32 bits must not wrap into a small one on the way.
    const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= 1'000'000'000'000u
                                                 : std::llabs(value.get<std::int64_t>()) <= 1'000'000'000'000;
    // This wide limit only keeps the value exact as a double; the field's own range is tested
    // below. 4294967301, which would wrap to 5 in 32 bits, passes here and reaches Checked
    // undamaged.
    if (!fits)
        throw TuningError(
            fmt::format("{}: {} is outside {}", Where(field), value.dump(), Describe(RangeOf(field))));
    return static_cast<int>(Checked(value, field, Where(field)));
}

bool TuningNode::Bool(std::string_view field) const {
    const Json& value = Field(field);
    if (!value.is_boolean())
        throw TuningError(Where(field) + ": expected true or false, found " + TypeName(value));
    return value.get<bool>();
}

std::string TuningNode::String(std::string_view field) const {
    const Json& value = Field(field);
    if (!value.is_string()) throw TuningError(Where(field) + ": expected a string, found " + TypeName(value));
    return value.get<std::string>();
}

Vec2 TuningNode::Vector2(std::string_view field) const {
    const Json& value = Field(field);
    // The size is tested before the elements are looked at, so a short list is not indexed past
    // its end.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        throw TuningError(Where(field) + ": expected [x, y]");
    }
    return {static_cast<float>(Checked(value[0], field, Where(field) + "[0]")),
            static_cast<float>(Checked(value[1], field, Where(field) + "[1]"))};
}

Color TuningNode::Colour(std::string_view field) const {
    const std::string text = String(field);
    // Only 7 or 9 characters get through, which leaves three or four whole pairs after the '#'.
    // The loop below relies on this to stay inside both the text and `channels`.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        throw TuningError(Where(field) + ": expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    // Alpha stays 1 when the text has no fourth pair. "#FF8000" gives red 1, green 128 / 255 or
    // about 0.5, blue 0 and alpha 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) throw TuningError(Where(field) + ": '" + text + "' is not a hex colour");
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

std::string TuningNode::Sprite(std::string_view field) const {
    return CheckedName(String(field), AssetKind::Sprite, Where(field));
}

std::string TuningNode::Sound(std::string_view field) const {
    return CheckedName(String(field), AssetKind::Sound, Where(field));
}

TuningNode TuningNode::Child(std::string_view field) const {
    const Json& value = Field(field);
    if (!value.is_object())
        throw TuningError(Where(field) + ": expected an object, found " + TypeName(value));
    // The new node shares the document and extends the path, so "projectile" under "Blizzard"
    // reports itself as "Blizzard.projectile".
    return TuningNode(_document, &value, _file,
                      _path.empty() ? std::string(field) : _path + "." + std::string(field));
}

// One node per element, in file order, with paths like "waves[0]" that let later errors name the
// element. An empty list gives an empty vector.
std::vector<TuningNode> TuningNode::List(std::string_view field) const {
    const Json& value = Field(field);
    if (!value.is_array()) throw TuningError(Where(field) + ": expected a list, found " + TypeName(value));
    std::vector<TuningNode> nodes;
    const std::string base = _path.empty() ? std::string(field) : _path + "." + std::string(field);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string path = base + "[" + std::to_string(i) + "]";
        if (!value[i].is_object()) {
            throw TuningError(_file + ": " + path + ": expected an object, found " + TypeName(value[i]));
        }
        nodes.push_back(TuningNode(_document, &value[i], _file, path));
    }
    return nodes;
}

// Takes a list of any length, so a caller that needs a fixed count must test it, as ReadShaking
// does. Each element is held to the range of the whole field.
std::vector<float> TuningNode::Floats(std::string_view field) const {
    const Json& value = Field(field);
    if (!value.is_array()) throw TuningError(Where(field) + ": expected a list of numbers");
    std::vector<float> numbers;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) throw TuningError(Where(field) + ": expected a list of numbers");
        numbers.push_back(
            static_cast<float>(Checked(value[i], field, Where(field) + "[" + std::to_string(i) + "]")));
    }
    return numbers;
}

std::vector<std::string> TuningNode::Strings(std::string_view field) const {
    const Json& value = Field(field);
    if (!value.is_array()) throw TuningError(Where(field) + ": expected a list of strings");
    std::vector<std::string> strings;
    for (const Json& item : value) {
        if (!item.is_string()) throw TuningError(Where(field) + ": expected a list of strings");
        strings.push_back(item.get<std::string>());
    }
    return strings;
}

TuningNode TuningFile::Parse(std::string_view text, const std::string& fileName) {
    // Depth is tested on the raw text, before a document is built from it.
    if (const auto at = JsonTooDeepAt(text)) {
        throw TuningError(fileName + ":" + Position(text, *at) + ": nests deeper than " +
                          std::to_string(kMaxJsonNesting) + " levels");
    }
    auto document = std::make_shared<Json>();
    // The two flags passed last make the parser throw on errors and skip comments in the text.
    try {
        *document = Json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const Json::parse_error& error) {
        // The library counts bytes from 1 and Position from 0, so byte 5 becomes offset 4; the
        // test keeps 0 from wrapping round.
        throw TuningError(fileName + ":" + Position(text, error.byte > 0 ? error.byte - 1 : 0) +
                          ": not valid JSON");
    } catch (const Json::exception& error) {
        // A number too large for a double: the library says which, but not where.
        std::string what = error.what();
        std::size_t at = std::string_view::npos;
        // The message quotes the offending number, as in '1e999'. The quoted part is searched for
        // in the text, and its first occurrence gives the position; without one, the error names
        // just the file.
        if (const auto quote = what.find('\''); quote != std::string::npos) {
            const auto end = what.find('\'', quote + 1);
            if (end != std::string::npos) at = text.find(what.substr(quote + 1, end - quote - 1));
        }
        // Drops the library's bracketed error tag from the front of the message.
        if (const auto colon = what.find("] "); colon != std::string::npos) what.erase(0, colon + 2);
        throw TuningError(fileName + (at == std::string_view::npos ? "" : ":" + Position(text, at)) + ": " +
                          what);
    }
    if (!document->is_object()) throw TuningError(fileName + ": expected an object at the top level");
    // Taken before the call below, because `document` is moved from among its arguments. Moving
    // the shared pointer leaves the Json where it is, so this one stays valid.
    const Json* root = document.get();
    return TuningNode(std::move(document), root, fileName, "");
}

// Rethrows a read failure as TuningError, so callers handle one type for the file and its
// contents.
TuningNode TuningFile::Load(const std::filesystem::path& path) {
    std::string text;
    try {
        text = ReadDataFile(path);
    } catch (const DataFileError& error) {
        throw TuningError(error.what());
    }
    return Parse(text, ShownName(path));
}

}  // namespace rw::content
