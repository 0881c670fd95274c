/*
 * Turns a mask string into a list of slots and keeps the shown text lined up with it, so that slot
 * i describes character i. SetEditMask builds the slots, SetText lays a whole text over them, and
 * typing, Backspace and Delete overwrite single characters, which leaves the length unchanged. All
 * of these hand their result to Store, which passes it to the base edit. Text goes the other way
 * and leaves out the literals if the mask does not save them. Without slots the control behaves as
 * a plain edit.
 */
#include "platform/ui/MaskEdit.h"

#include "platform/core/OSServices.h"
#include "platform/ui/ControlProps.h"

#include <cctype>

namespace plat {

const TClassInfo& TMaskEdit::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TMaskEdit, TCustomEdit> b("TMaskEdit");
        props::Appearance(b);
        b.Boolean("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect, true)
            .Ordinal("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle, BorderStyleTypeInfo(),
                     TBorderStyle::bsSingle)
            .String("EditMask", &TMaskEdit::EditMask, &TMaskEdit::SetEditMask)
            .String("ImeName", &TWinControl::ImeName, &TWinControl::SetImeName)
            .Integer("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0)
            .Boolean("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false)
            .String("Text", &TMaskEdit::Text, &TMaskEdit::SetText)
            .Event("OnChange", &TCustomEdit::OnChange, "TNotifyEvent");
        props::Focus(b, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TMaskEdit::TMaskEdit(TComponent* owner)
    : TCustomEdit(owner)
{
}

// An empty mask leaves no slots, which turns the control back into a plain edit.
void TMaskEdit::SetEditMask(const std::string& mask)
{
    // Read first, because Text depends on the old slots, blank and literal flag.
    std::string stored = Text();
    m_editMask = mask;
    m_slots.clear();
    m_saveLiterals = true;
    m_blank = '_';
    // "mask;saveLiterals;blank": the last two fields are optional.
    std::string body = mask;
    std::size_t last = mask.rfind(';');
    if (last != std::string::npos && last > 0) {
        std::size_t middle = mask.rfind(';', last - 1);
        // In "00-00;0;*" the semicolons are at 5 and 7, so the body is "00-00", literals are not
        // saved and the blank is '*'. A mask with only the second field, such as "00-00;0", takes
        // the other branch. In any other form the semicolons stay in the body as literals.
        if (middle != std::string::npos && last == middle + 2) {
            body = mask.substr(0, middle);
            m_saveLiterals = mask[middle + 1] != '0';
            m_blank = last + 1 < mask.size() ? mask[last + 1] : ' ';
        } else if (last + 2 == mask.size()) {
            body = mask.substr(0, last);
            m_saveLiterals = mask[last + 1] != '0';
        }
    }
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        switch (c) {
        // The escaped character becomes a literal even if it is a mask letter; a backslash at the
        // very end adds nothing.
        case '\\':
            if (i + 1 < body.size())
                m_slots.push_back({0, body[++i]});
            break;
        // These add no slot, so they are neither shown nor take input.
        case '!':
        case '>':
        case '<':
            break;
        case '0':
        case '9':
        case '#':
        case 'L':
        case 'l':
        case 'A':
        case 'a':
        case 'C':
        case 'c':
            m_slots.push_back({c, 0});
            break;
        default:
            m_slots.push_back({0, c});
            break;
        }
    }
    SetText(stored);
}

bool TMaskEdit::Accepts(char kind, char ch) const
{
    // The ctype functions are undefined for negative values, which a plain char can hold.
    auto c = static_cast<unsigned char>(ch);
    switch (kind) {
    case '0':
    case '9':
        return std::isdigit(c);
    case '#':
        return std::isdigit(c) || ch == '+' || ch == '-';
    case 'L':
    case 'l':
        return std::isalpha(c);
    case 'A':
    case 'a':
        return std::isalnum(c);
    default:
        return c >= ' ';
    }
}

// Returns pos itself if it is editable and the slot count if none is left, so check the result
// before indexing with it.
int TMaskEdit::NextEditable(int pos) const
{
    while (pos < int(m_slots.size()) && m_slots[std::size_t(pos)].Kind == 0)
        ++pos;
    return pos;
}

int TMaskEdit::PrevEditable(int pos) const
{
    for (int i = pos - 1; i >= 0; --i)
        if (m_slots[std::size_t(i)].Kind != 0)
            return i;
    return -1;
}

// Hides the base's Text rather than overriding it, so a call through TCustomEdit gives the shown
// text.
std::string TMaskEdit::Text() const
{
    const std::string& shown = EditText();
    if (!IsMasked() || m_saveLiterals)
        return shown;
    std::string typed;
    // A blank is read as a space to keep later characters in place: "1_3" under "000;0" gives "1
    // 3", and SetText turns the space back into a blank.
    for (std::size_t i = 0; i < m_slots.size() && i < shown.size(); ++i)
        if (m_slots[i].Kind != 0)
            typed += shown[i] == m_blank ? ' ' : shown[i];
    return typed;
}

void TMaskEdit::Store(std::string shown)
{
    // The same text again keeps the selection, as an unmasked edit does.
    if (shown == EditText())
        return;
    int caret = CaretPos();
    // The base version is named explicitly, since the virtual SetText would lead back here.
    TCustomEdit::SetText(shown);
    MoveCaret(caret, false);
}

void TMaskEdit::SetText(const std::string& text)
{
    if (!IsMasked()) {
        TCustomEdit::SetText(text);
        return;
    }
    std::string shown;
    std::size_t from = 0;
    for (const Slot& slot : m_slots) {
        if (slot.Kind == 0) {
            // A saved literal has its own character in the text, which is skipped without being
            // compared. Under "00-00", "12-34" with saved literals and "1234" without them both
            // show as "12-34".
            shown += slot.Literal;
            if (m_saveLiterals && from < text.size())
                ++from;
            continue;
        }
        char c = from < text.size() ? text[from++] : m_blank;
        // A refused character still uses up its slot: "1x3" under "000" shows as "1_3".
        shown += (c == ' ' || !Accepts(slot.Kind, c)) ? m_blank : c;
    }
    Store(shown);
}

void TMaskEdit::CharInput(char ch)
{
    if (!IsMasked()) {
        TCustomEdit::CharInput(ch);
        return;
    }
    if (ReadOnly())
        return;
    std::string shown = EditText();
    if (ch == '\b') {
        // Literals are stepped over: in "12-34" with the caret at 3, the '2' is blanked and the
        // caret goes to 1.
        int pos = PrevEditable(CaretPos());
        if (pos < 0)
            return;
        shown[std::size_t(pos)] = m_blank;
        Store(shown);
        MoveCaret(pos, false);
        return;
    }
    if (static_cast<unsigned char>(ch) < ' ')
        return;
    int pos = NextEditable(CaretPos());
    if (pos >= int(m_slots.size()) || !Accepts(m_slots[std::size_t(pos)].Kind, ch)) {
        Beep();
        return;
    }
    shown[std::size_t(pos)] = ch;
    Store(shown);
    // Moves past literals at once, so after typing at 1 under "00-00" the caret is at 3.
    MoveCaret(NextEditable(pos + 1), false);
}

void TMaskEdit::KeyDown(std::uint16_t& key, TShiftState shift)
{
    if (IsMasked() && key == VK_DELETE && !ReadOnly()) {
        int pos = NextEditable(CaretPos());
        if (pos < int(m_slots.size())) {
            std::string shown = EditText();
            shown[std::size_t(pos)] = m_blank;
            Store(shown);
        }
        // Zero marks the key as handled, even if no editable slot was left to blank.
        key = 0;
        return;
    }
    TCustomEdit::KeyDown(key, shift);
}

void TMaskEdit::DoEnter()
{
    TCustomEdit::DoEnter();
    if (IsMasked())
        MoveCaret(NextEditable(0), false);
}

} // namespace plat
