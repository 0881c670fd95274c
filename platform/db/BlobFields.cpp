/*
 * Converts assigned values to byte strings and shows a placeholder instead of the content. Both
 * base classes refuse arrays and dispatch values; after that the binary fields cut to Size, while
 * the blob fields keep any length. The derived classes supply their field type and inherit the
 * rest, except that the memo has its own GetText.
 */
#include "platform/db/BlobFields.h"

#include "platform/rtti/ClassBuilder.h"

namespace plat {

namespace {

// The case of the letters carries the state: "BYTES" becomes "(BYTES)" with a value and "(bytes)"
// without one. Only A to Z are changed, so the result does not depend on the locale.
std::string Placeholder(const char* name, bool empty)
{
    std::string text = name;
    if (empty) {
        for (char& c : text)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return "(" + text + ")";
}

} // namespace

const TClassInfo& TBinaryField::StaticClass()
{
    // Built on the first call; later calls return the same object.
    static const TClassInfo& info = TClassBuilder<TBinaryField, TField>("TBinaryField").Build();
    return info;
}

TBinaryField::TBinaryField(TComponent* owner)
    : TBinaryField(owner, ftBytes, 16)
{
}

TBinaryField::TBinaryField(TComponent* owner, TFieldType type, int size)
    : TField(owner, type, size)
{
}

Variant TBinaryField::ConvertValue(const Variant& value) const
{
    if (value.IsArray() || value.IsDispatch())
        RaiseTypeError("Bytes");
    std::string bytes = value.AsString();
    // A Size of 0 sets no limit. With Size 16, a value of 20 bytes keeps its first 16, and a
    // shorter one is not padded.
    if (Size() > 0 && static_cast<int>(bytes.size()) > Size())
        bytes.resize(static_cast<size_t>(Size()));
    return Variant(std::move(bytes));
}

std::string TBinaryField::GetText(bool) const
{
    // Only null counts as empty here, unlike in a blob, where a zero-length value does too.
    return Placeholder("BYTES", IsNull());
}

const TClassInfo& TBytesField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TBytesField, TBinaryField>("TBytesField").Build();
    return info;
}

TBytesField::TBytesField(TComponent* owner)
    : TBinaryField(owner, ftBytes, 16)
{
}

const TClassInfo& TVarBytesField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TVarBytesField, TBinaryField>("TVarBytesField").Build();
    return info;
}

TVarBytesField::TVarBytesField(TComponent* owner)
    : TBinaryField(owner, ftVarBytes, 16)
{
}

const TClassInfo& TBlobField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TBlobField, TField>("TBlobField").Build();
    return info;
}

TBlobField::TBlobField(TComponent* owner)
    : TBlobField(owner, ftBlob)
{
}

TBlobField::TBlobField(TComponent* owner, TFieldType type)
    : TField(owner, type)
{
}

Variant TBlobField::ConvertValue(const Variant& value) const
{
    if (value.IsArray() || value.IsDispatch())
        RaiseTypeError("Blob");
    return Variant(value.AsString());
}

std::string TBlobField::GetText(bool) const
{
    return Placeholder("BLOB", IsNull() || AsString().empty());
}

const TClassInfo& TMemoField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TMemoField, TBlobField>("TMemoField").Build();
    return info;
}

TMemoField::TMemoField(TComponent* owner)
    : TBlobField(owner, ftMemo)
{
}

std::string TMemoField::GetText(bool displayText) const
{
    // The placeholder is for display only; a caller that asks for the text to edit gets the
    // content itself.
    if (displayText)
        return Placeholder("MEMO", IsNull() || AsString().empty());
    return AsString();
}

const TClassInfo& TGraphicField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TGraphicField, TBlobField>("TGraphicField").Build();
    return info;
}

TGraphicField::TGraphicField(TComponent* owner)
    : TBlobField(owner, ftGraphic)
{
}

} // namespace plat
