/*
 * Checks the packages that come with the framework: each loads as XML, has the same elements and
 * attributes in its three languages, and survives encoding into its code page. They are then
 * installed and read back through the message lookup, so the path from the built-in text to the
 * displayed message is covered.
 */
#include "language/LanguagePackages.h"

#include "language/DOMDocument.h"
#include "language/LanguageController.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"
#include "tests/language/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace qvx {
namespace {

// Element names with their attribute names: what a package sets, whatever the language.
std::set<std::string> Shape(const TDOMDocument& document)
{
    // A set ignores order and repetition, so translations may arrange elements differently.
    // Attribute values are left out, since they are what a translation changes.
    std::set<std::string> shape;
    for (pugi::xpath_node node : document.DocumentElement().select_nodes("descendant-or-self::*")) {
        shape.insert(node.node().name());
        for (pugi::xml_attribute attribute : node.node().attributes())
            shape.insert(std::string(node.node().name()) + "@" + attribute.name());
    }
    return shape;
}

TEST(LanguagePackagesTest, EveryPackageInEveryLanguageWithTheSameShape)
{
    std::map<std::string, std::map<std::string, std::set<std::string>>> shapes;
    for (const TLanguagePackage& package : FrameworkLanguagePackages()) {
        SCOPED_TRACE(std::string(package.Language) + "/" + std::string(package.Name));
        TDOMDocument document;
        ASSERT_TRUE(document.LoadXML(EncodeLanguagePackage(package), std::string(package.Name))) << document.Reason();
        EXPECT_EQ(document.DocumentElement().name(), package.Name);
        // Grouped by package name first and language second, so that the loop below can compare
        // the languages of one package.
        shapes[std::string(package.Name)][std::string(package.Language)] = Shape(document);
    }
    EXPECT_TRUE(shapes.count("TQVForm"));
    EXPECT_TRUE(shapes.count("TdmOneRec"));
    for (const auto& [name, byLanguage] : shapes) {
        SCOPED_TRACE(name);
        ASSERT_EQ(byLanguage.size(), 3u);
        EXPECT_EQ(byLanguage.at("CHS"), byLanguage.at("ENG"));
        EXPECT_EQ(byLanguage.at("CHT"), byLanguage.at("ENG"));
    }
}

TEST(LanguagePackagesTest, EncodedInTheirCodePagesWithoutLoss)
{
    for (const TLanguagePackage& package : FrameworkLanguagePackages()) {
        SCOPED_TRACE(std::string(package.Language) + "/" + std::string(package.Name));
        const std::string encoded = EncodeLanguagePackage(package);
        const int codePage = package.Language == "CHS" ? 936 : package.Language == "CHT" ? 950 : 437;
        // The XML declaration belongs to the encoded form only, so it is cut off before the
        // comparison with the UTF-8 source. A character the code page lacks would not survive the
        // way back and would show as a difference.
        const std::string body = encoded.substr(encoded.find("?>\n") + 3);
        EXPECT_EQ(plat::ToUtf8(body, codePage), package.Utf8);
        if (package.Language == "ENG") {
            for (unsigned char c : encoded)
                EXPECT_LT(c, 0x80);
        }
    }
}

TEST(LanguagePackagesTest, AnInstallationServesTheMessagesOfItsLanguage)
{
    struct Case {
        const char* UICodePage;
        std::string Expected;
    };
    const Case cases[] = {
        {"936", test::GB("此笔信息已被他人更改或删除, 必须取消这次的异动!")},
        {"950", test::Big5("此筆信息已被他人更改或刪除, 必須取消這次的異動!")},
        {"437", "This record has been changed or deleted by another user; this change must be cancelled!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.UICodePage);
        test::LanguageInstallation install(936, c.UICodePage);
        // The packages of all languages are installed, whatever the UI code page is. That code
        // page only decides which folder the lookup reads afterwards.
        EXPECT_EQ(InstallLanguagePackages(install.Installation().Root()),
                  static_cast<int>(FrameworkLanguagePackages().size()));
        EXPECT_EQ(GetPackageMessage(dtClient, "TdmOneRec", "sCancel", "default"), c.Expected);
    }
}

TEST(LanguagePackagesTest, UnwritableFolderIsNamed)
{
    test::LanguageInstallation install(936, "936");
    // A plain file with the folder's name stops the folder from being created without relying on
    // access rights.
    install.Installation().WriteFile("MultiLanguage", "a file where the folder belongs");
    try {
        InstallLanguagePackages(install.Installation().Root());
        FAIL() << "installed";
    } catch (const plat::EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find(install.Installation().Path("MultiLanguage/")), std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace qvx
