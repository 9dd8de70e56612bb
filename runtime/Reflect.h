#pragma once
#include <string>
#include <vector>

#include "runtime/Dynamic.h"

namespace rt {

class ClassInfo;

// Members reached by name at run time. Targets are objects (their registered fields, properties and methods, or
// the undeclared values of a DynamicObject), anonymous objects, or classes (their statics).
class Reflect {
public:
    static bool hasField(const Dynamic& target, const std::string& name);
    // The value of a field or property (through its getter); null when the target or the member is missing.
    static Dynamic field(const Dynamic& target, const std::string& name);
    // Writes a field, or a property through its setter. Throws for a member the target does not have.
    static void setField(const Dynamic& target, const std::string& name, const Dynamic& value);
    static Dynamic getProperty(const Dynamic& target, const std::string& name) { return field(target, name); }
    static void setProperty(const Dynamic& target, const std::string& name, const Dynamic& value) {
        setField(target, name, value);
    }
    // Calls a method (or a function held in a field). Throws when there is none.
    static Dynamic callMethod(const Dynamic& target, const std::string& name, const Args& args = {});
    static bool hasMethod(const Dynamic& target, const std::string& name);
    // Field names: an object's declared fields and undeclared values, an anonymous object's keys, a class's statics.
    static std::vector<std::string> fields(const Dynamic& target);
};

// Classes by name and value.
class Type {
public:
    static const ClassInfo* resolveClass(const std::string& dottedName);
    static const ClassInfo* getClass(const Dynamic& value);
    static std::string getClassName(const ClassInfo* cls);
    // A new instance of the class; arguments go to its registered constructor. Throws when it cannot be made.
    static ObjectPtr createInstance(const ClassInfo* cls, const Args& args = {});
    static bool isInstance(const Dynamic& value, const ClassInfo* cls);
    // The printable name of a value's kind: "TNull", "TInt", "TFloat", "TBool", "TObject", "TFunction",
    // "TClass(String)", "TClass(Array)" or "TClass(" + dotted class name + ")".
    static std::string typeName(const Dynamic& value);
};

}  // namespace rt
