/*
 * Supplies the default copying between persistent objects and the lookup of readers an object
 * defines for itself. Assign hands the work to the source's AssignTo, so either class can
 * implement a conversion; when neither does, the base AssignTo raises EConvertError.
 */
#include "platform/classes/Persistent.h"

#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/rtti/ClassBuilder.h"

namespace plat {

const TClassInfo& TPersistent::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TPersistent, TObject>("TPersistent").Build();
    return info;
}

void TPersistent::Assign(const TPersistent& source)
{
    source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& dest) const
{
    throw EConvertError("Cannot assign a " + ClassName() + " to a " + dest.ClassName());
}

void TPersistent::DefineProperties(TFiler&)
{
}

void TFiler::DefineBinaryProperty(const std::string& name, BinaryReader reader)
{
    m_binaries.push_back({name, std::move(reader)});
}

void TFiler::DefineStringsProperty(const std::string& name, StringsReader reader)
{
    m_strings.push_back({name, std::move(reader)});
}

const TFiler::BinaryReader* TFiler::FindBinary(const std::string& name) const
{
    // Searched in order of definition, so the first of two equal names wins. The result points
    // into the vector and holds only until another binary property is defined.
    for (const Binary& entry : m_binaries) {
        if (SameText(entry.Name, name))
            return &entry.Reader;
    }
    return nullptr;
}

const TFiler::StringsReader* TFiler::FindStrings(const std::string& name) const
{
    for (const Strings& entry : m_strings) {
        if (SameText(entry.Name, name))
            return &entry.Reader;
    }
    return nullptr;
}

} // namespace plat
