/*
 * Gives access to published properties by name and writes text into dataset fields. The property
 * functions all go through FindProp, which looks the name up in the object's class and then
 * applies a kind test passed as a function; a null result becomes the neutral value in getters and
 * no action in setters. AssignFieldText stands apart: it lifts the field's read-only flag, chooses
 * how to write by data type and lets a guard object put the flag back.
 */
#include "environment/LibRTTI.h"

#include "platform/core/CodePage.h"
#include "platform/core/StrUtils.h"
#include "platform/db/Field.h"
#include "platform/rtti/ClassInfo.h"
#include "platform/rtti/PropAccess.h"

namespace qvx {

namespace {

// The published property of that name and, when wanted, of that kind group.
const plat::TPropInfo* FindProp(const plat::TObject* object, std::string_view name, bool (*fits)(plat::TTypeKind))
{
    if (!object || name.empty())
        return nullptr;
    const plat::TPropInfo* prop = object->ClassType().FindProperty(name);
    // The kind test protects the typed accessors: GetStrProp, for example, is reached only with a
    // property of kind String.
    return prop && fits(prop->Kind()) ? prop : nullptr;
}

bool AnyKind(plat::TTypeKind)
{
    return true;
}

bool TextKind(plat::TTypeKind kind)
{
    return kind == plat::TTypeKind::String;
}

bool MethodKind(plat::TTypeKind kind)
{
    return kind == plat::TTypeKind::Method;
}

// Text cut to at most size bytes without splitting a double-byte character.
std::string CutToSize(const std::string& text, int size)
{
    // A size of zero or less counts as no limit.
    if (size <= 0 || int(text.size()) <= size)
        return text;
    const int codePage = plat::AnsiCodePage();
    int pos = 0;
    // The walk has to start at the first byte, because a trail byte can have the same value as a
    // lead byte and can't be told apart on its own.
    while (pos < size) {
        const bool lead = plat::IsLeadByte(static_cast<unsigned char>(text[std::size_t(pos)]), codePage);
        if (lead && pos == size - 1)
            return text.substr(0, std::size_t(size - 1));
        pos += lead ? 2 : 1;
    }
    return text;
}

// Puts the field's read-only flag back however the write ends.
class ReadOnlyRestorer {
public:
    explicit ReadOnlyRestorer(plat::TField& field) : m_field(field), m_readOnly(field.ReadOnly()) {}
    ~ReadOnlyRestorer() { m_field.SetReadOnly(m_readOnly); }
    ReadOnlyRestorer(const ReadOnlyRestorer&) = delete;
    ReadOnlyRestorer& operator=(const ReadOnlyRestorer&) = delete;

private:
    plat::TField& m_field;
    bool m_readOnly;
};

} // namespace

bool HasPropByName(const plat::TObject* component, std::string_view propName)
{
    return FindProp(component, propName, AnyKind) != nullptr;
}

std::string GetStrPropByName(const plat::TObject* component, std::string_view propName)
{
    const plat::TPropInfo* prop = FindProp(component, propName, TextKind);
    return prop ? plat::GetStrProp(*component, *prop) : std::string();
}

void SetStrPropByName(plat::TObject* component, std::string_view propName, const std::string& value)
{
    if (const plat::TPropInfo* prop = FindProp(component, propName, TextKind))
        plat::SetStrProp(*component, *prop, value);
}

int GetOrdPropByName(const plat::TObject* component, std::string_view propName)
{
    const plat::TPropInfo* prop = FindProp(component, propName, plat::IsOrdinalKind);
    // Zero can be a real value or mean that no ordinal property was found. HasPropByName doesn't
    // fully settle it, since it accepts a property of any kind.
    return prop ? static_cast<int>(plat::GetOrdProp(*component, *prop)) : 0;
}

void SetOrdPropByName(plat::TObject* component, std::string_view propName, int value)
{
    if (const plat::TPropInfo* prop = FindProp(component, propName, plat::IsOrdinalKind))
        plat::SetOrdProp(*component, *prop, value);
}

plat::TMethod GetMethodPropByName(const plat::TObject* object, std::string_view propName)
{
    const plat::TPropInfo* prop = FindProp(object, propName, MethodKind);
    return prop ? plat::GetMethodProp(*object, *prop) : plat::TMethod{};
}

void SetMethodPropByName(plat::TObject* object, std::string_view propName, const plat::TMethod& handler)
{
    if (const plat::TPropInfo* prop = FindProp(object, propName, MethodKind))
        plat::SetMethodProp(*object, *prop, handler);
}

std::string GetComponentName(const plat::TComponent* component)
{
    return component ? component->Name() : std::string();
}

bool AssignFieldText(plat::TField* field, const std::string& text, bool useEditText)
{
    if (!field)
        return false;
    // Must come before the flag is cleared, because the constructor records the value that the
    // destructor will restore.
    ReadOnlyRestorer restorer(*field);
    field->SetReadOnly(false);
    const plat::TFieldType type = field->DataType();
    // Typed text is passed on whole; the field's Size plays no part on this path.
    if (useEditText && (type == plat::ftSmallint || type == plat::ftInteger || type == plat::ftFloat))
        field->SetText(text);
    else
        field->SetAsString(type == plat::ftMemo ? text : CutToSize(text, field->Size()));
    return true;
}

} // namespace qvx
