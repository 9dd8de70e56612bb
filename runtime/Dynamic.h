#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "runtime/Object.h"

namespace rt {

class Anon;
class ClassInfo;
class Dynamic;

using Array = std::vector<Dynamic>;
using ArrayPtr = std::shared_ptr<Array>;
using AnonPtr = std::shared_ptr<Anon>;
using Args = std::vector<Dynamic>;
using Function = std::function<Dynamic(const Args&)>;

// A value of any kind: null, bool, int, number, text, object, array, anonymous object, function or class.
// Objects, arrays and anonymous objects are held by reference.
class Dynamic {
public:
    enum class Kind : std::uint8_t { Null, Bool, Int, Float, String, Object, Array, Anon, Function, Class };

    Dynamic() = default;
    Dynamic(std::nullptr_t) {}
    Dynamic(bool v) : _v(v) {}
    Dynamic(int v) : _v(v) {}
    Dynamic(double v) : _v(v) {}
    Dynamic(const char* v) : _v(std::string(v)) {}
    Dynamic(std::string v) : _v(std::move(v)) {}
    Dynamic(const std::optional<std::string>& v) { if (v) _v = *v; }
    template <class T, std::enable_if_t<std::is_base_of_v<Object, T>, int> = 0>
    Dynamic(std::shared_ptr<T> v) { if (v) _v = std::static_pointer_cast<Object>(std::move(v)); }
    Dynamic(ArrayPtr v) { if (v) _v = std::move(v); }
    Dynamic(AnonPtr v) { if (v) _v = std::move(v); }
    Dynamic(Function f) { if (f) _v = std::make_shared<Function>(std::move(f)); }
    template <class F, std::enable_if_t<std::is_invocable_r_v<Dynamic, F, const Args&> &&
                                            !std::is_same_v<std::decay_t<F>, Function>, int> = 0>
    Dynamic(F f) : Dynamic(Function(std::move(f))) {}
    Dynamic(const ClassInfo* c) { if (c) _v = c; }

    static Dynamic array(Array items = {});
    static Dynamic anon();

    Kind kind() const { return static_cast<Kind>(_v.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }
    bool isString() const { return kind() == Kind::String; }

    // Conversions, following one set of rules: numbers truncate to int, texts read their leading number,
    // null reads as 0, false or the empty text.
    bool asBool() const;
    int asInt() const;
    double asNumber() const;
    // The text form of the value ("null" for null).
    std::string toString() const;

    const std::string* stringPtr() const { return std::get_if<std::string>(&_v); }
    ObjectPtr asObject() const;
    template <class T> std::shared_ptr<T> as() const { return std::dynamic_pointer_cast<T>(asObject()); }
    ArrayPtr asArray() const;
    AnonPtr asAnon() const;
    const ClassInfo* asClass() const;
    bool isFunction() const { return kind() == Kind::Function; }
    // Calls a function value; calling anything else throws.
    Dynamic call(const Args& args = {}) const;

    // Identity for objects, arrays, anonymous objects and functions; value equality otherwise (1 == 1.0).
    bool operator==(const Dynamic& other) const;
    bool operator!=(const Dynamic& other) const { return !(*this == other); }

private:
    std::variant<std::monostate, bool, int, double, std::string, ObjectPtr, ArrayPtr, AnonPtr,
                 std::shared_ptr<Function>, const ClassInfo*>
        _v;
};

// An anonymous object: named values in the order they were first set.
class Anon {
public:
    Anon() = default;
    Anon(std::initializer_list<std::pair<std::string, Dynamic>> entries);
    // Entries whose names are already distinct (as a reader makes them), taken in their order.
    explicit Anon(std::vector<std::pair<std::string, Dynamic>> entries) : _entries(std::move(entries)) {}

    bool has(const std::string& name) const;
    Dynamic get(const std::string& name) const;
    void set(const std::string& name, Dynamic value);
    bool remove(const std::string& name);
    std::vector<std::string> keys() const;
    const std::vector<std::pair<std::string, Dynamic>>& entries() const { return _entries; }
    std::size_t size() const { return _entries.size(); }

private:
    std::vector<std::pair<std::string, Dynamic>> _entries;
};

inline AnonPtr makeAnon(std::initializer_list<std::pair<std::string, Dynamic>> entries) {
    return std::make_shared<Anon>(entries);
}

}  // namespace rt
