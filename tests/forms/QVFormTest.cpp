/*
 * Checks what the base form does for the forms built on it: defaults from its resource, changes to
 * fonts, glyphs and input methods on creation, text conversion, language packages and message
 * dialogs. A test first makes an installation, whose system and user code pages decide the
 * behaviour, and then a form through MakeForm. Packages are applied from the base class towards
 * the form's own class, so the more derived one wins. The fixtures build on each other: the plain
 * one registers classes, one adds packages, another catches dialogs.
 */
#include "forms/QVForm.h"

#include "controls/GlyphLibrary.h"
#include "controls/QvxEdit.h"
#include "controls/SelectPnl.h"
#include "forms/FormClasses.h"
#include "language/CodeConverter.h"
#include "language/LanguageClasses.h"
#include "language/LanguageController.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/UiClasses.h"
#include "tests/language/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace qvx {

// Two levels of forms above TQVForm, as program forms stand on it.
class TfrmLangTest : public TQVForm {
    PLAT_CLASS(TfrmLangTest)
    using TQVForm::TQVForm;
};

// Has no resource of its own; its components come from the resource of TfrmLangTest.
class TfrmLangTestChild : public TfrmLangTest {
    PLAT_CLASS(TfrmLangTestChild)
    using TfrmLangTest::TfrmLangTest;
};

// A data module's place in the class chain: no form class above it.
class TdmLangTest : public plat::TComponent {
    PLAT_CLASS(TdmLangTest)
    using plat::TComponent::TComponent;
};

const plat::TClassInfo& TfrmLangTest::StaticClass()
{
    static const plat::TClassInfo& info = plat::TClassBuilder<TfrmLangTest, TQVForm>("TfrmLangTest").Build();
    return info;
}

const plat::TClassInfo& TfrmLangTestChild::StaticClass()
{
    static const plat::TClassInfo& info =
        plat::TClassBuilder<TfrmLangTestChild, TfrmLangTest>("TfrmLangTestChild").Build();
    return info;
}

const plat::TClassInfo& TdmLangTest::StaticClass()
{
    static const plat::TClassInfo& info = plat::TClassBuilder<TdmLangTest, plat::TComponent>("TdmLangTest").Build();
    return info;
}

namespace {

using test::Big5;
using test::GB;
using test::LanguageInstallation;

// Six controls, a number the font test relies on. btnTwo already declares two images, btnEmpty
// gets no picture, and the input method name is there to be cleared.
constexpr const char* kTestResource = R"(inherited frmLangTest: TfrmLangTest
  Caption = '设置工单系统参数'
  object lblName: TLabel
    Caption = '工单'
  end
  object edtName: TEdit
    ImeName = 'Chinese (Simplified) - Pinyin'
    Text = '编辑'
  end
  object btnOne: TSpeedButton
  end
  object btnTwo: TSpeedButton
    NumGlyphs = 2
  end
  object btnEmpty: TSpeedButton
  end
  object btnBit: TBitBtn
  end
end
)";

void RegisterOnce()
{
    // The static makes the registration run once per process, though the fixture's constructor
    // calls this for each test. TdmLangTest is not registered, as the test constructs it directly.
    static const bool done = [] {
        plat::RegisterComponentClasses();
        plat::RegisterUiClasses();
        RegisterLanguageClasses();
        RegisterFormClasses();
        plat::RegisterClasses({&TfrmLangTest::StaticClass(), &TfrmLangTestChild::StaticClass()});
        plat::RegisterFormResource("TfrmLangTest", "tests/forms/LangTest.dfm",
                                   kTestResource);
        return true;
    }();
    (void)done;
}

#ifndef QVX_LINE7
// Draws a white picture 16 high with two marked pixels. A width of 16 makes one square image, 32
// makes two.
void Paint(plat::TBitmap& glyph, int width)
{
    glyph.SetSize(width, 16);
    glyph.Canvas().Brush().SetColor(plat::clWhite);
    glyph.Canvas().FillRect(plat::Bounds(0, 0, width, 16));
    glyph.Canvas().SetPixel(0, 0, plat::clFuchsia);
    glyph.Canvas().SetPixel(5, 5, plat::clBlack);
}
#endif

// Makes a form in the steps of a normal creation, with a gap for the test. The components are
// loaded from the resources first, then beforeCreate may change them, then DoCreate runs the
// form's own creation work.
template <class F>
std::unique_ptr<F> MakeForm(const std::function<void(F&)>& beforeCreate = nullptr)
{
    std::unique_ptr<F> form(new F(nullptr));
    // Loads the resources of the classes below TForm, base class first, so that the inherited one
    // finds the components it builds on.
    plat::InitInheritedComponent(*form, plat::TForm::StaticClass());
    if (beforeCreate)
        beforeCreate(*form);
    // The glyph and font changes checked below happen in here; what a test adds later is not
    // covered by them.
    form->DoCreate();
    return form;
}

template <class T>
T& Find(const plat::TComponent& form, const char* name)
{
    // The name must exist with type T, as the cast is not checked.
    return *dynamic_cast<T*>(form.FindComponent(name));
}

class QVFormTest : public ::testing::Test {
protected:
    // Done in the constructor, so that the classes are known before a derived fixture or a test
    // makes a form.
    QVFormTest() { RegisterOnce(); }

    // Keeps the names of the packages the form's controller opens, in order.
    void RecordOpens(TQVForm& form)
    {
        // The callback holds references to the form and the fixture, so both must be alive while
        // packages are opened.
        form.LangController().BeforeOpen = [this, &form](plat::TObject*) {
            // Just the file name is kept, because the folder differs from run to run.
            m_opened.push_back(std::filesystem::path(form.LangController().FileName()).filename().string());
        };
    }
    std::vector<std::string> m_opened;
};

TEST_F(QVFormTest, ResourceHoldsTheDesignTimeDefaults)
{
    // The installation comes before the form, which reads the code pages from it. Declared first,
    // it is also destroyed after the form.
    LanguageInstallation install(936, "936");
    std::unique_ptr<TQVForm> form = MakeForm<TQVForm>();
    EXPECT_EQ(form->Caption(), "QVForm");
    EXPECT_EQ(form->Width(), 400);
    EXPECT_EQ(form->Height(), 191);
    EXPECT_EQ(form->Font().Name(), GB("宋体"));
    EXPECT_EQ(form->Font().Height(), -13);
    EXPECT_EQ(form->Font().Charset(), plat::DEFAULT_CHARSET);
    EXPECT_EQ(form->Color(), plat::clBtnFace);
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_EQ(form->Position(), plat::TPosition::poScreenCenter);
    EXPECT_FALSE(form->Scaled());
    EXPECT_TRUE(form->ShowHint());
    EXPECT_EQ(form->QvConverter().DesignType(), dtClient);
    EXPECT_FALSE(form->LangController().Active());
    EXPECT_FALSE(form->Converted);
    EXPECT_TRUE(form->ApplyLangOnShow);
    EXPECT_EQ(form->GetUICodePage(), "936");
    EXPECT_EQ(form->GetOSCodePage(), "936");
    // System and user code page are the same, so there is nothing to convert.
    EXPECT_EQ(form->GetUIConvertType(), ctNone);
}

TEST_F(QVFormTest, CreationClearsInputMethodsAndKeepsFontsOutsideEnglish)
{
    LanguageInstallation install(936, "936");
    auto form = MakeForm<TfrmLangTest>();
    EXPECT_EQ(Find<plat::TEdit>(*form, "edtName").ImeName(), "");
    // Tahoma in the GB character set is the mark of the English setting, and must not appear for a
    // 936 user.
    EXPECT_NE(Find<plat::TLabel>(*form, "lblName").Font().Name(), "Tahoma");
    EXPECT_NE(Find<plat::TLabel>(*form, "lblName").Font().Charset(), plat::GB2312_CHARSET);
}

TEST_F(QVFormTest, EnglishCodePageGivesEveryFontTahomaInGB)
{
    // The system's code page is 1252; the user's, 437, is what asks for the English font.
    LanguageInstallation install(1252, "437");
    auto form = MakeForm<TfrmLangTest>();
    int fonts = 0;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        auto* control = dynamic_cast<plat::TControl*>(form->Components(i));
        // Components without a face, such as the converter, have no font and are passed over.
        if (!control)
            continue;
        ++fonts;
        EXPECT_EQ(control->Font().Name(), "Tahoma") << control->Name();
        EXPECT_EQ(control->Font().Charset(), plat::GB2312_CHARSET) << control->Name();
    }
    // Guards the loop above, which would also pass if it found no control: one label, one edit,
    // three speed buttons and one bitmap button.
    EXPECT_EQ(fonts, 6);
}

#ifndef QVX_LINE7
TEST_F(QVFormTest, GlyphsOfOneImageGetTheirDisabledImage)
{
    LanguageInstallation install(936, "936");
    // Painted before DoCreate, which is the step that adds the disabled images.
    auto form = MakeForm<TfrmLangTest>([](TfrmLangTest& f) {
        Paint(Find<plat::TSpeedButton>(f, "btnOne").Glyph(), 16);
        Paint(Find<plat::TSpeedButton>(f, "btnTwo").Glyph(), 32);
        Paint(Find<plat::TBitBtn>(f, "btnBit").Glyph(), 16);
    });
    auto& one = Find<plat::TSpeedButton>(*form, "btnOne");
    EXPECT_EQ(one.NumGlyphs(), 2);
    EXPECT_EQ(one.Glyph().Width(), 32);
    // Already declared with two images, so it must stay at 32 and not grow to 64.
    auto& two = Find<plat::TSpeedButton>(*form, "btnTwo");
    EXPECT_EQ(two.NumGlyphs(), 2);
    EXPECT_EQ(two.Glyph().Width(), 32);
    auto& bit = Find<plat::TBitBtn>(*form, "btnBit");
    EXPECT_EQ(bit.NumGlyphs(), 2);
    EXPECT_EQ(bit.Glyph().Width(), 32);
    // Without a picture there is nothing to double, and the count stays at 1.
    auto& empty = Find<plat::TSpeedButton>(*form, "btnEmpty");
    EXPECT_EQ(empty.NumGlyphs(), 1);
    EXPECT_TRUE(empty.Glyph().Empty());
}

TEST_F(QVFormTest, LookupEditAndSelectionPanelButtonsGetTheirDisabledImages)
{
    LanguageInstallation install(936, "936");
    // Bound before the controls are made, so that their buttons can take pictures from it.
    BindGlyphLibrary();
    TQvBtnDBEdit* edit = nullptr;
    TSelectPanel* panel = nullptr;
    auto form = MakeForm<TfrmLangTest>([&](TfrmLangTest& f) {
        // Both controls are owned by the form, which deletes them. They are made before DoCreate
        // so that it finds their buttons too.
        edit = new TQvBtnDBEdit(&f);
        panel = new TSelectPanel(&f);
    });
    ASSERT_NE(edit->Button(), nullptr);
    EXPECT_EQ(edit->Button()->NumGlyphs(), 2);
    // The images are square: two of them side by side are twice as wide as high.
    EXPECT_EQ(edit->Button()->Glyph().Width(), 2 * edit->Button()->Glyph().Height());
    // The cast gives the list's first element the common button type, from which the type of the
    // list is deduced.
    for (TGSpeedButton* button : {static_cast<TGSpeedButton*>(panel->ListButton()), panel->DeleteButton(),
                                  panel->ClearButton()})
        EXPECT_EQ(button->NumGlyphs(), 2) << button->Name();
    // This button is expected to keep its single image, unlike the three above.
    EXPECT_EQ(panel->FromButton()->NumGlyphs(), 1);
}
#endif

// Gives packages to the base form and to the most derived form, but none to TfrmLangTest between
// them, so that the chain has a gap.
class PackageChainTest : public QVFormTest {
protected:
    PackageChainTest()
    {
        // Both packages set Caption, which shows the order; Hint and the label are set here alone,
        // which shows that this one was applied.
        install.WritePackage("ENG", "TQVForm", R"(<Form Caption="base" Hint="base hint"><lblName Caption="Order"/></Form>)");
        install.WritePackage("ENG", "TfrmLangTestChild", R"(<Form Caption="child"/>)");
    }

    std::unique_ptr<TfrmLangTestChild> Create()
    {
        auto form = MakeForm<TfrmLangTestChild>();
        // Recording starts after creation, so m_opened lists what the test itself sets off.
        RecordOpens(*form);
        return form;
    }

    // User code page 437 selects the ENG packages. As a member it is ready before the
    // constructor's body writes them, and it outlives the forms of the tests.
    LanguageInstallation install{936, "437"};
};

TEST_F(PackageChainTest, FormPackagesFromTQVFormUpToTheFormsOwnClass)
{
    auto form = Create();
    form->ApplyFormLanguagePackages();
    // TfrmLangTest has no package and is skipped without an error; the walk goes on to the child.
    EXPECT_EQ(m_opened, (std::vector<std::string>{"TQVForm.Lng", "TfrmLangTestChild.Lng"}));
    EXPECT_EQ(form->Caption(), "child");
    EXPECT_EQ(form->Hint(), "base hint");
    EXPECT_EQ(Find<plat::TLabel>(*form, "lblName").Caption(), "Order");
}

TEST_F(PackageChainTest, DerivedPackagesLeaveTQVFormOut)
{
    auto form = Create();
    // Starts below TQVForm, so the hint stays empty and the label keeps its design-time text.
    form->ApplyDerivedLanguagePackages(*form);
    EXPECT_EQ(m_opened, (std::vector<std::string>{"TfrmLangTestChild.Lng"}));
    EXPECT_EQ(form->Caption(), "child");
    EXPECT_EQ(form->Hint(), "");
    EXPECT_EQ(Find<plat::TLabel>(*form, "lblName").Caption(), GB("工单"));
}

TEST_F(PackageChainTest, OtherComponentsAreWalkedToTheRootClass)
{
    // A component that is no form has no TQVForm to stop at, so the walk starts further up, where
    // this package is found.
    install.WritePackage("ENG", "TPersistent", R"(<Module Tag="1"/>)");
    install.WritePackage("ENG", "TdmLangTest", R"(<Module Tag="2"/>)");
    auto form = Create();
    TdmLangTest module(nullptr);
    module.SetName("dmLangTest");
    // The form lends its controller to the other component, which is why the opens show up in the
    // form's record.
    form->ApplyDerivedLanguagePackages(module);
    EXPECT_EQ(m_opened, (std::vector<std::string>{"TPersistent.Lng", "TdmLangTest.Lng"}));
}

TEST_F(PackageChainTest, APackageThatCannotBeLoadedStopsTheApplication)
{
    // The text breaks off inside an attribute. It stands in the middle of the chain, so there is
    // one package before it and one after it.
    install.WritePackage("ENG", "TfrmLangTest", "<Form Caption=\"cut");
    auto form = Create();
    EXPECT_THROW(form->ApplyFormLanguagePackages(), LanguageControllerError);
    // The faulty package is listed because the callback runs before loading. The child's package
    // is missing, as the error ended the walk.
    EXPECT_EQ(m_opened, (std::vector<std::string>{"TQVForm.Lng", "TfrmLangTest.Lng"}));
    // What was applied before the error stays; nothing is rolled back.
    EXPECT_EQ(form->Hint(), "base hint");
}

TEST_F(PackageChainTest, ShowAppliesThePackagesUnlessTold)
{
    auto form = Create();
    // The handler is called directly, so no window is needed.
    form->OnShow(form.get());
    EXPECT_EQ(form->Caption(), "child");
    auto quiet = Create();
    quiet->ApplyLangOnShow = false;
    quiet->OnShow(quiet.get());
    // The caption is still the GB text of the resource: with the switch off, showing applies no
    // package.
    EXPECT_EQ(quiet->Caption(), GB("设置工单系统参数"));
}

TEST_F(PackageChainTest, PackageTexts)
{
    install.WritePackage("ENG", "TdmOneRec", R"(<TdmOneRec><sCancel Msg="Changed by another user"/></TdmOneRec>)");
    auto form = Create();
    std::string text;
    form->GetPackageText("TdmOneRec", "sCancel", text, true, GB("默认"));
    EXPECT_EQ(text, "Changed by another user");
    // The package exists but lacks this entry, so the default is returned. In the test for Big5
    // users the whole package is missing, with the same result.
    form->GetPackageText("TdmOneRec", "sNoSuch", text, true, GB("默认"));
    EXPECT_EQ(text, GB("默认"));
}

TEST_F(QVFormTest, TextsAreConvertedOncePerForm)
{
    LanguageInstallation install(936, "950");
    auto form = MakeForm<TfrmLangTest>();
    form->ConvertTexts();
    EXPECT_TRUE(form->Converted);
    EXPECT_EQ(Find<plat::TLabel>(*form, "lblName").Caption(), Big5("工單"));
    // Must change nothing: the texts are Big5 by now, and converting them as GB again would garble
    // them. The Converted flag prevents it.
    form->ConvertTexts();
    EXPECT_EQ(Find<plat::TLabel>(*form, "lblName").Caption(), Big5("工單"));
    // The content of an edit is data, not a label, and keeps its bytes.
    EXPECT_EQ(Find<plat::TEdit>(*form, "edtName").Text(), GB("编辑"));
}

TEST_F(QVFormTest, DefaultPackageTextIsConvertedForBig5Users)
{
    LanguageInstallation install(936, "950");
    auto form = MakeForm<TfrmLangTest>();
    std::string text;
    form->GetPackageText("TdmOneRec", "sCancel", text, true, GB("此笔信息已被他人更改"));
    EXPECT_EQ(text, Big5("此筆信息已被他人更改"));
    // With false the default comes back in GB as it was passed, for a caller that wants it
    // unconverted.
    form->GetPackageText("TdmOneRec", "sCancel", text, false, GB("此笔"));
    EXPECT_EQ(text, GB("此笔"));
}

// Takes the place of the modal loop: a dialog is recorded and answered by its Yes button at once,
// so no test waits for a user.
class MessageDialogTest : public QVFormTest {
protected:
    MessageDialogTest()
    {
        m_previous = plat::Application().SetModalHook([this](plat::TCustomForm& dialog) {
            shown.push_back(dialog.Caption());
            auto* message = dialog.FindComponent("Message");
            // A dialog without a Message component is recorded as an empty text, so the three
            // lists keep equal lengths.
            texts.push_back(message ? dynamic_cast<plat::TControl*>(message)->Caption() : "");
            charsets.push_back(dialog.Font().Charset());
            plat::ClickButton(dialog, "Yes");
        });
    }
    // The application object is shared by the process, and the hook refers to this fixture, so it
    // must be taken out before the fixture goes.
    ~MessageDialogTest() override { plat::Application().SetModalHook(m_previous); }

    std::vector<std::string> shown;
    std::vector<std::string> texts;
    std::vector<int> charsets;

private:
    plat::TModalHook m_previous;
};

TEST_F(MessageDialogTest, EmptyTextShowsNothing)
{
    LanguageInstallation install(936, "936");
    auto form = MakeForm<TfrmLangTest>();
    // The result 0 means that no button was pressed, as no dialog was made.
    EXPECT_EQ(form->ShowMessageDialog("", plat::TMsgDlgType::mtInformation, plat::mbOK), 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(MessageDialogTest, DialogTakesTheFormsCaptionAndTheConvertedFont)
{
    LanguageInstallation install(936, "950");
    auto form = MakeForm<TfrmLangTest>();
    // A minimised form must come back before it asks, as the window state is checked to be normal
    // at the end.
    form->SetWindowState(plat::TWindowState::wsMinimized);
    EXPECT_EQ(form->ShowMessageDialog(Big5("存檔"), plat::TMsgDlgType::mtConfirmation, plat::mbYes | plat::mbNo),
              plat::mrYes);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], form->Caption());
    // GB systems pad the text with six blanks.
    EXPECT_EQ(texts[0], Big5("存檔") + "      ");
    // The font follows the user's code page, 950, while the padding above follows the system's,
    // 936.
    EXPECT_EQ(charsets[0], plat::CHINESEBIG5_CHARSET);
    EXPECT_EQ(form->WindowState(), plat::TWindowState::wsNormal);
}

TEST_F(MessageDialogTest, NoPaddingOffGBSystems)
{
    LanguageInstallation install(1252, "437");
    auto form = MakeForm<TfrmLangTest>();
    // Offers Yes although it is plain information, because the hook answers by clicking that
    // button.
    form->ShowMessageDialog("Saved", plat::TMsgDlgType::mtInformation, plat::mbYes);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Saved");
}

} // namespace
} // namespace qvx
