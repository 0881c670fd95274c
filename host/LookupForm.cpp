#include "host/LookupForm.h"

#include "platform/core/Exception.h"
#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListBox.h"

namespace kestor {

namespace {

std::vector<std::string> Texts(const plat::Variant& array)
{
    std::vector<std::string> texts;
    if (!array.IsArray())
        return texts;
    for (int i = array.LowBound(1); i <= array.HighBound(1); ++i)
        texts.push_back(array.At(i).AsString());
    return texts;
}

// Two blanks part the values: "01" and "Steel" give "01  Steel".
std::string JoinRow(const std::vector<std::string>& row)
{
    std::string line;
    for (const std::string& value : row)
        line += (line.empty() ? "" : "  ") + value;
    return line;
}

plat::TButton* AddButton(plat::TForm& form, const char* name, plat::TModalResult result, int left)
{
    auto* button = new plat::TButton(&form);
    button->SetName(name);
    button->SetParent(&form);
    button->SetCaption(name);
    button->SetBounds(left, 232, 80, 26);
    button->SetModalResult(result);
    return button;
}

} // namespace

LookupContent LookupContent::FromAnswer(const plat::Variant& answer, bool english)
{
    // Four elements are needed, so high minus low must be at least 3: bounds 0 to 3 pass, 0 to 2
    // throw.
    if (!answer.IsArray() || answer.HighBound(1) - answer.LowBound(1) < 3)
        throw plat::EOleError("LookupRows answered no [title, English title, columns, rows]");
    const int low = answer.LowBound(1);
    LookupContent content;
    content.Title = answer.At(low + (english ? 1 : 0)).AsString();
    content.Columns = Texts(answer.At(low + 2));
    const plat::Variant& rows = answer.At(low + 3);
    if (rows.IsArray())
        for (int i = rows.LowBound(1); i <= rows.HighBound(1); ++i)
            content.Rows.push_back(Texts(rows.At(i)));
    return content;
}

plat::Variant RunLookupForm(const LookupContent& content)
{
    plat::TForm* form = new plat::TForm(nullptr);
    form->SetName("frmLookup");
    form->SetCaption(content.Title);
    form->Font().SetCharset(plat::GB2312_CHARSET);
    // Its controls stand where they are put: the window keeps its size.
    form->SetBorderStyle(plat::TFormBorderStyle::bsDialog);
    form->SetBounds(100, 100, 420, 300);

    auto* list = new plat::TListBox(form);
    list->SetName("lstRows");
    list->SetParent(form);
    list->SetBounds(8, 8, 396, 216);
    list->Items().Add(JoinRow(content.Columns));
    for (const auto& row : content.Rows)
        list->Items().Add(JoinRow(row));
    list->SetItemIndex(content.Rows.empty() ? -1 : 1);
    for (std::size_t i = 0; i < content.Rows.size(); ++i)
        if (!content.InitialKey.empty() && content.Rows[i].front() == content.InitialKey)
            list->SetItemIndex(int(i) + 1);
    AddButton(*form, "OK", plat::mrOk, 236)->SetDefault(true);
    AddButton(*form, "Cancel", plat::mrCancel, 324)->SetCancel(true);
    form->FocusControl(list);

    plat::Variant chosen;
    try {
        // Line 0 holds the column names.
        if (form->ShowModal() == plat::mrOk && list->ItemIndex() >= 1) {
            const auto& row = content.Rows[std::size_t(list->ItemIndex() - 1)];
            chosen = plat::Variant::ArrayOf({plat::Variant::ArrayOf(std::vector<plat::Variant>(row.begin(), row.end()))});
        }
    } catch (...) {
        // The form has no owner, so it must be freed here before the exception goes on.
        form->Free();
        throw;
    }
    form->Free();
    return chosen;
}

} // namespace kestor
