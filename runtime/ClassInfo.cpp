/*
 * Holds the process-wide class registry and the lookups on each ClassInfo. slotFor creates an
 * empty ClassInfo for a C++ type, and define later fills it and indexes it by dotted name. Field
 * and method lookups walk the base chain, while statics are searched in the class itself only. of
 * maps an object's dynamic type to its own defined entry or, failing that, to the deepest defined
 * class it is an instance of, and caches that answer.
 */
#include "runtime/ClassInfo.h"

#include "runtime/Exception.h"

namespace rt {
namespace {
struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> byType;
    std::unordered_map<std::string, const ClassInfo*> byName;
    // Dynamic types that were not registered themselves, resolved to their nearest registered base.
    std::unordered_map<std::type_index, const ClassInfo*> resolved;
};

// A function-local static is constructed on first use, so registrars running during static
// initialisation in any file find it ready.
Registry& registry() {
    static Registry r;
    return r;
}

int depthOf(const ClassInfo* c) {
    int d = 0;
    for (; c; c = c->base()) ++d;
    return d;
}
}  // namespace

ClassInfo& ClassInfo::slotFor(std::type_index type) {
    auto& slot = registry().byType[type];
    // A slot may be requested as some class's base before its own registration. It is then created
    // empty and filled later by define, and the unique_ptr keeps its address stable.
    if (!slot) slot = std::make_unique<ClassInfo>();
    return *slot;
}

void ClassInfo::define(std::string name, const ClassInfo* base, std::function<bool(const Object&)> isInstance) {
    _name = std::move(name);
    _base = base;
    _isInstance = std::move(isInstance);
    // Defining the same dotted name again replaces the earlier entry in byName.
    registry().byName[_name] = this;
}

std::string ClassInfo::shortName() const {
    auto dot = _name.rfind('.');
    // "engine.GxPoint" gives "GxPoint"; a name without a dot is returned whole.
    return dot == std::string::npos ? _name : _name.substr(dot + 1);
}

bool ClassInfo::isSubclassOf(const ClassInfo* other) const {
    for (const ClassInfo* c = this; c; c = c->_base)
        if (c == other) return true;
    return false;
}

ObjectPtr ClassInfo::create(const Args& args) const {
    if (!_create) throw Exception("Class " + _name + " cannot be instantiated without arguments");
    return _create(args);
}

const FieldInfo* ClassInfo::findField(const std::string& name) const {
    for (const ClassInfo* c = this; c; c = c->_base)
        if (const FieldInfo* f = c->_fields.find(name)) return f;
    return nullptr;
}

const MethodInfo* ClassInfo::findMethod(const std::string& name) const {
    for (const ClassInfo* c = this; c; c = c->_base)
        if (const MethodInfo* m = c->_methods.find(name)) return m;
    return nullptr;
}

const StaticInfo* ClassInfo::findStatic(const std::string& name) const { return _statics.find(name); }

std::vector<std::string> ClassInfo::fieldNames() const {
    // Base names come first; an own field that repeats an inherited name keeps the inherited
    // position and is not added twice.
    std::vector<std::string> names = _base ? _base->fieldNames() : std::vector<std::string>{};
    for (const auto& f : _fields.items()) {
        bool seen = false;
        for (const auto& n : names) seen = seen || n == f.name;
        if (!seen) names.push_back(f.name);
    }
    return names;
}

std::vector<std::string> ClassInfo::staticNames() const {
    std::vector<std::string> names;
    for (const auto& s : _statics.items()) names.push_back(s.name);
    return names;
}

const ClassInfo* ClassInfo::byName(const std::string& dottedName) {
    auto& names = registry().byName;
    auto it = names.find(dottedName);
    return it == names.end() ? nullptr : it->second;
}

const ClassInfo* ClassInfo::of(const Object& object) {
    Registry& r = registry();
    std::type_index type(typeid(object));
    auto own = r.byType.find(type);
    // An empty name marks a slot that was only requested as a base and never defined, so it is not
    // used as the answer.
    if (own != r.byType.end() && !own->second->_name.empty()) return own->second.get();
    auto cached = r.resolved.find(type);
    if (cached != r.resolved.end()) return cached->second;
    const ClassInfo* best = nullptr;
    int bestDepth = 0;
    for (const auto& [t, info] : r.byType) {
        if (info->_name.empty() || !info->isInstance(&object)) continue;
        // The depth is the length of the base chain (a root is 1, its subclass 2), so the most
        // derived matching class wins; on equal depth the first one met in map order stays.
        int d = depthOf(info.get());
        if (d > bestDepth) best = info.get(), bestDepth = d;
    }
    // A null result is cached as well, so a type with no matching class is scanned only once.
    r.resolved[type] = best;
    return best;
}

const ClassInfo* Object::classInfo() const { return ClassInfo::of(*this); }

std::string Object::toString() const {
    const ClassInfo* c = classInfo();
    // An object of no registered class prints as "Object".
    return c ? c->name() : "Object";
}

}  // namespace rt
