/*
 * Declares a caption control that can fit its bounds to its text and pass its accelerator on to
 * another control; most setters end in a new measurement, a repaint or both.
 */
#pragma once

#include "platform/ui/CustomControl.h"

namespace plat {

enum class TTextLayout { tlTop, tlCenter, tlBottom };

// A caption on its parent's window. Its accelerator ("&x") focuses FocusControl.
class TLabel : public TGraphicControl {
    PLAT_CLASS(TLabel)

    explicit TLabel(TComponent* owner);

    TWinControl* FocusControl() const { return m_focusControl; }
    // Null is allowed and leaves the accelerator without effect.
    void SetFocusControl(TWinControl* control);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    TTextLayout Layout() const { return m_layout; }
    void SetLayout(TTextLayout layout);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wordWrap);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    bool ShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool show);

    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;

private:
    unsigned TextFlags() const;
    // Does nothing with AutoSize off or while loading; keeps the width when WordWrap is on.
    void AdjustBounds();

    // Not owned; Notification resets it to null when the control goes away.
    TWinControl* m_focusControl = nullptr;
    TAlignment m_alignment = taLeftJustify;
    TTextLayout m_layout = TTextLayout::tlTop;
    bool m_autoSize = true;
    bool m_wordWrap = false;
    bool m_transparent = false;
    bool m_showAccelChar = true;
};

} // namespace plat
