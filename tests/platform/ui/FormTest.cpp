/*
 * Exercises forms and controls through the Qt widgets behind them: focus, keys, mouse, hints,
 * closing, modal dialogs, window messages and the application loop. The fixture owns one form and
 * a log; handlers append to the log, and comparing it as a whole checks both what happened and in
 * which order. Modal tests install a hook that answers in place of a user, since ShowModal returns
 * only after something sets a result. The application and screen objects are shared by all tests,
 * so a test that changes them has to put them back and leave no messages waiting. Work that is
 * posted or deferred shows its effect only after ProcessMessages.
 */
#include "platform/core/CodePage.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Handles.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/qt/QtPeer.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QStyle>
#include <QToolTip>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace plat {
namespace {

// A focusable self-drawn control that does not take Enter or Escape itself.
class TFocusBox : public TCustomControl {
public:
    // A size is set here because Add places a control without sizing it. The tab stop makes it a
    // candidate for the Tab key and for the first focus.
    explicit TFocusBox(TComponent* owner)
        : TCustomControl(owner)
    {
        SetTabStop(true);
        SetBounds(0, 0, 60, 20);
    }
};

// Restores the application's modal hook after each test.
class ModalHookGuard {
public:
    // SetModalHook hands back the hook it replaces. Keeping that one and restoring it in the
    // destructor lets guards nest, as long as they end in reverse order.
    explicit ModalHookGuard(TModalHook hook) : m_previous(Application().SetModalHook(std::move(hook))) {}
    ~ModalHookGuard() { Application().SetModalHook(std::move(m_previous)); }

private:
    TModalHook m_previous;
};

class FormTest : public ::testing::Test {
protected:
    // The form has no owner, so the fixture has to free it.
    FormTest()
    {
        form = new TForm(nullptr);
        form->SetBounds(10, 10, 300, 200);
    }
    ~FormTest() override
    {
        if (form)
            form->Free();
        // Delivers whatever the form left in the queue, so that it does not turn up in the next
        // test.
        Application().ProcessMessages();
    }

    template <class T>
    T* Add(const std::string& name, int left, int top)
    {
        // The form becomes both owner and parent: as owner it frees the control, as parent it
        // shows it. Tests therefore need not delete what they add.
        auto* control = new T(form);
        control->SetName(name);
        control->SetParent(form);
        control->SetLeft(left);
        control->SetTop(top);
        return control;
    }

    TButton* AddButton(const std::string& name, const std::string& caption, int top)
    {
        auto* button = Add<TButton>(name, 200, top);
        button->SetCaption(caption);
        // The name is captured by value because the click comes long after the argument is gone.
        // The log outlives the button, since the form is freed before the fixture's members are
        // destroyed.
        button->OnClick = [this, name](TObject*) { log.push_back("click " + name); };
        return button;
    }

    TForm* form = nullptr;
    std::vector<std::string> log;
};

TEST_F(FormTest, HandlesAreCreatedLazilyAndMapToTheirControls)
{
    TButton* button = AddButton("b", "B", 10);
    EXPECT_FALSE(button->HandleAllocated());
    // Asking the button for its handle creates the form's as well, because a child window needs
    // its parent's.
    HWND handle = button->Handle();
    EXPECT_TRUE(form->HandleAllocated());
    EXPECT_EQ(FindControl(handle), button);
    EXPECT_EQ(FindControl(form->Handle()), form);
    EXPECT_NE(handle, form->Handle());
    // The stale handle must no longer name a window, and posting to it reports failure instead of
    // queuing a message.
    delete button;
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(PostMessage(handle, WM_USER));
}

TEST_F(FormTest, PeersMirrorTheControlsState)
{
    TButton* button = AddButton("b", "B", 10);
    form->Show();
    QWidget* widget = qt::WidgetOf(*button);
    // Only the position was set, so 75 x 25 is the button's own default size.
    EXPECT_EQ(widget->geometry(), QRect(200, 10, 75, 25));
    button->SetBounds(5, 6, 70, 22);
    EXPECT_EQ(widget->geometry(), QRect(5, 6, 70, 22));
    button->SetEnabled(false);
    EXPECT_FALSE(widget->isEnabled());
    button->SetVisible(false);
    EXPECT_FALSE(widget->isVisible());
    // The charset is set before the caption because the caption is raw bytes in code page 936, and
    // the font's charset says how to decode them for the window title.
    form->Font().SetCharset(GB2312_CHARSET);
    form->SetCaption(FromUtf8("设置", 936));
    EXPECT_EQ(qt::WidgetOf(*form)->windowTitle(), QString::fromUtf8("设置"));
}

TEST_F(FormTest, TabMovesThroughTheTabOrderSkippingWhatCannotTakeFocus)
{
    auto* a = Add<TFocusBox>("a", 0, 0);
    auto* b = Add<TFocusBox>("b", 0, 30);
    auto* c = Add<TFocusBox>("c", 0, 60);
    auto* d = Add<TFocusBox>("d", 0, 90);
    // Tab order starts as the order of creation. Moving b to 0 pushes a to 1, which makes it b, a,
    // c, d.
    b->SetTabOrder(0);
    c->SetEnabled(false);
    d->SetTabStop(false);
    EXPECT_EQ(b->TabOrder(), 0);
    EXPECT_EQ(a->TabOrder(), 1);
    for (TFocusBox* box : {a, b, c, d}) {
        box->OnEnter = [this, box](TObject*) { log.push_back("enter " + box->Name()); };
        box->OnExit = [this, box](TObject*) { log.push_back("exit " + box->Name()); };
    }
    form->Show();
    EXPECT_TRUE(b->Focused());
    test::KeyClick(*form, Qt::Key_Tab);
    EXPECT_TRUE(a->Focused());
    test::KeyClick(*form, Qt::Key_Tab);
    EXPECT_TRUE(b->Focused()) << "c is disabled, d is no tab stop: the order wraps";
    test::KeyClick(*form, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(a->Focused());
    // Show focuses b, Tab goes to a, the next Tab skips c and d and wraps to b, and Shift+Tab
    // wraps backwards to a. Each exit is logged before the enter that follows it.
    EXPECT_EQ(log, (std::vector<std::string>{"enter b", "exit b", "enter a", "exit a", "enter b", "exit b", "enter a"}));
    EXPECT_EQ(form->ActiveControl(), a);
    // The flags mean forwards and without the tab-stop check. From a the next is c, still passed
    // over because it is disabled, and then d.
    form->SelectNext(a, true, false);
    EXPECT_TRUE(d->Focused()) << "without the tab-stop check d qualifies";
}

TEST_F(FormTest, FocusingAHiddenControlFails)
{
    auto* a = Add<TFocusBox>("a", 0, 0);
    form->Show();
    // Hidden after the form is shown, so invisibility is the sole reason for the refusal.
    a->SetVisible(false);
    EXPECT_FALSE(a->CanFocus());
    EXPECT_THROW(a->SetFocus(), EInvalidOperation);
}

TEST_F(FormTest, EnterAndEscapeClickTheDefaultAndCancelButtons)
{
    auto* box = Add<TFocusBox>("box", 0, 0);
    TButton* ok = AddButton("ok", "OK", 10);
    TButton* cancel = AddButton("cancel", "Cancel", 40);
    TButton* other = AddButton("other", "Other", 70);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    form->Show();
    // The box takes neither key itself, so Enter goes to the default button and Escape to the
    // cancel button.
    box->SetFocus();
    test::KeyClick(*form, Qt::Key_Return);
    test::KeyClick(*form, Qt::Key_Escape);
    // A focused button takes Enter itself, ahead of the default button.
    other->SetFocus();
    test::KeyClick(*form, Qt::Key_Return);
    EXPECT_EQ(log, (std::vector<std::string>{"click ok", "click cancel", "click other"}));
}

TEST_F(FormTest, KeyPreviewLetsTheFormSeeAndSwallowKeysFirst)
{
    auto* box = Add<TFocusBox>("box", 0, 0);
    box->OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) { log.push_back("box " + std::to_string(key)); };
    // The key is passed by reference, and setting it to 0 swallows it: the box does not see F2.
    form->OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState shift) {
        log.push_back("form " + std::to_string(key) + (shift & ssCtrl ? " ctrl" : ""));
        if (key == VK_F2)
            key = 0;
    };
    form->SetKeyPreview(true);
    form->Show();
    test::KeyClick(*form, Qt::Key_F3, Qt::ControlModifier);
    test::KeyClick(*form, Qt::Key_F2);
    form->SetKeyPreview(false);
    test::KeyClick(*form, Qt::Key_F4);
    // 17 is Ctrl, 113 to 115 are F2 to F4. F2 has no box entry because the form cleared it, and F4
    // has no form entry because the preview was off by then.
    EXPECT_EQ(log, (std::vector<std::string>{"form 17 ctrl", "box 17", "form 114 ctrl", "box 114", "form 113", "box 115"}))
        << "the Ctrl key itself comes first, as on the desktop";
}

TEST_F(FormTest, KeyPressSeesTypedCharacters)
{
    auto* box = Add<TFocusBox>("box", 0, 0);
    std::string typed;
    box->OnKeyPress = [&typed](TObject*, char& key) { typed += key; };
    form->Show();
    test::TypeText(*form, "a1");
    test::KeyClick(*form, Qt::Key_Return);
    // Enter arrives as a character too, a carriage return, because no default button is there to
    // take it.
    EXPECT_EQ(typed, "a1\r");
}

TEST_F(FormTest, AcceleratorsClickButtonsAndFocusALabelsControl)
{
    auto* box = Add<TFocusBox>("box", 0, 0);
    auto* target = Add<TFocusBox>("target", 0, 40);
    auto* label = Add<TLabel>("label", 0, 80);
    label->SetCaption("&Name");
    label->SetFocusControl(target);
    AddButton("save", "&Save", 10);
    form->Show();
    // The box was added first and gets the first focus, so finding the target focused later must
    // be the work of the accelerator.
    EXPECT_TRUE(box->Focused());
    test::KeyClick(*form, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(target->Focused());
    test::KeyClick(*form, Qt::Key_S, Qt::AltModifier);
    // Alt+X belongs to no caption, so the log must still hold the single click from Alt+S.
    test::KeyClick(*form, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(log, (std::vector<std::string>{"click save"}));
}

TEST_F(FormTest, MouseClicksReachEnabledButtonsOnly)
{
    TButton* button = AddButton("b", "B", 10);
    form->Show();
    test::MouseClick(*button);
    // The same click is repeated on the disabled button, and the log must not grow.
    button->SetEnabled(false);
    test::MouseClick(*button);
    EXPECT_EQ(log, (std::vector<std::string>{"click b"}));
}

TEST_F(FormTest, MouseClickOnALabelReachesTheLabel)
{
    auto* label = Add<TLabel>("label", 20, 20);
    label->SetCaption("Click me");
    label->OnClick = [this](TObject*) { log.push_back("label"); };
    form->Show();
    test::MouseClick(*label);
    EXPECT_EQ(log, (std::vector<std::string>{"label"}));
}

TEST_F(FormTest, ShowModalIsAnsweredByTheHook)
{
    TButton* ok = AddButton("OK", "OK", 10);
    ok->SetModalResult(mrOk);
    TButton* cancel = AddButton("Cancel", "Cancel", 40);
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    std::vector<TModalResult> results;
    // One form is shown three times, answered by a result set directly, by a button click and by
    // Escape. Each round installs its own hook, and the form must be hidden and no longer modal
    // before the next.
    for (int round = 0; round < 3; ++round) {
        ModalHookGuard guard([&, round](TCustomForm& modal) {
            EXPECT_EQ(&modal, form);
            EXPECT_TRUE(modal.Visible());
            EXPECT_TRUE(modal.Modal());
            if (round == 0)
                modal.SetModalResult(mrRetry);
            else if (round == 1)
                EXPECT_TRUE(ClickButton(modal, "ok"));
            else
                test::KeyClick(modal, Qt::Key_Escape);
        });
        results.push_back(form->ShowModal());
        EXPECT_FALSE(form->Visible());
        EXPECT_FALSE(form->Modal());
    }
    EXPECT_EQ(results, (std::vector<TModalResult>{mrRetry, mrOk, mrCancel}));
}

// Refuses the first close and answers later through a posted user message.
class TLateAnswerForm : public TForm {
public:
    using TForm::TForm;
    // The message carries the modal result in WParam and ends here; anything else goes on to the
    // base class.
    void WndProc(TMessage& message) override
    {
        if (message.Msg == WM_USER + 7) {
            SetModalResult(TModalResult(message.WParam));
            return;
        }
        TForm::WndProc(message);
    }
};

TEST(ModalLoop, RefusedCloseKeepsTheLoopRunningUntilAPostedAnswer)
{
    auto* dialog = new TLateAnswerForm(nullptr);
    int queries = 0;
    // The hook answers mrNo, the first query refuses it and posts mrYes, the loop keeps running
    // until that message sets the new result, and the second query lets it through. ShowModal
    // therefore returns mrYes after two queries.
    dialog->OnCloseQuery = [&](TObject*, bool& canClose) {
        if (++queries == 1) {
            canClose = false;
            // It has to be posted: a sent message would run at once, while the first close is
            // still being decided.
            PostMessage(dialog->Handle(), WM_USER + 7, mrYes);
        }
    };
    ModalHookGuard guard([](TCustomForm& modal) { modal.SetModalResult(mrNo); });
    EXPECT_EQ(dialog->ShowModal(), mrYes);
    EXPECT_EQ(queries, 2);
    dialog->Free();
}

TEST_F(FormTest, ShowModalOfAVisibleFormFails)
{
    // A form already on screen cannot be shown modally; ShowModal throws instead of taking it
    // over.
    form->Show();
    EXPECT_THROW(form->ShowModal(), EInvalidOperation);
}

TEST(CloseActions, DecideWhatClosingDoes)
{
    struct Case {
        TCloseAction action;
        bool visible;
        TWindowState state;
    };
    // Each action is paired with the visibility and state it should leave. caFree is not in this
    // list because the form could not be examined and freed afterwards.
    for (Case c : {Case{TCloseAction::caNone, true, TWindowState::wsNormal},
                   Case{TCloseAction::caHide, false, TWindowState::wsNormal},
                   Case{TCloseAction::caMinimize, true, TWindowState::wsMinimized}}) {
        auto* form = new TForm(nullptr);
        form->OnClose = [&c](TObject*, TCloseAction& action) { action = c.action; };
        form->Show();
        form->Close();
        EXPECT_EQ(form->Visible(), c.visible) << int(c.action);
        EXPECT_EQ(form->WindowState(), c.state) << int(c.action);
        form->Free();
    }
}

TEST(WindowState, FollowsTheFormAndTheDesktop)
{
    auto* form = new TForm(nullptr);
    int resizes = 0;
    form->OnResize = [&resizes](TObject*) { ++resizes; };
    form->Show();
    form->SetWindowState(TWindowState::wsMaximized);
    EXPECT_TRUE(qt::WidgetOf(*form)->windowState() & Qt::WindowMaximized);
    // The desktop restores it.
    qt::WidgetOf(*form)->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(form->WindowState(), TWindowState::wsNormal);
    form->SetBounds(0, 0, 333, 222);
    // At least one is asked for, as the number of resize notices is not what matters here.
    EXPECT_GE(resizes, 1);
    EXPECT_EQ(qt::WidgetOf(*form)->size(), QSize(333, 222));
    form->Free();
}

// A top-level window that belongs to no other window of the program.
class TDesktopOwnedForm : public TForm {
public:
    using TForm::TForm;
    void CreateParams(TCreateParams& params) override
    {
        // The base class fills in the parameters first, so the parent set afterwards has the last
        // word.
        TForm::CreateParams(params);
        params.WndParent = DesktopWindow();
    }
};

// The border style and icons reach the desktop's frame: a dialog keeps its
// size, offers neither minimise nor maximise whatever the icons say, and
// tells the desktop it is a dialog unless it belongs to no other window; so
// does any form while it is modal.
TEST(WindowFrame, FollowsTheBorderStyleIconsAndModality)
{
    struct Case {
        TFormBorderStyle Style;
        TBorderIcons Icons;
        bool Unowned;
        bool Modal;
        bool Resizable;
        bool Minimize;
        bool Maximize;
        bool Dialog;
    };
    // Resizable, Minimize, Maximize and Dialog are the expected results. The last five rows vary
    // ownership and modality: an unowned dialog is a plain window until it is modal, and a modal
    // sizeable form can still be resized but loses its minimise and maximise buttons.
    const Case cases[] = {
        {TFormBorderStyle::bsSizeable, biSystemMenu | biMinimize | biMaximize, false, false, true, true, true, false},
        {TFormBorderStyle::bsSizeable, biSystemMenu | biMinimize, false, false, true, true, false, false},
        {TFormBorderStyle::bsSingle, biSystemMenu | biMinimize | biMaximize, false, false, false, true, false, false},
        {TFormBorderStyle::bsDialog, biSystemMenu | biMinimize | biMaximize, false, false, false, false, false, true},
        {TFormBorderStyle::bsDialog, 0, false, false, false, false, false, true},
        {TFormBorderStyle::bsDialog, biSystemMenu, true, false, false, false, false, false},
        {TFormBorderStyle::bsDialog, biSystemMenu, false, true, false, false, false, true},
        {TFormBorderStyle::bsDialog, biSystemMenu, true, true, false, false, false, true},
        {TFormBorderStyle::bsSizeable, biSystemMenu | biMinimize | biMaximize, false, true, true, false, false, true},
        {TFormBorderStyle::bsSingle, biSystemMenu | biMinimize, false, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        // Works because c is a reference into the array; with a copy the subtraction would be
        // meaningless.
        const int index = int(&c - cases);
        TForm* form = c.Unowned ? new TDesktopOwnedForm(nullptr) : new TForm(nullptr);
        form->SetBorderStyle(c.Style);
        form->SetBorderIcons(c.Icons);
        form->SetBounds(10, 10, 240, 160);
        // Shared by both ways of showing a form. In the modal case it has to run inside the hook,
        // while the form is still on screen.
        auto check = [&](TCustomForm& shown) {
            QWidget* window = qt::WidgetOf(shown);
            // A fixed size is expressed as equal minimum and maximum, so a difference between them
            // means the user can resize.
            EXPECT_EQ(window->minimumSize() != window->maximumSize(), c.Resizable) << index;
            EXPECT_EQ(bool(window->windowFlags() & Qt::WindowMinimizeButtonHint), c.Minimize) << index;
            EXPECT_EQ(bool(window->windowFlags() & Qt::WindowMaximizeButtonHint), c.Maximize) << index;
            EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint) << index;
            EXPECT_EQ(window->windowType() == Qt::Dialog, c.Dialog) << index;
            EXPECT_TRUE(window->isVisible()) << index;
            // A fixed frame holds back the user, not the program: after SetBounds the limit must
            // move from 240 x 160 to 260 x 170.
            if (!c.Resizable) {
                shown.SetBounds(10, 10, 260, 170);
                EXPECT_EQ(window->minimumSize(), QSize(260, 170)) << index << ": the form may still size itself";
            }
        };
        if (c.Modal) {
            ModalHookGuard guard([&](TCustomForm& modal) {
                check(modal);
                modal.SetModalResult(mrOk);
            });
            EXPECT_EQ(form->ShowModal(), mrOk) << index;
            // Shown again without waiting, it is the window it was before.
            form->Show();
            // Being modal must leave no trace: only an owned bsDialog form is still a dialog now,
            // so the modal sizeable row is a plain window again.
            EXPECT_EQ(qt::WidgetOf(*form)->windowType() == Qt::Dialog, c.Style == TFormBorderStyle::bsDialog && !c.Unowned)
                << index;
        } else {
            form->Show();
            check(*form);
        }
        form->Free();
        Application().ProcessMessages();
    }
}

TEST(CloseActions, AltF4AsksTheWindowToCloseAsTheDesktopDoes)
{
    auto* form = new TForm(nullptr);
    int queries = 0;
    form->OnCloseQuery = [&queries](TObject*, bool& canClose) {
        ++queries;
        // Refusing keeps the form alive and visible, so the queries can be counted without losing
        // the window.
        canClose = false;
    };
    form->Show();
    // The key goes straight to the form as a dialog key, with the shift state in LParam. Messages
    // are processed before counting, so a close that is merely posted would be noticed as well.
    form->Perform(CM_DIALOGKEY, VK_F4, LPARAM(ssAlt | ssCtrl));
    Application().ProcessMessages();
    EXPECT_EQ(queries, 0) << "Ctrl+Alt+F4 is no close";
    form->Perform(CM_DIALOGKEY, VK_F4, LPARAM(ssAlt));
    Application().ProcessMessages();
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(form->Visible());
    form->Free();
}

TEST(CloseActions, CloseQueryCanRefuse)
{
    auto* form = new TForm(nullptr);
    form->OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
    form->Show();
    // Close asks OnCloseQuery first, and a refusal leaves the form on screen.
    form->Close();
    EXPECT_TRUE(form->Visible());
    form->Free();
}

TEST(CloseActions, FreeReleasesTheFormAfterPendingMessages)
{
    auto* form = new TForm(nullptr);
    bool destroyed = false;
    form->OnDestroy = [&destroyed](TObject*) { destroyed = true; };
    // caFree puts off the destruction, so the form survives its own close event. It is gone once
    // the messages are processed, which is why no Free follows at the end.
    form->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    form->Show();
    // Counted while the form is shown, so it includes this form and has to drop by exactly one.
    int formsBefore = Screen().FormCount();
    // The window's own close button asks the form to close.
    qt::WidgetOf(*form)->close();
    EXPECT_FALSE(destroyed) << "freed later, not inside the close";
    Application().ProcessMessages();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Screen().FormCount(), formsBefore - 1);
}

// Records the messages it handles by number.
class TRecordingForm : public TForm {
public:
    using TForm::TForm;
    std::vector<unsigned> received;
    void WndProc(TMessage& message) override
    {
        // User messages are answered with the sum of both parameters, which lets a caller see that
        // the result travels back, and do not reach the base class.
        if (message.Msg >= WM_USER && message.Msg < WM_USER + 100) {
            received.push_back(message.Msg);
            message.Result = LRESULT(message.WParam + message.LParam);
            return;
        }
        // WM_MOVE is noted and still passed on, since the base class has to handle it too.
        if (message.Msg == WM_MOVE)
            received.push_back(WM_MOVE);
        TForm::WndProc(message);
    }
};

TEST(Messages, SentRunAtOncePostedWhenTheLoopDeliversThem)
{
    auto* form = new TRecordingForm(nullptr);
    HWND handle = form->Handle();
    // The handler runs inside the call, so the result 2 + 3 = 5 is there at once. The posted
    // message is missing from the list until the loop delivers it.
    EXPECT_EQ(SendMessage(handle, WM_USER + 1, 2, 3), 5);
    EXPECT_TRUE(PostMessage(handle, WM_USER + 2));
    EXPECT_EQ(form->received, (std::vector<unsigned>{WM_USER + 1}));
    Application().ProcessMessages();
    EXPECT_EQ(form->received, (std::vector<unsigned>{WM_USER + 1, WM_USER + 2}));
    EXPECT_EQ(form->Perform(WM_USER + 3, 1, 1), 2);

    // Left in the queue on purpose when the form is freed.
    PostMessage(handle, WM_USER + 4);
    form->Free();
    // The window went away: the late message finds nobody and harms nothing.
    Application().ProcessMessages();
}

TEST(Messages, MovingAWindowNotifiesIt)
{
    auto* form = new TRecordingForm(nullptr);
    form->SetBounds(10, 10, 200, 100);
    form->Show();
    // Forgets the messages caused by placing and showing the form, so a WM_MOVE found later comes
    // from SetLeft.
    form->received.clear();
    form->SetLeft(40);
    Application().ProcessMessages();
    EXPECT_NE(std::find(form->received.begin(), form->received.end(), WM_MOVE), form->received.end());
    form->Free();
}

// The hint the control would show at a client point, "" for none.
std::string HintAt(TWinControl& window, TPoint point)
{
    // The address of the local travels in WPARAM. Perform runs the handler before returning, so
    // the structure is still alive when it is filled in. A result of zero means that no hint is
    // wanted.
    THintInfo info;
    info.Point = point;
    if (!window.Perform(CM_HINTSHOW, reinterpret_cast<WPARAM>(&info)))
        return "";
    return Utf16ToUtf8(info.Text);
}

TEST_F(FormTest, HintsFollowShowHintAndTheApplicationSwitch)
{
    TButton* button = AddButton("b", "B", 10);
    // The bar separates the short hint from the long one, and the tool tip below must show just
    // "Save".
    button->SetHint("Save|Saves the record");
    button->SetShowHint(true);
    auto* label = Add<TLabel>("label", 10, 100);
    label->SetHint("Label hint");
    form->Show();
    // The form is asked at a point inside the label, two pixels from its corner. The label sets no
    // ShowHint of its own and so changes along with the form's.
    EXPECT_EQ(HintAt(*form, {label->Left() + 2, label->Top() + 2}), "") << "the label takes the form's ShowHint";
    form->SetShowHint(true);
    EXPECT_EQ(HintAt(*form, {label->Left() + 2, label->Top() + 2}), "Label hint");
    // The application's switch outranks the button's own ShowHint.
    Application().SetShowHint(false);
    EXPECT_EQ(HintAt(*button, {5, 5}), "");
    Application().SetShowHint(true);

    // Through Qt: the short hint shows in a tool tip.
    QWidget* widget = qt::WidgetOf(*button);
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &help);
    EXPECT_EQ(QToolTip::text(), QString("Save"));

    Application().SetHintPause(100);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 100);
    // The pause belongs to the application and outlives this test, so it must not stay at 100.
    Application().SetHintPause(500);
}

TEST_F(FormTest, ScreenKnowsTheActiveForm)
{
    auto* box = Add<TFocusBox>("box", 0, 0);
    form->Show();
    EXPECT_EQ(Screen().ActiveForm(), form);
    // The box is the sole control that can take the focus, so showing the form makes it the active
    // one.
    EXPECT_EQ(Screen().ActiveControl(), box);
    form->Hide();
    EXPECT_NE(Screen().ActiveForm(), form);
}

TEST_F(FormTest, SavesItselfAsAPng)
{
    AddButton("b", "Press", 10);
    auto* label = Add<TLabel>("label", 10, 10);
    label->SetCaption("Hello");
    form->Show();
    auto folder = std::filesystem::temp_directory_path() / ("qvx-ui-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string path = (folder / "form.png").string();
    ASSERT_TRUE(form->SaveToPng(path));
    QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    // The picture has the size the fixture gave the form.
    EXPECT_EQ(image.size(), QSize(300, 200));
    std::set<QRgb> colours;
    // Every second pixel in both directions is sampled: 150 x 100 points are plenty for counting
    // colours.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 3u) << "face, text and button bevel";
    EXPECT_GT(test::CountPixelsNot(*form, clBtnFace, Bounds(10, 10, 40, 15)), 5) << "the label's text";
    std::filesystem::remove_all(folder);
}

TEST(MessageDialogs, AreFormsWithNamedButtons)
{
    std::unique_ptr<TForm> dialog(CreateMessageDialog("Save?", TMsgDlgType::mtConfirmation, mbYesNoCancel));
    auto* yes = dynamic_cast<TButton*>(dialog->FindComponent("Yes"));
    auto* no = dynamic_cast<TButton*>(dialog->FindComponent("No"));
    auto* cancel = dynamic_cast<TButton*>(dialog->FindComponent("Cancel"));
    // Stops here if a button is missing, because the checks below dereference the pointers.
    ASSERT_TRUE(yes && no && cancel);
    EXPECT_EQ(dialog->FindComponent("OK"), nullptr);
    EXPECT_TRUE(yes->Default());
    EXPECT_TRUE(cancel->Cancel());
    EXPECT_EQ(no->ModalResult(), mrNo);
    EXPECT_EQ(dialog->Caption(), "Confirm");
    EXPECT_NE(dialog->FindComponent("Message"), nullptr);
    // Only the caption changes; the button keeps its name and its result. Enter then clicks the
    // default button, so the answer is mrYes.
    no->SetCaption("Discard");

    ModalHookGuard guard([](TCustomForm& modal) { test::KeyClick(modal, Qt::Key_Return); });
    EXPECT_EQ(dialog->ShowModal(), mrYes);
}

TEST(MessageDialogs, DefaultAndCancelFollowTheButtonSet)
{
    struct Case {
        TMsgDlgButtons buttons;
        const char* defaultName;
        const char* cancelName;
    };
    // Without a Cancel button another one takes over that role: No in a Yes and No dialog, OK
    // where OK is offered. OK is the default in each set that has it.
    for (Case c : {Case{mbOKCancel, "OK", "Cancel"}, Case{mbYes | mbNo, "Yes", "No"},
                   Case{mbAbortRetryIgnore | mbOK, "OK", "OK"}, Case{mbAll | mbNoToAll | mbYesToAll | mbHelp | mbOK, "OK", "OK"}}) {
        std::unique_ptr<TForm> dialog(CreateMessageDialog("x", TMsgDlgType::mtWarning, c.buttons));
        EXPECT_TRUE(dynamic_cast<TButton*>(dialog->FindComponent(c.defaultName))->Default()) << c.defaultName;
        EXPECT_TRUE(dynamic_cast<TButton*>(dialog->FindComponent(c.cancelName))->Cancel()) << c.cancelName;
    }
}

TEST(MessageDialogs, MessageDlgAndMessageBoxRunModally)
{
    std::vector<std::string> captions;
    // ClickButton reports whether it found the button, so a single hook answers both dialogs: No
    // where it exists, Retry otherwise.
    ModalHookGuard guard([&captions](TCustomForm& modal) {
        captions.push_back(modal.Caption());
        if (!ClickButton(modal, "No"))
            ClickButton(modal, "Retry");
    });
    EXPECT_EQ(MessageDlg("Delete?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0), mrNo);
    EXPECT_EQ(MessageBox("Failed", "Error!!", MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);
    // The first caption follows from the dialog type, the second is the title passed in.
    EXPECT_EQ(captions, (std::vector<std::string>{"Confirm", "Error!!"}));
}

// Closes itself when its user message arrives.
class TClosingForm : public TForm {
public:
    using TForm::TForm;
    void WndProc(TMessage& message) override
    {
        // Handled here without the base class, so a posted message can close the form once the
        // loop is running.
        if (message.Msg == WM_USER + 20) {
            Close();
            return;
        }
        TForm::WndProc(message);
    }
};

TEST(Application, RunShowsTheMainFormUntilItCloses)
{
    TApplication& app = Application();
    // The form created next becomes the main form only if there is none yet, so earlier tests must
    // have left none behind.
    ASSERT_EQ(app.MainForm(), nullptr);
    auto* main = app.CreateForm<TClosingForm>();
    EXPECT_EQ(app.MainForm(), main);
    // Posted before Run and delivered by its loop; without it nothing would close the form and Run
    // would not return.
    PostMessage(main->Handle(), WM_USER + 20);
    app.Run();
    EXPECT_TRUE(app.Terminated());
    EXPECT_TRUE(main->Visible()) << "closing the main form ends the program, it does not hide it";
    EXPECT_FALSE(app.ExeName().empty());
    // The application is shared with the other tests, so the flag must not stay set. Freeing the
    // form then clears it as main form.
    app.ResetTerminated();
    main->Free();
    EXPECT_EQ(app.MainForm(), nullptr);
}

TEST(Application, ErrorsOfEventHandlersGoToTheApplication)
{
    auto* form = new TForm(nullptr);
    auto* button = new TButton(form);
    button->SetParent(form);
    button->OnClick = [](TObject*) { throw EConvertError("bad value"); };
    std::vector<std::string> shown;
    // The error is shown in a modal message dialog. The hook reads the text from its "Message"
    // label and dismisses it with OK.
    ModalHookGuard guard([&shown](TCustomForm& modal) {
        auto* message = dynamic_cast<TLabel*>(modal.FindComponent("Message"));
        shown.push_back(message ? message->Caption() : "?");
        ClickButton(modal, "OK");
    });
    form->Show();
    test::MouseClick(*button);
    // Abort ends the handler with a silent exception: no dialog opens, so the list keeps its
    // single entry.
    button->OnClick = [](TObject*) { Abort(); };
    test::MouseClick(*button);
    EXPECT_EQ(shown, (std::vector<std::string>{"bad value"}));
    form->Free();
}

} // namespace
} // namespace plat
