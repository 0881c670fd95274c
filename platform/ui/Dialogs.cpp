/*
 * Builds message dialogs as ordinary forms and runs them modally. CreateMessageDialog does the
 * work: it picks the caption, places icon and label, sizes the form to the text and the button
 * row, then adds the buttons. MessageDlg, ShowMessage and MessageBox are thin layers over it that
 * differ in how they choose type, buttons and caption. The kButtons table drives both the counting
 * and the creation of buttons.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <array>
#include <memory>

namespace plat {

namespace {

struct ButtonSpec {
    TMsgDlgBtn Button;
    const char* Name;
    const char* Caption;
    TModalResult Result;
};

// The order here is the order of the buttons from left to right, whatever the caller's set looks
// like.
constexpr std::array<ButtonSpec, 11> kButtons = {{
    {mbYes, "Yes", "&Yes", mrYes},
    {mbNo, "No", "&No", mrNo},
    {mbOK, "OK", "OK", mrOk},
    {mbCancel, "Cancel", "Cancel", mrCancel},
    {mbAbort, "Abort", "&Abort", mrAbort},
    {mbRetry, "Retry", "&Retry", mrRetry},
    {mbIgnore, "Ignore", "&Ignore", mrIgnore},
    {mbAll, "All", "&All", mrAll},
    {mbNoToAll, "NoToAll", "N&o to All", mrNoToAll},
    {mbYesToAll, "YesToAll", "Yes to &All", mrYesToAll},
    {mbHelp, "Help", "&Help", mrNone},
}};

const char* TypeCaption(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return "Warning";
    case TMsgDlgType::mtError: return "Error";
    case TMsgDlgType::mtInformation: return "Information";
    case TMsgDlgType::mtConfirmation: return "Confirm";
    case TMsgDlgType::mtCustom: break;
    }
    // Reached for mtCustom; CreateMessageDialog uses the application's title for that type
    // instead.
    return "";
}

// The dialog's symbol, drawn by us: a disc with a sign in it.
class TDialogIcon : public TGraphicControl {
public:
    TDialogIcon(TComponent* owner, TMsgDlgType type)
        : TGraphicControl(owner)
        , m_type(type)
    {
        SetBounds(0, 0, 32, 32);
    }

protected:
    void Paint() override
    {
        TCanvas& canvas = Canvas();
        TColor color = m_type == TMsgDlgType::mtError ? clRed
            : m_type == TMsgDlgType::mtWarning        ? clYellow
                                                      : clBlue;
        const char* sign = m_type == TMsgDlgType::mtError ? "X"
            : m_type == TMsgDlgType::mtWarning            ? "!"
            : m_type == TMsgDlgType::mtConfirmation       ? "?"
                                                          : "i";
        canvas.Brush().SetColor(color);
        canvas.Pen().SetColor(clBlack);
        canvas.Ellipse(ClientRect());
        canvas.Font().SetStyle(fsBold);
        canvas.Font().SetHeight(-20);
        canvas.Font().SetColor(m_type == TMsgDlgType::mtWarning ? clBlack : clWhite);
        // The disc needs a filled brush, the sign a clear one, or the text would paint a box over
        // the disc.
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        TRect r = ClientRect();
        canvas.DrawText(sign, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }

private:
    TMsgDlgType m_type;
};

TMsgDlgBtn DefaultButton(TMsgDlgButtons buttons)
{
    // Retry is the fallback that serves the Abort, Retry, Ignore set, which has neither OK nor
    // Yes.
    if (buttons & mbOK)
        return mbOK;
    if (buttons & mbYes)
        return mbYes;
    return mbRetry;
}

TMsgDlgBtn CancelButton(TMsgDlgButtons buttons)
{
    if (buttons & mbCancel)
        return mbCancel;
    if (buttons & mbNo)
        return mbNo;
    // With OK as the only button, it is both the default and the cancel button.
    return mbOK;
}

} // namespace

TForm* CreateMessageDialog(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons)
{
    // The unique_ptr deletes the half-built form if a later step throws; release at the end passes
    // it to the caller. The controls created below are owned by the form and go with it.
    auto form = std::make_unique<TForm>(&Application());
    form->SetBorderStyle(TFormBorderStyle::bsDialog);
    form->SetPosition(TPosition::poScreenCenter);
    form->Font().Assign(Screen().MenuFont());
    form->SetCaption(type == TMsgDlgType::mtCustom ? Application().Title() : TypeCaption(type));
    // An empty set would leave a dialog without buttons, so it becomes OK.
    if (buttons == 0)
        buttons = mbOK;

    int textLeft = 16;
    if (type != TMsgDlgType::mtCustom) {
        auto* icon = new TDialogIcon(form.get(), type);
        icon->SetName("Image");
        icon->SetParent(form.get());
        icon->SetBounds(16, 16, 32, 32);
        // The icon ends at 16 + 32 = 48; the text starts 12 further right.
        textLeft = 60;
    }
    auto* label = new TLabel(form.get());
    label->SetName("Message");
    label->SetParent(form.get());
    label->SetCaption(message);
    // An "&" in a message is shown as it is, not taken as an accelerator mark.
    label->SetShowAccelChar(false);
    label->SetLeft(textLeft);
    label->SetTop(16);

    int count = 0;
    for (const ButtonSpec& spec : kButtons)
        if (buttons & spec.Button)
            ++count;
    constexpr int buttonWidth = 75;
    constexpr int gap = 8;
    // For Yes, No and Cancel this is 3 * 75 + 2 * 8 = 241. With an icon and a label 100 wide, the
    // client width is the largest of 176, 273 and 200, so 273; x then starts at 16 and the buttons
    // stand at 16, 99 and 182.
    int buttonsWidth = count * buttonWidth + (count - 1) * gap;
    int width = std::max({textLeft + label->Width() + 16, buttonsWidth + 32, 200});
    // 48 is the bottom edge of the icon, so a short text does not pull the buttons up beside it.
    int top = std::max(label->Top() + label->Height(), 48) + 16;
    form->SetClientWidth(width);
    form->SetClientHeight(top + 25 + 16);

    int x = (width - buttonsWidth) / 2;
    TMsgDlgBtn defaultButton = DefaultButton(buttons);
    TMsgDlgBtn cancelButton = CancelButton(buttons);
    for (const ButtonSpec& spec : kButtons) {
        if (!(buttons & spec.Button))
            continue;
        auto* button = new TButton(form.get());
        button->SetName(spec.Name);
        button->SetParent(form.get());
        button->SetCaption(spec.Caption);
        button->SetModalResult(spec.Result);
        button->SetBounds(x, top, buttonWidth, 25);
        button->SetDefault(spec.Button == defaultButton);
        button->SetCancel(spec.Button == cancelButton);
        if (spec.Button == defaultButton)
            form->SetActiveControl(button);
        x += buttonWidth + gap;
    }
    return form.release();
}

TModalResult MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext)
{
    // The caller of CreateMessageDialog owns the form, so it is freed here once ShowModal has
    // returned.
    std::unique_ptr<TForm> dialog(CreateMessageDialog(message, type, buttons));
    dialog->SetHelpContext(helpContext);
    return dialog->ShowModal();
}

void ShowMessage(const std::string& message)
{
    MessageDlg(message, TMsgDlgType::mtCustom, mbOK, 0);
}

int MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    // Indexed by the low four bits of the flags, so the order must follow the MB_ constants from
    // MB_OK to MB_RETRYCANCEL. Flags 0x24 give set 4, Yes and No, and the question icon from 0x20.
    // Values past the table fall back to OK.
    static constexpr std::array<TMsgDlgButtons, 6> kSets = {
        mbOK, mbOKCancel, mbAbortRetryIgnore, mbYesNoCancel, mbYes | mbNo, mbRetry | mbCancel,
    };
    unsigned set = flags & 0x0F;
    TMsgDlgButtons buttons = set < kSets.size() ? kSets[set] : mbOK;
    TMsgDlgType type = TMsgDlgType::mtCustom;
    switch (flags & 0xF0) {
    case MB_ICONERROR: type = TMsgDlgType::mtError; break;
    case MB_ICONQUESTION: type = TMsgDlgType::mtConfirmation; break;
    case MB_ICONWARNING: type = TMsgDlgType::mtWarning; break;
    case MB_ICONINFORMATION: type = TMsgDlgType::mtInformation; break;
    default: break;
    }
    std::unique_ptr<TForm> dialog(CreateMessageDialog(text, type, buttons));
    // Replaces the caption that CreateMessageDialog derived from the type.
    dialog->SetCaption(caption);
    return dialog->ShowModal();
}

} // namespace plat
