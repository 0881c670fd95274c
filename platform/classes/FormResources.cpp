/*
 * Keeps one table of resource texts, keyed by upper-cased class name, and loads such texts into
 * components. Each reading path parses a text into a tree, hands the tree to a TResourceLoader and
 * calls Finish once at the end. An unknown root class raises EResourceError before any object is
 * created.
 */
#include "platform/classes/FormResources.h"

#include "platform/classes/ResourceError.h"
#include "platform/classes/ResourceLoader.h"
#include "platform/classes/ResourceParser.h"
#include "platform/core/StrUtils.h"
#include "platform/rtti/ClassRegistry.h"

#include <map>
#include <memory>

namespace plat {

namespace {

std::map<std::string, TFormResource>& Resources()
{
    static std::map<std::string, TFormResource> resources;
    return resources;
}

} // namespace

void RegisterFormResource(std::string className, std::string resourceName, std::string_view text)
{
    // The key must be computed before className is moved into the entry, which keeps the original
    // spelling.
    std::string key = UpperCase(className);
    Resources()[key] = TFormResource{std::move(className), std::move(resourceName), text};
}

void UnregisterFormResource(std::string_view className)
{
    Resources().erase(UpperCase(className));
}

const TFormResource* FindFormResource(std::string_view className)
{
    auto found = Resources().find(UpperCase(className));
    return found == Resources().end() ? nullptr : &found->second;
}

bool InitInheritedComponent(TComponent& instance, const TClassInfo& stopClass)
{
    std::vector<const TFormResource*> levels;
    // The chain runs from the base class down, so meeting stopClass discards what it and its
    // ancestors contributed: for Base, Stop, Derived only Derived's resource remains.
    for (const TClassInfo* c : instance.ClassType().Chain()) {
        if (c == &stopClass) {
            levels.clear();
            continue;
        }
        if (const TFormResource* resource = FindFormResource(c->ClassName()))
            levels.push_back(resource);
    }
    if (levels.empty())
        return false;
    // One loader serves all levels, so a derived text is applied over what the base texts set up,
    // and Finish waits for the last.
    TResourceLoader loader(instance);
    for (const TFormResource* level : levels)
        loader.ReadLevel(ParseResource(level->Text, level->ResourceName), level->ResourceName);
    loader.Finish();
    return true;
}

void ReadComponentResource(TComponent& root, std::string_view text, const std::string& resourceName)
{
    TResourceObject tree = ParseResource(text, resourceName);
    TResourceLoader loader(root);
    loader.ReadLevel(tree, resourceName);
    loader.Finish();
}

TComponent* CreateComponentFromResource(std::string_view text, const std::string& resourceName,
                                        TComponent* owner)
{
    TResourceObject tree = ParseResource(text, resourceName);
    const TClassInfo* info = GetClass(tree.ClassName);
    if (!info || !info->InheritsFrom(TComponent::StaticClass()) || !info->CanCreate())
        throw EResourceError(TResourceErrorKind::UnknownClass, resourceName, tree.Line, tree.ClassName,
                             "Unknown class " + tree.ClassName);
    // Owns the new root until reading succeeds, so an exception frees it. The inner block ends the
    // loader before ownership passes to the caller.
    std::unique_ptr<TComponent> root(static_cast<TComponent*>(info->Create(owner)));
    {
        TResourceLoader loader(*root);
        loader.ReadLevel(tree, resourceName);
        loader.Finish();
    }
    return root.release();
}

} // namespace plat
