/*
 * Shows one form of standard controls under three user-interface code pages and checks texts, font
 * and character set. The suite registers the classes and the form's resource once. Each case then
 * makes its own installation with language packages, creates the form, converts its texts and
 * shows it. Last, the form is saved as a picture, which must not be nearly empty.
 */
#include "forms/QVForm.h"

#include "forms/FormClasses.h"
#include "language/LanguageClasses.h"
#include "language/LanguagePackages.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/UiClasses.h"
#include "tests/language/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qvx {

// A form of the standard controls on the base form, with GB texts.
class TfrmLanguageGallery : public TQVForm {
    PLAT_CLASS(TfrmLanguageGallery)
    using TQVForm::TQVForm;
};

const plat::TClassInfo& TfrmLanguageGallery::StaticClass()
{
    // The class is built at the first call, and later calls return the same object.
    static const plat::TClassInfo& info =
        plat::TClassBuilder<TfrmLanguageGallery, TQVForm>("TfrmLanguageGallery").Build();
    return info;
}

// Declared outside the unnamed namespace below; inside it, this would name a different function,
// local to this file.
void RegisterLanguageGalleryResources();

namespace {

using test::Big5;
using test::GB;

std::string ReadSource(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The framework's packages and the gallery's own, as an installer places them.
void InstallPackages(test::LanguageInstallation& install)
{
    InstallLanguagePackages(install.Installation().Root());
    // The 936 case has no package here, as it shows the design-time texts unchanged.
    for (const char* language : {"CHT", "ENG"}) {
        const std::string utf8 =
            ReadSource(std::filesystem::path(QVX_GALLERY_PACKAGES) / language / "TfrmLanguageGallery.Lng");
        // The source is kept as UTF-8 text and encoded here into the form a package has on disk.
        install.WritePackage(language, "TfrmLanguageGallery",
                             EncodeLanguagePackage({language, "TfrmLanguageGallery", utf8}));
    }
}

// The expected texts are bytes in the encoding of the case: GB for 936, Big5 for 950, plain ASCII
// for 437.
struct GalleryCase {
    const char* UICodePage;
    std::string Caption;
    std::string Label;
    std::string Status;
    std::string Column;
    int Charset;
    std::string FontName;
};

class LanguageGalleryTest : public ::testing::TestWithParam<GalleryCase> {
protected:
    static void SetUpTestSuite()
    {
        // Classes are registered before the resource that names them, with the base classes ahead
        // of the gallery form.
        plat::RegisterComponentClasses();
        plat::RegisterUiClasses();
        RegisterLanguageClasses();
        RegisterFormClasses();
        plat::RegisterClass(TfrmLanguageGallery::StaticClass());
        RegisterLanguageGalleryResources();
    }
};

template <class T>
T& Find(const plat::TComponent& form, const char* name)
{
    // The name must belong to a component of type T, as the result of the cast is used unchecked.
    return *dynamic_cast<T*>(form.FindComponent(name));
}

// QVX_LANGUAGE_SCREENSHOT_DIR=folder keeps a picture per code page there
// (docs/language.md).
TEST_P(LanguageGalleryTest, ShowsTheFormInTheLanguageOfItsCodePage)
{
    const GalleryCase& c = GetParam();
    // The system code page stays 936 while the user's varies, so 950 needs converted texts and 437
    // English ones.
    test::LanguageInstallation install(936, c.UICodePage);
    InstallPackages(install);

    std::unique_ptr<TfrmLanguageGallery> form(CreateQVForm<TfrmLanguageGallery>(nullptr));
    // Conversion comes first, so that the packages applied on showing have the last word. For 950
    // the caption comes from the package, while the status text is a converted one.
    form->ConvertTexts();
    form->Show();
    plat::Application().ProcessMessages();

    EXPECT_EQ(form->Caption(), c.Caption);
    auto& label = Find<plat::TLabel>(*form, "lblName");
    EXPECT_EQ(label.Caption(), c.Label);
    EXPECT_EQ(label.Font().Charset(), c.Charset);
    EXPECT_EQ(label.Font().Name(), c.FontName);
    // Items count from 0, so this is the second panel, and below it the second column.
    EXPECT_EQ(Find<plat::TStatusBar>(*form, "stbStatus").Panels().Items(1)->Text(), c.Status);
    EXPECT_EQ(Find<plat::TListView>(*form, "lvwRows").Columns().Items(1)->Caption(), c.Column);

    const char* outDir = std::getenv("QVX_LANGUAGE_SCREENSHOT_DIR");
    // Without the variable, the picture goes into the installation's folder and is removed with
    // it.
    const std::filesystem::path folder = outDir ? std::filesystem::path(outDir) : std::filesystem::path(install.Installation().Path("shots"));
    std::filesystem::create_directories(folder);
    // The code page in the name keeps the cases from overwriting each other's picture.
    const std::string path = (folder / (std::string("gallery-") + c.UICodePage + ".png")).string();
    ASSERT_TRUE(form->SaveToPng(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    form->Hide();
}

// The last argument names the cases UI936, UI950 and UI437; googletest accepts just letters,
// digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    CodePages, LanguageGalleryTest,
    ::testing::Values(
        GalleryCase{"936", GB("工单参数设置示例"), GB("单据名称"), GB("就绪"), GB("说明"), plat::DEFAULT_CHARSET,
                    GB("宋体")},
        // Converted texts, but the caption and one label from the CHT package.
        GalleryCase{"950", Big5("工單參數設定範例"), Big5("單據名稱"), Big5("就緒"), Big5("說明"),
                    plat::CHINESEBIG5_CHARSET, "SimSun"},
        GalleryCase{"437", "Work-order parameters (sample)", "Document", "Ready", "Description", plat::GB2312_CHARSET,
                    "Tahoma"}),
    [](const ::testing::TestParamInfo<GalleryCase>& info) { return std::string("UI") + info.param.UICodePage; });

} // namespace
} // namespace qvx
