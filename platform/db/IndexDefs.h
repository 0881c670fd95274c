#pragma once

#include "platform/classes/Collection.h"
#include "platform/rtti/Ordinal.h"

#include <string>
#include <string_view>

namespace plat {

enum class TIndexOption : std::uint8_t { ixPrimary, ixUnique, ixDescending, ixCaseInsensitive };
using TIndexOptions = TSet<TIndexOption>;
using enum TIndexOption;

// A named order of a client dataset's rows: Fields "A;B", optionally
// descending or without regard to case. Published, so that form resources
// carry a dataset's indexes.
class TIndexDef : public TCollectionItem {
    PLAT_CLASS(TIndexDef)
public:
    explicit TIndexDef(TCollection* collection);

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name);
    const std::string& Fields() const { return m_fields; }
    void SetFields(const std::string& fields);
    TIndexOptions Options() const { return m_options; }
    void SetOptions(TIndexOptions options);
    std::string DisplayName() const override { return m_name; }

private:
    std::string m_name;
    std::string m_fields;
    TIndexOptions m_options;
};

class TIndexDefs : public TCollection {
    PLAT_CLASS(TIndexDefs)
public:
    explicit TIndexDefs(TPersistent* owner);

    TIndexDef& Add(const std::string& name, const std::string& fields, TIndexOptions options = {});
    TIndexDef& Item(int index) const;
    // Names compare without regard to case; none when missing.
    TIndexDef* Find(std::string_view name) const;
};

} // namespace plat
