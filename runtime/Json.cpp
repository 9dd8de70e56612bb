/*
 * Converts between JSON text and Dynamic values without an intermediate library document. Parsing
 * runs the library's event parser over the text with a Builder as its handler: each start event
 * pushes an open container, and each scalar or finished container goes to add, which places it in
 * the innermost open container or, at top level, in result. Writing walks the value recursively
 * with a Writer, emitting punctuation itself and handing only numbers, texts and keys to the
 * library for formatting. Both sides refuse nesting past Json::MAX_DEPTH.
 */
#include "runtime/Json.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Exception.h"

namespace rt {
namespace {
using json = nlohmann::ordered_json;

std::string tooDeep() { return "Malformed JSON: nested deeper than " + std::to_string(Json::MAX_DEPTH) + " levels"; }

// Builds values from the parser's events, with no document of the library's in between. Arrays and objects being
// read wait on a stack of their own, so depth costs no recursion.
class Builder {
public:
    Dynamic result;

    bool null() { return add(Dynamic()); }
    bool boolean(bool v) { return add(v); }
    // Integers within 32 bits become Int; wider ones become doubles, which may round beyond 2^53.
    bool number_integer(std::int64_t v) { return add(number(v)); }
    bool number_unsigned(std::uint64_t v) {
        // Values above INT32_MAX, e.g. 3000000000, become doubles.
        return add(v <= INT32_MAX ? Dynamic(static_cast<int>(v)) : Dynamic(static_cast<double>(v)));
    }
    bool number_float(double v, const std::string&) { return add(v); }
    bool string(std::string& v) { return add(std::move(v)); }
    // Binary events have no JSON text form; they become null.
    bool binary(json::binary_t&) { return add(Dynamic()); }
    bool start_object(std::size_t) { return open(false); }
    bool key(std::string& k) {
        // The key waits in the innermost open object until the next value arrives in add.
        _open.back().key = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(true); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // Throwing from the handler ends parsing at the first error, with the library's message
        // appended.
        throw Exception(std::string("Malformed JSON: ") + e.what());
    }

private:
    // Up to this many entries a repeated key is looked for along the entries; past it, through an index.
    static constexpr std::size_t INDEXED_FROM = 16;

    struct Open {
        bool isArray;
        Array items;
        std::vector<std::pair<std::string, Dynamic>> entries;
        // Maps a key to its place in entries; stays empty until the object has INDEXED_FROM
        // entries.
        std::unordered_map<std::string, std::size_t> index;
        // The key most recently read, consumed by the next add.
        std::string key;
    };

    static Dynamic number(std::int64_t v) {
        return v >= INT32_MIN && v <= INT32_MAX ? Dynamic(static_cast<int>(v)) : Dynamic(static_cast<double>(v));
    }

    bool open(bool isArray) {
        // The number of arrays and objects around this one.
        if (_open.size() > static_cast<std::size_t>(Json::MAX_DEPTH)) throw Exception(tooDeep());
        _open.push_back(Open{isArray, {}, {}, {}, {}});
        return true;
    }

    bool close() {
        // Popping before add makes the finished container go to its parent, or become result when
        // it was outermost.
        Open done = std::move(_open.back());
        _open.pop_back();
        return add(done.isArray ? Dynamic::array(std::move(done.items))
                                : Dynamic(std::make_shared<Anon>(std::move(done.entries))));
    }

    bool add(Dynamic v) {
        if (_open.empty()) {
            result = std::move(v);
            return true;
        }
        Open& o = _open.back();
        if (o.isArray) {
            o.items.push_back(std::move(v));
            return true;
        }
        // Small objects search their entries linearly for a repeated key.
        if (o.entries.size() < INDEXED_FROM) {
            for (auto& e : o.entries)
                if (e.first == o.key) {
                    e.second = std::move(v);
                    return true;
                }
        } else {
            // The index is built once, over all entries, when the object first reaches
            // INDEXED_FROM entries; from then on each new key is recorded as it is appended.
            if (o.index.empty())
                for (std::size_t i = 0; i < o.entries.size(); ++i) o.index.emplace(o.entries[i].first, i);
            // A repeated key overwrites the earlier value in place, keeping its first position;
            // for a new key the recorded slot equals the entry appended just below.
            if (auto [it, added] = o.index.emplace(o.key, o.entries.size()); !added) {
                o.entries[it->second].second = std::move(v);
                return true;
            }
        }
        // The key is moved out; the parser sends a fresh key before every object value.
        o.entries.emplace_back(std::move(o.key), std::move(v));
        return true;
    }

    std::vector<Open> _open;
};

// Writes the text directly, one value after another; only single numbers and texts go through the library, for its
// number format and its escaping (bytes that are not UTF-8 become U+FFFD).
class Writer {
public:
    std::string out;

    void write(const Dynamic& v, int depth) {
        switch (v.kind()) {
            case Dynamic::Kind::Bool: out += v.asBool() ? "true" : "false"; break;
            // Ints go through the library for its number format.
            case Dynamic::Kind::Int: scalar(json(v.asInt())); break;
            case Dynamic::Kind::Float: {
                const double d = v.asNumber();
                // NaN and the infinities have no JSON form and are written as null.
                if (std::isfinite(d))
                    scalar(json(d));
                else
                    out += "null";
                break;
            }
            case Dynamic::Kind::String: scalar(json(*v.stringPtr())); break;
            case Dynamic::Kind::Array: {
                // The depth limit also stops a value holding itself, which would otherwise recurse
                // without end.
                if (depth > Json::MAX_DEPTH) throw Exception(tooDeep());
                out += '[';
                bool first = true;
                for (const Dynamic& e : *v.asArray()) {
                    if (!first) out += ',';
                    first = false;
                    write(e, depth + 1);
                }
                out += ']';
                break;
            }
            case Dynamic::Kind::Anon: {
                if (depth > Json::MAX_DEPTH) throw Exception(tooDeep());
                out += '{';
                bool first = true;
                for (const auto& [k, e] : v.asAnon()->entries()) {
                    if (!first) out += ',';
                    first = false;
                    // Keys are escaped the same way as texts.
                    scalar(json(k));
                    out += ':';
                    write(e, depth + 1);
                }
                out += '}';
                break;
            }
            // Null, objects, functions and classes all write null.
            default: out += "null"; break;
        }
    }

private:
    // Indent -1 writes compactly; ensure_ascii false keeps non-ASCII text as UTF-8, and the
    // replace handler turns invalid bytes into U+FFFD instead of throwing.
    void scalar(const json& j) { out += j.dump(-1, ' ', false, json::error_handler_t::replace); }
};
}  // namespace

Dynamic Json::parse(std::string_view text) {
    // Length is checked before any parsing, so over-long text is refused without building
    // anything.
    if (text.size() > MAX_TEXT_BYTES)
        throw Exception("JSON text too long: " + std::to_string(text.size()) + " bytes (at most " +
                        std::to_string(MAX_TEXT_BYTES) + " are read)");
    Builder builder;
    json::sax_parse(text.begin(), text.end(), &builder);
    // Malformed text has thrown before this point; the result is moved out rather than copied.
    return std::move(builder.result);
}

std::string Json::stringify(const Dynamic& value) {
    Writer writer;
    writer.write(value, 0);
    return std::move(writer.out);
}

}  // namespace rt
