#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/ClassFriend.h"
#include "runtime/Convert.h"
#include "runtime/Dynamic.h"
#include "runtime/MemberTable.h"
#include "runtime/Object.h"

namespace rt {

struct FieldInfo {
    std::string name;
    std::function<Dynamic(Object&)> get;
    std::function<void(Object&, const Dynamic&)> set;  // empty for a read-only member
    bool property = false;                             // reached through get_/set_ functions
};

struct MethodInfo {
    std::string name;
    std::function<Dynamic(Object&, const Args&)> call;
};

struct StaticInfo {
    std::string name;
    std::function<Dynamic()> get;
    std::function<void(const Dynamic&)> set;       // empty for a read-only static
    std::function<Dynamic(const Args&)> call;      // set for a static function
};

// One registered class: its dotted name, its base, how to make one, and its members reachable by name.
// Registered once per class at process start (see RT_CLASS); looked up by name or from an object's dynamic type.
class ClassInfo {
public:
    const std::string& name() const { return _name; }
    std::string shortName() const;
    const ClassInfo* base() const { return _base; }
    bool isSubclassOf(const ClassInfo* other) const;  // true for the class itself
    bool isInstance(const Object* object) const { return object && _isInstance && _isInstance(*object); }

    bool canCreate() const { return static_cast<bool>(_create); }
    // A new instance; the arguments go to a registered constructor when there is one (missing ones read as null).
    ObjectPtr create(const Args& args = {}) const;

    const FieldInfo* findField(const std::string& name) const;    // own or inherited
    const MethodInfo* findMethod(const std::string& name) const;  // own or inherited
    const StaticInfo* findStatic(const std::string& name) const;  // own only
    std::vector<std::string> fieldNames() const;                  // inherited first, in registration order
    std::vector<std::string> staticNames() const;

    // The registry.
    static const ClassInfo* byName(const std::string& dottedName);
    static const ClassInfo* of(const Object& object);
    template <class T> static ClassInfo& slot() { return slotFor(std::type_index(typeid(T))); }

    // Used by ClassBuilder.
    void define(std::string name, const ClassInfo* base, std::function<bool(const Object&)> isInstance);
    void setFactory(std::function<ObjectPtr(const Args&)> f) { _create = std::move(f); }
    void addField(FieldInfo f) { _fields.add(std::move(f)); }
    void addMethod(MethodInfo m) { _methods.add(std::move(m)); }
    void addStatic(StaticInfo s) { _statics.add(std::move(s)); }

private:
    static ClassInfo& slotFor(std::type_index type);

    std::string _name;
    const ClassInfo* _base = nullptr;
    std::function<bool(const Object&)> _isInstance;
    std::function<ObjectPtr(const Args&)> _create;
    MemberTable<FieldInfo> _fields;
    MemberTable<MethodInfo> _methods;
    MemberTable<StaticInfo> _statics;
};

namespace detail {
template <class F> struct MemberFn;
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...)> {
    using Result = R;
    using ArgsTuple = std::tuple<std::decay_t<A>...>;
    static constexpr std::size_t arity = sizeof...(A);
};
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...) noexcept> : MemberFn<R (C::*)(A...)> {};
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...) const noexcept> : MemberFn<R (C::*)(A...)> {};

template <class F> struct FreeFn;
template <class R, class... A> struct FreeFn<R (*)(A...)> {
    using Result = R;
    using ArgsTuple = std::tuple<std::decay_t<A>...>;
};
template <class R, class... A> struct FreeFn<R (*)(A...) noexcept> : FreeFn<R (*)(A...)> {};

inline const Dynamic& argAt(const Args& args, std::size_t i) {
    static const Dynamic none;
    return i < args.size() ? args[i] : none;
}

// Calls f with the arguments converted to its parameter types and converts the result back.
template <class Tuple, class Invoke, std::size_t... I>
Dynamic invokeWith(Invoke&& invoke, const Args& args, std::index_sequence<I...>) {
    using R = decltype(invoke(fromDynamic<std::tuple_element_t<I, Tuple>>(argAt(args, I))...));
    if constexpr (std::is_void_v<R>) {
        invoke(fromDynamic<std::tuple_element_t<I, Tuple>>(argAt(args, I))...);
        return {};
    } else {
        return toDynamic<std::decay_t<R>>(invoke(fromDynamic<std::tuple_element_t<I, Tuple>>(argAt(args, I))...));
    }
}
}  // namespace detail

// Fills a ClassInfo for class T with base class B (void for a root class). See RT_CLASS.
template <class T, class B>
class ClassBuilder {
public:
    explicit ClassBuilder(const std::string& dottedName) : _info(ClassInfo::slot<T>()) {
        const ClassInfo* base = nullptr;
        if constexpr (!std::is_void_v<B>) {
            static_assert(std::is_base_of_v<B, T>, "the base given for a class must be its base");
            base = &ClassInfo::slot<B>();
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            _info.define(dottedName, base, [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; });
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                _info.setFactory([](const Args&) -> ObjectPtr { return std::make_shared<T>(); });
        } else {
            _info.define(dottedName, base, nullptr);  // a statics-only class
        }
    }

    // A plain data member, read and written directly.
    template <class V>
    ClassBuilder& field(const std::string& name, V T::*member) {
        FieldInfo f{name, [member](Object& o) { return toDynamic<V>(self(o).*member); }, nullptr, false};
        if constexpr (!std::is_const_v<V>)
            f.set = [member](Object& o, const Dynamic& v) { self(o).*member = fromDynamic<V>(v); };
        _info.addField(std::move(f));
        return *this;
    }

    // A property reached through its get_/set_ functions (setter may be nullptr for a read-only property).
    template <class G, class S = std::nullptr_t>
    ClassBuilder& property(const std::string& name, G getter, S setter = nullptr) {
        FieldInfo f{name, [getter](Object& o) {
                        using R = std::decay_t<typename detail::MemberFn<G>::Result>;
                        return toDynamic<R>((self(o).*getter)());
                    },
                    nullptr, true};
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            f.set = [setter](Object& o, const Dynamic& v) {
                using V = std::tuple_element_t<0, typename detail::MemberFn<S>::ArgsTuple>;
                (self(o).*setter)(fromDynamic<V>(v));
            };
        }
        _info.addField(std::move(f));
        return *this;
    }

    // A member function; missing arguments read as null (0, false, empty text).
    template <class F>
    ClassBuilder& method(const std::string& name, F fn) {
        if constexpr (std::is_member_function_pointer_v<F>) {
            using Tuple = typename detail::MemberFn<F>::ArgsTuple;
            _info.addMethod({name, [fn](Object& o, const Args& args) {
                                 auto invoke = [&](auto&&... a) -> decltype(auto) {
                                     return (self(o).*fn)(std::forward<decltype(a)>(a)...);
                                 };
                                 return detail::invokeWith<Tuple>(invoke, args,
                                                                  std::make_index_sequence<std::tuple_size_v<Tuple>>{});
                             }});
        } else {
            // A callable taking (T&, const Args&) and returning a Dynamic: for defaults the C++ signature can't carry.
            _info.addMethod({name, [fn](Object& o, const Args& args) { return Dynamic(fn(self(o), args)); }});
        }
        return *this;
    }

    // A constructor taking arguments, used by ClassInfo::create(args).
    template <class... A>
    ClassBuilder& constructor() {
        _info.setFactory([](const Args& args) -> ObjectPtr {
            return make(args, std::index_sequence_for<A...>{}, static_cast<std::tuple<A...>*>(nullptr));
        });
        return *this;
    }

    template <class V>
    ClassBuilder& staticField(const std::string& name, V* variable) {
        StaticInfo s{name, [variable] { return toDynamic<std::remove_const_t<V>>(*variable); }, nullptr, nullptr};
        if constexpr (!std::is_const_v<V>) s.set = [variable](const Dynamic& v) { *variable = fromDynamic<V>(v); };
        _info.addStatic(std::move(s));
        return *this;
    }

    template <class F>
    ClassBuilder& staticMethod(const std::string& name, F fn) {
        using Tuple = typename detail::FreeFn<F>::ArgsTuple;
        StaticInfo s{name, nullptr, nullptr, [fn](const Args& args) {
                         auto invoke = [&](auto&&... a) -> decltype(auto) { return fn(std::forward<decltype(a)>(a)...); };
                         return detail::invokeWith<Tuple>(invoke, args, std::make_index_sequence<std::tuple_size_v<Tuple>>{});
                     }};
        s.get = [call = s.call] { return Dynamic(Function(call)); };
        _info.addStatic(std::move(s));
        return *this;
    }

private:
    static T& self(Object& o) { return static_cast<T&>(o); }

    template <std::size_t... I, class... A>
    static ObjectPtr make(const Args& args, std::index_sequence<I...>, std::tuple<A...>*) {
        return std::make_shared<T>(fromDynamic<std::decay_t<A>>(detail::argAt(args, I))...);
    }

    ClassInfo& _info;
};

template <class T, class B>
struct ClassRegistrar {
    ClassRegistrar(const char* dottedName, void (*fill)(ClassBuilder<T, B>&)) {
        ClassBuilder<T, B> builder(dottedName);
        if (fill) fill(builder);
    }
};

}  // namespace rt

#define RT_CLASS_CONCAT2(a, b) a##b
#define RT_CLASS_CONCAT(a, b) RT_CLASS_CONCAT2(a, b)

// Registers a class at process start; the block that follows declares its members:
//   RT_CLASS(GxPoint, void, "engine.GxPoint") { c.field("x", &GxPoint::x).field("y", &GxPoint::y); }
// The block is the function rtDescribe(ClassBuilder<Type, Base>&) of the enclosing namespace, which a class
// befriends (RT_CLASS_FRIEND) when the registry must reach its non-public members by name.
#define RT_CLASS(Type, Base, dottedName)                                                                 \
    void rtDescribe(::rt::ClassBuilder<Type, Base>& c);                                                  \
    static const ::rt::ClassRegistrar<Type, Base> RT_CLASS_CONCAT(rtRegistrar_, __LINE__)(              \
        dottedName, &rtDescribe);                                                                        \
    void rtDescribe([[maybe_unused]] ::rt::ClassBuilder<Type, Base>& c)
