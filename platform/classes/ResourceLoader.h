#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/PendingReferences.h"
#include "platform/classes/ResourceTree.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

class TCollection;

// One reading of form resources into a root component, in phases: every
// level (the resources of the root's class chain, most basic first) creates
// its components by registered class name and sets their properties; the
// component references of a level are resolved once its whole tree is read;
// after the last level every component read gets Loaded, in reading order.
// Until then all of them are csLoading. A reference into another root that
// does not exist yet (`dmX.dsMain`) waits among the pending references, and
// every Finish resolves what it can of those.
//
// If reading fails, or the loader goes away before Finish, the components
// it created are freed (last first) and the others lose csLoading; the
// error (EResourceError) names the resource, the line and the token.
class TResourceLoader {
public:
    explicit TResourceLoader(TComponent& root);
    ~TResourceLoader();
    TResourceLoader(const TResourceLoader&) = delete;
    TResourceLoader& operator=(const TResourceLoader&) = delete;

    void ReadLevel(const TResourceObject& tree, const std::string& resourceName);
    void Finish();

private:
    struct TContext;

    void ReadRoot(TComponent& root, const TResourceObject& node, TContext& context);
    void ReadChild(const TResourceObject& node, TContext& context, TComponent* parent);
    void ReadInline(TComponent& frame, const TResourceObject& node, TContext& context);
    TComponent& CreateChild(const TResourceObject& node, TContext& context);
    TComponent& FindInherited(const TResourceObject& node, TContext& context);
    void ReadBody(TComponent& component, const TResourceObject& node, TContext& context);
    void ReadProperty(TPersistent& instance, const TResourceProperty& prop, TContext& context);
    void ReadDefined(TPersistent& target, const std::string& name, const TResourceProperty& prop,
                     TContext& context);
    void SetValue(TPersistent& target, const TPropInfo& info, const TResourceProperty& prop, TContext& context);
    void SetOrdinal(TPersistent& target, const TPropInfo& info, const TResourceProperty& prop, TContext& context);
    void SetClassValue(TPersistent& target, const TPropInfo& info, const TResourceProperty& prop,
                       TContext& context);
    void SetEvent(TPersistent& target, const TPropInfo& info, const TResourceProperty& prop, TContext& context);
    void ReadCollection(TCollection& collection, const TResourceValue& value, TContext& context);
    void ResolveFixups();
    TComponent* FindReference(const std::string& path, TComponent* lookupRoot) const;
    bool IsIntoAnotherRoot(const std::string& path, TComponent* lookupRoot) const;
    void NameComponent(TComponent& component, const TResourceObject& node, TContext& context, bool root);
    void StartLoading(TComponent& component);
    void Rollback() noexcept;

    TComponent& m_root;
    std::vector<TComponent*> m_loaded;
    std::vector<TComponent*> m_created;
    std::vector<TPendingReference> m_fixups;
    bool m_finished = false;
};

} // namespace plat
