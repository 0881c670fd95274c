/*
 * Finds the last control in tab order on each input page in two passes. The first walks the
 * owner's components once and keeps the best candidate per page index; the second walks the pages
 * in order and reports the names found.
 */
#include "controls/LastControls.h"

#include "platform/core/StrUtils.h"
#include "platform/ui/PageControl.h"

#include <array>
#include <string>

namespace qvx {

using namespace plat;

namespace {

constexpr int kMaxPages = 16;

struct PageEntry {
    std::string Name;
    int TabOrder = 0;
};

// The pages that hold input: a trailing browse page and, before it, a
// trailing page of user-defined fields are left out.
int InputPageCount(const TPageControl& pageControl)
{
    int count = pageControl.PageCount();
    if (count > 0 && SameText(pageControl.Pages(count - 1)->Name(), "TbsBrowse"))
        --count;
    // Order matters: Main, TbsUDF, TbsBrowse gives 1, but Main, TbsBrowse, TbsUDF gives 2, because
    // the browse page is tested in the last place alone.
    if (count > 0 && SameText(pageControl.Pages(count - 1)->Name(), "TbsUDF"))
        --count;
    return count;
}

} // namespace

void CollectLastControls(TPageControl& pageControl, TStringList& names, TWinControl*& last)
{
    TComponent* owner = pageControl.Owner();
    if (!owner)
        return;
    std::array<PageEntry, kMaxPages> entries;
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        auto* control = dynamic_cast<TWinControl*>(owner->Components(i));
        if (!control || !control->Visible() || !control->Enabled())
            continue;
        // A control inside a group box or panel on the page has that container as its parent and
        // is skipped.
        auto* page = dynamic_cast<TTabSheet*>(control->Parent());
        if (!page || page->PageControl() != &pageControl)
            continue;
        int index = page->PageIndex();
        if (index < 0 || index >= kMaxPages)
            continue;
        PageEntry& entry = entries[std::size_t(index)];
        int tabOrder = control->TabOrder();
        // The empty name lets the first candidate in even with tab order 0, which is not above the
        // initial 0. Tab orders 0, 3, 3 end with the first 3.
        if (tabOrder > entry.TabOrder || entry.Name.empty()) {
            entry.Name = control->Name();
            entry.TabOrder = tabOrder;
        }
    }
    int count = std::min(InputPageCount(pageControl), kMaxPages);
    for (int p = 0; p < count; ++p) {
        const PageEntry& entry = entries[std::size_t(p)];
        if (entry.Name.empty())
            continue;
        names.Add(entry.Name);
        last = dynamic_cast<TWinControl*>(owner->FindComponent(entry.Name));
    }
}

} // namespace qvx
