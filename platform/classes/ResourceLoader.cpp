/*
 * Builds live components from parsed resource trees under one root. ReadLevel walks a tree depth
 * first: each object is created or looked up, placed, and then given its properties before its
 * children are read. A property that names another component is queued in m_fixups and set later
 * by ResolveFixups, because that component may come further down in the text. m_loaded and
 * m_created record what was touched, so that Finish can call Loaded in reading order and Rollback
 * can undo an unfinished reading. Call ReadLevel for each level, then Finish once.
 */
#include "platform/classes/ResourceLoader.h"

#include "platform/classes/Collection.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/ResourceError.h"
#include "platform/classes/ResourceParser.h"
#include "platform/core/StrUtils.h"
#include "platform/core/StringList.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/rtti/ForeignTypes.h"
#include "platform/rtti/IdentMap.h"
#include "platform/rtti/PropAccess.h"

#include <algorithm>

namespace plat {

using TValueKind = TResourceValue::TKind;
using TErrorKind = TResourceErrorKind;

// Where the objects of one resource go: the resource it came from, the
// root whose published methods its events bind to, and the component that
// owns its new objects and resolves its names.
struct TResourceLoader::TContext {
    std::string Resource;
    // MethodRoot and Owner are the same object except below an inline object, where ReadInline
    // keeps MethodRoot and moves Owner to the frame.
    TComponent* MethodRoot;
    TComponent* Owner;
};

namespace {

[[noreturn]] void Fail(TErrorKind kind, const std::string& resource, int line, const std::string& token,
                       const std::string& text)
{
    throw EResourceError(kind, resource, line, token, text);
}

// Reports the line of the value rather than that of the property name; the two differ when the
// value starts on a later line.
[[noreturn]] void BadValue(const std::string& resource, const TResourceProperty& prop, const std::string& text)
{
    Fail(TErrorKind::BadValue, resource, prop.Value.Line, prop.Value.Token, text);
}

[[noreturn]] void InvalidValue(const std::string& resource, const TResourceProperty& prop)
{
    BadValue(resource, prop, "Invalid value '" + prop.Value.Token + "' for property " + prop.Name);
}

// The result has at least one part, even for an empty path, so callers take parts[0] and
// parts.back() without a check. "Font.Name" finds its dot at 4, yields "Font", restarts at 5 and
// yields "Name".
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

// The class in the instance's chain that carries the name, or none.
const TClassInfo* ChainClass(const TObject& instance, const std::string& className)
{
    // The search starts at the instance's own class, so an exact match counts as well as an
    // ancestor. Names compare through SameText.
    for (const TClassInfo* c = &instance.ClassType(); c; c = c->ClassParent()) {
        if (SameText(c->ClassName(), className))
            return c;
    }
    return nullptr;
}

std::vector<std::string> ListLines(const TResourceValue& value)
{
    std::vector<std::string> lines;
    for (const TResourceValue& element : value.Elements) {
        if (element.Kind == TValueKind::String)
            lines.push_back(element.Text);
        else
            lines.push_back(element.Token);
    }
    return lines;
}

// The new lines replace the old ones: a list set again by a later level takes nothing over from
// the earlier level.
void FillStrings(TStringList& list, const std::vector<std::string>& lines)
{
    list.BeginUpdate();
    list.Clear();
    for (const std::string& line : lines)
        list.Add(line);
    list.EndUpdate();
}

} // namespace

// The root is only referred to, not owned. It has to outlive the loader, since the destructor may
// still reset its state flags.
TResourceLoader::TResourceLoader(TComponent& root)
    : m_root(root)
{
}

// m_finished turns true in Finish only after every Loaded call has returned, so an exception from
// one of them still ends in a rollback here.
TResourceLoader::~TResourceLoader()
{
    if (!m_finished)
        Rollback();
}

// At the top level the root fills both roles: its methods serve the events, and it owns the new
// components.
void TResourceLoader::ReadLevel(const TResourceObject& tree, const std::string& resourceName)
{
    TContext context{resourceName, &m_root, &m_root};
    ReadRoot(m_root, tree, context);
    ResolveFixups();
}

// A component is still csLoading while its own Loaded runs, and so are those after it in the list;
// the flag goes one component at a time.
void TResourceLoader::Finish()
{
    for (std::size_t i = 0; i < m_loaded.size(); ++i) {
        m_loaded[i]->Loaded();
        m_loaded[i]->SetState(csLoading, false);
    }
    // Set before the pending references are tried: from here on the components stay, even if
    // resolving one of those references throws.
    m_finished = true;
    ResolvePendingReferences();
}

// Components that existed before this reading only lose their flags; property values already set
// on them stay as they are. Those flags are reset before the first delete, while the pointers in
// m_loaded can still be used.
void TResourceLoader::Rollback() noexcept
{
    for (TComponent* component : m_loaded) {
        if (std::find(m_created.begin(), m_created.end(), component) == m_created.end()) {
            component->SetState(csLoading, false);
            component->SetState(csReading, false);
        }
    }
    // Last first: what a created frame holds was created after it.
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
        delete *it;
    // Both lists now hold pointers to freed components, so they are emptied; m_finished then keeps
    // the destructor from coming here again.
    m_created.clear();
    m_loaded.clear();
    m_finished = true;
}

// A component can be read more than once, by a later level or by several resources of a frame's
// class chain. It enters m_loaded the first time only, so Finish calls its Loaded once, but the
// flags are set on each visit because ReadBody clears csReading at its end.
void TResourceLoader::StartLoading(TComponent& component)
{
    if (std::find(m_loaded.begin(), m_loaded.end(), &component) == m_loaded.end())
        m_loaded.push_back(&component);
    component.SetState(csLoading, true);
    component.SetState(csReading, true);
}

// The class named in the resource may be the root's own or an ancestor's. The ancestor case is
// normal: the resource of a base form names the base class while the root is an instance of the
// descendant.
void TResourceLoader::ReadRoot(TComponent& root, const TResourceObject& node, TContext& context)
{
    if (!ChainClass(root, node.ClassName))
        Fail(TErrorKind::UnknownClass, context.Resource, node.Line, node.ClassName,
             "Class " + node.ClassName + " is not a class of the root (" + root.ClassName() + ")");
    StartLoading(root);
    NameComponent(root, node, context, true);
    ReadBody(root, node, context);
}

// Properties come before children, whatever their order in the text. csReading ends here for the
// component, while csLoading stays on until Finish.
void TResourceLoader::ReadBody(TComponent& component, const TResourceObject& node, TContext& context)
{
    for (const TResourceProperty& prop : node.Properties)
        ReadProperty(component, prop, context);
    for (const TResourceObject& child : node.Children)
        ReadChild(child, context, &component);
    component.SetState(csReading, false);
}

void TResourceLoader::ReadChild(const TResourceObject& node, TContext& context, TComponent* parent)
{
    TComponent& component =
        node.Kind == TResourceObject::TKind::Inherited ? FindInherited(node, context) : CreateChild(node, context);
    // An inherited component already has its parent from the level that created it, so only new
    // ones are attached.
    if (node.Kind != TResourceObject::TKind::Inherited)
        component.SetParentComponent(parent);
    // A negative position leaves the index alone; zero is a real position.
    if (node.Position >= 0)
        component.SetComponentIndex(node.Position);
    // A frame first takes in the resources of its own class, so it can't go straight to ReadBody.
    // ReadInline also clears csReading itself.
    if (node.Kind == TResourceObject::TKind::Inline) {
        ReadInline(component, node, context);
        return;
    }
    ReadBody(component, node, context);
}

// Creates, records and names a component, but leaves its parent and position to ReadChild. The
// owner is context.Owner, which is the frame for components that a container adds inside it.
TComponent& TResourceLoader::CreateChild(const TResourceObject& node, TContext& context)
{
    const TClassInfo* info = GetClass(node.ClassName);
    if (!info)
        Fail(TErrorKind::UnknownClass, context.Resource, node.Line, node.ClassName,
             "Unknown class " + node.ClassName);
    // This test is what makes the static_cast further down valid: past it, the created object must
    // be a TComponent.
    if (!info->InheritsFrom(TComponent::StaticClass()) || !info->CanCreate())
        Fail(TErrorKind::UnknownClass, context.Resource, node.Line, node.ClassName,
             "Class " + node.ClassName + " is no component class that can be created");
    TObject* object = nullptr;
    // An exception from the constructor becomes a resource error with the line of the object.
    // Nothing has been recorded at that point, so Rollback has nothing to free for it.
    try {
        object = info->Create(context.Owner);
    } catch (const std::exception& e) {
        Fail(TErrorKind::BadValue, context.Resource, node.Line, node.ClassName,
             "Cannot create " + node.ClassName + ": " + e.what());
    }
    auto* component = static_cast<TComponent*>(object);
    // Recorded before it is named, because naming can fail and Rollback frees only what stands in
    // m_created.
    m_created.push_back(component);
    StartLoading(*component);
    NameComponent(*component, node, context, false);
    return *component;
}

// Looks the name up in the current owner only, then checks that the found component is of the
// named class or a descendant of it. It isn't added to m_created here: if an earlier level of this
// loader made it, it is there already, and otherwise Rollback must not delete it.
TComponent& TResourceLoader::FindInherited(const TResourceObject& node, TContext& context)
{
    TComponent* component = context.Owner->FindComponent(node.Name);
    // An object without a name is reported by its class name, so that the error still has a token
    // to show.
    if (!component)
        Fail(TErrorKind::UnknownComponent, context.Resource, node.Line, node.Name.empty() ? node.ClassName : node.Name,
             "Ancestor component '" + node.Name + "' not found");
    if (!ChainClass(*component, node.ClassName))
        Fail(TErrorKind::UnknownClass, context.Resource, node.Line, node.ClassName,
             "Component " + node.Name + " is a " + component->ClassName() + ", not a " + node.ClassName);
    StartLoading(*component);
    return *component;
}

void TResourceLoader::ReadInline(TComponent& frame, const TResourceObject& node, TContext& context)
{
    frame.SetState(csInline, true);
    for (const TClassInfo* c : frame.ClassType().Chain()) {
        if (const TFormResource* resource = FindFormResource(c->ClassName())) {
            TResourceObject tree = ParseResource(resource->Text, resource->ResourceName);
            // While its own resources are read, the frame is its own root: its events bind to its
            // own methods and it owns what is created.
            TContext own{resource->ResourceName, &frame, &frame};
            tree.Name.clear(); // the frame keeps the name its container gives it
            ReadRoot(frame, tree, own);
            ResolveFixups();
        }
    }
    // The container's settings of the frame and of its components: events
    // bind to the container's methods, names resolve in the frame.
    for (const TResourceProperty& prop : node.Properties)
        ReadProperty(frame, prop, context);
    TContext inner{context.Resource, context.MethodRoot, &frame};
    for (const TResourceObject& child : node.Children)
        ReadChild(child, inner, &frame);
    // Needed when no class in the chain has a resource: ReadBody, which otherwise clears the flag,
    // has then not run for the frame.
    frame.SetState(csReading, false);
}

// An empty name changes nothing. A number is added for roots only; a child whose name is refused
// by SetName makes the reading fail at that object's line.
void TResourceLoader::NameComponent(TComponent& component, const TResourceObject& node, TContext& context,
                                    bool root)
{
    if (node.Name.empty())
        return;
    std::string name = node.Name;
    // A second instance of a form under the same owner gets a name of its own.
    if (root && component.Owner()) {
        // The plain name is tried first. If the owner already holds another Form1, the next tries
        // are Form1_1 and Form1_2. Finding the component itself ends the search too, so a later
        // level with the same name doesn't rename it again.
        for (int n = 1;; ++n) {
            TComponent* other = component.Owner()->FindComponent(name);
            if (!other || other == &component)
                break;
            name = node.Name + "_" + std::to_string(n);
        }
    }
    try {
        component.SetName(name);
    } catch (const std::exception& e) {
        Fail(TErrorKind::BadValue, context.Resource, node.Line, node.Name, e.what());
    }
}

void TResourceLoader::ReadProperty(TPersistent& instance, const TResourceProperty& prop, TContext& context)
{
    std::vector<std::string> parts = SplitPath(prop.Name);
    TPersistent* target = &instance;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const TPropInfo* info = target->ClassType().FindProperty(parts[i]);
        if (!info || info->Kind() != TTypeKind::Class)
            Fail(TErrorKind::UnknownProperty, context.Resource, prop.Line, prop.Name,
                 "Unknown property '" + prop.Name + "' of class " + instance.ClassName());
        // Strings isn't looked up as a property of the list; it is filled right here. For
        // Items.Strings this matches at i = 0 with two parts, so the word counts only as the last
        // part, directly after a string list.
        if (TStringList* list = GetClassProp<TStringList>(*target, *info); list && i + 2 == parts.size()
            && SameText(parts.back(), "Strings")) {
            if (prop.Value.Kind != TValueKind::List)
                InvalidValue(context.Resource, prop);
            FillStrings(*list, ListLines(prop.Value));
            return;
        }
        // Null when the property has no getter, holds nothing, or holds an object that isn't a
        // TPersistent.
        auto* next = info->GetObj ? dynamic_cast<TPersistent*>(info->GetObj(*target)) : nullptr;
        if (!next)
            Fail(TErrorKind::UnknownProperty, context.Resource, prop.Line, prop.Name,
                 "Property " + parts[i] + " of '" + prop.Name + "' holds no object");
        target = next;
    }
    const TPropInfo* info = target->ClassType().FindProperty(parts.back());
    // What the class doesn't publish may still be something it reads by itself, so ReadDefined has
    // the last word on unknown names.
    if (!info) {
        ReadDefined(*target, parts.back(), prop, context);
        return;
    }
    try {
        // Errors that already carry a position pass unchanged; for a property inside a collection
        // that is the inner, more exact one. Other exceptions, such as those of a setter, get the
        // position of this value.
        SetValue(*target, *info, prop, context);
    } catch (const EResourceError&) {
        throw;
    } catch (const std::exception& e) {
        BadValue(context.Resource, prop, "Error setting " + prop.Name + ": " + e.what());
    }
}

// The target registers its readers with the filer, and the one under this name receives the value.
// Without a reader the property is unknown.
void TResourceLoader::ReadDefined(TPersistent& target, const std::string& name, const TResourceProperty& prop,
                                  TContext& context)
{
    TFiler filer;
    target.DefineProperties(filer);
    const TFiler::BinaryReader* binary = filer.FindBinary(name);
    const TFiler::StringsReader* strings = filer.FindStrings(name);
    if (!binary && !strings)
        Fail(TErrorKind::UnknownProperty, context.Resource, prop.Line, prop.Name,
             "Unknown property '" + prop.Name + "' of class " + target.ClassName());
    // The value's kind must fit the reader: bytes for a binary one, a list for a strings one. If
    // both are registered under the name, the kind decides between them.
    try {
        if (binary && prop.Value.Kind == TValueKind::Binary)
            (*binary)(prop.Value.Bytes);
        else if (strings && prop.Value.Kind == TValueKind::List)
            (*strings)(ListLines(prop.Value));
        else
            InvalidValue(context.Resource, prop);
    } catch (const EResourceError&) {
        throw;
    } catch (const std::exception& e) {
        BadValue(context.Resource, prop, "Error reading " + prop.Name + ": " + e.what());
    }
}

// The declared type of the property picks the branch, and each branch then checks that the value's
// kind suits it.
void TResourceLoader::SetValue(TPersistent& target, const TPropInfo& info, const TResourceProperty& prop,
                               TContext& context)
{
    const TResourceValue& value = prop.Value;
    switch (info.Kind()) {
    case TTypeKind::Integer:
    case TTypeKind::Char:
    case TTypeKind::Enumeration:
    case TTypeKind::Set: SetOrdinal(target, info, prop, context); return;
    case TTypeKind::Float:
        if (value.Kind == TValueKind::Float)
            info.SetFloat(target, value.Float);
        else if (value.Kind == TValueKind::Integer)
            info.SetFloat(target, static_cast<double>(value.Integer));
        else
            InvalidValue(context.Resource, prop);
        return;
    case TTypeKind::String:
        if (value.Kind != TValueKind::String)
            InvalidValue(context.Resource, prop);
        info.SetStr(target, value.Text);
        return;
    case TTypeKind::Class: SetClassValue(target, info, prop, context); return;
    case TTypeKind::Method: SetEvent(target, info, prop, context); return;
    }
}

// Reduces all four ordinal kinds to one 64-bit number and stores it with a single SetOrd at the
// end, so a refused value leaves the property untouched.
void TResourceLoader::SetOrdinal(TPersistent& target, const TPropInfo& info, const TResourceProperty& prop,
                                 TContext& context)
{
    const TResourceValue& value = prop.Value;
    const TTypeInfo& type = info.PropType();
    std::int64_t number = 0;
    switch (info.Kind()) {
    case TTypeKind::Integer:
        // Either a number or an identifier that IdentToInt can translate for this very type.
        if (value.Kind == TValueKind::Integer)
            number = value.Integer;
        else if (value.Kind != TValueKind::Identifier || !IdentToInt(type, value.Text, number))
            InvalidValue(context.Resource, prop);
        break;
    case TTypeKind::Char:
        if (value.Kind == TValueKind::Integer)
            number = value.Integer;
        else if (value.Kind == TValueKind::String && value.Text.size() == 1)
            number = static_cast<unsigned char>(value.Text[0]);
        else
            InvalidValue(context.Resource, prop);
        break;
    case TTypeKind::Enumeration:
        // A value that isn't an identifier gets -1 and fails the same test as an unknown name, so
        // an enumeration can't be given by number.
        number = value.Kind == TValueKind::Identifier ? type.EnumValue(value.Text) : -1;
        if (number < 0)
            InvalidValue(context.Resource, prop);
        break;
    // Each member sets the bit of its ordinal: ordinals 0 and 3 give 1 | 8 = 9. An empty set gives
    // 0, and a repeated member changes nothing.
    case TTypeKind::Set: {
        if (value.Kind != TValueKind::Set)
            InvalidValue(context.Resource, prop);
        std::uint64_t bits = 0;
        for (const std::string& member : value.Members) {
            std::int64_t ordinal = type.ElementType()->EnumValue(member);
            // Ordinals from 64 up have no bit in the 64-bit mask, and shifting by them would be
            // undefined.
            if (ordinal < 0 || ordinal >= 64)
                Fail(TErrorKind::BadValue, context.Resource, value.Line, member,
                     "Invalid set member '" + member + "' for property " + prop.Name);
            bits |= std::uint64_t{1} << ordinal;
        }
        number = static_cast<std::int64_t>(bits);
        break;
    }
    default: InvalidValue(context.Resource, prop);
    }
    info.SetOrd(target, number);
}

// The value's kind tells what is meant: an identifier refers to a component or is nil, a list
// fills a string list, and a collection fills the existing TCollection in place.
void TResourceLoader::SetClassValue(TPersistent& target, const TPropInfo& info, const TResourceProperty& prop,
                                    TContext& context)
{
    const TResourceValue& value = prop.Value;
    if (value.Kind == TValueKind::Identifier) {
        if (SameText(value.Text, "nil")) {
            info.SetPtr(target, nullptr);
            return;
        }
        // Only components can be looked up by name, so a property declared with another class
        // accepts no identifier but nil.
        const TClassInfo* declared = info.PropType().ClassInfo();
        if (!declared || !declared->InheritsFrom(TComponent::StaticClass()))
            InvalidValue(context.Resource, prop);
        auto* component = dynamic_cast<TComponent*>(&target);
        // The fixup keeps bare pointers to the target and its property, so both must still exist
        // when ResolveFixups runs. For a target that isn't a component, such as a collection item,
        // the context's owner is entered instead. Line and resource are stored because an error
        // may show up only after this value has been left behind.
        m_fixups.push_back({&target, component ? component : context.Owner, &info, value.Text, value.Line,
                            context.Resource, context.Owner});
        return;
    }
    if (value.Kind == TValueKind::List) {
        TStringList* list = GetClassProp<TStringList>(target, info);
        if (!list)
            InvalidValue(context.Resource, prop);
        FillStrings(*list, ListLines(value));
        return;
    }
    if (value.Kind == TValueKind::Collection) {
        auto* collection = info.GetObj ? dynamic_cast<TCollection*>(info.GetObj(target)) : nullptr;
        if (!collection)
            InvalidValue(context.Resource, prop);
        ReadCollection(*collection, value, context);
        return;
    }
    InvalidValue(context.Resource, prop);
}

// Items from an earlier level are dropped, not merged. Each new item is read by ReadProperty like
// any other object, so items can hold events, references and further collections.
void TResourceLoader::ReadCollection(TCollection& collection, const TResourceValue& value, TContext& context)
{
    collection.BeginUpdate();
    try {
        collection.Clear();
        for (const TResourceItem& item : value.Items) {
            TCollectionItem* created = collection.Add();
            for (const TResourceProperty& prop : item.Properties)
                ReadProperty(*created, prop, context);
        }
    } catch (...) {
        // BeginUpdate has to be balanced on the error path too, since the collection may belong to
        // a component that outlives the rollback.
        collection.EndUpdate();
        throw;
    }
    collection.EndUpdate();
}

// The handler is searched for in the class of MethodRoot, not of the target. Unlike component
// references it needs no fixup, because methods belong to the class and are known from the start.
void TResourceLoader::SetEvent(TPersistent& target, const TPropInfo& info, const TResourceProperty& prop,
                               TContext& context)
{
    const TResourceValue& value = prop.Value;
    if (value.Kind != TValueKind::Identifier)
        InvalidValue(context.Resource, prop);
    if (SameText(value.Text, "nil")) {
        info.SetMethod(target, TMethod{});
        return;
    }
    const TMethodInfo* method = context.MethodRoot->ClassType().FindMethod(value.Text);
    if (!method)
        Fail(TErrorKind::UnknownMethod, context.Resource, value.Line, value.Text,
             "Unknown method '" + value.Text + "' of class " + context.MethodRoot->ClassName() + " for event "
                 + prop.Name);
    // The event will call the code with its own parameters, so the signatures must be equal; they
    // are compared by content, not by address.
    if (*method->Signature != *info.PropType().Signature())
        BadValue(context.Resource, prop,
                 "Method " + value.Text + " does not fit event " + prop.Name + " (" + info.TypeName() + ")");
    // The pointer travels on as void*, so its type must be fixed first: code that turns it back
    // has to cast to TObject too, or the address could be wrong.
    auto* root = static_cast<TObject*>(context.MethodRoot);
    info.SetMethod(target, TMethod{method->Code, static_cast<void*>(root), nullptr, method->Signature});
}

// Tries the lookup root first and the loader's root second. In each, a component it finds under
// the first name comes before the root's own name. For Frame1.Edit1, Frame1 is found first and
// then asked for Edit1. Once the first name matches, a later part that is missing gives null
// without trying the other root.
TComponent* TResourceLoader::FindReference(const std::string& path, TComponent* lookupRoot) const
{
    std::vector<std::string> parts = SplitPath(path);
    TComponent* found = nullptr;
    for (TComponent* start : {lookupRoot, &m_root}) {
        found = start->FindComponent(parts[0]);
        if (!found && SameText(start->Name(), parts[0]))
            found = start;
        if (found)
            break;
    }
    for (std::size_t i = 1; found && i < parts.size(); ++i)
        found = found->FindComponent(parts[i]);
    return found;
}

// A dotted path whose first name is nothing this resource knows: the
// component of a root not created yet.
bool TResourceLoader::IsIntoAnotherRoot(const std::string& path, TComponent* lookupRoot) const
{
    // Only the first name decides. For dmX.dsMain the answer is true if dmX is unknown; if dmX is
    // known but lacks dsMain, it is false and the caller reports an error. A name without a dot
    // can't wait.
    const std::size_t dot = path.find('.');
    return dot != std::string::npos && !FindReference(path.substr(0, dot), lookupRoot);
}

// The queue is emptied before any reference is set, so an error midway leaves none behind to be
// tried again.
void TResourceLoader::ResolveFixups()
{
    std::vector<TPendingReference> fixups = std::move(m_fixups);
    m_fixups.clear();
    for (const TPendingReference& fixup : fixups) {
        TComponent* component = FindReference(fixup.Path, fixup.LookupRoot);
        if (!component && IsIntoAnotherRoot(fixup.Path, fixup.LookupRoot)) {
            AddPendingReference(fixup);
            continue;
        }
        if (!component)
            Fail(TErrorKind::UnresolvedReference, fixup.Resource, fixup.Line, fixup.Path,
                 "Unknown component '" + fixup.Path + "' referred to by " + fixup.Prop->Name);
        // A setter's exception is reported at the line stored when the reference was read.
        try {
            fixup.Prop->SetObj(*fixup.Instance, component);
        } catch (const std::exception& e) {
            Fail(TErrorKind::BadValue, fixup.Resource, fixup.Line, fixup.Path,
                 "Error setting " + fixup.Prop->Name + ": " + e.what());
        }
    }
}

} // namespace plat
