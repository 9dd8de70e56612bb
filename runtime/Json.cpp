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
    try {
        return fromJson(json::parse(text));
    } catch (const json::exception& e) {
        throw Exception(std::string("Malformed JSON: ") + e.what());
    }
}

std::string Json::stringify(const Dynamic& value) { return toJson(value).dump(); }

}  // namespace rt
