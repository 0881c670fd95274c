#pragma once

#include "platform/rtti/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

class TFiler;

// An object whose state can be copied from another (Assign) and read from a
// form resource, including properties it defines beyond its published ones
// (binary picture data and the like, see DefineProperties).
class TPersistent : public TObject {
    PLAT_CLASS(TPersistent)

    // Copies source into this object. The default asks source to AssignTo
    // this object, which raises EConvertError "Cannot assign a X to a Y".
    virtual void Assign(const TPersistent& source);
    // The object that owns this one in the resource tree (a collection for
    // its items, a component for its sub-objects), or none.
    virtual TPersistent* GetOwner() const { return nullptr; }
    // Declares the non-published properties the resource reader may meet.
    virtual void DefineProperties(TFiler& filer);

protected:
    virtual void AssignTo(TPersistent& dest) const;
};

// Collects the readers of the properties an object defines for itself.
class TFiler {
public:
    using BinaryReader = std::function<void(const std::vector<std::uint8_t>& data)>;
    using StringsReader = std::function<void(const std::vector<std::string>& lines)>;

    void DefineBinaryProperty(const std::string& name, BinaryReader reader);
    void DefineStringsProperty(const std::string& name, StringsReader reader);

    // Without regard to case; none when not defined.
    const BinaryReader* FindBinary(const std::string& name) const;
    const StringsReader* FindStrings(const std::string& name) const;

private:
    struct Binary {
        std::string Name;
        BinaryReader Reader;
    };
    struct Strings {
        std::string Name;
        StringsReader Reader;
    };
    std::vector<Binary> m_binaries;
    std::vector<Strings> m_strings;
};

} // namespace plat
