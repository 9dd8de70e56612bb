/*
 * Registers a small class hierarchy, a dynamic object and a holder of statics with the rt
 * registry. It then checks that rt::Reflect and rt::Type read, write and call their members by
 * name. Circle extends Shape, so a lookup on a Circle also reaches Shape's members. Blob is never
 * registered, so it resolves to Circle. Bag derives from DynamicObject, so names it does not
 * declare are kept per object.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "runtime/ClassInfo.h"
#include "runtime/DynamicObject.h"
#include "runtime/Exception.h"
#include "runtime/Reflect.h"

namespace {

class Shape : public rt::Object {
public:
    double x = 0;
    int hits = 0;
    std::string label = "none";
    double get_alpha() const { return _alpha; }
    // Clamps to 0..1 and returns the stored value, so writing 7.0 through the alpha property
    // stores 1.0.
    double set_alpha(double v) { return _alpha = std::clamp(v, 0.0, 1.0); }
    // Returns the new total: hit(3) from zero gives 3, and a later call with no argument adds 0
    // and still gives 3.
    int hit(int times) { return hits += times; }

private:
    // Private, so reflection reaches it only through the registered alpha property.
    double _alpha = 1;
};

class Circle : public Shape {
public:
    double radius = 1;
};

// Not registered: reflection finds its nearest registered base.
class Blob : public Circle {};

class Pair : public rt::Object {
public:
    Pair(double a, double b) : a(a), b(b) {}
    double a, b;
};

class Bag : public rt::DynamicObject {
public:
    bool declared = false;
};

struct Statics {
    static inline int counter = 4;
    static int twice(int v) { return v * 2; }
};

// Registration order fixes the order fields() reports: x, hits, label, alpha, then Circle's
// radius.
RT_CLASS(Shape, void, "test.Shape") {
    c.field("x", &Shape::x).field("hits", &Shape::hits).field("label", &Shape::label);
    c.property("alpha", &Shape::get_alpha, &Shape::set_alpha);
    c.method("hit", &Shape::hit);
}
RT_CLASS(Circle, Shape, "test.geom.Circle") { c.field("radius", &Circle::radius); }
// Registering the two-argument constructor lets createInstance pass arguments; a short list fills
// the rest with 0.
RT_CLASS(Pair, void, "test.Pair") { c.field("a", &Pair::a).field("b", &Pair::b).constructor<double, double>(); }
// Only declared is registered; any other name written to a Bag goes to its own table.
RT_CLASS(Bag, void, "test.Bag") { c.field("declared", &Bag::declared); }
RT_CLASS(Statics, void, "test.Statics") {
    c.staticField("counter", &Statics::counter).staticMethod("twice", &Statics::twice);
}

TEST(Reflect, FieldsPropertiesAndMethodsByName) {
    auto circle = std::make_shared<Circle>();
    rt::Dynamic d(circle);
    rt::Reflect::setField(d, "x", 2.5);
    // An int written into a double member reads back as 4.0.
    rt::Reflect::setField(d, "radius", 4);
    rt::Reflect::setProperty(d, "alpha", 7.0);  // the setter clamps
    rt::Reflect::setField(d, "label", "ring");
    EXPECT_EQ(circle->x, 2.5);
    EXPECT_EQ(circle->radius, 4.0);
    EXPECT_EQ(circle->get_alpha(), 1.0);
    // field() also reads properties, returning the getter's value.
    EXPECT_EQ(rt::Reflect::field(d, "alpha").asNumber(), 1.0);
    EXPECT_EQ(rt::Reflect::field(d, "label").toString(), "ring");
    EXPECT_EQ(rt::Reflect::callMethod(d, "hit", {3}).asInt(), 3);
    EXPECT_EQ(rt::Reflect::callMethod(d, "hit", {}).asInt(), 3);  // a missing argument reads as 0
    // An unknown name reads as null, but writing or calling it throws.
    EXPECT_TRUE(rt::Reflect::field(d, "nothing").isNull());
    EXPECT_THROW(rt::Reflect::setField(d, "nothing", 1), rt::Exception);
    EXPECT_THROW(rt::Reflect::callMethod(d, "nothing"), rt::Exception);
    auto names = rt::Reflect::fields(d);
    EXPECT_EQ(names, (std::vector<std::string>{"x", "hits", "label", "alpha", "radius"}));
}

TEST(Reflect, TextWrittenIntoTypedMembersReadsItsLeadingValue) {
    auto shape = std::make_shared<Shape>();
    // Text written into a numeric member keeps only its leading number: "12.5e1 px" gives 125, "
    // -4 apples" skips the space and gives -4, and "none" gives 0.
    rt::Reflect::setField(shape, "x", "12.5e1 px");
    rt::Reflect::setField(shape, "hits", " -4 apples");
    EXPECT_EQ(shape->x, 125.0);
    EXPECT_EQ(shape->hits, -4);
    rt::Reflect::setField(shape, "hits", "none");
    EXPECT_EQ(shape->hits, 0);
}

TEST(Reflect, ClassesByNameAndFromObjects) {
    const rt::ClassInfo* circleClass = rt::Type::resolveClass("test.geom.Circle");
    ASSERT_NE(circleClass, nullptr);
    EXPECT_EQ(circleClass->shortName(), "Circle");
    EXPECT_EQ(circleClass->base(), rt::Type::resolveClass("test.Shape"));
    auto made = rt::Type::createInstance(circleClass);
    EXPECT_NE(std::dynamic_pointer_cast<Circle>(made), nullptr);
    EXPECT_EQ(rt::Type::getClassName(rt::Type::getClass(made)), "test.geom.Circle");
    EXPECT_EQ(rt::Type::resolveClass("test.Missing"), nullptr);

    auto blob = std::make_shared<Blob>();
    // getClass gives the nearest registered base, so Circle's fields work on a Blob.
    EXPECT_EQ(rt::Type::getClass(blob), circleClass);
    rt::Reflect::setField(blob, "radius", 9);
    EXPECT_EQ(blob->radius, 9);
    EXPECT_TRUE(rt::Type::isInstance(blob, rt::Type::resolveClass("test.Shape")));
    EXPECT_FALSE(rt::Type::isInstance(blob, rt::Type::resolveClass("test.Pair")));

    auto pair = std::dynamic_pointer_cast<Pair>(rt::Type::createInstance(rt::Type::resolveClass("test.Pair"), {3}));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->a, 3);
    EXPECT_EQ(pair->b, 0);  // missing arguments count as 0
}

TEST(Reflect, UndeclaredValuesLiveInTheObjectsOwnTable) {
    auto bag = std::make_shared<Bag>();
    rt::Reflect::setField(bag, "declared", true);
    // SPACE is undeclared, so fields() lists the declared members first, then the table's keys.
    rt::Reflect::setField(bag, "SPACE", false);
    EXPECT_TRUE(bag->declared);
    EXPECT_TRUE(rt::Reflect::hasField(bag, "SPACE"));
    EXPECT_EQ(rt::Reflect::field(bag, "SPACE"), rt::Dynamic(false));
    EXPECT_EQ(rt::Reflect::fields(bag), (std::vector<std::string>{"declared", "SPACE"}));
}

TEST(Reflect, StaticsByName) {
    // A Dynamic holding a ClassInfo aims reflection at that class's static members.
    rt::Dynamic cls(rt::Type::resolveClass("test.Statics"));
    rt::Reflect::setField(cls, "counter", 9);
    EXPECT_EQ(Statics::counter, 9);
    EXPECT_EQ(rt::Reflect::callMethod(cls, "twice", {21}).asInt(), 42);
    // Static fields and static methods are both listed, in registration order.
    EXPECT_EQ(rt::Reflect::fields(cls), (std::vector<std::string>{"counter", "twice"}));
}

TEST(Reflect, TypeNames) {
    EXPECT_EQ(rt::Type::typeName({}), "TNull");
    EXPECT_EQ(rt::Type::typeName(3), "TInt");
    EXPECT_EQ(rt::Type::typeName(3.5), "TFloat");
    EXPECT_EQ(rt::Type::typeName(true), "TBool");
    EXPECT_EQ(rt::Type::typeName(rt::Dynamic::anon()), "TObject");
    // A string reports as a class, not a primitive; registered classes report their full dotted
    // name.
    EXPECT_EQ(rt::Type::typeName("csv"), "TClass(String)");
    EXPECT_EQ(rt::Type::typeName(rt::Dynamic::array()), "TClass(Array)");
    EXPECT_EQ(rt::Type::typeName(std::make_shared<Circle>()), "TClass(test.geom.Circle)");
}

}  // namespace
