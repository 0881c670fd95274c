/*
 * Keeps component references that could not be resolved yet and retries them on request. The list
 * is itself a component, which lets it ask for free notifications and drop entries whose root or
 * component goes away. References are added first, resolved as often as new components appear, and
 * finally checked per root, where a leftover raises an error.
 */
#include "platform/classes/PendingReferences.h"

#include "platform/classes/Component.h"
#include "platform/classes/ResourceError.h"
#include "platform/rtti/PropAccess.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {

TComponent* Follow(const std::string& path, TComponent& root)
{
    TComponent* found = nullptr;
    std::size_t start = 0;
    // Each part of the path is looked up among the components owned by the one found before. For
    // dmWOPI27.dsMain the first dot is at 8, so dmWOPI27 is sought in root; start becomes 9 and
    // dsMain is sought in the module. A missing part ends the walk with null.
    for (TComponent* at = &root;; at = found) {
        const std::size_t dot = path.find('.', start);
        found = at->FindComponent(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (!found || dot == std::string::npos)
            return found;
        start = dot + 1;
    }
}

// Holds the pending references and hears when a component they depend on is freed.
class TPendingList : public TComponent {
public:
    TPendingList()
        : TComponent(nullptr)
    {
    }

    void Add(const TPendingReference& reference)
    {
        // Without these two requests the list would not hear of the freeing and would keep
        // dangling pointers.
        FreeNotification(reference.LookupRoot);
        FreeNotification(reference.Component);
        m_references.push_back(reference);
    }

    void Resolve()
    {
        std::vector<TPendingReference> waiting;
        // The list is emptied before the loop, so a setter that adds references appends to
        // m_references and not to the vector being walked.
        std::vector<TPendingReference> all = std::move(m_references);
        m_references.clear();
        for (const TPendingReference& reference : all) {
            TComponent* target = Follow(reference.Path, *reference.LookupRoot);
            if (!target) {
                waiting.push_back(reference);
                continue;
            }
            try {
                reference.Prop->SetObj(*reference.Instance, target);
            } catch (const std::exception& e) {
                m_references = std::move(waiting);
                throw EResourceError(TResourceErrorKind::BadValue, reference.Resource, reference.Line,
                                     reference.Path, "Error setting " + reference.Prop->Name + ": " + e.what());
            }
        }
        // Older entries go back in front of those added meanwhile, so FirstOf reports the
        // earliest.
        m_references.insert(m_references.begin(), waiting.begin(), waiting.end());
    }

    // The result points into the vector and holds only until the list changes.
    const TPendingReference* FirstOf(const TComponent& root) const
    {
        const auto it = std::find_if(m_references.begin(), m_references.end(),
                                     [&root](const TPendingReference& r) { return r.LookupRoot == &root; });
        return it == m_references.end() ? nullptr : &*it;
    }

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation != opRemove)
            return;
        std::erase_if(m_references, [component](const TPendingReference& r) {
            return r.LookupRoot == component || r.Component == component;
        });
    }

private:
    std::vector<TPendingReference> m_references;
};

TPendingList& Pending()
{
    // Never freed: components freed at exit still notify it.
    static TPendingList* list = new TPendingList;
    return *list;
}

} // namespace

void AddPendingReference(const TPendingReference& reference)
{
    Pending().Add(reference);
}

void ResolvePendingReferences()
{
    Pending().Resolve();
}

void RequireResolvedReferences(const TComponent& root)
{
    if (const TPendingReference* reference = Pending().FirstOf(root))
        throw EResourceError(TResourceErrorKind::UnresolvedReference, reference->Resource, reference->Line,
                             reference->Path,
                             "Unknown component '" + reference->Path + "' referred to by " + reference->Prop->Name);
}

} // namespace plat
