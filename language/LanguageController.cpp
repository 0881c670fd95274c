/*
 * Opens a language package as an XML document, keeps a reader for it and announces opening and
 * closing through events. Setting Active drives the sequence; while the component is being
 * streamed the request is merely recorded, and Loaded acts on it. TQvLangController turns a
 * package name into a file path through GetLanguageFolder, which picks the folder by the
 * installation's code page. GetPackageMessage uses the same folder to fetch one message without a
 * controller.
 */
#include "language/LanguageController.h"

#include "environment/PivotraINI.h"
#include "language/LangCommon.h"
#include "platform/core/Format.h"
#include "platform/core/OSServices.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ForeignTypes.h"

#include <filesystem>
#include <string_view>

namespace qvx {

namespace {

constexpr const char* kPackageExtension = ".Lng";

// A file system error counts as no file instead of raising, which GetPackageMessage needs because
// it asks outside its try block.
bool FileExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

} // namespace

const plat::TClassInfo& TLanguageController::StaticClass()
{
    static const plat::TClassInfo& info =
        plat::TClassBuilder<TLanguageController, plat::TComponent>("TLanguageController").Build();
    return info;
}

TLanguageController::TLanguageController(plat::TComponent* owner)
    : plat::TComponent(owner)
    , m_excludeControls(std::make_unique<plat::TStringList>())
{
    // An open reader has a list of its own, so a change is passed on at once; without a reader,
    // OpenReader does it later.
    m_excludeControls->OnChange = [this] {
        if (m_reader)
            m_reader->ExcludeControls().Assign(*m_excludeControls);
    };
}

TLanguageController::~TLanguageController()
{
    // Members are destroyed in reverse order, the reader before the list, so a handler still
    // attached could reach a reader that is gone.
    m_excludeControls->OnChange = nullptr;
}

bool TLanguageController::Active() const
{
    return m_document && m_document->DocumentElement();
}

void TLanguageController::SetActive(bool active)
{
    if (HasState(plat::csLoading)) {
        m_streamedActive = active;
        return;
    }
    if (active == Active())
        return;
    // BeforeOpen runs before the file name is read, so its handler can still choose the package.
    // The close drops a document that loaded without a root element, for which Active is false.
    // When loading raises, no reader is made and AfterOpen does not fire.
    if (active) {
        DoBeforeOpen();
        CloseDocument();
        OpenDocument();
        OpenReader();
        DoAfterOpen();
    } else {
        DoBeforeClose();
        CloseDocument();
        DoAfterClose();
    }
}

void TLanguageController::OpenDocument()
{
    if (m_fileName.empty())
        throw LanguageControllerError(plat::Format("Cannot Find File %s!", {m_fileName}));
    m_document = CoDOMDocument();
    if (!m_document->Load(m_fileName))
        throw LanguageControllerError(m_document->Reason());
}

void TLanguageController::CloseDocument()
{
    m_reader.reset();
    m_document.reset();
}

void TLanguageController::OpenReader()
{
    m_reader = std::make_unique<TLangReader>(m_document);
    m_reader->ExcludeControls().Assign(*m_excludeControls);
    m_reader->BeforeLoadComponent = BeforeLoadComponent;
    m_reader->AfterLoadComponent = AfterLoadComponent;
}

void TLanguageController::SetExcludeControls(plat::TStringList* list)
{
    if (list)
        m_excludeControls->Assign(*list);
    else
        m_excludeControls->Clear();
}

TLangReader& TLanguageController::GetReader()
{
    CheckActive();
    return *m_reader;
}

void TLanguageController::CheckActive() const
{
    if (!Active())
        throw LanguageControllerError("No active LanguageController!");
}

void TLanguageController::Loaded()
{
    // The base goes first: while csLoading is still set, SetActive would merely record the value
    // again.
    plat::TComponent::Loaded();
    if (m_streamedActive)
        SetActive(true);
}

void TLanguageController::SetFileName(const std::string& fileName)
{
    if (fileName == m_fileName)
        return;
    // The name changes before the close, so close handlers already see the new one.
    m_fileName = fileName;
    SetActive(false);
}

void TLanguageController::DoAfterClose()
{
    AfterClose(this);
}

void TLanguageController::DoAfterOpen()
{
    AfterOpen(this);
}

void TLanguageController::DoBeforeClose()
{
    BeforeClose(this);
}

void TLanguageController::DoBeforeOpen()
{
    BeforeOpen(this);
}

const plat::TClassInfo& TQvLangController::StaticClass()
{
    static const plat::TClassInfo& info =
        plat::TClassBuilder<TQvLangController, TLanguageController>("TQvLangController")
            .Boolean("Active", &TLanguageController::Active, &TLanguageController::SetActive, false)
            .Event("AfterClose", &TLanguageController::AfterClose, "TNotifyEvent")
            .Event("AfterOpen", &TLanguageController::AfterOpen, "TNotifyEvent")
            .Event("BeforeClose", &TLanguageController::BeforeClose, "TNotifyEvent")
            .Event("BeforeOpen", &TLanguageController::BeforeOpen, "TNotifyEvent")
            .Event("AfterLoadComponent", &TLanguageController::AfterLoadComponent, "TLoadComponentEvent")
            .Event("BeforeLoadComponent", &TLanguageController::BeforeLoadComponent, "TLoadComponentEvent")
            .Object("ExcludeControls", &TLanguageController::ExcludeControlsObject,
                    &TLanguageController::SetExcludeControls)
            .String("LangPackageName", &TQvLangController::LangPackageName, &TQvLangController::SetLangPackageName)
            .Ordinal("DesignType", &TQvLangController::DesignType, &TQvLangController::SetDesignType,
                     DesignTypeTypeInfo(), dtClient)
            .Build();
    return info;
}

TQvLangController::TQvLangController(plat::TComponent* owner)
    : TLanguageController(owner)
{
}

void TQvLangController::SetLangPackageName(const std::string& name)
{
    if (name == m_langPackageName)
        return;
    m_langPackageName = name;
    // The folder is looked up with the design type held now; a later change of DesignType does not
    // rebuild the path. When no folder is found, "TQVForm" gives plain "TQVForm.Lng", relative to
    // the current directory.
    SetFileName(GetLanguageFolder(m_designType) + name + kPackageExtension);
}

std::string CodePageToLanguage(const std::string& codePage)
{
    struct TLanguage {
        std::string_view CodePage;
        std::string_view Folder;
    };
    static constexpr TLanguage kLanguages[] = {{"936", "CHS"}, {"950", "CHT"}, {"437", "ENG"}};
    for (const TLanguage& language : kLanguages)
        if (codePage == language.CodePage)
            return std::string(language.Folder);
    return {};
}

std::string GetLanguageFolder(TDesignType designType)
{
    const TUICodePage installation = CurrentUICodePage(designType);
    const std::string language = CodePageToLanguage(installation.CodePage);
    if (language.empty())
        return {};
    // InstallPath is joined without a separator and so has to end with one: "/opt/app/" with code
    // page "936" gives "/opt/app/MultiLanguage/CHS/".
    const std::string folder = installation.InstallPath + "MultiLanguage/" + language + "/";
    return plat::DirectoryExists(folder) ? folder : std::string();
}

std::string GetPackageMessage(TDesignType designType, const std::string& packageName, const std::string& messageId,
                              const std::string& defaultText)
{
    const std::string fileName = GetLanguageFolder(designType) + packageName + kPackageExtension;
    if (!FileExists(fileName))
        return defaultText;
    try {
        const std::shared_ptr<TDOMDocument> document = CoDOMDocument();
        if (!document->Load(fileName) || !document->DocumentElement())
            return defaultText;
        // messageId becomes part of the XPath expression, so it has to be a plain element name.
        // The path selects the attribute itself: an element without Msg is no match, while an
        // empty Msg counts as found and the default is not used.
        const pugi::xpath_node node =
            TDOMDocument::SelectSingleNode(document->DocumentElement(), "//" + messageId + "/@Msg");
        return node ? GetAttributeText(node) : defaultText;
    } catch (const std::exception&) {
        return defaultText;
    }
}

} // namespace qvx
