/*
 * Base behaviour of visual elements, with or without a window. A setter that changes the look
 * stores the new value and sends the control a CM_ message through Perform, which calls the
 * virtual WndProc directly, so subclasses can react there without overriding the setter. The base
 * answers such change messages with Invalidate, which hands the repaint up to the parent. Mouse
 * messages branch off to HandleMouse, which calls the virtual mouse methods that raise the events.
 * Visibility, enabling, hints and screen positions are worked out by walking m_parent when asked,
 * so no copies in the children need updating.
 */
#include "platform/ui/Control.h"

#include "platform/rtti/ClassBuilder.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/WinControl.h"

#include <cctype>

namespace plat {

const TTypeInfo& AlignTypeInfo()
{
    // The names must stand in the order of TAlign's values, since an enumeration value is matched
    // to its name by position.
    static const TTypeInfo type = TTypeInfo::Enumeration("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
    return type;
}

const TClassInfo& TControl::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TControl, TComponent>("TControl")
        .Integer("Left", &TControl::Left, &TControl::SetLeft)
        .Integer("Top", &TControl::Top, &TControl::SetTop)
        .Integer("Width", &TControl::Width, &TControl::SetWidth)
        .Integer("Height", &TControl::Height, &TControl::SetHeight)
        .Ordinal("Cursor", &TControl::Cursor, &TControl::SetCursor, CursorTypeInfo(), std::int64_t(crDefault))
        .String("Hint", &TControl::Hint, &TControl::SetHint)
        .String("HelpKeyword", &TControl::HelpKeyword, &TControl::SetHelpKeyword)
        .Integer("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext, 0)
        .Build();
    return info;
}

TControl::TControl(TComponent* owner)
    : TComponent(owner)
    , m_font(std::make_unique<TFont>())
{
    // Changes made directly on the object returned by Font() reach the control through this
    // callback, without going through SetFont.
    m_font->OnChange = [this] { FontChanged(); };
}

TControl::~TControl()
{
    // The form is found by walking m_parent, so this must come before the parent link is cut. When
    // a form itself is being destroyed the lookup gives null, because at this stage the object is
    // only a TControl to dynamic_cast.
    if (TCustomForm* form = ParentForm())
        form->ForgetControl(this);
    if (m_parent)
        m_parent->RemoveControl(this);
    m_parent = nullptr;
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == m_parent)
        return;
    if (parent == this)
        throw Exception("A control cannot have itself as its parent");
    if (m_parent) {
        // The old form must be looked up while m_parent still leads to it.
        if (TCustomForm* form = ParentForm())
            form->ForgetControl(this);
        m_parent->RemoveControl(this);
    }
    m_parent = parent;
    if (m_parent) {
        m_parent->InsertControl(this);
        if (m_parentFont) {
            // The flag tells FontChanged that this change comes from the parent; without it the
            // copy would switch m_parentFont off.
            m_syncingFont = true;
            m_font->Assign(m_parent->Font());
            m_syncingFont = false;
        }
        // Written directly, as SetColor would clear m_parentColor and end the following.
        if (m_parentColor)
            m_color = m_parent->Color();
    }
}

void TControl::SetParentComponent(TComponent* parent)
{
    // A null or windowless parent fails the cast and leaves the present parent in place.
    if (auto* win = dynamic_cast<TWinControl*>(parent))
        SetParent(win);
}

TComponent* TControl::GetParentComponent() const
{
    return m_parent;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Negative sizes become 0, so a width of -5 is stored as an empty width.
    TRect bounds = Bounds(left, top, std::max(width, 0), std::max(height, 0));
    if (bounds == m_bounds)
        return;
    bool resized = bounds.Width() != m_bounds.Width() || bounds.Height() != m_bounds.Height();
    if (m_parent)
        m_parent->Invalidate();
    m_bounds = bounds;
    if (m_parent) {
        m_parent->Invalidate();
        // An aligned control does not choose its place alone, so the parent lays out its children
        // again.
        if (m_align != TAlign::alNone)
            m_parent->Realign();
    }
    // A mere move does not get here; Resized runs last, after any realignment.
    if (resized)
        Resized();
}

void TControl::Resized()
{
}

TPoint TControl::ClientToScreen(TPoint p) const
{
    // Sums the offsets up to the topmost parent, whose window supplies the screen origin of its
    // client area; its own Left and Top are then not added. Example: a control at (10,20) in a
    // panel at (5,5) on a form with client origin (100,100) maps (1,2) to (116,127). If the
    // topmost parent has no handle yet, its Left and Top are added instead.
    TPoint origin{Left(), Top()};
    for (TWinControl* parent = m_parent; parent; parent = parent->Parent()) {
        if (parent->HandleAllocated() && !parent->Parent()) {
            TPoint screen = parent->Peer()->ClientOrigin();
            return {p.X + origin.X + screen.X, p.Y + origin.Y + screen.Y};
        }
        origin.X += parent->Left();
        origin.Y += parent->Top();
    }
    return {p.X + origin.X, p.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const
{
    // The mapping is a pure shift, so the image of (0,0) is all that has to be subtracted.
    TPoint zero = ClientToScreen({0, 0});
    return {p.X - zero.X, p.Y - zero.Y};
}

void TControl::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Perform(CM_VISIBLECHANGED, visible);
    if (m_parent) {
        m_parent->Invalidate();
        if (m_align != TAlign::alNone)
            m_parent->Realign();
    }
}

bool TControl::Showing() const
{
    for (const TControl* c = this; c; c = c->m_parent)
        if (!c->m_visible)
            return false;
    return true;
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Perform(CM_ENABLEDCHANGED);
}

bool TControl::IsEnabledChain() const
{
    for (const TControl* c = this; c; c = c->m_parent)
        if (!c->m_enabled)
            return false;
    return true;
}

void TControl::SetColor(TColor color)
{
    // Cleared even when the colour stays the same: setting a colour explicitly ends the following
    // of the parent.
    m_parentColor = false;
    if (color == m_color)
        return;
    m_color = color;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool parentColor)
{
    // Turning this off keeps the current colour; turning it on without a parent only sets the
    // flag, and SetParent copies the colour later.
    m_parentColor = parentColor;
    if (parentColor && m_parent && m_color != m_parent->Color()) {
        m_color = m_parent->Color();
        Perform(CM_COLORCHANGED);
    }
}

void TControl::SetFont(TFont* font)
{
    if (font)
        m_font->Assign(*font);
}

void TControl::SetParentFont(bool parentFont)
{
    m_parentFont = parentFont;
    if (parentFont && m_parent) {
        m_syncingFont = true;
        m_font->Assign(m_parent->Font());
        m_syncingFont = false;
        m_parentFont = true;
    }
}

void TControl::FontChanged()
{
    // A change outside a copy from the parent gives the control a font of its own.
    if (!m_syncingFont)
        m_parentFont = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetCtl3D(bool ctl3D)
{
    m_parentCtl3D = false;
    if (ctl3D == m_ctl3D)
        return;
    m_ctl3D = ctl3D;
    Perform(CM_CTL3DCHANGED);
}

void TControl::SetText(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    Perform(CM_TEXTCHANGED);
}

void TControl::SetShowHint(bool showHint)
{
    m_showHint = showHint;
    m_parentShowHint = false;
}

bool TControl::EffectiveShowHint() const
{
    // Climbs while each control defers to its parent; the first one that does not, or the topmost
    // one, decides.
    const TControl* c = this;
    while (c->m_parentShowHint && c->m_parent)
        c = c->m_parent;
    return c->m_showHint;
}

void TControl::SetAlign(TAlign align)
{
    if (align == m_align)
        return;
    m_align = align;
    if (m_parent)
        m_parent->Realign();
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    m_popupMenu = menu;
    // The menu is not owned here. This asks it to report its destruction, so that Notification can
    // clear the pointer before HandleMouse would use it.
    if (menu)
        menu->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == m_popupMenu)
        m_popupMenu = nullptr;
}

void TControl::Invalidate()
{
    if (m_parent && !HasState(csDestroying))
        m_parent->Invalidate();
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

void TControl::Update()
{
    if (m_parent)
        m_parent->Update();
}

LRESULT TControl::Perform(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    // Runs synchronously; Result starts at 0, which is the answer if no handler sets one.
    TMessage message{msg, wParam, lParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& message)
{
    if (IsMouseMessage(message.Msg)) {
        HandleMouse(message);
        return;
    }
    switch (message.Msg) {
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_TEXTCHANGED:
    case CM_VISIBLECHANGED:
    case CM_CTL3DCHANGED:
    case CM_SYSCOLORCHANGE:
        Invalidate();
        break;
    case CM_PARENTFONTCHANGED:
        if (m_parentFont && m_parent) {
            m_syncingFont = true;
            m_font->Assign(m_parent->Font());
            m_syncingFont = false;
        }
        break;
    case CM_PARENTCOLORCHANGED:
        if (m_parentColor && m_parent && m_color != m_parent->Color()) {
            m_color = m_parent->Color();
            // Sent as a message of its own, so overrides see an inherited colour like any other
            // colour change.
            Perform(CM_COLORCHANGED);
        }
        break;
    default:
        break;
    }
}

void TControl::HandleMouse(TMessage& message)
{
    if (!IsEnabledChain())
        return;
    // The position is packed as two signed 16-bit words, so points left of or above the control
    // come out negative.
    int x = LoWordSigned(message.LParam);
    int y = HiWordSigned(message.LParam);
    auto shift = TShiftState(message.WParam);
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
        m_mousePressed = true;
        MouseDown(TMouseButton::mbLeft, shift, x, y);
        break;
    case WM_LBUTTONDBLCLK:
        // m_mousePressed is not set here, so the release that ends a double click does not raise a
        // second Click.
        DblClick();
        MouseDown(TMouseButton::mbLeft, shift | ssDouble, x, y);
        break;
    case WM_LBUTTONUP: {
        bool pressed = m_mousePressed;
        MouseUp(TMouseButton::mbLeft, shift, x, y);
        // Still set during MouseUp but cleared before Click, so code run by the click no longer
        // sees a pressed button. A release outside the client area makes no click.
        m_mousePressed = false;
        if (pressed && ClicksOnMouseUp() && ClientRect().Contains({x, y}))
            Click();
        break;
    }
    case WM_RBUTTONDOWN:
        MouseDown(TMouseButton::mbRight, shift, x, y);
        break;
    case WM_RBUTTONUP:
        MouseUp(TMouseButton::mbRight, shift, x, y);
        if (m_popupMenu) {
            TPoint p = ClientToScreen({x, y});
            m_popupMenu->Popup(p.X, p.Y);
        }
        break;
    case WM_MOUSEMOVE:
        MouseMove(shift, x, y);
        break;
    default:
        break;
    }
}

void TControl::PaintOn(ISurface&)
{
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    OnMouseMove(this, shift, x, y);
}

void TControl::DblClick()
{
    OnDblClick(this);
}

void TControl::Click()
{
    OnClick(this);
}

bool IsAccelOf(const std::string& caption, unsigned char ch)
{
    // Only the first single "&" counts. In "A && &B" the doubled pair is a literal ampersand and
    // is skipped, then B is compared. Testing i + 1 against the size copes with an empty caption
    // and ignores a trailing "&".
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(caption[i + 1])) == std::toupper(ch);
    }
    return false;
}

bool TControl::IsAccel(unsigned char ch) const
{
    return IsAccelOf(m_text, ch);
}

TCustomForm* TControl::ParentForm() const
{
    const TControl* c = this;
    while (c->m_parent)
        c = c->m_parent;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

} // namespace plat
