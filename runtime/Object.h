#pragma once
#include <memory>
#include <string>

namespace rt {

class ClassInfo;

// Base of every reflectable object. Objects are shared by reference (std::shared_ptr); the registry in ClassInfo
// finds an object's class from its dynamic type.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    // The registered class of the object's dynamic type (the nearest registered base when the type itself is not).
    const ClassInfo* classInfo() const;
    // The text form used when the object is joined into a text; by default the class's dotted name.
    virtual std::string toString() const;
};

using ObjectPtr = std::shared_ptr<Object>;

}  // namespace rt
