/*
 * Keeps a text both as the base edit's single string and as a list of lines, and draws it with its
 * caret. A change to the list reaches the string through LinesChanged, and a change to the string
 * reaches the list through Change. The flag m_syncing is set during either copy, so that one does
 * not start the other. Up, Down and the caret's drawing position are worked out from the line
 * breaks in the string, with LineAround finding the line that holds the caret.
 */
#include "platform/ui/Memo.h"

#include "platform/rtti/ForeignTypes.h"
#include "platform/ui/ControlProps.h"

namespace plat {

namespace {

const TTypeInfo& ScrollStyleTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
    return type;
}

// Start of the line holding pos, and the start of the next one (or the end).
std::pair<int, int> LineAround(const std::string& text, int pos)
{
    // Position 0 is handled apart because pos - 1 would wrap to the largest size_t and search the
    // whole text. For "ab\r\ncd" and position 4 the result is {4, 6}; for position 1 it is {0, 4},
    // with the break included.
    std::size_t start = pos == 0 ? std::string::npos : text.rfind('\n', std::size_t(pos - 1));
    int from = start == std::string::npos ? 0 : int(start) + 1;
    std::size_t end = text.find('\n', std::size_t(pos));
    int to = end == std::string::npos ? int(text.size()) : int(end) + 1;
    return {from, to};
}

} // namespace

const TClassInfo& TMemo::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TMemo, TCustomEdit> b("TMemo");
        props::Appearance(b);
        b.Ordinal("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle, BorderStyleTypeInfo(),
                  TBorderStyle::bsSingle)
            .String("ImeName", &TWinControl::ImeName, &TWinControl::SetImeName)
            .Object("Lines", &TMemo::LinesObject, &TMemo::SetLines)
            .Integer("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0)
            .Boolean("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false)
            .Ordinal("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars, ScrollStyleTypeInfo(), TScrollStyle::ssNone)
            .Boolean("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns, true)
            .Boolean("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs, false)
            .Boolean("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, true)
            .Event("OnChange", &TCustomEdit::OnChange, "TNotifyEvent");
        props::Focus(b, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TMemo::TMemo(TComponent* owner)
    : TCustomEdit(owner)
    , m_lines(std::make_unique<TStringList>())
{
    SetBounds(0, 0, 185, 89);
    SetAutoSelect(false);
    // Hooked up so that direct edits of the list also reach the text.
    m_lines->OnChange = [this] { LinesChanged(); };
}

TMemo::~TMemo()
{
    // The callback captures this, so it is removed before the members are destroyed.
    m_lines->OnChange = nullptr;
}

// Copies the contents into the memo's own list, so the caller keeps its object; null changes
// nothing.
void TMemo::SetLines(TStringList* lines)
{
    if (lines)
        m_lines->Assign(*lines);
}

void TMemo::LinesChanged()
{
    if (m_syncing)
        return;
    m_syncing = true;
    std::string text = m_lines->Text();
    // Drops the two-character break after the last line, so the lines "a" and "b" become "a\r\nb"
    // without an empty line at the end.
    if (text.size() >= 2)
        text.resize(text.size() - 2);
    TCustomEdit::SetText(text);
    m_syncing = false;
}

void TMemo::Change()
{
    if (!m_syncing) {
        m_syncing = true;
        m_lines->SetText(Text());
        m_syncing = false;
    }
    // Runs after the list is updated and the flag is cleared, so code called from here finds Lines
    // matching the text and can change it.
    TCustomEdit::Change();
}

bool TMemo::WantsKey(std::uint16_t key, TShiftState shift) const
{
    if (key == VK_RETURN)
        return m_wantReturns;
    if (key == VK_TAB)
        return m_wantTabs;
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

void TMemo::KeyDown(std::uint16_t& key, TShiftState shift)
{
    if (key != VK_UP && key != VK_DOWN) {
        TCustomEdit::KeyDown(key, shift);
        return;
    }
    // Goes directly to TWinControl, since the vertical move is done here and not by the base edit.
    // A key that comes back as 0 has been used up and moves nothing.
    TWinControl::KeyDown(key, shift);
    if (key == 0)
        return;
    const std::string& text = Text();
    auto [from, to] = LineAround(text, CaretPos());
    int column = CaretPos() - from;
    int target = CaretPos();
    if (key == VK_UP && from > 0) {
        // Position from - 1 is the '\n' that ends the line above, so this finds that line. The
        // column is cut to its length if it is shorter.
        auto [prevFrom, prevTo] = LineAround(text, from - 1);
        target = std::min(prevFrom + column, prevTo - 1);
    } else if (key == VK_DOWN && to < int(text.size())) {
        auto [nextFrom, nextTo] = LineAround(text, to);
        int lineEnd = nextTo == int(text.size()) ? nextTo : nextTo - 1;
        target = std::min(nextFrom + column, lineEnd);
    }
    // Keeps the caret from landing between '\r' and '\n'. In "abcd\r\nxy\r\nz", Down from 4 is
    // first cut to 9, the '\n', and then moved to 8, just after the 'y'.
    if (target > 0 && target < int(text.size()) && text[std::size_t(target)] == '\n' && text[std::size_t(target - 1)] == '\r')
        --target;
    MoveCaret(target, shift & ssShift);
    key = 0;
}

void TMemo::CharInput(char ch)
{
    // Enter inserts both break characters in place of the selection; if it is not wanted or the
    // memo is read-only, it is dropped here.
    if (ch == '\r') {
        if (m_wantReturns && !ReadOnly())
            SetSelText("\r\n");
        return;
    }
    if (ch == '\t') {
        if (m_wantTabs && !ReadOnly())
            SetSelText("\t");
        return;
    }
    // Removes a whole break at once: in "ab\r\ncd" with the caret at 4, characters 2 and 3 are
    // selected and cleared, which joins the lines to "abcd". With a selection the base edit
    // handles Backspace.
    if (ch == '\b' && CaretPos() >= 2 && Text().compare(std::size_t(CaretPos() - 2), 2, "\r\n") == 0 && SelLength() == 0) {
        if (!ReadOnly()) {
            SetSelStart(CaretPos() - 2);
            SetSelLength(2);
            ClearSelection();
        }
        return;
    }
    TCustomEdit::CharInput(ch);
}

void TMemo::PaintWindow(TCanvas& canvas)
{
    TRect client = ClientRect();
    canvas.Brush().SetColor(IsEnabledChain() ? Color() : clBtnFace);
    canvas.FillRect(client);
    if (BorderStyle() == TBorderStyle::bsSingle && canvas.Surface()) {
        ThemeState state;
        state.Enabled = IsEnabledChain();
        state.Focused = Focused();
        canvas.Surface()->DrawThemed(ThemeElement::EditFrame, client, state);
    }
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font().SetColor(IsEnabledChain() ? Font().Color() : clGrayText);
    TRect inner = client.Inflate(-3, -2);
    // The text gets its own copy of the rectangle, while the caret below is measured from inner.
    // DT_NOPREFIX makes '&' appear as an ordinary character.
    TRect text = inner;
    canvas.DrawText(Text(), text, m_wordWrap ? unsigned(DT_WORDBREAK | DT_NOPREFIX) : unsigned(DT_NOPREFIX));
    if (!Focused())
        return;
    const std::string& all = Text();
    auto [from, to] = LineAround(all, CaretPos());
    int lineIndex = 0;
    for (int i = 0; i < from; ++i)
        lineIndex += all[std::size_t(i)] == '\n';
    int lineHeight = canvas.TextHeight("Wg");
    int x = inner.Left + canvas.TextWidth(all.substr(std::size_t(from), std::size_t(CaretPos() - from)));
    int y = inner.Top + lineIndex * lineHeight;
    canvas.Pen().SetColor(Font().Color());
    canvas.MoveTo(x, y);
    canvas.LineTo(x, y + lineHeight);
}

} // namespace plat
