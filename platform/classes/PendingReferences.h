#pragma once

#include <string>

namespace plat {

class TComponent;
class TPersistent;
class TPropInfo;

// References of a resource to a component of another root that is not
// there yet (`DataSource = dmWOPI27.dsMain` in a form whose data module is
// created later): kept until a later reading of resources can resolve them,
// the way the form designer's global references are. A reference is found
// through the root of the resource that named it, so a data module owned
// by the form (the usual case) or by the form's owner resolves it, and two
// open forms each get their own module's components. A reference is
// forgotten when its root or its component goes away.
struct TPendingReference {
    TPersistent* Instance;
    TComponent* Component; // the component Instance belongs to
    const TPropInfo* Prop;
    std::string Path;
    int Line;
    std::string Resource;
    TComponent* LookupRoot;
};

void AddPendingReference(const TPendingReference& reference);

// Resolves every pending reference whose path now leads to a component;
// raises EResourceError (BadValue) when setting one fails.
void ResolvePendingReferences();

// Raises EResourceError (UnresolvedReference) for the first reference of
// root's resources still pending: call it once root's other modules exist.
void RequireResolvedReferences(const TComponent& root);

} // namespace plat
