#pragma once

#include "host/HostSession.h"
#include "platform/ui/Form.h"

#include <vector>

namespace plat {
class TEdit;
class TLabel;
class TListBox;
}

namespace kestor {

class ModuleRunner;

// The program window (frmPrograms): the programs the user has rights to,
// found by ID or title (edtSearch), started from the list (lstPrograms) by
// double-click, Enter or btnOpen through the shell's runner, exactly as the
// command line starts them; several may be open at once. It does not close
// while a program it started is open, so no change is dropped unasked.
class TProgramMenuForm : public plat::TForm {
public:
    TProgramMenuForm(plat::TComponent* owner, HostSession& session, ModuleRunner& runner,
                     std::vector<ProgramEntry> programs);

    // Shows the programs whose ID or title holds the text (any case).
    void Filter(const std::string& text);
    // Starts the chosen program; false with the reason in the status line.
    bool OpenChosen();
    const std::vector<const ProgramEntry*>& Shown() const { return m_shown; }
    std::string StatusText() const;

private:
    std::string Title(const ProgramEntry& program) const;
    std::string Text(std::string_view chineseUtf8, std::string_view english) const;

    HostSession& m_session;
    ModuleRunner& m_runner;
    std::vector<ProgramEntry> m_programs;
    std::vector<const ProgramEntry*> m_shown;
    bool m_english;
    plat::TEdit* m_search = nullptr;
    plat::TListBox* m_list = nullptr;
    plat::TLabel* m_status = nullptr;
};

} // namespace kestor
