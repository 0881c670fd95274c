#include "language/LangReader.h"

#include "language/LangCommon.h"
#include "platform/classes/Collection.h"
#include "platform/core/StrUtils.h"
#include "platform/rtti/ClassInfo.h"
#include "platform/rtti/PropAccess.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

#include <optional>

namespace qvx {

namespace {

// A package may grow a string list to the line it names; a line number past
// this is taken as damage and ignored rather than allocated.
constexpr int kMaxPackageLine = 100000;
constexpr std::string_view kDataModuleClass = "TDataModule";

// What a property path has reached: an object, or one of the parts that
// are no TObject on this platform (string lists, list items, tree nodes).
struct TLangTarget {
    plat::TObject* Object = nullptr;
    plat::TStringList* Lines = nullptr;
    plat::TListItem* ListItem = nullptr;
    plat::TTreeNode* TreeNode = nullptr;
    bool IsNone() const { return !Object && !Lines && !ListItem && !TreeNode; }
};

struct TPathPart {
    std::string_view Name;
    std::optional<int> Index;
    bool HasUnderscore = false;
};

TPathPart SplitPart(std::string_view text)
{
    TPathPart part;
    const std::string_view trimmed = plat::TrimView(text);
    const std::size_t underscore = trimmed.find('_');
    part.Name = trimmed.substr(0, underscore);
    if (underscore != std::string_view::npos) {
        part.HasUnderscore = true;
        int index = 0;
        if (plat::TryStrToInt(trimmed.substr(underscore + 1), index))
            part.Index = index;
    }
    return part;
}

TLangTarget ClassPropertyTarget(const TLangTarget& from, std::string_view name)
{
    if (!from.Object)
        return {};
    if (plat::TObject* object = GetClassProperty(from.Object, name))
        return {object};
    if (const plat::TPropInfo* prop = plat::GetPropInfo(*from.Object, name))
        return {nullptr, plat::GetClassProp<plat::TStringList>(*from.Object, *prop)};
    return {};
}

TLangTarget CollectionItem(plat::TObject& target, std::string_view, int index)
{
    auto& collection = static_cast<plat::TCollection&>(target);
    return {index >= 0 && index < collection.Count() ? collection.Items(index) : &target};
}

TLangTarget ListViewPart(plat::TObject& target, std::string_view name, int index)
{
    auto& view = static_cast<plat::TListView&>(target);
    if (plat::SameText(name, "Columns") && index >= 0 && index < view.Columns().Count())
        return {view.Columns().Items(index)};
    if (plat::SameText(name, "Items") && index >= 0 && index < view.Items().Count())
        return {nullptr, nullptr, view.Items().Item(index)};
    return {&target};
}

TLangTarget TreeViewPart(plat::TObject& target, std::string_view name, int index)
{
    auto& tree = static_cast<plat::TTreeView&>(target);
    if (plat::SameText(name, "Items") && index >= 0 && index < tree.Items().Count())
        return {nullptr, nullptr, nullptr, tree.Items().Item(index)};
    return {&target};
}

// How "Items_N" or "Columns_N" steps into a container: its part N, or the
// container itself when N is out of range. A container class added to the
// platform takes one entry here.
struct TIndexedStep {
    const plat::TClassInfo& (*Class)();
    TLangTarget (*Step)(plat::TObject& target, std::string_view name, int index);
};

const TIndexedStep kIndexedSteps[] = {
    {&plat::TCollection::StaticClass, &CollectionItem},
    {&plat::TListView::StaticClass, &ListViewPart},
    {&plat::TTreeView::StaticClass, &TreeViewPart},
};

// One part of the walk; none ends it with the attribute ignored.
TLangTarget StepIndexed(const TLangTarget& target, const TPathPart& part)
{
    if (target.Object) {
        for (const TIndexedStep& step : kIndexedSteps)
            if (target.Object->InheritsFrom(step.Class()))
                return step.Step(*target.Object, part.Name, *part.Index);
    }
    return ClassPropertyTarget(target, part.Name);
}

void AssignLine(plat::TStringList& lines, const std::optional<int>& index, const char* value)
{
    if (!index || *index < 0 || *index > kMaxPackageLine)
        return;
    while (lines.Count() <= *index)
        lines.Add(std::string());
    lines.Put(*index, value);
}

bool IsFormOrDataModule(const plat::TClassInfo& type)
{
    if (type.InheritsFrom(plat::TCustomForm::StaticClass()))
        return true;
    // Data modules join the platform later; they are known by class name.
    for (const plat::TClassInfo* info = &type; info; info = info->ClassParent())
        if (std::string_view(info->ClassName()) == kDataModuleClass)
            return true;
    return false;
}

} // namespace

TComponentRead::TComponentRead(plat::TComponent* component, pugi::xml_node node, TAttributeSetters* setters)
    : m_component(component)
    , m_componentClass(component ? &component->ClassType() : nullptr)
    , m_node(node)
    , m_setters(setters)
{
}

void TComponentRead::SetComponent(plat::TComponent* component)
{
    m_component = component;
    m_componentClass = component ? &component->ClassType() : nullptr;
}

// Straight along the attributes: through ReadItem each position was a walk
// from the first attribute and a Variant, a fifth of applying a package.
void TComponentRead::ReadItems()
{
    for (pugi::xml_attribute attribute = m_node.first_attribute(); attribute; attribute = attribute.next_attribute())
        ReadAttribute(attribute);
}

void TComponentRead::ReadItem(const plat::Variant& index)
{
    const plat::Variant& key = index.Deref();
    pugi::xml_attribute attribute;
    if (key.Type() == plat::VarType::Integer) {
        std::int64_t position = key.AsInteger();
        for (attribute = m_node.first_attribute(); attribute && position > 0; attribute = attribute.next_attribute())
            --position;
        if (position < 0)
            attribute = pugi::xml_attribute();
    } else if (key.Type() == plat::VarType::String) {
        attribute = m_node.attribute(key.AsString().c_str());
    }
    if (attribute)
        ReadAttribute(attribute);
}

void TComponentRead::ReadAttribute(const pugi::xml_attribute& attribute)
{
    const char* name = attribute.name();
    const char* value = attribute.value();
    if (!m_component || !m_setters || !m_setters->Set(*m_componentClass, *m_component, name, value))
        WalkAttribute(name, value);
}

void TComponentRead::WalkAttribute(std::string_view name, const char* value)
{
    TLangTarget target{m_component};

    // The parts before the last "." are walked; the last names the property.
    const std::size_t lastDot = name.rfind('.');
    TPathPart last = SplitPart(lastDot == std::string_view::npos ? name : name.substr(lastDot + 1));
    std::string_view walk = lastDot == std::string_view::npos ? std::string_view() : name.substr(0, lastDot + 1);
    for (std::size_t dot; (dot = walk.find('.')) != std::string_view::npos; walk.remove_prefix(dot + 1)) {
        const TPathPart part = SplitPart(walk.substr(0, dot));
        if (!part.HasUnderscore) {
            target = ClassPropertyTarget(target, part.Name);
        } else if (part.Index && (plat::SameText(part.Name, "Items") || plat::SameText(part.Name, "Columns"))) {
            target = StepIndexed(target, part);
        } else {
            last = TPathPart{part.Name, std::nullopt, false};
            break;
        }
        if (target.IsNone())
            return;
    }

    if (target.Object == m_component && last.Index && *last.Index >= 0)
        target = ClassPropertyTarget(target, last.Name);
    if (target.Lines)
        AssignLine(*target.Lines, last.Index, value);
    else if (target.ListItem && plat::SameText(last.Name, "Caption"))
        target.ListItem->SetCaption(value);
    else if (target.TreeNode && plat::SameText(last.Name, "Text"))
        target.TreeNode->SetText(value);
    else if (target.Object)
        TrySetPropertyByPath(*target.Object, last.Name, plat::Variant(value));
}

void TCustomComboBoxRead::ReadItems()
{
    auto* combo = static_cast<plat::TComboBox*>(GetComponent());
    const int index = combo->ItemIndex();
    TComponentRead::ReadItems();
    combo->SetItemIndex(index);
}

std::unique_ptr<ILangRead> TReaderFactory::CreateReader(plat::TComponent* component, pugi::xml_node node,
                                                         TAttributeSetters* setters)
{
    if (component && component->Is<plat::TComboBox>())
        return std::make_unique<TCustomComboBoxRead>(component, node, setters);
    return std::make_unique<TComponentRead>(component, node, setters);
}

TLangReader::TLangReader(std::shared_ptr<TDOMDocument> document)
    : m_document(std::move(document))
{
}

bool TLangReader::IsExcluded(std::string_view name) const
{
    // Most forms exclude nothing: no name is trimmed for an empty list.
    if (m_excludeControls.Count() == 0)
        return false;
    const std::string_view trimmed = plat::TrimView(name);
    for (const std::string& entry : m_excludeControls)
        if (plat::SameText(plat::TrimView(entry), trimmed))
            return true;
    return false;
}

void TLangReader::ReadComponent(plat::TComponent& component)
{
    const pugi::xml_node root = m_document ? m_document->DocumentElement() : pugi::xml_node();
    if (!root)
        return;
    const plat::TClassInfo& type = component.ClassType();
    // Components come in runs of one class; its answer is kept for the next.
    if (&type != m_lastClass) {
        m_lastClass = &type;
        m_lastIsRoot = IsFormOrDataModule(type);
    }
    if (m_lastIsRoot)
        Apply(component, root);
    if (!component.Name().empty() && !IsExcluded(component.Name())) {
        const pugi::xml_node element = m_document->FirstElementNamed(component.Name());
        if (element)
            Apply(component, element);
    }
    for (int i = 0; i < component.ComponentCount(); ++i)
        ReadComponent(*component.Components(i));
}

void TLangReader::Apply(plat::TComponent& component, pugi::xml_node node)
{
    DoBeforeLoadComponent(component, node);
    const plat::TClassInfo& type = component.ClassType();
    std::unique_ptr<ILangRead> reader = TakeReader(type, component, node);
    reader->ReadItems();
    m_spareReader = std::move(reader);
    m_spareClass = &type;
    DoAfterLoadComponent(component, node);
}

// The factory chooses by the component's class alone, so the reader of the
// component before serves the next of the same class. It is taken out while
// in use: a handler that reads a component meanwhile makes its own.
std::unique_ptr<ILangRead> TLangReader::TakeReader(const plat::TClassInfo& type, plat::TComponent& component,
                                                   pugi::xml_node node)
{
    if (!m_spareReader || m_spareClass != &type)
        return TReaderFactory::CreateReader(&component, node, &m_setters);
    m_spareReader->SetComponent(&component);
    m_spareReader->SetNode(node);
    return std::move(m_spareReader);
}

void TLangReader::DoAfterLoadComponent(plat::TComponent& component, pugi::xml_node node)
{
    AfterLoadComponent(&component, node);
}

void TLangReader::DoBeforeLoadComponent(plat::TComponent& component, pugi::xml_node node)
{
    BeforeLoadComponent(&component, node);
}

} // namespace qvx
