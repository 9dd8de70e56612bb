/*
 * Looks up, reads, writes and calls named members on a value according to its kind. Objects go
 * through their registered class's fields and methods first, then, for a DynamicObject, its
 * per-object table; anonymous objects use their entries; class values use their statics. Calls
 * fall back to a function-valued field when no registered method or static call matches. Type adds
 * class lookup by name, instance creation and a type name per kind.
 */
#include "runtime/Reflect.h"

#include "runtime/ClassInfo.h"
#include "runtime/DynamicObject.h"
#include "runtime/Exception.h"

namespace rt {
namespace {
// A null object pointer gives no class instead of being dereferenced.
const ClassInfo* classOf(const ObjectPtr& o) { return o ? ClassInfo::of(*o) : nullptr; }
}  // namespace

bool Reflect::hasField(const Dynamic& target, const std::string& name) {
    if (auto o = target.asObject()) {
        const ClassInfo* c = classOf(o);
        // Methods count here, so a method name is reported present although field returns null for
        // it.
        if (c && (c->findField(name) || c->findMethod(name))) return true;
        auto d = std::dynamic_pointer_cast<DynamicObject>(o);
        return d && d->dynamicFields().has(name);
    }
    if (auto a = target.asAnon()) return a->has(name);
    if (auto c = target.asClass()) return c->findStatic(name) != nullptr;
    return false;
}

Dynamic Reflect::field(const Dynamic& target, const std::string& name) {
    if (auto o = target.asObject()) {
        const ClassInfo* c = classOf(o);
        if (c) {
            if (const FieldInfo* f = c->findField(name)) return f->get(*o);
        }
        // A DynamicObject returns whatever its table holds under the name, null when nothing.
        if (auto d = std::dynamic_pointer_cast<DynamicObject>(o)) return d->dynamicFields().get(name);
        return {};
    }
    if (auto a = target.asAnon()) return a->get(name);
    if (auto c = target.asClass()) {
        // A static with no getter reads as null, as do missing statics and names on other kinds.
        if (const StaticInfo* s = c->findStatic(name)) return s->get ? s->get() : Dynamic();
    }
    return {};
}

void Reflect::setField(const Dynamic& target, const std::string& name, const Dynamic& value) {
    if (auto o = target.asObject()) {
        const ClassInfo* c = classOf(o);
        if (c) {
            if (const FieldInfo* f = c->findField(name)) {
                // A declared read-only field throws, even on a DynamicObject, rather than storing
                // the name in its table.
                if (!f->set) throw Exception("Field " + name + " of " + c->name() + " cannot be written");
                f->set(*o, value);
                return;
            }
        }
        if (auto d = std::dynamic_pointer_cast<DynamicObject>(o)) {
            // Undeclared names go into the table, added when new.
            d->dynamicFields().set(name, value);
            return;
        }
        throw Exception("Object of class " + (c ? c->name() : std::string("Object")) + " has no field " + name);
    }
    if (auto a = target.asAnon()) {
        // Anonymous objects accept any name, adding it when new.
        a->set(name, value);
        return;
    }
    if (auto c = target.asClass()) {
        const StaticInfo* s = c->findStatic(name);
        if (!s || !s->set) throw Exception("Class " + c->name() + " has no writable static " + name);
        s->set(value);
        return;
    }
    throw Exception("Cannot set field " + name + " on " + target.toString());
}

bool Reflect::hasMethod(const Dynamic& target, const std::string& name) {
    if (auto o = target.asObject()) {
        const ClassInfo* c = classOf(o);
        if (c && c->findMethod(name)) return true;
    }
    if (auto c = target.asClass()) {
        const StaticInfo* s = c->findStatic(name);
        // For a class value only a static with a call counts; unlike callMethod, a static whose
        // value is a function is not considered.
        return s && s->call;
    }
    // Covers functions held in declared fields, in a DynamicObject's table or in anonymous-object
    // entries.
    return field(target, name).isFunction();
}

Dynamic Reflect::callMethod(const Dynamic& target, const std::string& name, const Args& args) {
    if (auto o = target.asObject()) {
        const ClassInfo* c = classOf(o);
        if (c) {
            if (const MethodInfo* m = c->findMethod(name)) return m->call(*o, args);
        }
    }
    if (auto c = target.asClass()) {
        const StaticInfo* s = c->findStatic(name);
        // A static without a call falls through to field below, so a static whose value is a
        // function gets called.
        if (s && s->call) return s->call(args);
    }
    Dynamic f = field(target, name);
    // Last resort: a field holding a function is called with the same args.
    if (f.isFunction()) return f.call(args);
    throw Exception("No method " + name + " on " + target.toString());
}

std::vector<std::string> Reflect::fields(const Dynamic& target) {
    if (auto o = target.asObject()) {
        std::vector<std::string> names;
        // Declared field names come first, then the table's keys in their order.
        if (const ClassInfo* c = classOf(o)) names = c->fieldNames();
        if (auto d = std::dynamic_pointer_cast<DynamicObject>(o))
            for (const auto& k : d->dynamicFields().keys()) names.push_back(k);
        return names;
    }
    if (auto a = target.asAnon()) return a->keys();
    if (auto c = target.asClass()) return c->staticNames();
    return {};
}

const ClassInfo* Type::resolveClass(const std::string& dottedName) { return ClassInfo::byName(dottedName); }

// Non-objects have no class and give null.
const ClassInfo* Type::getClass(const Dynamic& value) { return classOf(value.asObject()); }

std::string Type::getClassName(const ClassInfo* cls) { return cls ? cls->name() : std::string(); }

ObjectPtr Type::createInstance(const ClassInfo* cls, const Args& args) {
    if (!cls) throw Exception("Cannot create an instance of a missing class");
    return cls->create(args);
}

bool Type::isInstance(const Dynamic& value, const ClassInfo* cls) {
    auto o = value.asObject();
    // False for non-objects or a missing class.
    return o && cls && cls->isInstance(o.get());
}

std::string Type::typeName(const Dynamic& value) {
    switch (value.kind()) {
        case Dynamic::Kind::Null: return "TNull";
        case Dynamic::Kind::Bool: return "TBool";
        case Dynamic::Kind::Int: return "TInt";
        case Dynamic::Kind::Float: return "TFloat";
        // Texts and arrays are named as classes; anonymous objects and class values are both
        // TObject.
        case Dynamic::Kind::String: return "TClass(String)";
        case Dynamic::Kind::Array: return "TClass(Array)";
        case Dynamic::Kind::Function: return "TFunction";
        case Dynamic::Kind::Anon:
        case Dynamic::Kind::Class: return "TObject";
        case Dynamic::Kind::Object: {
            const ClassInfo* c = getClass(value);
            // An object whose class is not found is named TClass(Object).
            return "TClass(" + (c ? c->name() : std::string("Object")) + ")";
        }
    }
    return "TUnknown";
}

}  // namespace rt
