#pragma once

namespace rt {
template <class T, class B>
class ClassBuilder;
}

// Inside a class body: lets the class's registration (RT_CLASS in its .cpp, same namespace) reach its non-public
// members, so storage behind a property stays private while the registry still finds it by name.
#define RT_CLASS_FRIEND(Type, Base) friend void rtDescribe(::rt::ClassBuilder<Type, Base>& c)
