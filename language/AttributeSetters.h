#pragma once

#include "platform/classes/Component.h"
#include "platform/rtti/ClassInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qvx {

// The properties a package's attribute names reach, resolved once per class
// of component: a package sets the same few paths ("Caption", "Font.Name")
// on hundreds of components, and finding each part by name and converting
// through a Variant every time was most of applying it. Only paths of plain
// property names are kept here; a part with "_" (an index, a line) is left
// to the reader's own walk.
class TAttributeSetters {
public:
    // Sets the property the plain path `name` reaches from component to the
    // text, as the reader's walk would: a part that names no property, or a
    // property holding no object on the way, leaves the attribute ignored,
    // and so does an error of the conversion or of the setter. False when
    // the path is no plain one and nothing was done.
    // The type is the component's class.
    bool Set(const plat::TClassInfo& type, plat::TComponent& component, const char* name, const char* text);

private:
    // Enough for "Font.Name" and the like; a longer path takes the walk.
    static constexpr std::size_t kMaxParts = 4;

    // The property found for one part in the class of the object reached so
    // far. A class of none stands for a part not resolved yet.
    struct TStep {
        const plat::TClassInfo* Owner = nullptr;
        const plat::TPropInfo* Prop = nullptr;
    };
    struct TKey;
    struct TSetter {
        const TKey* Key = nullptr;
        // The setter asked for after this one the last time: components of
        // a package tend to carry the same attributes in the same order, so
        // this is tried before the table.
        TSetter* Next = nullptr;
        bool Plain = false;
        std::uint8_t Count = 0;
        std::array<std::string_view, kMaxParts> Parts;
        std::array<TStep, kMaxParts> Steps;
        // The last text an Integer property at the end took, and its number:
        // the labels of a package carry the same identifier one after
        // another ("GB2312_CHARSET"), and finding it in its type's map was a
        // seventh of setting an attribute.
        const plat::TPropInfo* LastProp = nullptr;
        std::string LastText;
        std::int64_t LastNumber = 0;
    };
    enum class TOutcome { Done, Stale };

    struct TKey {
        const plat::TClassInfo* Class;
        std::string Name;
    };
    struct TKeyView {
        const plat::TClassInfo* Class;
        std::string_view Name;
    };
    struct THash {
        using is_transparent = void;
        std::size_t operator()(const TKey& key) const { return (*this)(TKeyView{key.Class, key.Name}); }
        std::size_t operator()(const TKeyView& key) const;
    };
    struct TEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const
        {
            return a.Class == b.Class && std::string_view(a.Name) == std::string_view(b.Name);
        }
    };

    TSetter& SetterFor(const plat::TClassInfo& type, plat::TComponent& component, const char* name);
    TSetter& Lookup(const plat::TClassInfo& type, plat::TComponent& component, std::string_view name);
    static void Split(TSetter& setter, std::string_view name);
    static void Resolve(TSetter& setter, plat::TObject& root);
    static TOutcome Apply(TSetter& setter, plat::TObject& root, const char* text);
    static void Assign(TSetter& setter, plat::TObject& object, const plat::TPropInfo& prop, const char* text);

    // The parts of a setter point into its key's own text.
    std::unordered_map<TKey, TSetter, THash, TEqual> m_setters;
    TSetter* m_previous = nullptr;
};

} // namespace qvx
