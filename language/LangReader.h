#pragma once

#include "language/AttributeSetters.h"
#include "language/DOMDocument.h"
#include "platform/classes/Component.h"
#include "platform/core/StringList.h"
#include "platform/core/Variant.h"
#include "platform/rtti/Method.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace qvx {

// Told of each component and the package element about to be, or just,
// applied to it.
using TLoadComponentEvent = plat::TEvent<plat::TComponent*, pugi::xml_node>;

// Applies one package element to one component: each attribute names a
// property path and carries the text to assign.
class ILangRead {
public:
    virtual ~ILangRead() = default;
    virtual plat::TComponent* GetComponent() const = 0;
    virtual pugi::xml_node GetNode() const = 0;
    virtual void SetComponent(plat::TComponent* component) = 0;
    virtual void SetNode(pugi::xml_node node) = 0;
    // An integer index takes the attribute at that position, a text one the
    // attribute of that name; any other index, or none found, does nothing.
    virtual void ReadItem(const plat::Variant& index) = 0;
    // Every attribute of the element in document order, as ReadItem at each
    // position would take it.
    virtual void ReadItems() = 0;
};

class TComponentRead : public ILangRead {
public:
    // With setters, plain property paths are set through them (kept by the
    // caller for the whole package); without, every attribute takes the walk.
    TComponentRead(plat::TComponent* component, pugi::xml_node node, TAttributeSetters* setters = nullptr);

    plat::TComponent* GetComponent() const override { return m_component; }
    pugi::xml_node GetNode() const override { return m_node; }
    void SetComponent(plat::TComponent* component) override;
    void SetNode(pugi::xml_node node) override { m_node = node; }
    void ReadItem(const plat::Variant& index) override;
    void ReadItems() override;

protected:
    // Errors in setting the property are swallowed: a package may name
    // properties the component does not have.
    virtual void ReadAttribute(const pugi::xml_attribute& attribute);

private:
    void WalkAttribute(std::string_view name, const char* value);

    plat::TComponent* m_component;
    // The component's class, asked once rather than for every attribute.
    const plat::TClassInfo* m_componentClass;
    pugi::xml_node m_node;
    TAttributeSetters* m_setters;
};

// Keeps the combo box's selected item across new item texts.
class TCustomComboBoxRead : public TComponentRead {
public:
    using TComponentRead::TComponentRead;
    void ReadItems() override;
};

class TReaderFactory {
public:
    static std::unique_ptr<ILangRead> CreateReader(plat::TComponent* component, pugi::xml_node node,
                                                   TAttributeSetters* setters = nullptr);
};

// Applies an open package to a component tree: the root element to a form
// or data module, the first element named like each component to it, then
// the same for every owned component.
class TLangReader {
public:
    explicit TLangReader(std::shared_ptr<TDOMDocument> document);
    virtual ~TLangReader() = default;
    TLangReader(const TLangReader&) = delete;
    TLangReader& operator=(const TLangReader&) = delete;

    virtual void ReadComponent(plat::TComponent& component);

    plat::TStringList& ExcludeControls() { return m_excludeControls; }
    // The name, trimmed, equals an entry, trimmed, in any case.
    bool IsExcluded(std::string_view name) const;

    TLoadComponentEvent AfterLoadComponent;
    TLoadComponentEvent BeforeLoadComponent;

protected:
    virtual void DoAfterLoadComponent(plat::TComponent& component, pugi::xml_node node);
    virtual void DoBeforeLoadComponent(plat::TComponent& component, pugi::xml_node node);

private:
    void Apply(plat::TComponent& component, pugi::xml_node node);
    std::unique_ptr<ILangRead> TakeReader(const plat::TClassInfo& type, plat::TComponent& component,
                                          pugi::xml_node node);

    plat::TStringList m_excludeControls;
    std::shared_ptr<TDOMDocument> m_document;
    TAttributeSetters m_setters;
    std::unique_ptr<ILangRead> m_spareReader;
    const plat::TClassInfo* m_spareClass = nullptr;
    // Whether the root element applies to components of the last class read.
    const plat::TClassInfo* m_lastClass = nullptr;
    bool m_lastIsRoot = false;
};

} // namespace qvx
