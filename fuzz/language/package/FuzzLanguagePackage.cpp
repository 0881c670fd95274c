// The package reader on any bytes: a document either loads or reports its
// reason; a loaded one is applied to components of every kind of part the
// property paths reach, and messages are looked up in it. Nothing but the
// reader's own outcome may happen: no crash, no exception escaping, no leak
// (fontconfig's caches aside: run with tests/lsan.supp, docs/fuzzing.md).
#include "language/DOMDocument.h"
#include "language/LangCommon.h"
#include "language/LangReader.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TreeView.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct FuzzForm {
    FuzzForm()
    {
        form.SetName("frmFuzz");
        auto* label = new plat::TLabel(&form);
        label->SetName("lblName");
        auto* list = new plat::TListBox(&form);
        list->SetName("lstKinds");
        list->Items().Add("one");
        auto* combo = new plat::TComboBox(&form);
        combo->SetName("cboKinds");
        combo->Items().Add("a");
        auto* view = new plat::TListView(&form);
        view->SetName("lvwRows");
        view->Columns().Add();
        view->Items().Add()->SubItems().Add("x");
        auto* tree = new plat::TTreeView(&form);
        tree->SetName("tvwTree");
        tree->Items().AddChild(tree->Items().Add(nullptr, "root"), "leaf");
        auto* bar = new plat::TStatusBar(&form);
        bar->SetName("sbrMain");
        bar->Panels().Add();
    }
    plat::TForm form{nullptr};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Deep nesting is the parser's recursion; packages are a few levels deep.
    if (size > 64 * 1024)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto document = qvx::CoDOMDocument();
    if (!document->LoadXML(text, "fuzz.Lng")) {
        if (document->ErrorCode() == 0 || document->Reason().rfind("fuzz.Lng(", 0) != 0 || document->DocumentElement())
            std::abort();
        return 0;
    }
    FuzzForm fuzz;
    qvx::TLangReader reader(document);
    reader.ReadComponent(fuzz.form);
    for (const char* id : {"sCancel", "lblName"})
        qvx::GetAttributeText(qvx::TDOMDocument::SelectSingleNode(document->DocumentElement(),
                                                                  std::string("//") + id + "/@Msg"));
    // The name index answers what the XPath query would, for every tag the
    // package has.
    for (const pugi::xpath_node& found : document->DocumentElement().select_nodes("//*")) {
        const std::string name = found.node().name();
        if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789") !=
                std::string::npos || name.empty() || (name[0] >= '0' && name[0] <= '9'))
            continue;
        if (document->FirstElementNamed(name) !=
            qvx::TDOMDocument::SelectSingleNode(document->DocumentElement(), "//" + name).node())
            std::abort();
    }
    return 0;
}
