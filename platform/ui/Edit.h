#pragma once

#include "platform/ui/WinControl.h"

#include <string>

namespace plat {

enum class TBorderStyle { bsNone, bsSingle };
const TTypeInfo& BorderStyleTypeInfo(); // "TBorderStyle"

// A one-line text box that edits its own bytes: caret and selection move by
// whole characters of the font's code page, typed characters arrive as
// bytes (a double-byte character as its two bytes).
class TCustomEdit : public TWinControl {
    PLAT_CLASS(TCustomEdit)

    explicit TCustomEdit(TComponent* owner);

    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length) { m_maxLength = length < 0 ? 0 : length; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    char PasswordChar() const { return m_passwordChar; }
    void SetPasswordChar(char ch);
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool autoSelect) { m_autoSelect = autoSelect; }

    int SelStart() const { return std::min(m_caret, m_anchor); }
    void SetSelStart(int start);
    int SelLength() const { return std::abs(m_caret - m_anchor); }
    void SetSelLength(int length);
    std::string SelText() const;
    // Replaces the selection (at the caret when nothing is selected).
    void SetSelText(const std::string& text);
    void SelectAll();
    void ClearSelection() { SetSelText(""); }
    void Clear() { SetText(""); }

    void SetText(const std::string& text) override;
    void WndProc(TMessage& message) override;

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    void PaintWindow(TCanvas& canvas) override;
    // The text as shown (password characters, masks).
    virtual std::string DisplayText() const;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    bool WantsKey(std::uint16_t key, TShiftState shift) const override;
    bool WantsChars() const override { return true; }
    void CharInput(char ch) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void DoEnter() override;
    // Byte positions of the neighbouring characters.
    int NextCharPos(int pos) const;
    int PrevCharPos(int pos) const;
    void MoveCaret(int pos, bool extend);
    int CaretPos() const { return m_caret; }
    // The byte position nearest to a client x.
    int PositionAt(int x) const;
    int TextLeft() const { return 3; }
    bool IsLead(unsigned char byte) const;

private:
    void ReplaceRange(int from, int to, const std::string& bytes);

    int m_maxLength = 0;
    bool m_readOnly = false;
    char m_passwordChar = 0;
    bool m_modified = false;
    TBorderStyle m_borderStyle = TBorderStyle::bsSingle;
    bool m_autoSelect = true;
    int m_caret = 0;
    int m_anchor = 0;
    int m_pendingLead = -1;
};

class TEdit : public TCustomEdit {
    PLAT_CLASS(TEdit)

    explicit TEdit(TComponent* owner);
};

} // namespace plat
