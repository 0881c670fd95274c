/*
 * Reads back through the repositories what SeedDemo writes: companies, users, rights, a program
 * with its settings, messages and lookup windows. SeedTest upgrades the schema and seeds before
 * each test, so its tests only look things up, apart from the one that seeds again. SeedInputTest
 * begins without a schema and checks what SeedDemo refuses and that a refusal leaves no company
 * behind.
 */
#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/CatalogRepository.h"
#include "appserver/storage/LookupRepository.h"
#include "appserver/storage/DeclaredTables.h"
#include "appserver/storage/ParamRecord.h"
#include "appserver/storage/Schema.h"
#include "appserver/storage/Seed.h"
#include "appserver/storage/SeedMessages.h"
#include "appserver/storage/StorageError.h"
#include "tests/appserver/storage/StorageFixture.h"

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

using namespace appsv::storage;
using appsv::testing::StorageTest;

namespace {

// Stored texts come back in the GB code page and std::string compares bytes, so a Chinese literal
// must be converted before it is compared. Plain ASCII has the same bytes in both encodings and
// needs no conversion.
std::string Gb(const char* utf8)
{
    return plat::FromUtf8(utf8, plat::CP_GB);
}

class SeedTest : public StorageTest {
protected:
    void SetUpDatabase() override
    {
        // The schema has to come first: SeedDemo throws on a database without one.
        UpgradeSchema();
        // The first password is the administrator's, the second that of the viewer and the editor.
        // The hash cost is minimal because the seeding is repeated for each test.
        SeedDemo(*db, { "admin-pw", "user-pw", HashCost::Minimal });
    }
};

TEST_P(SeedTest, EachPathOfTheFormHasItsCompany)
{
    ParamRecordRepository records(*db, DeclaredTable("WOPMB"));
    // The three companies cover a form that finds one record, none, and more than one.
    EXPECT_EQ(records.ForCompany(demo::kCompanyOne).size(), 1u);
    EXPECT_EQ(records.ForCompany(demo::kCompanyNone).size(), 0u);
    EXPECT_EQ(records.ForCompany(demo::kCompanyTwo).size(), 2u);
    ParamRecord one = records.ForCompany(demo::kCompanyOne).at(0);
    EXPECT_EQ(one.Get("FLAG"), Value(1.0));
    // A flag must hold a definite Y or N; a blank or null would fail here.
    for (const char* field : { "MB001", "MB002", "MB011" })
        EXPECT_TRUE(one.Get(field) == Value("Y") || one.Get(field) == Value("N")) << field;
    AccountRepository accounts(*db);
    EXPECT_EQ(accounts.FindCompany(demo::kCompanyOne)->DatabaseName, "DEMO01DB");
    EXPECT_EQ(accounts.FindCompany(demo::kCompanyOne)->Name, Gb("示范公司一"));
}

TEST_P(SeedTest, UsersLogInWithTheInstallersPasswords)
{
    AccountRepository accounts(*db);
    EXPECT_TRUE(accounts.Authenticate(demo::kAdmin, "admin-pw"));
    // The two passwords differ so that a mix-up between administrator and users would show.
    EXPECT_FALSE(accounts.Authenticate(demo::kAdmin, "user-pw"));
    for (const char* user : { demo::kViewer, demo::kEditor }) {
        EXPECT_TRUE(accounts.Authenticate(user, "user-pw")) << user;
        for (const char* company : { demo::kCompanyOne, demo::kCompanyNone, demo::kCompanyTwo })
            EXPECT_TRUE(accounts.IsInCompany(user, company));
    }
    EXPECT_TRUE(accounts.FindGroup(demo::kAdminGroup)->IsAdmin);
    EXPECT_FALSE(accounts.FindGroup(demo::kStaffGroup)->IsAdmin);
    // Vectors compare in order, so the staff group must come before the production group.
    EXPECT_EQ(accounts.GroupsOf(demo::kEditor), (std::vector<std::string> { demo::kStaffGroup, demo::kProductionGroup }));
}

// Character `index` (from 1) of field `field` of a rights text.
char RightsChar(const std::string& text, std::size_t field, std::size_t index)
{
    // Starts with one empty field, so a text without commas is one field and neighbouring commas
    // give an empty one: "Y,,N" splits into "Y", "" and "N". Fields count from 0, characters from
    // 1.
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    EXPECT_GE(fields.size(), 6u) << text;
    // A field or character past the end reads as a blank, so a short text fails the comparison in
    // the caller instead of reading out of bounds.
    return field < fields.size() && index <= fields[field].size() ? fields[field][index - 1] : ' ';
}

TEST_P(SeedTest, RightsExerciseFieldGroupsAndModify)
{
    AccountRepository accounts(*db);
    std::string admin = accounts.RightsFor(demo::kAdmin, demo::kProgram)->PowerData;
    EXPECT_EQ(RightsChar(admin, 3, 2), 'Y'); // modify
    EXPECT_EQ(RightsChar(admin, 3, 7), 'Y');

    std::string viewer = accounts.RightsFor(demo::kViewer, demo::kProgram)->PowerData;
    EXPECT_EQ(RightsChar(viewer, 3, 2), 'N'); // no modify right
    EXPECT_EQ(RightsChar(viewer, 3, 7), 'R'); // field group 1 read-only
    // Hidden means neither Y nor R, so both are ruled out; a missing character, read as a blank,
    // counts as hidden too.
    EXPECT_NE(RightsChar(viewer, 3, 8), 'Y'); // field group 2 hidden
    EXPECT_NE(RightsChar(viewer, 3, 8), 'R');

    std::optional<RightsRow> editor = accounts.RightsFor(demo::kEditor, demo::kProgram);
    // The editor belongs to two groups, yet the rights must come from the row for the user.
    EXPECT_EQ(editor->Subject, RightsSubject::User);
    EXPECT_EQ(RightsChar(editor->PowerData, 2, 1), 'Y'); // rights by record owner
    EXPECT_EQ(RightsChar(editor->PowerData, 3, 8), 'R'); // field group 2 read-only
    EXPECT_EQ(RightsChar(editor->PowerData, 4, 2), 'Y'); // may modify the group's records
    EXPECT_EQ(RightsChar(editor->PowerData, 5, 2), 'N'); // not other users'
}

TEST_P(SeedTest, ProgramRowAndSettings)
{
    CatalogRepository catalog(*db);
    std::optional<ProgramRow> program = catalog.FindProgram(demo::kProgram);
    ASSERT_TRUE(program);
    std::vector<std::string> elements = program->Elements();
    // Stops the test here on a shorter list, since the lines below index up to 9.
    ASSERT_EQ(elements.size(), 10u);
    EXPECT_EQ(elements[0], Gb("设置工单系统参数"));
    EXPECT_EQ(elements[7], "N");
    EXPECT_EQ(elements[9], "Set Work-Order System Parameters");
    EXPECT_EQ(program->TitleColumns()[1], elements[9]);
    // An unknown program gives an empty result, not an exception.
    EXPECT_FALSE(catalog.FindProgram("NOPE99"));

    std::vector<Setting> settings = catalog.Settings(demo::kCompanyOne);
    std::vector<std::string> names;
    for (const Setting& setting : settings)
        names.push_back(setting.Name);
    // The order counts as well: QVX002 comes last although it would sort before the SYS names.
    EXPECT_EQ(names, (std::vector<std::string> { "SYS001", "SYS002", "SYS024", "SYS053", "SYS054", "SYS055", "SYS056",
                         "SYS069", "QVX002" }));
    EXPECT_EQ(catalog.FindSetting(demo::kCompanyOne, "QVX002"), Gb("示范公司一"));
    EXPECT_EQ(catalog.FindSetting(demo::kCompanyOne, "SYS024"), "2");
    EXPECT_EQ(catalog.FindSetting(demo::kCompanyTwo, "SYS069"), "N");
    EXPECT_EQ(catalog.FindSetting(demo::kCompanyTwo, "SYS001"), "4");
    EXPECT_FALSE(catalog.FindSetting(demo::kCompanyOne, "SYS999"));
}

TEST_P(SeedTest, EveryRaisedCodeHasBothTexts)
{
    CatalogRepository catalog(*db);
    // Pairs of message type and code. A message added to SystemMessages() needs its pair here too,
    // or the count at the end of the test no longer agrees.
    const std::pair<const char*, const char*> raised[] = { { "W", "000001" }, { "C", "000002" }, { "E", "000003" },
        { "E", "000004" }, { "E", "000005" }, { "E", "000008" }, { "E", "000015" }, { "E", "000016" }, { "E", "000032" },
        { "E", "000038" }, { "E", "100002" }, { "E", "100187" }, { "E", "100313" }, { "E", "100314" },
        { "E", "200820" } };
    for (const auto& [type, code] : raised) {
        std::optional<MessageText> text = catalog.FindMessage(type, code);
        ASSERT_TRUE(text) << type << code;
        EXPECT_FALSE(text->English.empty()) << code;
        ASSERT_FALSE(text->Gb.empty()) << code;
        // Converting to UTF-8 and back must give the same bytes.
        EXPECT_EQ(plat::FromUtf8(plat::ToUtf8(text->Gb, plat::CP_GB), plat::CP_GB), text->Gb) << code; // valid GB
    }
    // These messages take an argument, so both languages need the place where it is put in.
    for (const char* code : { "000003", "000032" }) {
        EXPECT_NE(catalog.FindMessage("E", code)->Gb.find("%s"), std::string::npos) << code;
        EXPECT_NE(catalog.FindMessage("E", code)->English.find("%s"), std::string::npos) << code;
    }
    // The type is part of the key: the same number under another type is not found.
    EXPECT_FALSE(catalog.FindMessage("E", "000001")); // 000001 is a warning
    EXPECT_EQ(SystemMessages().size(), std::size(raised));
}

TEST_P(SeedTest, LookupWindowsChooseColumns)
{
    LookupRepository lookups(*db);
    // The arguments are table, window, company, start key and the largest number of rows. Window
    // 61 shows two columns of the table, window 62 three.
    std::optional<LookupRows> customers = lookups.Rows("COPMA", "61", demo::kCompanyOne, "", 100);
    ASSERT_TRUE(customers);
    EXPECT_EQ(customers->Columns, (std::vector<std::string> { "MA001", "MA002" }));
    ASSERT_EQ(customers->Rows.size(), 2u);
    EXPECT_EQ(customers->Rows[0][0], "C001");
    EXPECT_EQ(customers->Rows[0][1], Gb("华东电子"));
    EXPECT_EQ(lookups.Rows("COPMA", "62", demo::kCompanyOne, "", 100)->Columns.size(), 3u);
    // The start key itself is included: of C001 and C002 only the second is left.
    EXPECT_EQ(lookups.Rows("COPMA", "61", demo::kCompanyOne, "C002", 100)->Rows.size(), 1u); // from the start key
    EXPECT_EQ(lookups.Rows("COPMA", "61", demo::kCompanyOne, "", 1)->Rows.size(), 1u);
    // A known window without rows for the company gives a result with no rows, while an unknown
    // window, as on the next line, gives no result at all.
    EXPECT_TRUE(lookups.Rows("COPMA", "61", demo::kCompanyNone, "", 100)->Rows.empty());
    EXPECT_FALSE(lookups.Rows("COPMA", "99", demo::kCompanyOne, "", 100));
    // The first pair names its type so that the type of the list can be deduced; the others follow
    // it.
    for (const auto& [table, window] : { std::pair { "INVMB", "63" }, { "INVMB", "64" }, { "ACTMA", "66" },
             { "PURMA", "65" }, { "INVMH", "01" } })
        EXPECT_FALSE(lookups.Rows(table, window, demo::kCompanyOne, "", 100)->Rows.empty()) << table << window;
}

TEST_P(SeedTest, SeedingTwiceIsRefused)
{
    // The fixture has already seeded, so this is the second time. The count below shows that the
    // refused call added no company.
    EXPECT_THROW(SeedDemo(*db, { "a", "b", HashCost::Minimal }), StorageError);
    EXPECT_EQ(AccountRepository(*db).Companies().size(), 3u);
}

class SeedInputTest : public StorageTest { };

TEST_P(SeedInputTest, PasswordsAndSchemaAreRequired)
{
    EXPECT_THROW(SeedDemo(*db, { "a", "b", HashCost::Minimal }), StorageError); // no schema yet
    UpgradeSchema();
    // The schema is there now, so the empty password is the one thing left to refuse, first the
    // administrator's and then the users'.
    EXPECT_THROW(SeedDemo(*db, { "", "b", HashCost::Minimal }), StorageError);
    EXPECT_THROW(SeedDemo(*db, { "a", "", HashCost::Minimal }), StorageError);
    EXPECT_TRUE(AccountRepository(*db).Companies().empty());
    // Needs the schema but no companies or users. The second call must cope with the rows that the
    // first one wrote.
    SeedSystemMessages(*db);
    SeedSystemMessages(*db); // messages alone may be written again
    EXPECT_TRUE(CatalogRepository(*db).FindMessage("E", "100313"));
}

APPSV_STORAGE_BACKENDS(SeedTest);
APPSV_STORAGE_BACKENDS(SeedInputTest);

} // namespace
