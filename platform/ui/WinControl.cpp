/*
 * Implements controls that own a toolkit window and joins three structures: the child list, the
 * tab list and the peer. Property changes are stored by TControl first and then mirrored to the
 * peer if there is one, while input comes back through PeerMessage and WndProc, which pass it to
 * the control, its windowless children or its form. Windowed children are in both m_controls and
 * m_tabList, windowless ones only in m_controls, and these are painted and given mouse input by
 * this class. Peers are created from the parent down and destroyed from the children up.
 */
#include "platform/ui/WinControl.h"

#include "platform/rtti/ClassBuilder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Handles.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace plat {

namespace {

// Keys that HandleKeyDown offers to the form as CM_DIALOGKEY, once the control's own KeyDown has
// left them in place and WantsKey has declined them.
bool IsDialogKey(std::uint16_t key)
{
    switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

} // namespace

const TClassInfo& TWinControl::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TWinControl, TControl>("TWinControl").Build();
    return info;
}

TWinControl::TWinControl(TComponent* owner)
    : TControl(owner)
{
}

TWinControl::~TWinControl()
{
    // Comes first so that removing the children below finds csDestroying set and RemoveControl
    // skips a layout and repaint for each. The loop ends because each child's destructor takes the
    // child out of m_controls.
    Destroying();
    // Child controls go with their parent, whoever owns them.
    while (!m_controls.empty())
        delete m_controls.back();
    DestroyHandle();
    // Leave the parent while still a windowed control, so that it drops this
    // one from its tab order too.
    TControl::SetParent(nullptr);
}

TControl* TWinControl::Controls(int index) const
{
    if (index < 0 || index >= ControlCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return m_controls[std::size_t(index)];
}

// Walks up from the given control, so a control contains itself, and null gives false.
bool TWinControl::ContainsControl(const TControl* control) const
{
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint p) const
{
    // Searches backwards because PaintControls draws forwards: of two overlapping children the
    // later one is on top and must be hit first. Windowed children are skipped, since their own
    // peers report their input.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        TControl* c = *it;
        if (!c->IsWindowed() && c->Visible() && c->Enabled() && c->BoundsRect().Contains(p))
            return c;
    }
    return nullptr;
}

void TWinControl::InsertControl(TControl* control)
{
    m_controls.push_back(control);
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        m_tabList.push_back(win);
        // A child gets its window at once only if this control already has one; otherwise
        // CreateHandle makes it later from m_tabList. The child's Parent() must be set by now,
        // because CreateHandle reads it to find the parent peer.
        if (m_peer && !win->m_peer)
            win->CreateHandle();
    }
    if (control->Align() != TAlign::alNone)
        Realign();
    Invalidate();
}

void TWinControl::RemoveControl(TControl* control)
{
    // Otherwise RouteMouse would go on sending mouse messages to a control that has left and may
    // be deleted.
    if (m_mouseCapture == control)
        m_mouseCapture = nullptr;
    std::erase(m_controls, control);
    // The cast works only while the control is still a TWinControl. Once its destruction has
    // reached ~TControl it would give null, and m_tabList would keep a dangling pointer.
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        std::erase(m_tabList, win);
        win->DestroyHandle();
    }
    if (!HasState(csDestroying)) {
        Realign();
        Invalidate();
    }
}

HWND TWinControl::Handle()
{
    HandleNeeded();
    return m_handle;
}

void TWinControl::HandleNeeded()
{
    if (m_peer)
        return;
    if (Parent())
        Parent()->HandleNeeded();
    // Checked again because creating the parent's window also creates those of its windowed
    // children, often including this one. Without the test a second peer would replace the first.
    if (!m_peer)
        CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& params)
{
    params = TCreateParams{};
}

// Creates this window and then those of all windowed descendants that have none. m_peer must be
// set before the loop, since each child passes its parent's peer to CreatePeer. Only child windows
// get their visibility here; a top-level window gets its title instead.
void TWinControl::CreateHandle()
{
    CreateParams(m_params);
    m_peer = WidgetSet().CreatePeer(*this, Parent() ? Parent()->m_peer.get() : nullptr);
    m_handle = RegisterWindow(this);
    m_peer->SetBounds(PeerBounds());
    m_peer->SetEnabled(Enabled());
    m_peer->SetCursor(Cursor());
    if (Parent())
        m_peer->SetVisible(Visible());
    else
        m_peer->SetTitle(DecodeText(Text(), Font().Charset()));
    for (TWinControl* child : m_tabList)
        if (!child->m_peer)
            child->CreateHandle();
}

// Drops the windows but not the controls, so HandleNeeded can build them again. Children go first
// because their peers were created with this peer as parent.
void TWinControl::DestroyHandle()
{
    if (!m_peer)
        return;
    for (TWinControl* child : m_tabList)
        child->DestroyHandle();
    UnregisterWindow(m_handle);
    m_handle = 0;
    m_peer.reset();
}

int TWinControl::TabOrder() const
{
    if (!Parent())
        return -1;
    const auto& list = Parent()->m_tabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    if (!Parent())
        return;
    auto& list = Parent()->m_tabList;
    std::erase(list, this);
    // Clamped after the erase, when the list is one shorter. With A, B, C, moving A to 5 leaves B,
    // C, clamps 5 to 2 and gives B, C, A; a negative order becomes 0.
    order = std::clamp(order, 0, int(list.size()));
    list.insert(list.begin() + order, this);
}

bool TWinControl::CanFocus() const
{
    const TCustomForm* form = ParentForm();
    if (form == this)
        return Visible() && Enabled();
    // The walk stops below the form, so a control on a hidden form can still be given the focus.
    // Without a form it runs up to the topmost parent.
    for (const TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

void TWinControl::SetFocus()
{
    TCustomForm* form = ParentForm();
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    // Without a form nothing records the focused control, so the peer takes the focus directly,
    // and Focused() stays false for such a control.
    if (!form) {
        HandleNeeded();
        m_peer->TakeFocus();
        return;
    }
    form->FocusControl(this);
}

bool TWinControl::Focused() const
{
    const TCustomForm* form = ParentForm();
    return form && form->Visible() && form->FocusedControl() == this;
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    for (TWinControl* child : m_tabList) {
        list.push_back(child);
        child->GetTabOrderList(list);
    }
}

// Goes round the flattened tab order once, starting beside current, and returns the first control
// that passes the tests, or null when there is none besides current. With checkParent only direct
// children qualify.
TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop, bool checkParent) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    int count = int(list.size());
    auto it = std::find(list.begin(), list.end(), current);
    // When current is null or not in the list, the start is chosen so that the first step lands on
    // an end. With three controls, forward starts at 2 and steps to 0, backward starts at 0 and
    // steps to 2.
    int start = it == list.end() ? (forward ? count - 1 : 0) : int(it - list.begin());
    int i = start;
    for (int step = 0; step < count; ++step) {
        i = forward ? (i + 1) % count : (i - 1 + count) % count;
        TWinControl* candidate = list[std::size_t(i)];
        if (candidate == current)
            break;
        if (candidate->CanFocus() && (!checkTabStop || candidate->TabStop())
            && (!checkParent || candidate->Parent() == this))
            return candidate;
    }
    return nullptr;
}

// The last argument ties the two modes together: a search by tab stops covers all nested controls,
// while one that ignores tab stops stays among the direct children.
void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop)
{
    if (TWinControl* next = FindNextControl(current, forward, checkTabStop, !checkTabStop))
        next->SetFocus();
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    TControl::SetBounds(left, top, width, height);
    // PeerBounds is read after the base call, so the peer gets the bounds that TControl really
    // stored rather than the arguments.
    if (m_peer)
        m_peer->SetBounds(PeerBounds());
}

void TWinControl::SetVisible(bool visible)
{
    TControl::SetVisible(visible);
    if (m_peer)
        m_peer->SetVisible(Visible());
}

void TWinControl::SetEnabled(bool enabled)
{
    TControl::SetEnabled(enabled);
    if (m_peer)
        m_peer->SetEnabled(Enabled());
}

void TWinControl::SetText(const std::string& text)
{
    TControl::SetText(text);
    if (m_peer && !Parent())
        m_peer->SetTitle(DecodeText(Text(), Font().Charset()));
}

void TWinControl::SetCursor(TCursor cursor)
{
    TControl::SetCursor(cursor);
    if (m_peer)
        m_peer->SetCursor(cursor);
}

void TWinControl::Invalidate()
{
    if (m_peer && !HasState(csDestroying))
        m_peer->Invalidate();
}

void TWinControl::Update()
{
    if (m_peer)
        m_peer->Update();
}

// Gives each aligned child a strip of the area still free, side by side in a fixed order, and
// within one side in m_controls order. Hidden children take no room. The m_aligning flag stops a
// nested run when moving a child leads back here.
void TWinControl::Realign()
{
    if (m_aligning || HasState(csLoading) || HasState(csDestroying))
        return;
    m_aligning = true;
    TRect area = ClientRect();
    auto place = [&](TAlign align) {
        for (TControl* c : m_controls) {
            if (c->Align() != align || !c->Visible())
                continue;
            switch (align) {
            case TAlign::alTop:
                c->SetBounds(area.Left, area.Top, area.Width(), c->Height());
                // The height is read again after SetBounds, so the strip removed is what the child
                // really occupies.
                area.Top += c->Height();
                break;
            case TAlign::alBottom:
                c->SetBounds(area.Left, area.Bottom - c->Height(), area.Width(), c->Height());
                area.Bottom -= c->Height();
                break;
            case TAlign::alLeft:
                c->SetBounds(area.Left, area.Top, c->Width(), area.Height());
                area.Left += c->Width();
                break;
            case TAlign::alRight:
                c->SetBounds(area.Right - c->Width(), area.Top, c->Width(), area.Height());
                area.Right -= c->Width();
                break;
            case TAlign::alClient:
                // The area is not reduced, so several alClient children get the same rectangle.
                c->SetBounds(area.Left, area.Top, area.Width(), area.Height());
                break;
            case TAlign::alNone:
                break;
            }
        }
    };
    // Top and bottom strips span the full width because they come before left and right. In a 200
    // by 100 area, a top child 20 high leaves 200 by 80, a left child 50 wide then gets 50 by 80,
    // and alClient gets 150 by 80 at (50, 20).
    for (TAlign align : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient})
        place(align);
    m_aligning = false;
}

void TWinControl::Resized()
{
    // The handler runs before the layout, so changes it makes to the children are taken into
    // account.
    OnResize(this);
    Realign();
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    // Makes up for the layouts skipped during loading. The base call has to come first, as Realign
    // returns at once while csLoading is set.
    Realign();
}

void TWinControl::Notification(TComponent* component, TOperation operation)
{
    TControl::Notification(component, operation);
}

TCanvas& TWinControl::ControlCanvas()
{
    if (!m_canvas)
        m_canvas = std::make_unique<TCanvas>();
    return *m_canvas;
}

void TWinControl::PaintWindow(TCanvas& canvas)
{
    canvas.FillRect(ClientRect());
}

// Draws the windowless children in list order, so later ones cover earlier ones. Origin and clip
// are changed for each child and put back at the end, since the caller's surface is shared.
void TWinControl::PaintControls(ISurface& surface)
{
    TPoint origin = surface.Origin();
    TRect clip = surface.Clip();
    TPoint offset = ClientOffset();
    for (TControl* c : m_controls) {
        if (c->IsWindowed() || !c->Visible())
            continue;
        surface.SetOrigin({origin.X + offset.X + c->Left(), origin.Y + offset.Y + c->Top()});
        // The clip counts from the current origin, so it moves the opposite way. With no offset
        // and a child at (10, 5), a parent clip from (0, 0) to (100, 100) becomes (-10, -5) to
        // (90, 95) before it is cut to the child's size.
        TRect parentClip = clip.Offset(-c->Left() - offset.X, -c->Top() - offset.Y);
        surface.SetClip(TRect{0, 0, c->Width(), c->Height()}.Intersect(parentClip));
        c->PaintOn(surface);
    }
    surface.SetOrigin(origin);
    surface.SetClip(clip);
}

void TWinControl::KeyDown(std::uint16_t& key, TShiftState shift)
{
    OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(std::uint16_t& key, TShiftState shift)
{
    OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key)
{
    OnKeyPress(this, key);
}

bool TWinControl::WantsKey(std::uint16_t, TShiftState) const
{
    return false;
}

void TWinControl::DoEnter()
{
    OnEnter(this);
}

void TWinControl::DoExit()
{
    OnExit(this);
}

void TWinControl::FocusChanged(bool)
{
    Invalidate();
}

// The key passes the form's preview, the control's KeyDown and then, for dialog keys, the form's
// CM_DIALOGKEY. Either handler ends the chain by setting the key to 0, which counts as consumed.
// The test against this keeps a form from seeing its own key twice.
bool TWinControl::HandleKeyDown(std::uint16_t key, TShiftState shift)
{
    TWinControl* form = ParentForm();
    auto* preview = dynamic_cast<TCustomForm*>(form);
    if (preview && form != this && preview->KeyPreview()) {
        form->KeyDown(key, shift);
        if (key == 0)
            return true;
    }
    KeyDown(key, shift);
    if (key == 0)
        return true;
    if (form && IsDialogKey(key) && !WantsKey(key, shift))
        return form->Perform(CM_DIALOGKEY, key, LPARAM(shift)) != 0;
    return false;
}

// Follows the same preview rule as HandleKeyDown, then treats the byte either as input or as an
// accelerator. Accelerators exclude the space, control characters and Ctrl combinations; the
// unsigned cast keeps bytes from 128 up from comparing as negative.
void TWinControl::HandleChar(char ch, TShiftState shift)
{
    TWinControl* form = ParentForm();
    auto* preview = dynamic_cast<TCustomForm*>(form);
    if (preview && form != this && preview->KeyPreview()) {
        form->KeyPress(ch);
        if (ch == 0)
            return;
    }
    KeyPress(ch);
    if (ch == 0)
        return;
    if (WantsChars())
        CharInput(ch);
    else if (form && static_cast<unsigned char>(ch) > ' ' && !(shift & ssCtrl))
        form->Perform(CM_DIALOGCHAR, static_cast<unsigned char>(ch), LPARAM(shift));
}

bool TWinControl::HandleSysChar(char ch)
{
    TWinControl* form = ParentForm();
    return form && form->Perform(CM_DIALOGCHAR, static_cast<unsigned char>(ch), LPARAM(ssAlt)) != 0;
}

// Sends a mouse message to the windowless child that holds the capture or lies under the point,
// else handles it as this window's own. With a client offset of (0, 20), a message at (30, 45)
// becomes (30, 25), and a child at (10, 5) receives (20, 20).
void TWinControl::RouteMouse(TMessage& message)
{
    TPoint offset = ClientOffset();
    TPoint p{LoWordSigned(message.LParam) - offset.X, HiWordSigned(message.LParam) - offset.Y};
    TControl* target = m_mouseCapture;
    if (!target && message.Msg != WM_MOUSEMOVE)
        target = ControlAtPos(p);
    if (!target && message.Msg == WM_MOUSEMOVE)
        target = ControlAtPos(p);
    if (target) {
        TMessage inner = message;
        inner.LParam = MakeLParam(p.X - target->Left(), p.Y - target->Top());
        // From press to release the child keeps getting the mouse even outside its bounds, so its
        // coordinates may be negative. The capture is set before the call below, so a handler that
        // removes the child also clears it through RemoveControl.
        if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_RBUTTONDOWN)
            m_mouseCapture = target;
        else if (message.Msg == WM_LBUTTONUP || message.Msg == WM_RBUTTONUP)
            m_mouseCapture = nullptr;
        target->WndProc(inner);
        message.Result = inner.Result;
        return;
    }
    // Reached only when no windowless child took the click, so clicking a label or similar child
    // does not move the focus. The focus changes before the base class handles the press.
    if (message.Msg == WM_LBUTTONDOWN && TabStop() && IsEnabledChain() && CanFocus() && !Focused())
        SetFocus();
    TControl::WndProc(message);
}

TRect TWinControl::PeerBounds() const
{
    if (!Parent())
        return BoundsRect();
    // Child positions count from the parent's client area, so the parent's offset is added, as
    // PaintControls does for windowless children. At (10, 5) with an offset of (0, 20) the peer
    // goes to (10, 25).
    TPoint offset = Parent()->ClientOffset();
    return BoundsRect().Offset(offset.X, offset.Y);
}

// Takes over a size the toolkit reports for a top-level window. It avoids SetBounds, which would
// send the size back to the peer, and ignores an unchanged size so that no needless OnResize or
// layout follows.
void TWinControl::PeerResized(int width, int height)
{
    if (Parent() || (width == Width() && height == Height()))
        return;
    SetBoundsFlag(Bounds(Left(), Top(), width, height));
    Resized();
}

void TWinControl::PeerMoved(int x, int y)
{
    if (Parent() || (x == Left() && y == Top()))
        return;
    SetBoundsFlag(Bounds(x, y, Width(), Height()));
}

LRESULT TWinControl::PeerMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    try {
        return Perform(msg, wParam, lParam);
    } catch (...) {
        Application().HandleException(std::current_exception());
        return 0;
    }
}

// Cases that return are finished here, while those that break, along with unknown messages, go on
// to TControl. Several messages carry a pointer in WParam, so they must be handled while the
// sender's object still exists.
void TWinControl::WndProc(TMessage& message)
{
    if (IsMouseMessage(message.Msg)) {
        RouteMouse(message);
        return;
    }
    switch (message.Msg) {
    case WM_PAINT: {
        auto* surface = reinterpret_cast<ISurface*>(message.WParam);
        if (!surface)
            return;
        TCanvas& canvas = ControlCanvas();
        canvas.SetSurface(surface);
        // The canvas is kept between paints, so font, brush and pen are set again each time, in
        // case the last PaintWindow changed them.
        canvas.Font().Assign(Font());
        canvas.Brush().SetColor(Color());
        canvas.Pen().SetColor(clBlack);
        PaintWindow(canvas);
        // The surface is only lent for this message, and the long-lived canvas must not keep a
        // pointer to it.
        canvas.SetSurface(nullptr);
        PaintControls(*surface);
        return;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        message.Result = HandleKeyDown(std::uint16_t(message.WParam), TShiftState(message.LParam)) ? 1 : 0;
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        auto key = std::uint16_t(message.WParam);
        auto shift = TShiftState(message.LParam);
        auto* form = dynamic_cast<TCustomForm*>(ParentForm());
        if (form && form != this && form->KeyPreview()) {
            static_cast<TWinControl*>(form)->KeyUp(key, shift);
            if (key == 0)
                return;
        }
        KeyUp(key, shift);
        return;
    }
    case WM_CHAR:
        HandleChar(char(message.WParam), TShiftState(message.LParam));
        return;
    case WM_SYSCHAR:
        message.Result = HandleSysChar(char(message.WParam)) ? 1 : 0;
        return;
    case CM_TEXTINPUT: {
        const auto& text = *reinterpret_cast<const std::u16string*>(message.WParam);
        auto shift = TShiftState(message.LParam);
        unsigned msg = (shift & ssAlt) ? WM_SYSCHAR : WM_CHAR;
        // Each byte on its own, as the desktop delivers a double-byte character.
        for (unsigned char byte : EncodeText(text, Font().Charset()))
            Perform(msg, byte, LPARAM(shift));
        return;
    }
    case WM_SIZE:
        PeerResized(LoWordSigned(message.LParam), HiWordSigned(message.LParam));
        return;
    case WM_MOVE:
        PeerMoved(LoWordSigned(message.LParam), HiWordSigned(message.LParam));
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        FocusChanged(message.Msg == WM_SETFOCUS);
        return;
    case CM_ENTER:
        DoEnter();
        return;
    case CM_EXIT:
        DoExit();
        return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
        // Offers the message to each child until one sets Result. It loops over a copy because a
        // handler may change m_controls meanwhile.
        for (TControl* c : std::vector<TControl*>(m_controls)) {
            c->WndProc(message);
            if (message.Result)
                return;
        }
        return;
    case CM_HINTSHOW: {
        auto& info = *reinterpret_cast<THintInfo*>(message.WParam);
        TPoint offset = ClientOffset();
        // A disabled child is not found here, so the hint of this window is used in its place.
        TControl* target = ControlAtPos({info.Point.X - offset.X, info.Point.Y - offset.Y});
        if (!target)
            target = this;
        // The short hint: what stands before a '|'.
        std::string hint = target->Hint().substr(0, target->Hint().find('|'));
        // Leaving Result unset tells the caller that there is no hint to show.
        if (!Application().ShowHint() || !target->EffectiveShowHint() || hint.empty())
            return;
        info.Text = DecodeText(hint, target->Font().Charset());
        info.Font = Screen().HintFont().Spec();
        info.HidePause = Application().HintHidePause();
        message.Result = 1;
        return;
    }
    case CM_BUTTONPRESSED:
        for (TControl* c : std::vector<TControl*>(m_controls))
            c->WndProc(message);
        return;
    case CM_FONTCHANGED:
        // The title is decoded with the font's character set, so a new font can change how the
        // same bytes read.
        if (m_peer && !Parent())
            m_peer->SetTitle(DecodeText(Text(), Font().Charset()));
        for (TControl* c : m_controls)
            c->Perform(CM_PARENTFONTCHANGED);
        break;
    case CM_COLORCHANGED:
        for (TControl* c : m_controls)
            c->Perform(CM_PARENTCOLORCHANGED);
        break;
    default:
        break;
    }
    TControl::WndProc(message);
}

} // namespace plat
