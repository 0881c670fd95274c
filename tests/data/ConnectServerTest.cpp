/*
 * Logs a data module in to the application server of a demo installation and checks the
 * connection, the session data and saving. The constructor builds form, broker and module; a test
 * may then change the broker or the client configuration, and must do so before ConnectServer,
 * which uses both. The outcome is read from the return value, the MIDAS connection and
 * broker->SessionList. A refused login returns false, while a server that cannot be reached raises
 * an exception.
 */
#include "data/Brokers.h"
#include "data/OneRecCD.h"
#include "platform/automation/OleCall.h"
#include "platform/db/Field.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/WwClientDataSet.h"
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/appserver/server/ServerClient.h"
#include "tests/data/DataTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace qvx::test {
namespace {

using namespace plat;

// A program's data module logging in to the application server of a fresh
// installation, as the program base form drives it.
class ConnectServerTest : public ::testing::Test {
protected:
    ConnectServerTest()
    {
        RegisterDataTestClasses();
        form = new TTestForm(nullptr);
        broker = new TBrokers(form);
        broker->UserID = "USER01";
        broker->CompanyID = "DEMO01";
        broker->DatabaseName = "DEMO01DB";
        broker->ProgramID = "WOPI27";
        module = CreateDataModule<TdmOneRec>(form);
        module->Broker = broker;
        module->MIDAS().SetServerName("APPSV08S.Class1");
        module->cdsMain().SetProviderName("pvdMain");
    }
    // This body runs before the members are destroyed, so the form and what it owns are gone while
    // the installation still exists.
    ~ConnectServerTest() override { form->Free(); }

    // Points the client configuration at another server address and port.
    void SetServer(const std::string& address, int port)
    {
        const std::string path = installation.Folder() + "/client/PivotraC.ini";
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string ini = text.str();
        // The lengths 22 and 14 are those of the searched texts. If a text is not in the file,
        // find returns npos and replace throws out_of_range, so a changed configuration fails
        // loudly.
        ini.replace(ini.find("ComputerName=127.0.0.1"), 22, "ComputerName=" + address);
        ini.replace(ini.find("ServerPort=211"), 14, "ServerPort=" + std::to_string(port));
        std::ofstream(path, std::ios::trunc) << ini;
    }

    appsv::testing::DemoInstallation installation;
    TTestForm* form = nullptr;
    TBrokers* broker = nullptr;
    TdmOneRec* module = nullptr;
};

TEST_F(ConnectServerTest, LocalServerAcceptsTheLoginAndHandsOverTheSession)
{
    ASSERT_TRUE(module->ConnectServer());
    EXPECT_TRUE(module->AppServer.IsDispatch());
    EXPECT_TRUE(module->MIDAS().Connected());
    EXPECT_EQ(module->MIDAS().Address(), "127.0.0.1");
    EXPECT_EQ(module->MIDAS().Port(), 211);
    EXPECT_EQ(broker->SessionList.Values("USER_GROUP"), "STAFF");
    EXPECT_FALSE(broker->SessionList.Values("POWER_DATA").empty());
    EXPECT_TRUE(module->IsServerLocal());
#ifndef QVX_LINE7
    EXPECT_TRUE(module->scLookUpData().Connected()) << "the lookup server was created in process";
#endif
    module->cdsMain().Open();
    EXPECT_EQ(module->cdsMain().RecordCount(), 1);
}

TEST_F(ConnectServerTest, RefusedLoginStillReadsTheSessionAndOpensTheLookupServer)
{
    broker->ProgramID = "NOPROG";
    // Without this entry a count of 0 could not tell a replaced list from one that was never
    // touched.
    broker->SessionList.Add("OLD=1");
    EXPECT_FALSE(module->ConnectServer());
    EXPECT_EQ(broker->SessionList.Count(), 0) << "SvrData replaced the list";
#ifndef QVX_LINE7
    EXPECT_TRUE(module->scLookUpData().Connected());
#endif
}

TEST_F(ConnectServerTest, AnyOtherNameOfTheLocalMachineGoesThroughTheSocket)
{
    appsv::testing::Daemon daemon;
    SetServer("localhost", daemon.Port());
    // The daemon knows no ticket of this process, so its Connect refuses.
    EXPECT_FALSE(module->ConnectServer());
    EXPECT_TRUE(module->MIDAS().Connected());
    EXPECT_EQ(module->MIDAS().Address(), "localhost");
    EXPECT_EQ(module->MIDAS().Port(), daemon.Port());
    EXPECT_FALSE(module->IsServerLocal());
}

TEST_F(ConnectServerTest, UnreachableServerPropagatesTheFailure)
{
    // A loopback address keeps the attempt on this machine, and the timeout bounds the wait if
    // nothing answers.
    SetServer("127.0.0.2", 1);
    module->MIDAS().SetConnectTimeout(2000);
    EXPECT_THROW(module->ConnectServer(), Exception);
}

TEST_F(ConnectServerTest, ConflictWithAnotherSessionIsReconciledAndTheFirstSaveKept)
{
    broker->UserID = "ADMIN";
    ASSERT_TRUE(module->ConnectServer());
    broker->UserGroup = broker->SessionList.Values("USER_GROUP");
    TwwClientDataSet& main = module->cdsMain();
    main.Open();
    const std::string original = main.FieldByName("MB001")->AsString();
    // "Y" becomes "N", and whatever else was read becomes "Y", so the edit is a real change.
    const std::string flipped = original == "Y" ? "N" : "Y";
    const double flag = main.FieldByName("FLAG")->AsFloat();
    main.Edit();
    main.FieldByName("MB001")->SetAsString(flipped);
    main.Post();
    EXPECT_EQ(main.FieldByName("FLAG")->AsFloat(), flag + 1) << "the posted change is stamped";
    EXPECT_EQ(main.FieldByName("MODIFIER")->AsString(), "ADMIN");

    // The second session reads the same row and saves first. The module's posted change is still
    // held on the client and is based on the value read before that save, so it conflicts although
    // both write the same new value.
    appsv::testing::ServerClient other(0, "ADMIN");
    ASSERT_EQ(other.Connect(), 0);
    other.Main().Open();
    other.EditMB001(flipped);
    ASSERT_TRUE(other.Apply().empty());

    EXPECT_FALSE(module->SaveDataSet(&main));
    ASSERT_EQ(form->Dialogs.size(), 1u);
    EXPECT_EQ(form->Dialogs[0].Type, TMsgDlgType::mtInformation) << form->Dialogs[0].Text;
    // The rejected change is dropped, not kept for a retry. The row shows the value first read,
    // not the one the other session stored, so it must be read again before the next edit.
    EXPECT_EQ(main.ChangeCount(), 0);
    EXPECT_EQ(main.FieldByName("MB001")->AsString(), original) << "the row is back as read";

    main.Close();
    main.Open();
    main.Edit();
    // The edit is left unposted, so SaveDataSet has to post it too. The value differs from the
    // stored one, which the other session flipped.
    main.FieldByName("MB001")->SetAsString(original);
    EXPECT_TRUE(module->SaveDataSet(&main)) << "a fresh read saves";
    EXPECT_EQ(other.StoredMB001(), original);
}

} // namespace
} // namespace qvx::test
