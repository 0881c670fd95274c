/*
 * Checks how TTranslator binds a translator library and passes text through its two functions,
 * using the default library, a name that does not exist and two fakes. Binding errors are read
 * from the exception's text, and release is read from the dynamic loader, so no other code in the
 * process may hold the fakes.
 */
#include "language/TranslatorU.h"

#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"
#include "platform/core/OSServices.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>

namespace {

using qvx::TTranslator;

constexpr const char* OneExport = "libOneExportTranslator.so";
constexpr const char* Odd = "libOddTranslator.so";

std::string MessageOf(const char* libraryName)
{
    try {
        TTranslator translator(libraryName);
    } catch (const plat::Exception& error) {
        return error.Message();
    }
    // Reached only when the constructor threw nothing; the translator is already destroyed by
    // then.
    return "(bound)";
}

// By full path: a bare name would be searched for, not matched.
bool IsLoaded(const char* libraryName)
{
    const std::string path = plat::ExtractFilePath(plat::ExecutableFileName()) + libraryName;
    // RTLD_NOLOAD yields a handle only if the library is already resident. That handle adds a
    // reference, so it must be closed, or the probe itself would keep the library loaded.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

TEST(TranslatorBinding, BindsTheTranslatorLibraryByItsName)
{
    const TTranslator translator;
    const std::string gb = plat::FromUtf8("汉字，头发\r\nOK", plat::CP_GB);
    const std::string big5 = plat::FromUtf8("漢字，頭髮\r\nOK", plat::CP_BIG5);
    EXPECT_EQ(translator.GBToBig5(gb), big5);
    EXPECT_EQ(translator.Big5ToGB(big5), gb);
    EXPECT_EQ(translator.GBToBig5(""), "");
}

TEST(TranslatorBinding, MissingLibraryRaisesLoadLibraryError)
{
    EXPECT_EQ(MessageOf("libNoSuchTranslator.so"), "Load Library libNoSuchTranslator.so Error!");
}

TEST(TranslatorBinding, LibraryWithoutBothFunctionsRaisesAndIsReleasedAgain)
{
    EXPECT_EQ(MessageOf(OneExport), "Get Library Procedure Address Error!");
    EXPECT_FALSE(IsLoaded(OneExport));
}

TEST(TranslatorBinding, LibraryFailureComesOutOfTheCallEvenForAnEmptyText)
{
    const TTranslator translator(Odd);
    // The empty text shows that the library is called even when there is nothing to convert.
    for (const std::string text : {"", "abc"}) {
        try {
            translator.GBToBig5(text);
            ADD_FAILURE() << "no failure for '" << text << "'";
        } catch (const plat::Exception& error) {
            EXPECT_NE(error.Message().find("odd translator refuses"), std::string::npos) << error.Message();
        }
    }
}

TEST(TranslatorBinding, ResultLargerThanTheFirstBufferArrivesWhole)
{
    const TTranslator translator(Odd);
    const std::string result = translator.Big5ToGB("xy");
    // Two input bytes become 200, a length the fake reports even when it refuses the buffer as too
    // small.
    EXPECT_EQ(result, std::string(100, 'x') + std::string(100, 'y'));
}

TEST(TranslatorBinding, EachTranslatorHoldsItsOwnBinding)
{
    auto first = std::make_unique<TTranslator>(Odd);
    auto second = std::make_unique<TTranslator>(Odd);
    first.reset();
    // The loader counts references, so the library stays until the second translator lets go.
    EXPECT_TRUE(IsLoaded(Odd));
    EXPECT_EQ(second->Big5ToGB("z"), std::string(100, 'z'));
    second.reset();
    EXPECT_FALSE(IsLoaded(Odd));
}

} // namespace
