/*
 * Shows the change history of a record in a modal list. ShowRecordHistory fetches the rows from
 * the application server, collects the captions of the calling form's fields, and passes both to a
 * window built in code. The upper-case field name links the two: a row whose column has no caption
 * is left out. Times arrive in UTC and are turned into local time as the rows are added.
 */
#include "forms/HistoryForm.h"

#include "environment/GBText.h"
#include "platform/automation/OleCall.h"
#include "platform/core/StrUtils.h"
#include "platform/db/DataPacket.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/PropAccess.h"
#include "platform/ui/Button.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Panel.h"

#include <cstdio>
#include <ctime>
#include <memory>

namespace qvx {

using namespace plat;

namespace {

// The order of the columns is the order in which ShowEntries fills a row: the first is the item's
// own caption, the others are its subitems.
struct ColumnText {
    const char8_t* Caption;
    int Width;
};

// The design language's captions; the packages give the others.
constexpr ColumnText kColumns[] = {
    {u8"时间", 150}, {u8"用户", 80}, {u8"栏位", 190}, {u8"原值", 80}, {u8"新值", 80},
};

std::string EntryText(const Variant& value)
{
    return value.IsNull() || value.IsClear() ? std::string() : value.AsString();
}

// Drops an ampersand that stands before another character, but keeps the first of a pair and one
// at the very end: "&Name" gives "Name", "A&&B" gives "A&B".
std::string WithoutAccelerators(const std::string& caption)
{
    std::string text;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&')
            continue;
        text += caption[i];
    }
    return text;
}

} // namespace

const TClassInfo& TfrmHistory::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TfrmHistory, TQVForm>("TfrmHistory").Build();
    return info;
}

TfrmHistory::TfrmHistory(TComponent* owner)
    : TQVForm(owner)
{
}

void TfrmHistory::BuildControls()
{
    SetName("frmHistory");
    SetCaption(GBText(u8"异动记录"));
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    SetPosition(TPosition::poOwnerFormCenter);
    SetClientWidth(600);
    SetClientHeight(300);

    auto* buttons = new TPanel(this);
    buttons->SetName("pnlButtons");
    buttons->SetCaption("");
    buttons->SetParent(this);
    buttons->SetHeight(33);
    buttons->SetAlign(TAlign::alBottom);
    auto* close = new TButton(this);
    close->SetName("btnClose");
    close->SetParent(buttons);
    close->SetCaption(GBText(u8"关闭"));
    // With the client width of 600 set above, the button starts at 519 and ends at 594, which
    // leaves 6 pixels to the right edge.
    close->SetBounds(ClientWidth() - 81, 5, 75, 23);
    close->SetCancel(true);
    close->SetDefault(true);
    close->SetModalResult(mrOk);

    m_list = new TListView(this);
    m_list->SetName("lvHistory");
    m_list->SetParent(this);
    m_list->SetAlign(TAlign::alClient);
    m_list->SetViewStyle(TViewStyle::vsReport);
    m_list->SetRowSelect(true);
    m_list->SetReadOnly(true);
    m_list->SetGridLines(true);
    for (const ColumnText& column : kColumns) {
        TListColumn* c = m_list->Columns().Add();
        c->SetCaption(GBText(column.Caption));
        c->SetWidth(column.Width);
    }
}

void TfrmHistory::ShowEntries(const Variant& rows, const FieldCaptions& captions)
{
    m_list->Items().Clear();
    for (int i = 0; i < ListCount(rows); ++i) {
        const Variant& row = rows.At(i);
        // The keys of captions are upper case, so the column name must be folded the same way
        // before the lookup.
        const auto caption = captions.find(UpperCase(EntryText(row.At(2))));
        if (caption == captions.end())
            continue;
        TListItem* item = m_list->Items().Add();
        item->SetCaption(LocalHistoryTime(EntryText(row.At(0))));
        item->SubItems().Add(EntryText(row.At(1)));
        item->SubItems().Add(caption->second);
        item->SubItems().Add(EntryText(row.At(3)));
        item->SubItems().Add(EntryText(row.At(4)));
    }
}

FieldCaptions CaptionsOfFields(const TComponent& form)
{
    FieldCaptions captions;
    for (int i = 0; i < form.ComponentCount(); ++i) {
        const TComponent& component = *form.Components(i);
        // A control needs both properties to count; one with a field but no caption of its own
        // gives the history nothing to show.
        if (!IsPublishedProp(component, "DataField") || !IsPublishedProp(component, "Caption"))
            continue;
        const std::string field = GetStrProp(component, FindPropInfo(component, "DataField"));
        // emplace keeps an existing entry, so when two controls show the same field, the first in
        // component order gives the caption.
        if (!field.empty())
            captions.emplace(UpperCase(field), WithoutAccelerators(GetStrProp(component, FindPropInfo(component, "Caption"))));
    }
    return captions;
}

TfrmHistory* CreateHistoryForm(TComponent* owner)
{
    // The pointer holds the form until its controls are made, so an exception in BuildControls
    // destroys it.
    std::unique_ptr<TfrmHistory> form(CreateQVForm<TfrmHistory>(owner));
    form->BuildControls();
    return form.release();
}

void ShowRecordHistory(TQVForm& form, const Variant& appServer, const std::string& provider)
{
    // The server is asked before the window is made, so a failing call leaves no window behind.
    const Variant rows = CallMethod(appServer, "History", {Variant(provider)});
    // The window is destroyed when this function ends, although form is its owner and could keep
    // it longer.
    std::unique_ptr<TfrmHistory> history(CreateHistoryForm(&form));
    history->ShowEntries(rows, CaptionsOfFields(form));
    history->ShowModal();
}

std::string LocalHistoryTime(const std::string& utc)
{
    std::tm t {};
    // All six numbers must be read, otherwise the text is returned unchanged. Reading stops after
    // the seconds, so a fraction and the zone mark are ignored.
    if (std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                    &t.tm_sec)
        != 6)
        return utc;
    // std::tm counts years from 1900 and months from 0: 2026-12 becomes 126 and 11.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // timegm reads the fields as UTC; mktime would take them as local time and lose the shift.
    const std::time_t seconds = timegm(&t);
    std::tm local {};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

} // namespace qvx
