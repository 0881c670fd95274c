/*
 * Keeps a dataset's index definitions as a collection of items whose name, fields and options are
 * published as properties. Each setter stores its value first and then calls Changed(false), so
 * whoever reacts to the change reads the new value. TIndexDefs gives TIndexDef's class to the base
 * collection, and its downcasts rest on that.
 */
#include "platform/db/IndexDefs.h"

#include "platform/core/StrUtils.h"
#include "platform/rtti/ClassBuilder.h"

namespace plat {

namespace {

const TTypeInfo& IndexOptionsTypeInfo()
{
    // The names stand in the order of TIndexOption's members, and both must change together. The
    // statics are built once and outlive their users.
    static const TTypeInfo element = TTypeInfo::Enumeration("TIndexOption", {"ixPrimary", "ixUnique", "ixDescending", "ixCaseInsensitive"});
    static const TTypeInfo set = TTypeInfo::SetOf("TIndexOptions", element);
    return set;
}

} // namespace

const TClassInfo& TIndexDef::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TIndexDef, TCollectionItem>("TIndexDef")
        .String("Name", &TIndexDef::Name, &TIndexDef::SetName)
        .String("Fields", &TIndexDef::Fields, &TIndexDef::SetFields)
        .Ordinal("Options", &TIndexDef::Options, &TIndexDef::SetOptions, IndexOptionsTypeInfo(), TIndexOptions{})
        .Build();
    return info;
}

TIndexDef::TIndexDef(TCollection* collection)
    : TCollectionItem(collection)
{
}

void TIndexDef::SetName(const std::string& name)
{
    m_name = name;
    Changed(false);
}

void TIndexDef::SetFields(const std::string& fields)
{
    m_fields = fields;
    Changed(false);
}

void TIndexDef::SetOptions(TIndexOptions options)
{
    m_options = options;
    Changed(false);
}

const TClassInfo& TIndexDefs::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TIndexDefs, TCollection>("TIndexDefs").Build();
    return info;
}

TIndexDefs::TIndexDefs(TPersistent* owner)
    : TCollection(owner, TIndexDef::StaticClass())
{
}

TIndexDef& TIndexDefs::Add(const std::string& name, const std::string& fields, TIndexOptions options)
{
    // The item joins the collection before it has a name, and each setter then reports a change of
    // its own.
    auto& def = static_cast<TIndexDef&>(*TCollection::Add());
    def.SetName(name);
    def.SetFields(fields);
    def.SetOptions(options);
    return def;
}

TIndexDef& TIndexDefs::Item(int index) const
{
    return static_cast<TIndexDef&>(*Items(index));
}

TIndexDef* TIndexDefs::Find(std::string_view name) const
{
    // A linear search; of several equal names the first wins.
    for (int i = 0; i < Count(); ++i) {
        if (SameText(Item(i).Name(), name))
            return &Item(i);
    }
    return nullptr;
}

} // namespace plat
