/*
 * Exercises a registry kept in a text file, where sections are keys and lines are typed values:
 * TMachineStoreWriter edits it and TRegistry reads it. The fixture points an environment variable
 * at a file in a scratch folder, and that file doesn't exist until a test writes it. Opening a key
 * takes a snapshot of its values, so a reader has to open the key again to see later changes.
 */
#include "platform/core/MachineStore.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "tests/platform/core/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

class MachineStoreTest : public ::testing::Test {
protected:
    MachineStoreTest()
        : m_store(m_folder.Path("machine.ini"))
    {
    }

    ScratchFolder m_folder;
    // Must be declared after m_folder: the constructor takes its path from there, and on
    // destruction the variable is put back before the folder is removed.
    ScopedStore m_store;
};

} // namespace

TEST_F(MachineStoreTest, TypedValuesAndTheRegistryError)
{
    m_folder.Write("machine.ini",
        "[Software\\QVX\\Pivotra]\n"
        "ClientPath=/opt/qvx/client/\n"
        "ServerPath=sz:/opt/qvx/server\n"
        "ProfileType=dword:00000001\n"
        "Blob=hex:0a,0B, ff\n"
        "Broken=dword:xyz\n"
        "Quoted=\"  two \\\"words\\\" C:\\dir \"\n");
    TRegistry reg;
    // Key names match without regard to case, and CurrentPath reports the spelling used by the
    // caller.
    ASSERT_TRUE(reg.OpenKeyReadOnly("software\\qvx\\PIVOTRA"));
    EXPECT_EQ(reg.CurrentPath(), "software\\qvx\\PIVOTRA");
    EXPECT_EQ(reg.ReadString("clientpath"), "/opt/qvx/client/");
    // The sz: prefix marks a value as text and is not part of it.
    EXPECT_EQ(reg.ReadString("ServerPath"), "/opt/qvx/server");
    // Quotes preserve the blanks at both ends. Inside them a backslash escapes a quote, while the
    // one in C:\dir stays as it is.
    EXPECT_EQ(reg.ReadString("Quoted"), "  two \"words\" C:\\dir ");
    // A missing value reads as empty text, but reading it as an integer throws.
    EXPECT_EQ(reg.ReadString("Missing"), "");
    EXPECT_EQ(reg.ReadInteger("ProfileType"), 1);
    EXPECT_EQ(reg.ReadBinaryData("Blob"), "\x0a\x0b\xff");
    // A dword that can't be parsed is still listed as a value; it gets the type Unknown, and
    // reading it as text fails.
    EXPECT_EQ(reg.GetDataType("Broken"), TRegDataType::Unknown);
    EXPECT_EQ(reg.GetDataType("Blob"), TRegDataType::Binary);
    for (const char* name : {"ProfileType", "Blob", "Broken"}) {
        try {
            reg.ReadString(name);
            ADD_FAILURE() << name;
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.Message(), std::string("Invalid data type for '") + name + "'");
        }
    }
    EXPECT_THROW(reg.ReadInteger("ClientPath"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("Missing"), ERegistryException);
    TStringList names;
    reg.GetValueNames(names);
    EXPECT_EQ(names.Join(","), "ClientPath,ServerPath,ProfileType,Blob,Broken,Quoted");
    reg.CloseKey();
    EXPECT_FALSE(reg.ValueExists("ClientPath"));
}

TEST_F(MachineStoreTest, MissingStoreOrKeyAndRereading)
{
    TRegistry reg;
    // There is no store file yet; that counts as a missing key, not as an error.
    EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\QVX\\Pivotra"));
    EXPECT_FALSE(reg.KeyExists("Software\\QVX\\Pivotra"));
    m_folder.Write("machine.ini", "[Software\\Other]\nx=1\n");
    EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\QVX\\Pivotra"));
    // Leading, doubled and trailing backslashes in a header don't matter, so this is the same key
    // as Software\QVX\Pivotra.
    m_folder.Write("machine.ini", "[\\Software\\\\QVX\\Pivotra\\]\nClientPath=/a\n");
    EXPECT_TRUE(reg.KeyExists("Software\\QVX\\Pivotra"));
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\QVX\\Pivotra"));
    EXPECT_EQ(reg.ReadString("ClientPath"), "/a");
    // The open key keeps what it read; the next open sees the change.
    m_folder.Write("machine.ini", "[Software\\QVX\\Pivotra]\nClientPath=/b\n");
    EXPECT_EQ(reg.ReadString("ClientPath"), "/a");
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\QVX\\Pivotra"));
    EXPECT_EQ(reg.ReadString("ClientPath"), "/b");
}

TEST_F(MachineStoreTest, WriterRoundTripsEveryValue)
{
    const std::string path = m_folder.Path("machine.ini");
    // Most of these would be misread if written bare: blanks at the ends, quotes, type prefixes,
    // control characters and an embedded zero byte. They must come back byte for byte as text.
    const std::string texts[] = {"", "plain", " lead", "trail ", "\"quoted\"", "dword:00000001", "HEX:00",
                                 "sz:x", "back\\slash", "line\nbreak\ttab\r", std::string("nul\0byte", 8), "a=b;c"};
    {
        TMachineStoreWriter writer(path);
        for (size_t i = 0; i < std::size(texts); ++i)
            writer.WriteString("Software\\QVX\\Test", "T" + std::to_string(i), texts[i]);
        writer.WriteInteger("Software\\QVX\\Test", "N", 0xFFFFFFFFu);
        writer.WriteBinary("Software\\QVX\\Test", "B", std::string("\0\x01\xff", 3));
        writer.WriteString("Classes\\APPSV08S.Class1", "Library", "/opt/lib.so");
        writer.WriteString("classes\\PickListS.Class1", "Library", "/opt/pick.so");
        writer.Save();
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\QVX\\Test"));
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(reg.ReadString("T" + std::to_string(i)), texts[i]) << i;
    // The value was written as 0xFFFFFFFF; read as a signed 32-bit number the same bits are -1.
    EXPECT_EQ(reg.ReadInteger("N"), -1);
    EXPECT_EQ(reg.ReadBinaryData("B"), std::string("\0\x01\xff", 3));
    // Nothing was written to Classes itself. It exists through its subkeys, and the two spellings
    // of its name count as one key.
    ASSERT_TRUE(reg.OpenKeyReadOnly("Classes"));
    TStringList keys;
    reg.GetKeyNames(keys);
    EXPECT_EQ(keys.Join(","), "APPSV08S.Class1,PickListS.Class1");

    // A new writer starts from the saved file, so it can replace T1 and delete a key that the
    // first writer made.
    TMachineStoreWriter update(path);
    update.WriteString("SOFTWARE\\QVX\\TEST", "T1", "changed");
    update.DeleteKey("Classes\\PickListS.Class1");
    update.Save();
    // Opened again because reg still holds the values from before the update.
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\QVX\\Test"));
    EXPECT_EQ(reg.ReadString("T1"), "changed");
    EXPECT_FALSE(reg.KeyExists("Classes\\PickListS.Class1"));
}

TEST_F(MachineStoreTest, DateSettingsComeFromTheStore)
{
    const TDateTime value = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
    ResetFormatSettings();
    // The fixture's store has no file at this point, so these are the built-in defaults.
    EXPECT_EQ(DateSeparator(), "/");
    EXPECT_EQ(FormatDateTime("c", value), "2024/03/05 14:07:09");
    TMachineStoreWriter writer(m_folder.Path("machine.ini"));
    writer.WriteString("Control Panel\\International", "sDate", "-");
    writer.WriteString("Control Panel\\International", "sTime", ".");
    writer.WriteString("Control Panel\\International", "sShortDate", "dd/mm/yyyy");
    writer.WriteInteger("Control Panel\\International", "sLongTime", 5); // not text: ignored
    writer.Save();
    ResetFormatSettings();
    EXPECT_EQ(ShortDateFormat(), "dd/mm/yyyy");
    EXPECT_EQ(LongTimeFormat(), "hh:nn:ss");
    // In a pattern the slash and colon stand for the configured separators, so dd/mm/yyyy prints
    // 05-03-2024 and hh:nn:ss prints 14.07.09.
    EXPECT_EQ(FormatDateTime("c", value), "05-03-2024 14.07.09");
    TDateTime parsed = 0;
    // Parsing follows the order of the short date format: 05-03 is the fifth of March, not the
    // third of May.
    ASSERT_TRUE(TryStrToDateTime("05-03-2024 14.07.09", parsed));
    EXPECT_DOUBLE_EQ(parsed, value);
    // The settings are shared by the whole program while this store lasts just for the test, so
    // they are reset once more.
    ResetFormatSettings();
}
