#pragma once

#include "platform/ui/Edit.h"

namespace plat {

// An edit whose text follows an input mask "mask;saveLiterals;blank":
// '0' and '9' take digits, '#' digits and signs, 'L'/'l' letters, 'A'/'a'
// letters and digits, 'C'/'c' any character, '\' makes the next one a
// literal; anything else is a literal the user cannot change.
class TMaskEdit : public TCustomEdit {
    PLAT_CLASS(TMaskEdit)

    explicit TMaskEdit(TComponent* owner);

    const std::string& EditMask() const { return m_editMask; }
    void SetEditMask(const std::string& mask);
    // The text as stored: with the literals when the mask saves them,
    // otherwise only the characters typed into the positions.
    std::string Text() const;
    void SetText(const std::string& text) override;
    // What the box shows: literals and blanks included.
    const std::string& EditText() const { return TCustomEdit::Text(); }
    bool IsMasked() const { return !m_slots.empty(); }

protected:
    void CharInput(char ch) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void DoEnter() override;

private:
    struct Slot {
        char Kind; // 0 for a literal
        char Literal;
    };
    bool Accepts(char kind, char ch) const;
    int NextEditable(int pos) const;
    int PrevEditable(int pos) const;
    void Store(std::string shown);

    std::string m_editMask;
    std::vector<Slot> m_slots;
    bool m_saveLiterals = true;
    char m_blank = '_';
};

} // namespace plat
