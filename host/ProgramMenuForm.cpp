/*
 * Shows a searchable list of programs and starts the chosen one through the shared runner. Typing
 * in the search box rebuilds the list, and a row number in the list box is also an index into
 * m_shown, whose pointers lead into m_programs. This holds because Filter fills both together and
 * m_programs is not changed after construction. The outcome of a filter, a start or a refused
 * close goes to the status label.
 */
#include "host/ProgramMenuForm.h"

#include "host/ModuleRunner.h"
#include "host/ShellText.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"

namespace kestor {

namespace {

bool Holds(const std::string& text, const std::string& upperNeedle)
{
    return plat::UpperCase(text).find(upperNeedle) != std::string::npos;
}

} // namespace

// The language is read once here, so the captions, titles and status texts of one window agree.
TProgramMenuForm::TProgramMenuForm(plat::TComponent* owner, HostSession& session, ModuleRunner& runner,
                                   std::vector<ProgramEntry> programs)
    : plat::TForm(owner)
    , m_session(session)
    , m_runner(runner)
    , m_programs(std::move(programs))
    , m_english(session.EnglishTexts())
{
    SetName("frmPrograms");
    SetCaption(Text("程序", "Programs") + " - " + session.User() + " @ " + session.Company());
    Font().SetCharset(plat::GB2312_CHARSET);
    SetPosition(plat::TPosition::poScreenCenter);
    SetBounds(0, 0, 440, 380);

    auto* label = new plat::TLabel(this);
    label->SetName("lblSearch");
    label->SetParent(this);
    label->SetCaption(Text("查找(&F)", "&Find"));
    label->SetBounds(12, 16, 64, 20);
    m_search = new plat::TEdit(this);
    m_search->SetName("edtSearch");
    m_search->SetParent(this);
    m_search->SetBounds(80, 12, 344, 24);
    label->SetFocusControl(m_search);
    m_search->OnChange = [this](plat::TObject*) { Filter(m_search->Text()); };
    // Down leaves the search for the list, as in a search box of a menu.
    m_search->OnKeyDown = [this](plat::TObject*, std::uint16_t& key, plat::TShiftState) {
        if (key == plat::VK_DOWN && m_list->Items().Count() > 0) {
            FocusControl(m_list);
            // Zeroing the key marks it as handled, so the edit does not act on it as well.
            key = 0;
        }
    };

    m_list = new plat::TListBox(this);
    m_list->SetName("lstPrograms");
    m_list->SetParent(this);
    m_list->SetBounds(12, 44, 412, 260);
    m_list->OnDblClick = [this](plat::TObject*) { OpenChosen(); };

    m_status = new plat::TLabel(this);
    m_status->SetName("lblStatus");
    m_status->SetParent(this);
    m_status->SetBounds(12, 316, 300, 36);
    m_status->SetWordWrap(true);

    auto* open = new plat::TButton(this);
    open->SetName("btnOpen");
    open->SetParent(this);
    open->SetCaption(Text("打开(&O)", "&Open"));
    open->SetBounds(344, 314, 80, 26);
    open->SetDefault(true);
    open->OnClick = [this](plat::TObject*) { OpenChosen(); };

    OnCloseQuery = [this](plat::TObject*, bool& canClose) {
        // Reaping first drops the programs whose forms have already gone, so that they do not hold
        // the window open.
        m_runner.Reap();
        canClose = !m_runner.AnyOpen();
        if (!canClose)
            m_status->SetCaption(Text("请先关闭已打开的程序。", "Close the open programs first."));
    };
    // Filter writes to m_list and m_status, so it must come after both are created.
    Filter("");
    FocusControl(m_search);
}

std::string TProgramMenuForm::Text(std::string_view chineseUtf8, std::string_view english) const
{
    return ShellText(m_english, chineseUtf8, english);
}

std::string TProgramMenuForm::Title(const ProgramEntry& program) const
{
    return m_english && !program.EnglishTitle.empty() ? program.EnglishTitle : program.Title;
}

void TProgramMenuForm::Filter(const std::string& text)
{
    const std::string needle = plat::UpperCase(plat::Trim(text));
    m_shown.clear();
    m_list->Items().Clear();
    for (const ProgramEntry& program : m_programs) {
        // Both titles are searched whichever one is displayed, so an English title also finds a
        // program listed in Chinese. The needle was trimmed and upper-cased above: " ab " finds
        // the ID "XAB1".
        if (!needle.empty() && !Holds(program.Id, needle) && !Holds(program.Title, needle)
            && !Holds(program.EnglishTitle, needle))
            continue;
        m_shown.push_back(&program);
        m_list->Items().Add(program.Id + "    " + Title(program));
    }
    // Preselecting the first match lets Enter start it through the default button; -1 means no
    // choice, which OpenChosen refuses.
    m_list->SetItemIndex(m_shown.empty() ? -1 : 0);
    m_status->SetCaption(m_programs.empty() ? Text("没有可以运行的程序。", "There is no program you may run.")
                         : m_shown.empty()  ? Text("没有符合的程序。", "No program matches.")
                                            : std::string());
}

bool TProgramMenuForm::OpenChosen()
{
    const int index = m_list->ItemIndex();
    if (index < 0 || index >= int(m_shown.size()))
        return false;
    const ProgramEntry& program = *m_shown[std::size_t(index)];
    // Modal stays false and Param empty, so Start can return while the program is still open, and
    // the menu stays usable for the next one.
    RunRequest request;
    request.ProgramId = program.Id;
    plat::Variant result;
    const int status = m_runner.Start(request, result);
    if (status != kStatusStarted) {
        // With kStatusNoRight and the ID ABC, the English text reads "ABC did not start (status
        // -5); the log says why."
        m_status->SetCaption(program.Id + Text(" 未能启动（状态 ", " did not start (status ") + std::to_string(status)
                             + Text("），详见日志。", "); the log says why."));
        return false;
    }
    m_status->SetCaption(Text("已打开 ", "Opened ") + program.Id);
    return true;
}

std::string TProgramMenuForm::StatusText() const
{
    return m_status->Caption();
}

} // namespace kestor
