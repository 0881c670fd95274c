#pragma once

#ifndef QVX_LINE7

#include "platform/ui/dbctrls/DBEdit.h"

#include <string>

namespace plat {
class TLabel;
}

namespace qvx {

class TGSpeedButton;

enum class TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };
const plat::TTypeInfo& LabelPositionTypeInfo(); // "TLabelPosition"

// A data-aware edit that carries its caption label ("EditLabel", owned by
// the edit, a sibling on the edit's parent). The label follows the edit's
// bounds, parent, Enabled and Visible; when it is freed the edit goes on
// without it.
class TQvDBEdit : public plat::TDBEdit {
    PLAT_CLASS(TQvDBEdit)

    explicit TQvDBEdit(plat::TComponent* owner);
    ~TQvDBEdit() override;

    plat::TLabel* EditLabel() const { return m_label; }
    // The label's text; "" without a label, where setting it does nothing.
    std::string LabelCaption() const;
    void SetLabelCaption(const std::string& caption);
    TLabelPosition LabelPosition() const { return m_labelPosition; }
    void SetLabelPosition(TLabelPosition position);
    int LabelSpacing() const { return m_labelSpacing; }
    // A negative spacing is ignored.
    void SetLabelSpacing(int spacing);
    // While designing, a bound field's display label becomes the caption.
    void SetDataField(const std::string& name) override;

    void SetBounds(int left, int top, int width, int height) override;
    void SetParent(plat::TWinControl* parent) override;
    void WndProc(plat::TMessage& message) override;

protected:
    void Notification(plat::TComponent* component, plat::TOperation operation) override;
    // The controls that sit beside the edit: they share its parent and
    // mirror its Enabled and Visible.
    virtual void SyncCompanions();
    void PlaceLabel();

private:
    plat::TLabel* m_label = nullptr;
    TLabelPosition m_labelPosition = TLabelPosition::lpLeft;
    int m_labelSpacing = 4;
};

// A labelled data-aware edit with a square lookup button ("F2Button",
// glyph 8) at its right. A click runs OnDialog when assigned; otherwise the
// edit takes the focus and asks its form for the lookup window
// (WM_LOOKUPREQUEST with the edit).
class TQvBtnDBEdit : public TQvDBEdit {
    PLAT_CLASS(TQvBtnDBEdit)

    explicit TQvBtnDBEdit(plat::TComponent* owner);
    ~TQvBtnDBEdit() override;

    TGSpeedButton* Button() const { return m_button; }
    int ButtonSpacing() const { return m_buttonSpacing; }
    void SetButtonSpacing(int spacing);
    int GlyphIndex() const { return m_glyphIndex; }
    // Passed to the button; without a button nothing is stored.
    void SetGlyphIndex(int index);
    // The button's hint; "" without a button.
    std::string ButtonHint() const;
    void SetButtonHint(const std::string& hint);

    void SetBounds(int left, int top, int width, int height) override;

    plat::TNotifyEvent OnDialog;

protected:
    void Notification(plat::TComponent* component, plat::TOperation operation) override;
    void SyncCompanions() override;

private:
    void PlaceButton();
    void ButtonClick();

    TGSpeedButton* m_button = nullptr;
    int m_buttonSpacing = 2;
    int m_glyphIndex = 8;
};

} // namespace qvx

#endif
