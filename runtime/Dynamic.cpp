/*
 * Gives the tagged value its conversions, text form, typed access, calls and equality, and gives
 * anonymous objects an ordered list of named values. kind() is the index of the held alternative,
 * so Kind's order must stay the order of the variant's alternatives. asBool builds on asInt, asInt
 * on the integer reader in Numbers, and asNumber on its decimal reader, while toString recurses
 * through arrays and anonymous objects. Anon's set keeps names unique by searching the list before
 * appending.
 */
#include "runtime/Dynamic.h"

#include <cmath>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"

namespace rt {

Dynamic Dynamic::array(Array items) { return Dynamic(std::make_shared<Array>(std::move(items))); }

Dynamic Dynamic::anon() { return Dynamic(std::make_shared<Anon>()); }

bool Dynamic::asBool() const {
    switch (kind()) {
        case Kind::Null: return false;
        case Kind::Bool: return std::get<bool>(_v);
        case Kind::Int: return std::get<int>(_v) != 0;
        case Kind::Float: return std::get<double>(_v) != 0;
        // A text is true only when its leading integer is nonzero: "12abc" is true, while "0.5",
        // "abc" and "" are false.
        case Kind::String: return asInt() != 0;
        default: return true;
    }
}

int Dynamic::asInt() const {
    switch (kind()) {
        case Kind::Bool: return std::get<bool>(_v) ? 1 : 0;
        case Kind::Int: return std::get<int>(_v);
        case Kind::Float: return toInt(std::get<double>(_v));
        case Kind::String: {
            // A text gives the decimal integer at its start, 0 when there is none.
            const std::string& s = std::get<std::string>(_v);
            std::size_t i = 0;
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
            std::size_t j = i;
            if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
            // Requires a digit right after the optional sign; parseInt is then given the text from
            // the sign on, and it reads a text such as "0x1F" as hexadecimal, giving 31.
            if (j >= s.size() || s[j] < '0' || s[j] > '9') return 0;
            return parseInt(s.substr(i)).value_or(0);
        }
        default: return 0;
    }
}

double Dynamic::asNumber() const {
    switch (kind()) {
        case Kind::Bool: return std::get<bool>(_v) ? 1 : 0;
        case Kind::Int: return std::get<int>(_v);
        case Kind::Float: return std::get<double>(_v);
        case Kind::String: {
            double d = parseFloat(std::get<std::string>(_v));
            // A text with no leading decimal number reads as 0, e.g. "abc"; "1e999" passes through
            // as infinity from strtod.
            return std::isnan(d) ? 0 : d;
        }
        default: return 0;
    }
}

std::string Dynamic::toString() const {
    switch (kind()) {
        case Kind::Null: return "null";
        case Kind::Bool: return std::get<bool>(_v) ? "true" : "false";
        case Kind::Int: return std::to_string(std::get<int>(_v));
        case Kind::Float: return numberToString(std::get<double>(_v));
        case Kind::String: return std::get<std::string>(_v);
        case Kind::Object: return std::get<ObjectPtr>(_v)->toString();
        case Kind::Array: {
            std::string out = "[";
            const Array& a = *std::get<ArrayPtr>(_v);
            // Elements are joined by a bare comma with texts unquoted, e.g. [1,a,null]; nested
            // arrays and anonymous objects recurse.
            for (std::size_t i = 0; i < a.size(); ++i) out += (i ? "," : "") + a[i].toString();
            return out + "]";
        }
        case Kind::Anon: {
            const Anon& o = *std::get<AnonPtr>(_v);
            // An empty anonymous object prints as "{}"; otherwise entries appear in stored order
            // with spaces, as "{ a : 1, b : x }".
            if (o.size() == 0) return "{}";
            std::string out = "{ ";
            bool first = true;
            for (const auto& [name, value] : o.entries()) {
                out += (first ? "" : ", ") + name + " : " + value.toString();
                first = false;
            }
            return out + " }";
        }
        case Kind::Function: return "#function";
        case Kind::Class: return std::get<const ClassInfo*>(_v)->name();
    }
    return "null";
}

ObjectPtr Dynamic::asObject() const {
    // Returns null for any other kind, including null.
    if (auto p = std::get_if<ObjectPtr>(&_v)) return *p;
    return nullptr;
}

ArrayPtr Dynamic::asArray() const {
    if (auto p = std::get_if<ArrayPtr>(&_v)) return *p;
    return nullptr;
}

AnonPtr Dynamic::asAnon() const {
    if (auto p = std::get_if<AnonPtr>(&_v)) return *p;
    return nullptr;
}

const ClassInfo* Dynamic::asClass() const {
    if (auto p = std::get_if<const ClassInfo*>(&_v)) return *p;
    return nullptr;
}

Dynamic Dynamic::call(const Args& args) const {
    // Function values hold a shared std::function, so copies of one Dynamic call the same target.
    if (auto p = std::get_if<std::shared_ptr<Function>>(&_v)) return (**p)(args);
    throw Exception("Cannot call a value that is not a function: " + toString());
}

bool Dynamic::operator==(const Dynamic& other) const {
    // Any two numbers compare by their double values, so Int 1 equals Float 1.0; a NaN equals
    // nothing, itself included.
    if (isNumber() && other.isNumber()) return asNumber() == other.asNumber();
    if (kind() != other.kind()) return false;
    switch (kind()) {
        case Kind::Null: return true;
        case Kind::Bool: return std::get<bool>(_v) == std::get<bool>(other._v);
        case Kind::String: return std::get<std::string>(_v) == std::get<std::string>(other._v);
        // Reference kinds compare the pointers held, so two arrays with equal elements in separate
        // storage differ.
        case Kind::Object: return std::get<ObjectPtr>(_v) == std::get<ObjectPtr>(other._v);
        case Kind::Array: return std::get<ArrayPtr>(_v) == std::get<ArrayPtr>(other._v);
        case Kind::Anon: return std::get<AnonPtr>(_v) == std::get<AnonPtr>(other._v);
        case Kind::Function:
            return std::get<std::shared_ptr<Function>>(_v) == std::get<std::shared_ptr<Function>>(other._v);
        case Kind::Class: return std::get<const ClassInfo*>(_v) == std::get<const ClassInfo*>(other._v);
        default: return false;
    }
}

Anon::Anon(std::initializer_list<std::pair<std::string, Dynamic>> entries) {
    // Goes through set, so a repeated name keeps its first place and takes the last value given.
    for (const auto& [name, value] : entries) set(name, value);
}

bool Anon::has(const std::string& name) const {
    for (const auto& e : _entries)
        if (e.first == name) return true;
    return false;
}

Dynamic Anon::get(const std::string& name) const {
    for (const auto& e : _entries)
        if (e.first == name) return e.second;
    // A missing name gives null, the same as a stored null; has tells the two apart.
    return {};
}

void Anon::set(const std::string& name, Dynamic value) {
    for (auto& e : _entries) {
        if (e.first == name) {
            // Updating keeps the entry's position, so order reflects when a name was first set.
            e.second = std::move(value);
            return;
        }
    }
    _entries.emplace_back(name, std::move(value));
}

bool Anon::remove(const std::string& name) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->first == name) {
            // Erasing shifts later entries down but keeps their order.
            _entries.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<std::string> Anon::keys() const {
    std::vector<std::string> out;
    for (const auto& e : _entries) out.push_back(e.first);
    return out;
}

}  // namespace rt
