/*
 * A single-line text field working on the byte string kept by the base class. Positions are byte
 * offsets, and the arrow keys, deletion and the mouse step by whole characters through NextCharPos
 * and PrevCharPos, so double-byte characters are not split. The selection lies between m_anchor,
 * its fixed end, and m_caret, its moving end. Typed characters and SetSelText go through
 * ReplaceRange, which applies the length limit, places the caret and calls Change; SetText
 * replaces everything without that limit. TEdit adds the published property table.
 */
#include "platform/ui/Edit.h"

#include "platform/core/CodePage.h"
#include "platform/ui/ControlProps.h"

namespace plat {

const TTypeInfo& BorderStyleTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration("TBorderStyle", {"bsNone", "bsSingle"});
    return type;
}

const TClassInfo& TCustomEdit::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TCustomEdit, TWinControl>("TCustomEdit").Build();
    return info;
}

TCustomEdit::TCustomEdit(TComponent* owner)
    : TWinControl(owner)
{
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
    SetTabStop(true);
    SetCursor(crIBeam);
}

bool TCustomEdit::IsLead(unsigned char byte) const
{
    return IsLeadByte(byte, Font().CodePage());
}

int TCustomEdit::NextCharPos(int pos) const
{
    const std::string& text = Text();
    if (pos >= int(text.size()))
        return int(text.size());
    // A lead byte takes its trail byte along; a lead byte at the very end of the text counts as
    // one, so the result never passes the size.
    int step = IsLead(static_cast<unsigned char>(text[std::size_t(pos)])) && pos + 1 < int(text.size()) ? 2 : 1;
    return pos + step;
}

int TCustomEdit::PrevCharPos(int pos) const
{
    // Walk from the start: a trail byte can look like a lead byte.
    int prev = 0;
    for (int i = 0; i < pos;) {
        prev = i;
        i = NextCharPos(i);
    }
    return pos <= 0 ? 0 : prev;
}

void TCustomEdit::MoveCaret(int pos, bool extend)
{
    m_caret = std::clamp(pos, 0, int(Text().size()));
    // Leaving the anchor in place is what stretches the selection; otherwise both ends meet and it
    // is empty.
    if (!extend)
        m_anchor = m_caret;
    Invalidate();
}

void TCustomEdit::SetSelStart(int start)
{
    MoveCaret(start, false);
}

void TCustomEdit::SetSelLength(int length)
{
    m_anchor = SelStart();
    // A length past the end is cut: with 5 bytes of text, start 3 and length 10, the caret lands
    // on 5.
    m_caret = std::clamp(m_anchor + length, 0, int(Text().size()));
    Invalidate();
}

std::string TCustomEdit::SelText() const
{
    return Text().substr(std::size_t(SelStart()), std::size_t(SelLength()));
}

void TCustomEdit::SelectAll()
{
    m_anchor = 0;
    m_caret = int(Text().size());
    Invalidate();
}

void TCustomEdit::SetSelText(const std::string& text)
{
    ReplaceRange(SelStart(), SelStart() + SelLength(), text);
}

void TCustomEdit::SetPasswordChar(char ch)
{
    m_passwordChar = ch;
    Invalidate();
}

void TCustomEdit::SetBorderStyle(TBorderStyle style)
{
    m_borderStyle = style;
    Invalidate();
}

void TCustomEdit::SetText(const std::string& text)
{
    if (text == Text())
        return;
    TWinControl::SetText(text);
    // The selection collapses, and the caret is pulled back if the new text is shorter.
    m_caret = m_anchor = std::min(m_caret, int(text.size()));
    Change();
}

void TCustomEdit::Change()
{
    m_modified = true;
    OnChange(this);
}

// Replaces the bytes from `from` up to `to`. The limit counts bytes and trims only the inserted
// part: with 8 bytes kept and a limit of 10, at most 2 new bytes fit, and only 1 if the second
// would be a lead byte. If the kept text already fills the limit nothing is inserted, yet a
// selected range is still removed.
void TCustomEdit::ReplaceRange(int from, int to, const std::string& bytes)
{
    std::string text = Text();
    std::string insert = bytes;
    int remaining = int(text.size()) - (to - from);
    if (m_maxLength > 0 && remaining + int(insert.size()) > m_maxLength) {
        // Never keep half of a double-byte character.
        int room = m_maxLength - remaining;
        int keep = 0;
        for (int i = 0; i < int(insert.size());) {
            int step = IsLead(static_cast<unsigned char>(insert[std::size_t(i)])) ? 2 : 1;
            if (i + step > room)
                break;
            i += step;
            keep = i;
        }
        insert.resize(std::size_t(keep));
    }
    // Nothing removed and nothing added: return before Change, so OnChange stays silent, as for
    // Delete at the end of the text.
    if (from == to && insert.empty())
        return;
    text.replace(std::size_t(from), std::size_t(to - from), insert);
    // Set before the text is stored, so handlers of the text message find a caret that fits the
    // new text. The base SetText is called directly because the override would run Change a second
    // time.
    m_caret = m_anchor = from + int(insert.size());
    TWinControl::SetText(text);
    Change();
}

bool TCustomEdit::WantsKey(std::uint16_t key, TShiftState) const
{
    return key == VK_LEFT || key == VK_RIGHT;
}

void TCustomEdit::KeyDown(std::uint16_t& key, TShiftState shift)
{
    // The base goes first and takes the key by reference, so the switch acts on whatever value it
    // leaves.
    TWinControl::KeyDown(key, shift);
    bool extend = shift & ssShift;
    switch (key) {
    case VK_LEFT:
        MoveCaret(PrevCharPos(m_caret), extend);
        break;
    case VK_RIGHT:
        MoveCaret(NextCharPos(m_caret), extend);
        break;
    case VK_HOME:
        MoveCaret(0, extend);
        break;
    case VK_END:
        MoveCaret(int(Text().size()), extend);
        break;
    case VK_DELETE:
        if (m_readOnly)
            break;
        if (SelLength() > 0)
            ClearSelection();
        else
            ReplaceRange(m_caret, NextCharPos(m_caret), "");
        break;
    default:
        return;
    }
    // Zero marks the key as used up. This includes Delete in a read-only field; keys not handled
    // here return earlier and stay intact.
    key = 0;
}

void TCustomEdit::CharInput(char ch)
{
    auto byte = static_cast<unsigned char>(ch);
    // Input arrives byte by byte. A lead byte waits in m_pendingLead, where -1 means none, and is
    // inserted together with its trail byte, so the length limit takes or refuses the pair as a
    // whole. This test comes first because a trail byte can look like an ordinary character or
    // another lead byte.
    if (m_pendingLead >= 0) {
        std::string pair{char(m_pendingLead), ch};
        m_pendingLead = -1;
        if (!m_readOnly)
            SetSelText(pair);
        return;
    }
    // Must precede the test for control characters, which would swallow the backspace.
    if (byte == '\b') {
        if (m_readOnly)
            return;
        if (SelLength() > 0)
            ClearSelection();
        else
            ReplaceRange(PrevCharPos(m_caret), m_caret, "");
        return;
    }
    if (byte < ' ' || m_readOnly)
        return;
    if (IsLead(byte)) {
        m_pendingLead = byte;
        return;
    }
    SetSelText(std::string(1, ch));
}

std::string TCustomEdit::DisplayText() const
{
    if (!m_passwordChar)
        return Text();
    std::string shown;
    for (int i = 0; i < int(Text().size()); i = NextCharPos(i))
        shown += m_passwordChar;
    return shown;
}

int TCustomEdit::PositionAt(int x) const
{
    TCanvas measure;
    measure.Font().Assign(Font());
    const std::string& text = Text();
    int best = 0;
    // Measures ever longer prefixes and keeps the last character boundary not right of x. With
    // characters 8 wide, a point 20 right of TextLeft gives position 2 (edge 16), not 3 (edge 24).
    // A point left of the text gives 0. The loop ends at the text's end by the second break, since
    // NextCharPos no longer advances there.
    for (int pos = 0;; pos = NextCharPos(pos)) {
        int width = measure.TextWidth(m_passwordChar ? std::string(std::size_t(pos), m_passwordChar) : text.substr(0, std::size_t(pos)));
        if (TextLeft() + width > x)
            break;
        best = pos;
        if (pos >= int(text.size()))
            break;
    }
    return best;
}

void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft)
        MoveCaret(PositionAt(x), shift & ssShift);
    TWinControl::MouseDown(button, shift, x, y);
}

void TCustomEdit::DoEnter()
{
    // Done before the base call, so whatever it triggers already sees the whole text selected.
    if (m_autoSelect)
        SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::PaintWindow(TCanvas& canvas)
{
    TRect client = ClientRect();
    canvas.Brush().SetColor(IsEnabledChain() ? Color() : clBtnFace);
    canvas.FillRect(client);
    if (m_borderStyle == TBorderStyle::bsSingle && canvas.Surface()) {
        ThemeState state;
        state.Enabled = IsEnabledChain();
        state.Focused = Focused();
        canvas.Surface()->DrawThemed(ThemeElement::EditFrame, client, state);
    }
    std::string shown = DisplayText();
    int top = (client.Height() - canvas.TextHeight("Wg")) / 2;
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font().SetColor(IsEnabledChain() ? Font().Color() : clGrayText);
    // Password text keeps one shown character per character of the text.
    auto shownPos = [&](int pos) {
        if (!m_passwordChar)
            return pos;
        // Turns a byte offset into an index in the shown string: after one double-byte and one
        // single-byte character, offset 3 becomes 2.
        int count = 0;
        for (int i = 0; i < pos; i = NextCharPos(i))
            ++count;
        return count;
    };
    TRect inner = client.Inflate(-2, -2);
    canvas.TextRect(inner, TextLeft(), top, shown);
    // Selection and caret are drawn only with the focus; without it the plain text is all.
    if (!Focused())
        return;
    int selFrom = canvas.TextWidth(shown.substr(0, std::size_t(shownPos(SelStart()))));
    int selTo = canvas.TextWidth(shown.substr(0, std::size_t(shownPos(SelStart() + SelLength()))));
    if (selTo > selFrom) {
        canvas.Brush().SetColor(clHighlight);
        canvas.Font().SetColor(clHighlightText);
        // Draws the whole string again from the same origin, limited to the selected strip, so the
        // highlighted characters fall exactly on the plain ones.
        canvas.TextRect(TRect{TextLeft() + selFrom, top, TextLeft() + selTo, top + canvas.TextHeight("Wg")}.Intersect(inner),
                        TextLeft(), top, shown);
    }
    int caretX = TextLeft() + canvas.TextWidth(shown.substr(0, std::size_t(shownPos(m_caret))));
    canvas.Pen().SetColor(Font().Color());
    canvas.MoveTo(caretX, top);
    canvas.LineTo(caretX, top + canvas.TextHeight("Wg"));
}

void TCustomEdit::WndProc(TMessage& message)
{
    // Drops a half-entered character; otherwise the first byte typed after the focus returns would
    // be joined to the old lead byte.
    if (message.Msg == WM_KILLFOCUS)
        m_pendingLead = -1;
    TWinControl::WndProc(message);
}

const TClassInfo& TEdit::StaticClass()
{
    // The props helpers need a named builder to add to, so the table is assembled in a lambda that
    // runs once, when the static is initialised.
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TEdit, TCustomEdit> b("TEdit");
        props::Appearance(b);
        b.Boolean("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect, true)
            .Ordinal("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle, BorderStyleTypeInfo(),
                     TBorderStyle::bsSingle)
            .String("ImeName", &TWinControl::ImeName, &TWinControl::SetImeName)
            .Integer("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0)
            .Ordinal("PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar, CharTypeInfo(), char(0))
            .Boolean("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false)
            .Event("OnChange", &TCustomEdit::OnChange, "TNotifyEvent");
        props::Text(b);
        props::Focus(b, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TEdit::TEdit(TComponent* owner)
    : TCustomEdit(owner)
{
}

} // namespace plat
