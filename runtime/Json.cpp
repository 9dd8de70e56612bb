#include "runtime/Json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "runtime/Exception.h"

namespace rt {
namespace {
using json = nlohmann::ordered_json;

Dynamic fromJson(const json& j) {
    switch (j.type()) {
        case json::value_t::boolean: return j.get<bool>();
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: {
            double d = j.get<double>();
            if (d >= -2147483648.0 && d <= 2147483647.0) return static_cast<int>(j.get<long long>());
            return d;
        }
        case json::value_t::number_float: return j.get<double>();
        case json::value_t::string: return j.get<std::string>();
        case json::value_t::array: {
            Array a;
            for (const auto& e : j) a.push_back(fromJson(e));
            return Dynamic::array(std::move(a));
        }
        case json::value_t::object: {
            auto o = std::make_shared<Anon>();
            for (auto it = j.begin(); it != j.end(); ++it) o->set(it.key(), fromJson(it.value()));
            return Dynamic(o);
        }
        default: return {};
    }
}

json toJson(const Dynamic& v) {
    switch (v.kind()) {
        case Dynamic::Kind::Bool: return v.asBool();
        case Dynamic::Kind::Int: return v.asInt();
        case Dynamic::Kind::Float: {
            double d = v.asNumber();
            return std::isfinite(d) ? json(d) : json(nullptr);
        }
        case Dynamic::Kind::String: return *v.stringPtr();
        case Dynamic::Kind::Array: {
            json a = json::array();
            for (const auto& e : *v.asArray()) a.push_back(toJson(e));
            return a;
        }
        case Dynamic::Kind::Anon: {
            json o = json::object();
            for (const auto& [k, e] : v.asAnon()->entries()) o[k] = toJson(e);
            return o;
        }
        default: return nullptr;
    }
}
}  // namespace

Dynamic Json::parse(const std::string& text) {
    // The parser itself keeps its own stack, but converting and destroying a value recurse per level: refuse depth
    // before anything is built rather than overflow the stack on a hostile file.
    const json::parser_callback_t limitDepth = [](int depth, json::parse_event_t event, json&) {
        if (depth > MAX_DEPTH && (event == json::parse_event_t::object_start ||
                                  event == json::parse_event_t::array_start))
            throw Exception("Malformed JSON: nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
        return true;
    };
    try {
        return fromJson(json::parse(text, limitDepth));
    } catch (const json::exception& e) {
        throw Exception(std::string("Malformed JSON: ") + e.what());
    }
}

std::string Json::stringify(const Dynamic& value) {
    // Bytes that are not UTF-8 become U+FFFD rather than making the writer throw.
    return toJson(value).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace rt
