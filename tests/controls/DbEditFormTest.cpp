/*
 * Tests data-aware controls end to end, from a form loaded from its resource through a client data
 * set to an in-memory provider in the same process. The fixture sets code page 936, registers the
 * classes, loads the form, and connects the server before it opens the data set. One test checks
 * what the controls show of the record; the other edits it with keys and mouse and follows the
 * values back to the provider. With QVX_LINE7 defined, only the first two includes are compiled.
 */
#include "controls/FDbChkBox.h"
#include "controls/QvxEdit.h"

#ifndef QVX_LINE7

#include "controls/ControlClasses.h"
#include "controls/GSpdBtn.h"
#include "environment/GBText.h"
#include "platform/classes/FormResources.h"
#include "platform/core/CodePage.h"
#include "platform/core/MachineStore.h"
#include "platform/db/Field.h"
#include "platform/db/FieldClasses.h"
#include "platform/db/MemoryProvider.h"
#include "platform/db/ProviderHost.h"
#include "platform/db/RemoteServer.h"
#include "platform/db/WwClientDataSet.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiClasses.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/LookupLogForm.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace qvx::test {
void RegisterDbFormTestResources();
}

namespace qvx {
namespace {

using namespace plat;

// The form of DbEditForm.dfm.
class TfrmDbEditDemo : public test::TLookupLogForm {
    PLAT_CLASS(TfrmDbEditDemo)

    explicit TfrmDbEditDemo(TComponent* owner) : TLookupLogForm(owner) {}
};

const TClassInfo& TfrmDbEditDemo::StaticClass()
{
    // Built once, on the first call. The run-time ancestor is given as TForm, not the C++ base
    // TLookupLogForm, so the class chain has no link for the class in between.
    static const TClassInfo& info = TClassBuilder<TfrmDbEditDemo, TForm>("TfrmDbEditDemo").Build();
    return info;
}

// The process code page 936 through a machine store of the test's own.
class GBCodePage {
public:
    // The process id in the name keeps test programs that run at the same time from sharing one
    // store file.
    GBCodePage()
        : m_path(std::filesystem::temp_directory_path() / ("dbform_store_" + std::to_string(::getpid()) + ".ini"))
    {
        TMachineStoreWriter store(m_path.string());
        store.WriteString("SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP", "936");
        store.Save();
        ::setenv("QVX_MACHINE_STORE", m_path.c_str(), 1);
        // Must come after the store is saved and the variable points to it, so that the code page
        // is looked up afresh from there.
        ResetAnsiCodePage();
    }
    ~GBCodePage()
    {
        ::unsetenv("QVX_MACHINE_STORE");
        // The variable is already gone, so the next lookup does not go back to this store, and its
        // file can be removed.
        ResetAnsiCodePage();
        std::filesystem::remove(m_path);
    }

private:
    std::filesystem::path m_path;
};

// The work-order parameters of one company behind an in-process provider.
std::shared_ptr<TProviderHost> ParameterServer(std::shared_ptr<TMemoryProvider>& provider)
{
    // The provider is also handed back through the reference, so a test can look at the rows on
    // the server's side.
    provider = std::make_shared<TMemoryProvider>(std::vector<TPacketField>{
        {"COMPANY", ftString, 10, pfInKey | pfRequired, {}},
        {"MB001", ftString, 1, 0, {}},
        {"MB002", ftString, 1, 0, {}},
        {"MB003", ftString, 10, 0, {}},
        {"MB004", ftInteger, 0, 0, {}},
    });
    // The values follow the order of the fields: company QVX, MB001 Y, MB002 N, MB003 PCS and
    // MB004 5.
    provider->AddRow({"QVX", "Y", "N", "PCS", 5});
    auto host = std::make_shared<TProviderHost>();
    host->AddProvider("pvdMain", provider);
    return host;
}

// Where the screenshot goes: $QVX_SCREENSHOT, else the temporary folder.
std::string ScreenshotPath()
{
    // A variable that is set but empty counts as not set.
    if (const char* path = std::getenv("QVX_SCREENSHOT"); path && *path)
        return path;
    return (std::filesystem::temp_directory_path() / "dbcontrols-form.png").string();
}

class DbEditFormTest : public ::testing::Test {
protected:
    DbEditFormTest()
    {
        // Registration has to come before the form is loaded, because the resource names its
        // components' classes as text.
        RegisterUiClasses();
        RegisterDbClasses();
        RegisterFieldClasses();
        RegisterQvxControls();
        RegisterClass(TfrmDbEditDemo::StaticClass());
        test::RegisterDbFormTestResources();
        test::BindBuiltGlyphLibrary();
        form = new TfrmDbEditDemo(nullptr);
        InitInheritedComponent(*form, TForm::StaticClass());
        server = ParameterServer(provider);
        // The data set gets its rows through this connection, so the server must be in place
        // before Open.
        static_cast<TLocalConnection*>(form->FindComponent("MIDAS"))->SetServerObject(server);
        cds = static_cast<TwwClientDataSet*>(form->FindComponent("cdsMain"));
        cds->Open();
    }
    ~DbEditFormTest() override
    {
        form->Free();
        Application().ProcessMessages();
    }

    template <class T>
    T& Get(const char* name)
    {
        auto* component = dynamic_cast<T*>(form->FindComponent(name));
        EXPECT_NE(component, nullptr) << name;
        return *component;
    }

    // Reads the client data set's current record, so it shows edits that have not yet reached the
    // provider.
    std::string Stored(const char* field) { return cds->FieldByName(field)->AsString(); }

    // Declared first, so the code page is set before the form is made and restored after the
    // destructor has freed it. The texts compared with GBText depend on it.
    GBCodePage codePage;
    std::shared_ptr<TMemoryProvider> provider;
    std::shared_ptr<TProviderHost> server;
    TfrmDbEditDemo* form = nullptr;
    TwwClientDataSet* cds = nullptr;
};

TEST_F(DbEditFormTest, TheResourceBindsTheControlsToTheClientDataSet)
{
    auto& chk01 = Get<TFDbCheckBox>("chk01");
    auto& chk02 = Get<TFDbCheckBox>("chk02");
    auto& unit = Get<TQvBtnDBEdit>("edtMB003");
    EXPECT_EQ(chk01.Caption(), GBText(u8"报废数量记入已完工数量"));
    // The row holds Y in MB001 and N in MB002, which the two boxes show as checked and unchecked.
    EXPECT_TRUE(chk01.Checked());
    EXPECT_FALSE(chk02.Checked());
    EXPECT_EQ(unit.Text(), "PCS");
    EXPECT_EQ(unit.LabelCaption(), GBText(u8"计量单位"));
    EXPECT_EQ(unit.EditLabel()->Parent(), form);
    EXPECT_EQ(unit.Button()->BoundsRect(), Bounds(232, 86, 21, 21));
    EXPECT_EQ(unit.ButtonHint(), GBText(u8"选择单位"));
    // The label's width depends on its text and font, so the test checks its right edge plus a gap
    // of 4 and not its Left.
    EXPECT_EQ(unit.EditLabel()->Left() + unit.EditLabel()->Width() + 4, 110);
}

TEST_F(DbEditFormTest, EditedWithKeysAndMouseAndSavedAsAScreenshot)
{
    auto& chk01 = Get<TFDbCheckBox>("chk01");
    auto& chk02 = Get<TFDbCheckBox>("chk02");
    auto& unit = Get<TQvBtnDBEdit>("edtMB003");
    auto& days = Get<TQvDBEdit>("edtMB004");
    form->Show();
    ASSERT_TRUE(chk01.Focused());

    // Space turns MB001 from Y to N, and the click below turns MB002 from N to Y.
    plat::test::KeyClick(*form, Qt::Key_Space);
    plat::test::MouseClick(chk02, QPoint(8, 8));
    plat::test::MouseClick(unit, QPoint(10, 10));
    ASSERT_TRUE(unit.Focused());
    // Home and then Shift+End select the whole text, so what is typed next replaces PCS instead of
    // being added to it.
    plat::test::KeyClick(*form, Qt::Key_Home);
    plat::test::KeyClick(*form, Qt::Key_End, Qt::ShiftModifier);
    plat::test::TypeText(*form, "公斤");
    plat::test::MouseClick(*unit.Button());
    EXPECT_EQ(form->Lookups, std::vector<std::string>{"edtMB003"});
    // One Tab leads from the edit to days, past the lookup button, which is therefore no tab stop.
    plat::test::KeyClick(*form, Qt::Key_Tab);
    ASSERT_TRUE(days.Focused());
    // The 12 replaces the 5 that was shown, as the stored value below confirms.
    plat::test::TypeText(*form, "12");

    EXPECT_FALSE(chk01.Checked());
    EXPECT_TRUE(chk02.Checked());
    EXPECT_EQ(Stored("MB001"), "N");
    EXPECT_EQ(Stored("MB002"), "Y");
    EXPECT_EQ(Stored("MB003"), GBText(u8"公斤")) << "typed as two double-byte characters";

    const std::string path = ScreenshotPath();
    ASSERT_TRUE(form->SaveToPng(path)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    // The focus never left the edit of MB004, so its value is checked only after Post.
    cds->Post();
    EXPECT_EQ(Stored("MB004"), "12");
    // The argument is the number of errors allowed and the result the number met. Only after this
    // call are the new values expected in the provider.
    EXPECT_EQ(cds->ApplyUpdates(0), 0);
    EXPECT_EQ(provider->Value(0, "MB001"), Variant("N"));
    EXPECT_EQ(provider->Value(0, "MB003"), Variant(GBText(u8"公斤")));
    EXPECT_EQ(provider->Value(0, "MB004"), Variant(12));
}

} // namespace
} // namespace qvx

#endif
