/*
 * Converts C++ values to and from Dynamic by specialising Convert for each type, with toDynamic
 * and fromDynamic at the end as the entry points. Scalar, string, array, anon, class and
 * Object-pointer rules pass through Dynamic's own accessors. Vectors are converted element by
 * element into a new Array. std::function is wrapped both ways, so dynamic code can call a C++
 * callback and C++ can call a dynamic function through a typed callback. A type with no rule fails
 * to compile.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/Dynamic.h"

namespace rt {

// How a C++ value becomes a Dynamic and back; reflection converts every field, argument and result through it.
template <class T, class Enable = void>
struct Convert {
    // The condition depends on T, so the assertion fires only when this primary template is
    // instantiated, that is, for a type with no specialisation.
    static_assert(sizeof(T) == 0, "rt::Convert has no rule for this type");
};

template <> struct Convert<Dynamic> {
    static Dynamic to(const Dynamic& v) { return v; }
    static Dynamic from(const Dynamic& v) { return v; }
};
template <> struct Convert<bool> {
    static Dynamic to(bool v) { return v; }
    static bool from(const Dynamic& v) { return v.asBool(); }
};
template <> struct Convert<int> {
    static Dynamic to(int v) { return v; }
    static int from(const Dynamic& v) { return v.asInt(); }
};
template <> struct Convert<double> {
    static Dynamic to(double v) { return v; }
    static double from(const Dynamic& v) { return v.asNumber(); }
};
template <> struct Convert<std::string> {
    static Dynamic to(const std::string& v) { return v; }
    // Null becomes empty text rather than whatever toString gives for null.
    static std::string from(const Dynamic& v) { return v.isNull() ? std::string() : v.toString(); }
};
template <> struct Convert<std::optional<std::string>> {
    static Dynamic to(const std::optional<std::string>& v) { return v; }
    static std::optional<std::string> from(const Dynamic& v) {
        // Here null is kept apart from empty text.
        if (v.isNull()) return std::nullopt;
        return v.toString();
    }
};
template <> struct Convert<ArrayPtr> {
    static Dynamic to(const ArrayPtr& v) { return v; }
    static ArrayPtr from(const Dynamic& v) { return v.asArray(); }
};
template <> struct Convert<AnonPtr> {
    static Dynamic to(const AnonPtr& v) { return v; }
    static AnonPtr from(const Dynamic& v) { return v.asAnon(); }
};
template <> struct Convert<const ClassInfo*> {
    static Dynamic to(const ClassInfo* v) { return v; }
    static const ClassInfo* from(const Dynamic& v) { return v.asClass(); }
};
template <class T>
struct Convert<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static Dynamic to(const std::shared_ptr<T>& v) { return v; }
    static std::shared_ptr<T> from(const Dynamic& v) { return v.as<T>(); }
};
// Arrays of typed values cross as a new array: writing into the Dynamic copy does not change the original.
template <class T>
struct Convert<std::vector<T>> {
    static Dynamic to(const std::vector<T>& v) {
        Array a;
        a.reserve(v.size());
        for (const auto& e : v) a.push_back(Convert<T>::to(e));
        return Dynamic::array(std::move(a));
    }
    // A Dynamic for which asArray yields nothing converts to an empty vector.
    static std::vector<T> from(const Dynamic& v) {
        std::vector<T> out;
        if (auto a = v.asArray())
            for (const auto& e : *a) out.push_back(Convert<T>::from(e));
        return out;
    }
};
template <class R, class... A>
struct Convert<std::function<R(A...)>> {
    static Dynamic to(const std::function<R(A...)>& f) {
        // An empty std::function becomes a null Dynamic.
        if (!f) return {};
        return Function([f](const Args& args) -> Dynamic {
            // Arguments beyond those passed arrive as null Dynamics, which each parameter's rule
            // then converts.
            return callWith(f, args, std::index_sequence_for<A...>{});
        });
    }
    static std::function<R(A...)> from(const Dynamic& v) {
        // A value that is not a function gives an empty std::function.
        if (!v.isFunction()) return {};
        return [v](A... a) -> R {
            // Each C++ argument is converted to a Dynamic in order before the call.
            Dynamic r = v.call(Args{Convert<std::decay_t<A>>::to(a)...});
            if constexpr (!std::is_void_v<R>) return Convert<std::decay_t<R>>::from(r);
        };
    }

private:
    template <std::size_t... I>
    static Dynamic callWith(const std::function<R(A...)>& f, const Args& args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            // Example: f taking (int, std::string) called with one argument gets an empty string
            // for the second, because Convert<std::string> reads null as "".
            f(Convert<std::decay_t<A>>::from(I < args.size() ? args[I] : Dynamic())...);
            return {};
        } else {
            return Convert<std::decay_t<R>>::to(f(Convert<std::decay_t<A>>::from(I < args.size() ? args[I] : Dynamic())...));
        }
    }
};

// Both helpers choose the rule from the exact T given, so the caller passes the decayed type.
template <class T> Dynamic toDynamic(const T& v) { return Convert<T>::to(v); }
template <class T> T fromDynamic(const Dynamic& v) { return Convert<T>::from(v); }

}  // namespace rt
