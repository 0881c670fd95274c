#pragma once

#include "platform/rtti/Forward.h"

#include <string>

namespace plat {

// Root of every class that carries metadata. A class publishes its metadata
// with PLAT_CLASS in its body and one StaticClass() table beside it.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();

    static const TClassInfo& StaticClass();
    virtual const TClassInfo& ClassType() const { return StaticClass(); }

    const std::string& ClassName() const;
    bool InheritsFrom(const TClassInfo& ancestor) const;
    template <class T>
    bool Is() const { return InheritsFrom(T::StaticClass()); }
};

} // namespace plat

// Declares the metadata hooks of a class derived from TObject; put it first in
// the class body. Leaves the access at public.
#define PLAT_CLASS(Name)                                                    \
public:                                                                     \
    static const ::plat::TClassInfo& StaticClass();                         \
    const ::plat::TClassInfo& ClassType() const override { return StaticClass(); }
