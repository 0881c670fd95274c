#pragma once

#include "platform/classes/Component.h"
#include "platform/core/Exception.h"
#include "platform/rtti/Method.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/GraphicsTypes.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"

#include <memory>
#include <string>

namespace plat {

class TWinControl;
class TCustomForm;

// An operation the control's state forbids (focusing a hidden control,
// showing a visible form modally).
PLAT_DECLARE_EXCEPTION(EInvalidOperation, Exception);
class TPopupMenu;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
const TTypeInfo& AlignTypeInfo(); // "TAlign"

// The character a caption marks with "&" equals ch (letters in any case).
bool IsAccelOf(const std::string& caption, unsigned char ch);

using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;

// A visual element: it owns its state (bounds, texts, font, colours,
// visibility) and handles its window messages in WndProc. Owner (lifetime)
// and Parent (containment) are separate relations.
class TControl : public TComponent {
    PLAT_CLASS(TControl)

    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return m_parent; }
    virtual void SetParent(TWinControl* parent);
    // Resources nest a control in its parent.
    void SetParentComponent(TComponent* parent) override;
    TComponent* GetParentComponent() const override;
    virtual bool IsWindowed() const { return false; }

    int Left() const { return m_bounds.Left; }
    int Top() const { return m_bounds.Top; }
    int Width() const { return m_bounds.Width(); }
    int Height() const { return m_bounds.Height(); }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return m_bounds; }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual TRect ClientRect() const { return {0, 0, Width(), Height()}; }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(int width) { SetWidth(Width() - ClientWidth() + width); }
    void SetClientHeight(int height) { SetHeight(Height() - ClientHeight() + height); }
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;
    // The client point of the parent's client area, for a point of ours.
    TPoint ClientToParent(TPoint p) const { return {p.X + Left(), p.Y + Top()}; }

    bool Visible() const { return m_visible; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and every parent up to the form visible as well.
    bool Showing() const;
    bool Enabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled);
    // Enabled, and every parent enabled as well.
    bool IsEnabledChain() const;

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool parentColor);
    TFont& Font() { return *m_font; }
    const TFont& Font() const { return *m_font; }
    TFont* FontObject() const { return m_font.get(); }
    void SetFont(TFont* font);
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool parentFont);
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool ctl3D);
    bool ParentCtl3D() const { return m_parentCtl3D; }
    void SetParentCtl3D(bool parentCtl3D) { m_parentCtl3D = parentCtl3D; }

    // Caption and Text are one value, as in the classic toolkit.
    const std::string& Caption() const { return m_text; }
    void SetCaption(const std::string& caption) { SetText(caption); }
    const std::string& Text() const { return m_text; }
    virtual void SetText(const std::string& text);

    const std::string& Hint() const { return m_hint; }
    void SetHint(const std::string& hint) { m_hint = hint; }
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool showHint);
    bool ParentShowHint() const { return m_parentShowHint; }
    void SetParentShowHint(bool parentShowHint) { m_parentShowHint = parentShowHint; }
    // ShowHint, or the parent's while ParentShowHint is on.
    bool EffectiveShowHint() const;
    TCursor Cursor() const { return m_cursor; }
    virtual void SetCursor(TCursor cursor) { m_cursor = cursor; }
    const std::string& HelpKeyword() const { return m_helpKeyword; }
    void SetHelpKeyword(const std::string& keyword) { m_helpKeyword = keyword; }
    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int context) { m_helpContext = context; }
    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);
    TPopupMenu* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(TPopupMenu* menu);

    // Repaints soon (through the event loop) or at once.
    virtual void Invalidate();
    void Repaint();
    virtual void Update();

    // Runs the message through WndProc at once and returns its result.
    LRESULT Perform(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual void WndProc(TMessage& message);

    // The click of the user (OnClick); buttons and check boxes add their own action.
    virtual void Click();
    // The form at the top of the parent chain (the control itself for a form), or none.
    TCustomForm* ParentForm() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // Painting of a control that has no window of its own: called with the
    // parent's canvas moved to this control's origin.
    virtual void PaintOn(ISurface& surface);
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void DblClick();
    // Whether a press and release inside the control make a click.
    virtual bool ClicksOnMouseUp() const { return true; }
    // The accelerator character of the caption ("&x") equals ch, any case.
    bool IsAccel(unsigned char ch) const;
    // Called after the bounds changed (OnResize where published).
    virtual void Resized();
    void SetVisibleFlag(bool visible) { m_visible = visible; }
    void SetBoundsFlag(const TRect& bounds) { m_bounds = bounds; }
    bool MousePressed() const { return m_mousePressed; }

private:
    friend class TWinControl;
    void FontChanged();
    void HandleMouse(TMessage& message);

    TWinControl* m_parent = nullptr;
    TRect m_bounds;
    bool m_visible = true;
    bool m_enabled = true;
    TColor m_color = clBtnFace;
    bool m_parentColor = false;
    std::unique_ptr<TFont> m_font;
    bool m_parentFont = true;
    bool m_ctl3D = true;
    bool m_parentCtl3D = true;
    bool m_syncingFont = false;
    std::string m_text;
    std::string m_hint;
    bool m_showHint = false;
    bool m_parentShowHint = true;
    TCursor m_cursor = crDefault;
    std::string m_helpKeyword;
    int m_helpContext = 0;
    TAlign m_align = TAlign::alNone;
    TPopupMenu* m_popupMenu = nullptr;
    bool m_mousePressed = false;
};

} // namespace plat
