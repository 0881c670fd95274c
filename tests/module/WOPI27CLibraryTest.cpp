#include "module/DLLFunc.h"
#include "tests/module/ElfExports.h"

#include "platform/core/DynamicLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace qvx {
namespace {

using ::testing::ElementsAre;

TEST(WOPI27CLibrary, ExportsGetControllerAlone)
{
    EXPECT_THAT(test::ElfExports(QVX_WOPI27C_FILE), ElementsAre("GetController"));
}

// Loading the library registers its controller class, so the host gets a
// controller at once; it owns it and frees it through the virtual destructor.
TEST(WOPI27CLibrary, TheHostGetsAControllerAndFreesIt)
{
    plat::TDynamicLibrary library;
    ASSERT_TRUE(library.Load(QVX_WOPI27C_FILE)) << library.LastError();
    auto getController = library.SymbolAs<TGetControllerFunction>(kGetControllerExport);
    ASSERT_NE(getController, nullptr) << library.LastError();
    std::unique_ptr<TDLLBaseController> controller(getController());
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->IsFormClosed());
    EXPECT_EQ(controller->GetHandle(), 0);
    EXPECT_EQ(controller->SetParams(plat::Variant::ArrayOf({"", "X"})), -1);
    controller->Notify(kNotifyFormCreated);
    int heard = 0;
    controller->OnNotify = [&heard](std::int32_t code, TDLLBaseController*) { heard = code; };
    controller->Notify(kNotifyFormShow);
    EXPECT_EQ(heard, kNotifyFormShow);
    controller.reset();
}

} // namespace
} // namespace qvx
