/*
 * Checks how XML language packages reach the controls of a form, and which messages are read from
 * them. The fixture writes a package into a test installation, gives its name to a controller,
 * activates it and lets the reader go through the form; the tests then compare control properties.
 * The name has to be set before activation, and a reader can be had only while a package is open.
 * The later tests need no form: they check how the UI code page picks the folder, and how a
 * message lookup falls back to a default where the controller would raise an error.
 */
#include "language/LanguageController.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TreeView.h"
#include "tests/language/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace qvx {
namespace {

using test::LanguageInstallation;

// The root's name differs from the form's, yet its attributes apply to the form passed to the
// reader. Hits and misses are mixed: the panel collection has one panel, so Items_7 lies past its
// end, and the second lblName comes after the first has matched. The two elements with Msg serve
// the message tests further down.
constexpr const char* kPackage = R"(<?xml version="1.0" encoding="GB2312"?>
<Package Caption="root caption" Hint="root hint">
  <Components>
    <lblName Caption="Name" Font.Name="Tahoma" Font.Charset="GB2312_CHARSET" NoSuchProperty="ignored"/>
    <pnlBox Caption="Box"/>
    <lblInBox Caption="In box"/>
    <lstKinds Items_1="second" Items_4="fifth"/>
    <cboKinds Items_0="A" Items_1="B" Items_2="C" Items_3="D"/>
    <sbrMain Panels.Items_0.Text="first panel" Panels.Items_7.Text="beyond"/>
    <frmTest Hint="named hint"/>
    <lblName Caption="second element"/>
  </Components>
  <sMissing Msg="Record missing"/>
  <sEmpty Msg=""/>
</Package>
)";

// A form as a resource would make it; the panel owns nothing (owner and
// parent are two relations), the form owns every control.
class LanguageControllerTest : public ::testing::Test {
protected:
    LanguageControllerTest()
    {
        form.SetName("frmTest");
        label->SetName("lblName");
        panel->SetName("pnlBox");
        inBox->SetName("lblInBox");
        inBox->SetParent(panel);
        list->SetName("lstKinds");
        // Two lines, indexes 0 and 1: Items_1 of the package replaces "two", while Items_4 lies
        // three places past the end.
        list->Items().SetText("one\r\ntwo\r\n");
        combo->SetName("cboKinds");
        combo->Items().SetText("a\r\nb\r\nc\r\nd\r\ne\r\n");
        // Index 3 is "d", one of the four entries the package rewrites, so the selected entry
        // itself changes its text. The package has no Items_4 for this box, so "e" has to stay.
        combo->SetItemIndex(3);
        statusBar->SetName("sbrMain");
        statusBar->Panels().Add();
        controller->SetName("LangController");
        install.WritePackage("CHS", "TTest", kPackage);
    }

    // Sets the name before activating, because activation without a name raises an error. Nothing
    // is applied to the form yet; a test does that by calling ReadComponent on the controller's
    // reader.
    void Open(const std::string& packageName = "TTest")
    {
        controller->SetLangPackageName(packageName);
        controller->SetActive(true);
    }

    // Declared before the form, so the installation exists before the controller is built and is
    // destroyed only after the form and its controls are gone.
    LanguageInstallation install{936, "936"};
    plat::TForm form{nullptr};
    // The form passed to each constructor becomes the owner and frees the control, so the fixture
    // holds plain pointers and has no delete of its own.
    plat::TLabel* label = new plat::TLabel(&form);
    plat::TPanel* panel = new plat::TPanel(&form);
    plat::TLabel* inBox = new plat::TLabel(&form);
    plat::TListBox* list = new plat::TListBox(&form);
    plat::TComboBox* combo = new plat::TComboBox(&form);
    plat::TStatusBar* statusBar = new plat::TStatusBar(&form);
    TQvLangController* controller = new TQvLangController(&form);
};

TEST_F(LanguageControllerTest, PackageFileFollowsTheCodePageFolder)
{
    // The file name is worked out from the name alone. Setting it neither opens the package nor
    // makes the controller active.
    controller->SetLangPackageName("TTest");
    EXPECT_EQ(controller->FileName(), install.PackagePath("CHS", "TTest"));
    EXPECT_FALSE(controller->Active());
}

TEST_F(LanguageControllerTest, AppliesRootAndNamedElementsToTheTree)
{
    Open();
    controller->GetReader().ReadComponent(form);

    EXPECT_EQ(form.Caption(), "root caption");
    // The root applies first, then the element named like the form.
    EXPECT_EQ(form.Hint(), "named hint");
    // Only the first element of a name counts; unknown properties are ignored.
    EXPECT_EQ(label->Caption(), "Name");
    EXPECT_EQ(label->Font().Name(), "Tahoma");
    EXPECT_EQ(label->Font().Charset(), plat::GB2312_CHARSET);
    // Elements are found anywhere in the document, whatever nests them.
    EXPECT_EQ(panel->Caption(), "Box");
    EXPECT_EQ(inBox->Caption(), "In box");
    // Items_4 on a list of two lines grows it with empty lines.
    EXPECT_EQ(list->Items().Lines(), (std::vector<std::string>{"one", "second", "", "", "fifth"}));
    EXPECT_EQ(statusBar->Panels().Items(0)->Text(), "first panel");
    // Panels.Items_7 adds no panel. Collections keep their size when an index lies past the end,
    // unlike the string list above, which grows from two lines to five.
    EXPECT_EQ(statusBar->Panels().Count(), 1);
}

// Packages written by hand do not always spell property names as the
// classes publish them; every part of a path is found in any case.
TEST_F(LanguageControllerTest, PropertyNamesInAnyCase)
{
    // Here the root carries the form's own name. Only the property parts vary in case; the element
    // names are spelled exactly like the component names.
    install.WritePackage("CHS", "TCase", R"(<frmTest CAPTION="form">
  <lblName caption="lower" FONT.NAME="Tahoma" font.CharSet="GB2312_CHARSET"/>
  <lstKinds ITEMS_1="second"/>
  <sbrMain panels.items_0.TEXT="panel"/>
</frmTest>)");
    Open("TCase");
    controller->GetReader().ReadComponent(form);
    EXPECT_EQ(form.Caption(), "form");
    EXPECT_EQ(label->Caption(), "lower");
    EXPECT_EQ(label->Font().Name(), "Tahoma");
    EXPECT_EQ(label->Font().Charset(), plat::GB2312_CHARSET);
    EXPECT_EQ(list->Items().Lines(), (std::vector<std::string>{"one", "second"}));
    EXPECT_EQ(statusBar->Panels().Items(0)->Text(), "panel");
}

// The package changes a label's caption, then its font twice; the label
// fits the end result as one given those settings in another order.
TEST_F(LanguageControllerTest, AutoSizedLabelFitsItsNewCaptionAndFont)
{
    Open();
    controller->GetReader().ReadComponent(form);
    plat::TLabel fresh(nullptr);
    fresh.Font().SetCharset(plat::GB2312_CHARSET);
    fresh.Font().SetName("Tahoma");
    fresh.SetCaption("Name");
    EXPECT_EQ(label->Width(), fresh.Width());
    EXPECT_EQ(label->Height(), fresh.Height());
    // With the same font, a longer text must give another width. This shows that the equal widths
    // above depend on the caption and would not hold for just any text.
    fresh.SetCaption("lblName");
    EXPECT_NE(label->Width(), fresh.Width());
}

TEST_F(LanguageControllerTest, ComboBoxKeepsItsSelectedItem)
{
    Open();
    controller->GetReader().ReadComponent(form);
    EXPECT_EQ(combo->Items().Lines(), (std::vector<std::string>{"A", "B", "C", "D", "e"}));
    // Entries 0 to 3 were replaced one by one, the selected one among them. The selection is kept
    // by position, so index 3 now shows "D" instead of being reset.
    EXPECT_EQ(combo->ItemIndex(), 3);
}

TEST_F(LanguageControllerTest, PropertyPathsThatReachNothingChangeNothing)
{
    // Each path fails at a different step: an index on a property that takes none, an index that
    // is no number or is negative, a property the class lacks, a step below a plain string, and a
    // list property without an index. A failed path is skipped without an error, and the reader
    // goes on with the rest.
    install.WritePackage("CHS", "TPaths", R"(<frmTest>
  <sbrMain Panels_0.Text="stops at Panels" Panels.Items_x.Text="no index" Panels.Items_-1.Text="negative"/>
  <lblName Font_1.Name="stops at Font" Items_0="no items" Nothing.Caption="none" Caption.Length="text"/>
  <lstKinds Items="no index" Items_999999999="too far"/>
</frmTest>)");
    // A caption set beforehand would show any path that was wrongly applied to the label.
    label->SetCaption("kept");
    Open("TPaths");
    controller->GetReader().ReadComponent(form);
    EXPECT_EQ(statusBar->Panels().Items(0)->Text(), "");
    EXPECT_EQ(label->Caption(), "kept");
    EXPECT_EQ(label->Font().Name(), plat::TFont().Name());
    // Growth of a string list has a limit: Items_4 extends a list of two lines in the fixture's
    // package, but Items_999999999 is ignored as a whole and adds no empty lines.
    EXPECT_EQ(list->Items().Lines(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(LanguageControllerTest, ListViewAndTreeViewParts)
{
    auto* view = new plat::TListView(&form);
    view->SetName("lvwRows");
    view->Columns().Add();
    view->Columns().Add();
    for (int i = 0; i < 3; ++i)
        view->Items().Add();
    auto* tree = new plat::TTreeView(&form);
    tree->SetName("tvwTree");
    // Tree nodes are addressed by one running index over the whole tree, not per level: the root
    // is 0 and its child is 1, so Items_1.Text reaches the leaf.
    tree->Items().AddChild(tree->Items().Add(nullptr, "root"), "leaf");
    install.WritePackage("CHS", "TViews", R"(<frmTest>
  <lvwRows Columns_1.Caption="second column" Items_0.Caption="first row" Items_2.ImageIndex="4"
           Items_9.Caption="beyond" Columns_5.Caption="beyond"/>
  <tvwTree Items_1.Text="leaf text" Items_7.Text="beyond"/>
</frmTest>)");
    Open("TViews");
    controller->GetReader().ReadComponent(form);
    EXPECT_EQ(view->Columns().Items(1)->Caption(), "second column");
    EXPECT_EQ(view->Columns().Items(0)->Caption(), "");
    EXPECT_EQ(view->Items().Item(0)->Caption(), "first row");
    // Row 2 exists, yet its image index stays at -1 although the package says 4: the attribute is
    // passed over while the captions beside it are applied.
    EXPECT_EQ(view->Items().Item(2)->ImageIndex(), -1);
    EXPECT_EQ(view->Items().Item(1)->Caption(), "");
    EXPECT_EQ(tree->Items().Item(1)->Text(), "leaf text");
    EXPECT_EQ(tree->Items().Item(0)->Text(), "root");
}

TEST_F(LanguageControllerTest, ExcludedComponentKeepsItsTextsButItsOwnedOnesAreRead)
{
    auto* owner = new plat::TPanel(&form);
    owner->SetName("pnlOwner");
    // This label is owned by the panel and not by the form, so the reader reaches it only by going
    // on into the components of an excluded owner.
    auto* owned = new plat::TLabel(owner);
    owned->SetName("lblName");
    // Exclusion names are matched without regard to case or surrounding blanks, so " PNLOWNER "
    // excludes pnlOwner.
    controller->ExcludeControlsObject()->Add(" PNLOWNER ");
    install.WritePackage("CHS", "TOwner", R"(<frmTest><pnlOwner Caption="changed"/><lblName Caption="read"/></frmTest>)");
    owner->SetCaption("kept");
    Open("TOwner");
    controller->GetReader().ReadComponent(form);
    EXPECT_EQ(owner->Caption(), "kept");
    EXPECT_EQ(owned->Caption(), "read");
}

TEST_F(LanguageControllerTest, ExclusionsChangedWhileOpenReachTheReader)
{
    Open();
    // The name goes straight into the list after the package was opened. The reader must take
    // notice of it without the controller being closed and activated again.
    controller->ExcludeControlsObject()->Add("lblName");
    controller->GetReader().ReadComponent(form);
    EXPECT_EQ(label->Caption(), "");
    plat::TStringList none;
    // Replacing the exclusions with an empty list lifts them. A second pass over the same form
    // then fills in the caption that the first one left out.
    controller->SetExcludeControls(&none);
    controller->GetReader().ReadComponent(form);
    EXPECT_EQ(label->Caption(), "Name");
}

TEST_F(LanguageControllerTest, LoadEventsSeeEveryAppliedElement)
{
    std::vector<std::string> log;
    controller->BeforeLoadComponent = [&](plat::TComponent* c, pugi::xml_node n) {
        log.push_back("before " + c->Name() + ":" + n.name());
    };
    controller->AfterLoadComponent = [&](plat::TComponent* c, pugi::xml_node n) {
        log.push_back("after " + c->Name() + ":" + n.name());
    };
    install.WritePackage("CHS", "TEvents", R"(<frmTest><lblName Caption="x"/></frmTest>)");
    Open("TEvents");
    controller->GetReader().ReadComponent(form);
    // The form appears twice because the root is applied to it first and the element with its name
    // second; here both are the same node. Each pair of events encloses one application of an
    // element, and controls without an element in the package, such as pnlBox, raise no events.
    EXPECT_EQ(log, (std::vector<std::string>{"before frmTest:frmTest", "after frmTest:frmTest",
                                             "before frmTest:frmTest", "after frmTest:frmTest",
                                             "before lblName:lblName", "after lblName:lblName"}));
}

TEST_F(LanguageControllerTest, ActivatingTwiceLoadsOnceAndRenamingCloses)
{
    int opens = 0;
    int closes = 0;
    controller->AfterOpen = [&](plat::TObject*) { ++opens; };
    controller->AfterClose = [&](plat::TObject*) { ++closes; };
    Open();
    controller->SetActive(true);
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(controller->Active());
    // Setting the name it already has is no change and leaves the package open. Only a different
    // name closes it, and AfterClose fires once; no error comes from TOther having no file, since
    // nothing is opened until the next activation.
    controller->SetLangPackageName("TTest");
    EXPECT_TRUE(controller->Active());
    controller->SetLangPackageName("TOther");
    EXPECT_FALSE(controller->Active());
    EXPECT_EQ(closes, 1);
}

TEST_F(LanguageControllerTest, ActiveReadFromAResourceWaitsForTheEndOfLoading)
{
    controller->SetLangPackageName("TTest");
    // While a component is loading, its properties may arrive in any order, so Active is only
    // remembered. Loaded then carries out the activation, when the package name is sure to be
    // there.
    controller->SetState(plat::csLoading, true);
    controller->SetActive(true);
    EXPECT_FALSE(controller->Active());
    controller->Loaded();
    EXPECT_TRUE(controller->Active());
}

TEST_F(LanguageControllerTest, ActivationErrors)
{
    // The fixture sets no package name, so activation has no file to look for and raises instead
    // of staying inactive in silence.
    try {
        controller->SetActive(true);
        FAIL() << "no error without a file name";
    } catch (const LanguageControllerError& e) {
        EXPECT_STREQ(e.what(), "Cannot Find File !");
    }
    try {
        controller->GetReader();
        FAIL() << "no error without a package";
    } catch (const LanguageControllerError& e) {
        EXPECT_STREQ(e.what(), "No active LanguageController!");
    }
}

TEST_F(LanguageControllerTest, BrokenPackagesRaiseWithFileLineAndTokenAndStayInactive)
{
    struct Case {
        const char* Content;
        const char* Where;
    };
    const Case cases[] = {
        {"<frmTest>\n  <lblName Caption=\"x\">\n</frmTest>", "(3): "},
        {"<frmTest Caption=\"cut", "(1): "},
        {"", "(1): "},
        {"just text", "(1): "},
        {"<!-- only a comment -->", "(1): "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Content);
        install.WritePackage("CHS", "TBroken", c.Content);
        controller->SetLangPackageName("TBroken");
        try {
            controller->SetActive(true);
            FAIL() << "loaded";
        } catch (const LanguageControllerError& e) {
            // The full path is followed directly by the line number in brackets, so both are
            // searched for as one piece of text.
            EXPECT_NE(std::string(e.what()).find(install.PackagePath("CHS", "TBroken") + c.Where), std::string::npos)
                << e.what();
        }
        EXPECT_FALSE(controller->Active());
        EXPECT_THROW(controller->GetReader(), LanguageControllerError);
        // Clearing the name starts the next round from a controller without a package, although
        // the same file name is used again with new content.
        controller->SetLangPackageName("");
    }
}

TEST_F(LanguageControllerTest, MissingPackageFileRaisesOnActivation)
{
    controller->SetLangPackageName("TNoSuchPackage");
    // The language folder exists and the name is set, so only opening the file can fail here.
    EXPECT_THROW(controller->SetActive(true), LanguageControllerError);
    EXPECT_FALSE(controller->Active());
}

TEST(LanguageFolderTest, CodePageChoosesTheFolder)
{
    struct Case {
        const char* UICodePage;
        const char* Language;
        const char* Folder;
    };
    const Case cases[] = {
        {"936", "CHS", "MultiLanguage/CHS/"},
        {"950", "CHT", "MultiLanguage/CHT/"},
        {"437", "ENG", "MultiLanguage/ENG/"},
        {"1252", "", ""},
        {"850", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.UICodePage);
        LanguageInstallation install(936, c.UICodePage);
        // All three folders exist in every round, so the result depends on the code page alone and
        // not on which folder happens to be present.
        for (const char* language : {"CHS", "CHT", "ENG"})
            install.MakeLanguageFolder(language);
        EXPECT_EQ(CodePageToLanguage(c.UICodePage), c.Language);
        // An empty Folder in a case means that no folder is expected at all, and not the root of
        // the installation. Code pages without a language, such as 1252, give an empty string.
        EXPECT_EQ(GetLanguageFolder(dtClient), *c.Folder ? install.Installation().Path(c.Folder) : "");
    }
}

TEST(LanguageFolderTest, MissingFolderGivesTheBareFileName)
{
    LanguageInstallation install(936, "950");
    // Code page 950 asks for CHT. The existing CHS folder is not taken in its place, so the folder
    // is empty and the file name has no path in front.
    install.MakeLanguageFolder("CHS");
    EXPECT_EQ(GetLanguageFolder(dtClient), "");
    TQvLangController controller(nullptr);
    controller.SetLangPackageName("TQVForm");
    EXPECT_EQ(controller.FileName(), "TQVForm.Lng");
}

TEST(LanguageFolderTest, ServerDesignTypeReadsTheServerInstallation)
{
    LanguageInstallation install(936, "936");
    test::TestInstallation& store = install.Installation();
    // The server has code page 437 while the client has 936. Getting ENG therefore shows that the
    // server's own settings were read, found through ServerPath.
    store.WriteFile("server/PivotraS.ini", "[CodePage]\nUICodePage=437\n");
    store.SetPivotra("ServerPath", store.Path("server"));
    std::filesystem::create_directories(store.Path("server/MultiLanguage/ENG"));
    EXPECT_EQ(GetLanguageFolder(dtServer), store.Path("server/MultiLanguage/ENG/"));
}

TEST(PackageMessageTest, MessagesAndTheirDefaults)
{
    LanguageInstallation install(936, "936");
    install.WritePackage("CHS", "TdmTest", kPackage);
    install.WritePackage("CHS", "TBroken", "<a><b></a>");
    struct Case {
        const char* Package;
        const char* Id;
        const char* Expected;
    };
    // An element with an empty Msg counts as found and gives an empty text; the default is used
    // only when the element or its Msg is absent. A missing or broken package gives the default as
    // well, where activating a controller on it raises an error.
    const Case cases[] = {
        {"TdmTest", "sMissing", "Record missing"},
        {"TdmTest", "sEmpty", ""},
        {"TdmTest", "sNoSuch", "default"},
        {"TdmTest", "lblName", "default"}, // an element without Msg
        {"TdmTest", "a b[", "default"},    // no XPath
        {"TdmTest", "", "default"},
        {"TNoSuchPackage", "sMissing", "default"},
        {"TBroken", "b", "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Package) + "/" + c.Id);
        EXPECT_EQ(GetPackageMessage(dtClient, c.Package, c.Id, "default"), c.Expected);
    }
}

TEST(PackageMessageTest, ReadsThePackageAnewEveryTime)
{
    LanguageInstallation install(936, "936");
    install.WritePackage("CHS", "TdmTest", R"(<r><sText Msg="one"/></r>)");
    EXPECT_EQ(GetPackageMessage(dtClient, "TdmTest", "sText", ""), "one");
    // The file is overwritten between two calls with the same arguments. The second call must see
    // the new text, so a result may not be kept from one call to the next.
    install.WritePackage("CHS", "TdmTest", R"(<r><sText Msg="two"/></r>)");
    EXPECT_EQ(GetPackageMessage(dtClient, "TdmTest", "sText", ""), "two");
}

TEST(PackageMessageTest, BytesOfTheCodePageArriveUnchanged)
{
    // The message must come back as Big5 bytes, not as UTF-8. The second byte of a Big5 pair can
    // lie in the ASCII range, so changing single bytes on the way would damage characters.
    LanguageInstallation install(950, "950");
    const std::string big5 = test::Big5("此筆資料已被他人更改");
    install.WritePackage("CHT", "TdmTest", "<r><sCancel Msg=\"" + big5 + "\"/></r>");
    EXPECT_EQ(GetPackageMessage(dtClient, "TdmTest", "sCancel", ""), big5);
}

} // namespace
} // namespace qvx
