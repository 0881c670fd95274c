// The worked example as its users meet it: installed by pivotra, opened by
// the shell, saved through the server; and beside WOPI27 in one process.
#include "module/DLLBaseCtrller.h"
#include "module/DLLFunc.h"
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/data/DataTestSupport.h"
#include "tests/program/ProgramHost.h"

#include "appserver/storage/Connection.h"
#include "appserver/storage/DeclaredTables.h"
#include "appserver/storage/ParamRecord.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Handles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace qvx {
namespace {

using appsv::testing::RunTool;
using plat::Variant;

// Runs the example program in two ways: in a separate shell process that saves through the server,
// and loaded in this process beside a second module. The first way is judged by the database
// record before and after, the second by the forms the controllers show.
class PURI05Test : public ::testing::Test {
protected:
    // Set before the tests make a form in this process, as Qt reads it when its application object
    // is created.
    static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }

    // The record of the company as the database holds it.
    appsv::storage::ParamRecord Stored(const std::string& company) const
    {
        appsv::storage::ConnectionConfig config;
        config.FilePath = m_install.ServerPath() + "kestor.db";
        // A new connection for each call, so the record is read from the file again after the
        // shell has saved.
        const auto db = appsv::storage::Connection::Open(config);
        const auto records = appsv::storage::ParamRecordRepository(*db, appsv::storage::DeclaredTable("PURMB"))
                                 .ForCompany(company);
        EXPECT_EQ(records.size(), 1u);
        // at() throws when there is no record, so the test fails instead of reading past the end.
        return records.at(0);
    }

    appsv::testing::DemoInstallation m_install;
};

TEST_F(PURI05Test, TheShellOpensTheInstalledProgramAndItsSaveReachesTheDatabase)
{
    const std::filesystem::path modules = m_install.Folder() + "/client/C_PKG";
    std::filesystem::copy_file(QVX_PURI05C_FILE, modules / "libPURI05C.so");
    const std::string script = m_install.Folder() + "/session.kst";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the shell starts.
    std::ofstream(script) << "click chk02\nclick btnOK\n";
    // The starting value: without it, the "Y" found later would not prove that the session changed
    // anything.
    EXPECT_EQ(Stored("DEMO01").Get("MB002").AsText(), "N");

    std::string output;
    // The password goes through standard input, ended by a line break, and so stays out of the
    // argument list.
    ASSERT_EQ(RunTool("kestor",
                      {"--user", "USER02", "--company", "DEMO01", "--program", "PURI05", "--password-stdin",
                       "--offscreen", "--script", script, "--verbose"},
                      &output, {}, std::string(appsv::testing::kUserPassword) + "\n"),
              0)
        << output;
    EXPECT_NE(output.find("notify PURI05 304"), std::string::npos) << output;
    const auto stored = Stored("DEMO01");
    EXPECT_EQ(stored.Get("MB002").AsText(), "Y") << output;
    // A field the script did not click keeps its value, so the save did not simply set both.
    EXPECT_EQ(stored.Get("MB001").AsText(), "N");
    EXPECT_EQ(stored.Get("MODIFIER").AsText(), "USER02");
    EXPECT_EQ(Stored("DEMO03").Get("MB002").AsText(), "N") << "another company's record changed";
}

// Each module drives its own form class from the one framework library.
TEST_F(PURI05Test, TwoModulesRunSideBySideInOneProcess)
{
    // Controller is declared after Library and so is destroyed before it, also when an ASSERT
    // leaves the test early.
    struct Module {
        const char* File;
        const char* FormClass;
        plat::TDynamicLibrary Library;
        std::unique_ptr<TDLLBaseController> Controller;
    };
    Module modules[] = {{QVX_WOPI27C_FILE, "TfrmWOPI27", {}, nullptr}, {QVX_PURI05C_FILE, "TfrmPURI05", {}, nullptr}};
    // One host serves both controllers, as in a shell with two programs open.
    auto host = std::make_shared<test::TProgramHost>();
    test::DialogAnswerer answerer{"OK"};
    for (Module& module : modules) {
        ASSERT_TRUE(module.Library.Load(module.File)) << module.Library.LastError();
        auto getController = module.Library.SymbolAs<TGetControllerFunction>(kGetControllerExport);
        ASSERT_NE(getController, nullptr);
        module.Controller.reset(getController());
        // The manager is handed over before Initialize, so that it is there while the controller
        // starts.
        module.Controller->Manager = Variant(plat::DispatchRef(host));
        // Two dimensions, with the bounds 0..0 and 0..4: one row of five elements.
        const Variant extra = Variant::CreateArray({{0, 0}, {0, 4}});
        ASSERT_EQ(module.Controller->Initialize(Variant::ArrayOf({"USER02", "DEMO01", "DEMO01DB", 0, extra})), 0)
            << module.FormClass;
        module.Controller->SetVisible(true);
    }
    plat::Application().ProcessMessages();
    // A dialog would be answered with OK and pass unnoticed, so each one recorded is turned into a
    // failure.
    for (const auto& seen : answerer.Seen)
        ADD_FAILURE() << "a dialog came up: " << seen.Message;
    for (Module& module : modules) {
        // The handle is looked up in this process's own control list, so finding the form shows
        // that module and test share one framework library.
        auto* form = dynamic_cast<plat::TCustomForm*>(plat::FindControl(module.Controller->GetHandle()));
        ASSERT_NE(form, nullptr) << module.FormClass;
        EXPECT_EQ(form->ClassName(), module.FormClass);
        EXPECT_TRUE(form->Visible()) << module.FormClass;
    }
    // The first module leaves first; the other goes on.
    modules[0].Controller.reset();
    // Messages still waiting from the closed form are handled while its library is loaded; after
    // Unload their code would be gone.
    plat::Application().ProcessMessages();
    modules[0].Library.Unload();
    // The second form must still have its window after the first module's code has left the
    // process.
    EXPECT_NE(plat::FindControl(modules[1].Controller->GetHandle()), nullptr);
    modules[1].Controller.reset();
    plat::Application().ProcessMessages();
}

} // namespace
} // namespace qvx
