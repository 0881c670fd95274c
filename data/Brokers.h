#pragma once

#include "platform/classes/Component.h"
#include "platform/core/Format.h"
#include "platform/core/StringList.h"
#include "platform/core/Variant.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace qvx {

class IBrokerForm;

// Names of the standard message dialog's buttons; a DefaultButton indexes it.
extern const std::array<const char*, 11> ButtonNames;

// Which host services BindHostServices fetches.
enum TServiceFlag : std::uint8_t {
    sfValidator = 2,
    sfF2Window = 4,
    sfCounter = 8,
};

// The program's way out of the module: the host automation object and its
// validator, lookup-window and counter services, the login and program
// identity, the company's system settings and the server's session data.
// Owned by the program form, which it reaches through IBrokerForm.
class TBrokers : public plat::TComponent {
    PLAT_CLASS(TBrokers)
public:
    explicit TBrokers(plat::TComponent* owner);
    ~TBrokers() override;

    std::string ProgramID;
    std::string UserID;
    std::string UserGroup;
    std::string CompanyID;
    std::string DatabaseName;
    plat::TStringList SysInfoList;
    std::uint8_t ServiceFlags = 15;
    plat::Variant Manager;
    plat::Variant F2Window;
    plat::Variant Validator;
    plat::Variant Counter;
    plat::TStringList SessionList;
    bool ProgramFlag = false;

    const std::string& ProgramName() const { return m_programName; }
    const std::string& ProgramInfoText() const { return m_programInfoText; }

    void SetSysInfo(const std::string& name, const std::string& value);
    std::string GetSysInfo(const std::string& name) const;

    bool BindHostServices();
    bool LoadSysInfo();
    void LoadProgramInfo();
    std::string ProgramTitle(const std::string& programID);

    std::string HostMessageText(const std::string& type, const std::string& code);
    // Args fill the placeholders of the host's text; callers without any pass
    // one empty text. A "W" message answered otherwise than OK raises the
    // silent abort when abortOnCancel is set.
    plat::TModalResult ShowCodedMessage(const std::string& type, const std::string& code,
                                        std::initializer_list<plat::FormatArg> args = {""},
                                        bool abortOnCancel = true, int defaultButton = 2);

    void LookupData(const std::string& table, const std::string& windowNo, const plat::Variant& keys,
                    const std::string& text, bool option3, bool option9, std::intptr_t handle,
                    const std::string& text11, const std::string& text12, const std::string& text13,
                    plat::Variant& result);
    void CounterCall(const std::string& name, const plat::Variant& args, plat::Variant& result);
    bool ValidatorCheck(const std::string& table, const std::string& kind, const plat::Variant& keys,
                        plat::Variant& row);
    int LaunchProgram(const std::string& programID, const plat::Variant& param, plat::Variant options,
                      plat::Variant& result, bool showErrors);

private:
    IBrokerForm* Form() const;
    const std::string& UICodePage() const;
    std::string ConvertForUI(const std::string& text) const;
    plat::TModalResult ShowMessageDialog(std::string message, plat::TMsgDlgType type,
                                         plat::TMsgDlgButtons buttons, int defaultButton);
    plat::Variant LookupRequest(const std::string& table, const std::string& windowNo, const plat::Variant& keys,
                                const std::string& text, bool option3, bool option9, std::intptr_t handle,
                                const std::string& text11, const std::string& text12, const std::string& text13);
    plat::Variant RecordedRequest(const std::string& table, const std::string& windowNo, const plat::Variant& keys,
                                  const std::string& text, const std::string& text11, const std::string& text12,
                                  const std::string& text13) const;

    std::string m_programName;
    std::string m_programInfoText;
};

} // namespace qvx
