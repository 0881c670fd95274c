#pragma once

#include "environment/ConvertTypes.h"
#include "language/DOMDocument.h"
#include "language/LangReader.h"
#include "platform/classes/Component.h"
#include "platform/core/Exception.h"
#include "platform/core/StringList.h"

#include <memory>
#include <string>

// Language packages: XML files (MultiLanguage/CHS, CHT, ENG under the
// installation, by the user-interface code page) that hold per form the
// property values of its components in one display language, and coded
// messages (docs/language.md).
namespace qvx {

class LanguageControllerError : public plat::Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "LanguageControllerError"; }
};

// Loads one package and hands out the reader that applies it.
class TLanguageController : public plat::TComponent {
    PLAT_CLASS(TLanguageController)

    explicit TLanguageController(plat::TComponent* owner);
    ~TLanguageController() override;

    // A document with a root element is loaded.
    bool Active() const;
    // Raises LanguageControllerError "Cannot Find File !" without a file
    // name, or with the parser's reason when the file cannot be loaded.
    void SetActive(bool active);
    const std::string& FileName() const { return m_fileName; }
    const std::shared_ptr<TDOMDocument>& Document() const { return m_document; }

    plat::TStringList* ExcludeControlsObject() const { return m_excludeControls.get(); }
    // Copies the list; none clears it.
    void SetExcludeControls(plat::TStringList* list);

    // Raises LanguageControllerError "No active LanguageController!" unless active.
    TLangReader& GetReader();
    void CheckActive() const;

    void Loaded() override;

    plat::TNotifyEvent AfterClose;
    plat::TNotifyEvent AfterOpen;
    plat::TNotifyEvent BeforeClose;
    plat::TNotifyEvent BeforeOpen;
    TLoadComponentEvent AfterLoadComponent;
    TLoadComponentEvent BeforeLoadComponent;

protected:
    // Closes the package when the name differs.
    void SetFileName(const std::string& fileName);

    virtual void DoAfterClose();
    virtual void DoAfterOpen();
    virtual void DoBeforeClose();
    virtual void DoBeforeOpen();

private:
    void OpenDocument();
    void CloseDocument();
    void OpenReader();

    std::string m_fileName;
    std::shared_ptr<TDOMDocument> m_document;
    std::unique_ptr<plat::TStringList> m_excludeControls;
    std::unique_ptr<TLangReader> m_reader;
    bool m_streamedActive = false;
};

// The controller the forms own: the package is named, its folder follows the
// client or server configuration.
class TQvLangController : public TLanguageController {
    PLAT_CLASS(TQvLangController)

    explicit TQvLangController(plat::TComponent* owner);

    TDesignType DesignType() const { return m_designType; }
    void SetDesignType(TDesignType designType) { m_designType = designType; }
    const std::string& LangPackageName() const { return m_langPackageName; }
    // FileName := GetLanguageFolder(DesignType) + name + ".Lng".
    void SetLangPackageName(const std::string& name);

private:
    TDesignType m_designType = dtClient;
    std::string m_langPackageName;
};

// "936" CHS, "950" CHT, "437" ENG; "" for any other.
std::string CodePageToLanguage(const std::string& codePage);
// <base path>MultiLanguage/<language>/ of the client or server installation,
// by its user-interface code page; "" when the code page has no language or
// the folder does not exist.
std::string GetLanguageFolder(TDesignType designType);
// The "Msg" attribute of the first element named messageId in the package;
// defaultText when the package is missing, unreadable or has no such
// message. Reads the file anew on every call and never raises.
std::string GetPackageMessage(TDesignType designType, const std::string& packageName, const std::string& messageId,
                              const std::string& defaultText);

} // namespace qvx
