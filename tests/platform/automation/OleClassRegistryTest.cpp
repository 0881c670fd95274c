/*
 * Checks how a ProgID becomes a live object: the class is looked up among those registered in the
 * program and in a machine store, and a class from the store has its server library loaded and a
 * factory called. The fixture writes class entries into a store file in a scratch folder, and the
 * tests then call CreateOleObject and tell by a property such as Serial or Kind which code made
 * the object. An entry has to be saved before the object is asked for.
 */
#include "platform/automation/OleClassRegistry.h"

#include "OleMessage.h"
#include "platform/automation/DispatchObject.h"
#include "platform/automation/OleCall.h"
#include "platform/core/Exception.h"
#include "platform/core/MachineStore.h"
#include "tests/platform/core/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace plat;

namespace {

class OleClassRegistryTest : public ::testing::Test {
protected:
    // The folder has to be declared ahead of store and writer, since members are built in
    // declaration order and both take a path inside it.
    OleClassRegistryTest()
        : store(folder.Path("machine.ini"))
        , writer(folder.Path("machine.ini"))
    {
    }

    void Register(const std::string& progId, const std::string& library, const std::string& factory = "")
    {
        writer.WriteString("Classes\\" + progId, "Library", library);
        // Without a Factory entry the lookup falls back to the library's default factory symbol.
        if (!factory.empty())
            writer.WriteString("Classes\\" + progId, "Factory", factory);
        writer.Save();
    }

    static std::string CreateError(const std::string& progId)
    {
        return test::OleMessage([&] { CreateOleObject(progId); });
    }

    ScratchFolder folder;
    ScopedStore store;
    TMachineStoreWriter writer;
};

class Local : public DispatchObject {
public:
    Local() { DefineProperty("Kind", [] { return Variant("local"); }); }
};

} // namespace

TEST_F(OleClassRegistryTest, CreatesTheObjectOfALibraryNamedInTheStore)
{
    Register("Test.Counter", QVX_TEST_SERVER_FILE);
    const Variant first = CreateOleObject("test.COUNTER");
    const Variant second = CreateOleObject("Test.Counter");
    EXPECT_EQ(CallMethod(first, "Add", {40, 2}).AsInt(), 42);
    // One copy of the library serves both: its creation count goes on.
    EXPECT_EQ(GetProperty(second, "Serial").AsInt(), GetProperty(first, "Serial").AsInt() + 1);
}

TEST_F(OleClassRegistryTest, RelativeLibraryIsFoundBesideTheStoreThenBesideTheProgram)
{
    // The copy is loaded as a library of its own, so its creation count starts afresh and the
    // first Serial is 1, however many objects other tests made.
    std::filesystem::copy_file(QVX_TEST_SERVER_FILE, folder.Path("copy.so"));
    Register("Test.Counter", "copy.so");
    EXPECT_EQ(GetProperty(CreateOleObject("Test.Counter"), "Serial").AsInt(), 1) << "a fresh copy of the library";
    Register("Test.Counter", QVX_TEST_SERVER_NAME); // beside the test program
    EXPECT_TRUE(CreateOleObject("Test.Counter").IsDispatch());
}

TEST_F(OleClassRegistryTest, FactorySymbolComesFromTheStore)
{
    Register("Test.Second", QVX_TEST_SERVER_FILE, "QvxCreateSecond");
    EXPECT_GT(GetProperty(CreateOleObject("Test.Second"), "Serial").AsInt(), 1000);
}

TEST_F(OleClassRegistryTest, FailuresNameTheProgIdAndTheLibrary)
{
    Register("Test.Refusing", QVX_TEST_SERVER_FILE);
    Register("Test.Nothing", QVX_TEST_SERVER_FILE);
    Register("Test.NoSymbol", QVX_TEST_SERVER_FILE, "NoSuchFactory");
    Register("Test.NoFile", "missing.so");
    folder.Write("broken.so", "not a library");
    Register("Test.Broken", folder.Path("broken.so"));
    // Register can only write text, so the integer Library entry is written directly and needs its
    // own Save.
    writer.WriteInteger("Classes\\Test.Typed", "Library", 7);
    writer.Save();
    struct Case {
        const char* progId;
        std::string fragment;
    };
    const Case cases[] = {
        {"Unknown.Class1", "Invalid class string: Unknown.Class1"},
        {"", "Invalid class string: "},
        {"Classes\\..\\Test.Counter", "Invalid class string: Classes\\..\\Test.Counter"},
        {"Test.Refusing", "failed to create Test.Refusing (code 5)"},
        {"Test.Nothing", "returned no object for Test.Nothing"},
        {"Test.NoSymbol", "of Test.NoSymbol has no factory NoSuchFactory"},
        {"Test.NoFile", "missing.so of Test.NoFile is neither in " + folder.Path() + "/"},
        {"Test.Broken", "Cannot load the server library " + folder.Path("broken.so") + " of Test.Broken"},
        {"Test.Typed", "Class Test.Typed in " + folder.Path("machine.ini")},
    };
    for (const Case& c : cases) {
        // When nothing is raised the message is a marker without the fragment, so a missing error
        // fails its case too.
        const std::string message = CreateError(c.progId);
        EXPECT_NE(message.find(c.fragment), std::string::npos) << c.progId << ": " << message;
    }
}

TEST_F(OleClassRegistryTest, ClassesOfTheProgramComeFirst)
{
    Register("Test.Counter", QVX_TEST_SERVER_FILE);
    // The three spellings differ in case yet mean one class, so the local one hides the store's
    // entry until it is unregistered.
    RegisterOleClass("TEST.counter", [] { return std::make_shared<Local>(); });
    EXPECT_EQ(GetProperty(CreateOleObject("Test.Counter"), "Kind").AsString(), "local");
    UnregisterOleClass("Test.Counter");
    EXPECT_TRUE(GetProperty(CreateOleObject("Test.Counter"), "Serial").AsInt() > 0);
}
