/*
 * Tests how dataset fields convert, check and show their values, and how float pictures are
 * formatted. Most tests start from one posted row in a local client dataset, switch it to edit or
 * insert state, write through a field and then look at the value, the text or the exception. The
 * remaining ones build what they need themselves: persistent calculated and lookup fields, the
 * class registry and a table of pictures. Writes go through the field, but whether they are
 * allowed also depends on the state of its dataset.
 */
#include "platform/core/DateTime.h"
#include "platform/db/BlobFields.h"
#include "platform/db/BooleanField.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DateTimeFields.h"
#include "platform/db/FieldClasses.h"
#include "platform/db/FloatFormat.h"
#include "platform/db/NumericFields.h"
#include "platform/db/StringField.h"
#include "platform/rtti/ClassRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace plat::test {
namespace {

// One local row with a column of every common kind, under an empty machine
// store so that dates use the default formats.
class Fields : public ::testing::Test {
protected:
    Fields()
    {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qvx-db-fields";
        std::filesystem::create_directories(dir);
        // Creates the file, or empties one left by an earlier run. The variable is set before the
        // settings are reset, so that they are not taken from another store, and it stays set for
        // later tests in the process.
        std::ofstream(dir / "machine.ini").flush();
        setenv("QVX_MACHINE_STORE", (dir / "machine.ini").c_str(), 1);
        ResetFormatSettings();
        cds = new TClientDataSet(&module);
        cds->SetName("cdsMain");
        cds->FieldDefs().Add("S", ftString, 5);
        cds->FieldDefs().Add("SI", ftSmallint);
        cds->FieldDefs().Add("I", ftInteger);
        cds->FieldDefs().Add("F", ftFloat);
        cds->FieldDefs().Add("B", ftBoolean);
        cds->FieldDefs().Add("D", ftDateTime);
        cds->FieldDefs().Add("M", ftMemo);
        cds->FieldDefs().Add("W", ftWord);
        cds->CreateDataSet();
        // W is left unset and serves as the null column. Post ends the insert, so a test has to
        // call Edit or Append before it writes a value.
        cds->Append();
        Field("S")->SetAsString("abc");
        Field("SI")->SetAsInteger(7);
        Field("I")->SetAsInteger(70000);
        Field("F")->SetAsFloat(1234.5);
        Field("B")->SetAsBoolean(true);
        Field("D")->SetAsDateTime(EncodeDate(2005, 1, 31));
        Field("M")->SetAsString("a long note");
        cds->Post();
    }

    TField* Field(const char* name) { return cds->FieldByName(name); }

    TComponent module{nullptr};
    TClientDataSet* cds = nullptr;
};

TEST_F(Fields, EachTypeGetsItsFieldClass)
{
    EXPECT_EQ(Field("S")->ClassName(), "TStringField");
    EXPECT_EQ(Field("SI")->ClassName(), "TSmallintField");
    EXPECT_EQ(Field("I")->ClassName(), "TIntegerField");
    EXPECT_EQ(Field("F")->ClassName(), "TFloatField");
    EXPECT_EQ(Field("B")->ClassName(), "TBooleanField");
    EXPECT_EQ(Field("D")->ClassName(), "TDateTimeField");
    EXPECT_EQ(Field("M")->ClassName(), "TMemoField");
    EXPECT_EQ(Field("W")->ClassName(), "TWordField");
    EXPECT_EQ(Field("F")->Alignment(), taRightJustify);
    EXPECT_EQ(Field("S")->Alignment(), taLeftJustify);
}

// One typing attempt. ConvertError counts only when Stored is null: true expects EConvertError for
// unreadable text, false expects EDatabaseError for a readable number outside the field's range.
struct TextCase {
    const char* FieldName;
    const char* Typed;
    const char* Stored; // AsString afterwards; null: the typing raises
    bool ConvertError;
};

// Blanks around an integer are accepted, a comma is not a decimal separator, and T is enough for
// True. 40000 is a valid integer but exceeds the 32767 of a smallint, just as -1 lies below the
// range of a word, so both fail as range errors and not as conversion errors.
const std::vector<TextCase> kTexts = {
    {"I", "42", "42", false},
    {"I", " -5 ", "-5", false},
    {"I", "4x2", nullptr, true},
    {"I", "1.5", nullptr, true},
    {"I", "", "", false},
    {"SI", "40000", nullptr, false}, // out of range: EDatabaseError
    {"W", "-1", nullptr, false},
    {"F", "2.25", "2.25", false},
    {"F", "abc", nullptr, true},
    {"F", "1,5", nullptr, true},
    {"B", "false", "False", false},
    {"B", "T", "True", false},
    {"B", "maybe", nullptr, true},
    {"D", "2006/02/28", "2006/02/28", false},
    {"D", "2006/02/30", nullptr, true},
    {"S", "abcdefgh", "abcde", false},
};

TEST_F(Fields, TypedTextIsConvertedOrRefusedLeavingTheValue)
{
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(std::string(c.FieldName) + " <- '" + c.Typed + "'");
        cds->Edit();
        TField* field = Field(c.FieldName);
        const Variant before = field->Value();
        if (c.Stored) {
            field->SetText(c.Typed);
            // Only as many characters as Stored has are compared, which lets a date be followed by
            // a time part.
            EXPECT_EQ(field->AsString().substr(0, std::string(c.Stored).size()), c.Stored);
        } else if (c.ConvertError) {
            EXPECT_THROW(field->SetText(c.Typed), EConvertError);
            EXPECT_EQ(field->Value(), before);
        } else {
            EXPECT_THROW(field->SetText(c.Typed), EDatabaseError);
            EXPECT_EQ(field->Value(), before);
        }
        // Drops the edit, so the next case again starts from the fixture's row in browse state.
        cds->Cancel();
    }
}

TEST_F(Fields, ConversionErrorNamesTextAndField)
{
    cds->Edit();
    try {
        Field("I")->SetText("4x2");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'4x2' is not a valid integer value for field 'I'");
    }
}

TEST_F(Fields, StringFieldsKeepAtMostSizeBytes)
{
    cds->Edit();
    // Three GB characters are six bytes; the field cuts bytes, not characters.
    Field("S")->SetAsString("\xD6\xD0\xCE\xC4\xD7\xD6");
    // Five of the six bytes remain, so the text ends in the first half of the third character.
    EXPECT_EQ(Field("S")->AsString(), "\xD6\xD0\xCE\xC4\xD7");
    // A number is turned into text before the cut: 123456 loses its last digit.
    Field("S")->SetValue(Variant(123456));
    EXPECT_EQ(Field("S")->AsString(), "12345");
}

TEST_F(Fields, TypedAccessorsConvert)
{
    EXPECT_EQ(Field("I")->AsString(), "70000");
    EXPECT_DOUBLE_EQ(Field("I")->AsFloat(), 70000);
    // 1234.5 reads as 1234; the half is not rounded up.
    EXPECT_EQ(Field("F")->AsInteger(), 1234);
    EXPECT_EQ(Field("F")->AsString(), "1234.5");
    EXPECT_TRUE(Field("B")->AsBoolean());
    EXPECT_EQ(Field("B")->AsString(), "True");
    EXPECT_DOUBLE_EQ(Field("D")->AsDateTime(), EncodeDate(2005, 1, 31));
    EXPECT_TRUE(Field("W")->IsNull());
    cds->Edit();
    Field("S")->SetAsString("12");
    EXPECT_EQ(Field("S")->AsInteger(), 12);
    Field("S")->SetAsString("x");
    // Storing x in a string field succeeds; the conversion fails only when the value is read as an
    // integer.
    EXPECT_THROW(Field("S")->AsInteger(), EConvertError);
    Field("I")->Clear();
    EXPECT_TRUE(Field("I")->IsNull());
    // A null integer reads as 0, so only IsNull tells it from a stored zero.
    EXPECT_EQ(Field("I")->AsInteger(), 0);
    EXPECT_EQ(Field("I")->Text(), "");
}

TEST_F(Fields, DisplayAndEditPictures)
{
    // DisplayText uses the display picture and Text the edit picture, so 1234.5 is shown as
    // 1,234.50 but offered for editing without the separator.
    auto* number = static_cast<TFloatField*>(Field("F"));
    number->SetDisplayFormat("#,##0.00");
    number->SetEditFormat("##0.#######");
    EXPECT_EQ(number->DisplayText(), "1,234.50");
    EXPECT_EQ(number->Text(), "1234.5");
    auto* flag = static_cast<TBooleanField*>(Field("B"));
    // The part before the semicolon stands for true, the part after it for false. Typed text
    // matches regardless of case, and a single part is refused.
    flag->SetDisplayValues("Y;N");
    EXPECT_EQ(flag->Text(), "Y");
    cds->Edit();
    flag->SetText("n");
    EXPECT_FALSE(flag->AsBoolean());
    EXPECT_THROW(flag->SetDisplayValues("Y"), EDatabaseError);
    // A memo displays a placeholder, while Text returns its content.
    EXPECT_EQ(Field("M")->DisplayText(), "(MEMO)");
    EXPECT_EQ(Field("M")->Text(), "a long note");
    static_cast<TDateTimeField*>(Field("D"))->SetDisplayFormat("yyyymmdd");
    EXPECT_EQ(Field("D")->DisplayText(), "20050131");
}

TEST_F(Fields, GetAndSetTextHooksDecide)
{
    TField* s = Field("S");
    s->OnGetText = [](TField* f, std::string& text, bool display) { text = (display ? "<" : "[") + f->AsString() + (display ? ">" : "]"); };
    // The hook replaces the normal storing of typed text and must write the value itself. It uses
    // SetAsString, as SetText would lead back into the hook. The result t:zz has four bytes and
    // fits the field's five.
    s->OnSetText = [](TField* f, const std::string& text) { f->SetAsString("t:" + text); };
    EXPECT_EQ(s->DisplayText(), "<abc>");
    EXPECT_EQ(s->Text(), "[abc]");
    cds->Edit();
    s->SetText("zz");
    EXPECT_EQ(s->AsString(), "t:zz");
}

TEST_F(Fields, RefusedValidateLeavesNothingWritten)
{
    TField* i = Field("I");
    std::vector<std::string> seen;
    int changes = 0;
    // While the handler runs, reading the field yields the pending value: it sees -3 although
    // 70000 is still stored. Abort raises EAbort before anything is written, so the old value
    // stays, the dataset is not marked modified and OnChange does not fire.
    i->OnValidate = [&seen](TField* f) {
        seen.push_back(f->AsString());
        if (f->AsInteger() < 0)
            Abort();
    };
    i->OnChange = [&changes](TField*) { ++changes; };
    cds->Edit();
    EXPECT_THROW(i->SetAsInteger(-3), EAbort);
    EXPECT_EQ(i->AsInteger(), 70000);
    EXPECT_FALSE(cds->Modified());
    EXPECT_EQ(changes, 0);
    i->SetAsInteger(8);
    EXPECT_EQ(seen, (std::vector<std::string>{"-3", "8"})) << "the handler sees the value about to be stored";
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(cds->Modified());
}

TEST_F(Fields, WritingNeedsEditStateAndAWritableField)
{
    try {
        Field("S")->SetAsString("x");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "cdsMain: Dataset not in edit or insert mode");
    }
    Field("S")->SetReadOnly(true);
    cds->Edit();
    // Edit state alone is not enough; the field's own flag still blocks the write.
    EXPECT_THROW(Field("S")->SetAsString("x"), EDatabaseError);
    EXPECT_EQ(Field("S")->AsString(), "abc");
    Field("S")->SetReadOnly(false);
    cds->SetReadOnly(true);
    // The dataset became read-only in the middle of an edit. Cancel returns it to browse state, so
    // that the following Edit is a new attempt.
    cds->Cancel();
    EXPECT_THROW(cds->Edit(), EDatabaseError);
    EXPECT_EQ(cds->State(), dsBrowse);
}

TEST_F(Fields, RequiredFieldStopsThePost)
{
    Field("SI")->SetRequired(true);
    // The error message uses this label in place of the field name SI.
    Field("SI")->SetDisplayLabel("Small");
    cds->Append();
    Field("S")->SetAsString("x");
    try {
        cds->Post();
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "cdsMain: Field 'Small' must have a value");
    }
    // A refused Post keeps the insert open, so the missing value can be filled in and the same
    // record posted again.
    EXPECT_EQ(cds->State(), dsInsert);
    Field("SI")->SetAsInteger(1);
    cds->Post();
    EXPECT_EQ(cds->RecordCount(), 2);
}

TEST_F(Fields, CalculatedFieldsAreWrittenOnlyWhileCalculating)
{
    // The fixture's columns are dropped first, because here the fields are created by hand and
    // CreateDataSet derives the definitions from them.
    cds->Close();
    cds->FieldDefs().Clear();
    TComponent owner(nullptr);
    auto* name = new TStringField(&owner);
    name->SetFieldName("S");
    name->SetSize(5);
    name->SetDataSet(cds);
    auto* twice = new TStringField(&owner);
    twice->SetFieldName("TWICE");
    twice->SetFieldKind(fkCalculated);
    twice->SetDataSet(cds);
    // The assignment to twice is accepted here because the dataset is calculating; the same call
    // from the test body is refused, even in insert state.
    cds->OnCalcFields = [twice, name](TDataSet*) { twice->SetAsString(name->AsString() + name->AsString()); };
    cds->CreateDataSet();
    cds->Append();
    name->SetAsString("ab");
    EXPECT_EQ(twice->AsString(), "abab");
    EXPECT_THROW(twice->SetAsString("x"), EDatabaseError);
    cds->Post();
    // Only S gets a definition, since a calculated field has no stored column.
    EXPECT_EQ(cds->FieldDefs().Count(), 1);
    EXPECT_EQ(twice->AsString(), "abab");
    cds->Close();
    // The fields belong to the local owner, which is destroyed before the fixture's dataset. They
    // are detached so that the dataset keeps no pointers to them.
    name->SetDataSet(nullptr);
    twice->SetDataSet(nullptr);
}

TEST(FieldClassRegistry, TheTwentySixFieldClassesAreCreatedByName)
{
    RegisterFieldClasses();
    const std::vector<std::string> names = {
        "TADTField", "TAggregateField", "TArrayField", "TAutoIncField", "TBCDField", "TBinaryField", "TBlobField",
        "TBooleanField", "TBytesField", "TCurrencyField", "TDateField", "TDataSetField", "TDateTimeField",
        "TFloatField", "TGraphicField", "TIntegerField", "TLargeintField", "TMemoField", "TNumericField",
        "TObjectField", "TReferenceField", "TSmallintField", "TStringField", "TTimeField", "TVarBytesField", "TWordField",
    };
    // Comparing the sizes catches a registered class that is absent from the list, which the loop
    // by name could not notice.
    ASSERT_EQ(FieldClasses().size(), names.size());
    TComponent owner(nullptr);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TObject* made = CreateObjectByName(name, &owner);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ClassName(), name);
        EXPECT_TRUE(made->Is<TField>());
    }
    // Registration is shared by the whole process, so it is undone here, and the lookup below
    // confirms that the names are gone.
    UnRegisterFieldClasses();
    EXPECT_EQ(GetClass("TStringField"), nullptr);
}

TEST(LookupFields, ShowTheResultOfTheMatchingRow)
{
    TComponent module(nullptr);
    auto* codes = new TClientDataSet(&module);
    codes->FieldDefs().Add("CODE", ftString, 2);
    codes->FieldDefs().Add("LABEL", ftString, 10);
    codes->CreateDataSet();
    for (const auto& [code, label] : std::vector<std::pair<const char*, const char*>>{{"Y", "yes"}, {"N", "no"}}) {
        codes->Append();
        codes->FieldByName("CODE")->SetAsString(code);
        codes->FieldByName("LABEL")->SetAsString(label);
        codes->Post();
    }
    auto* main = new TClientDataSet(&module);
    auto* flag = new TStringField(&module);
    flag->SetFieldName("FLAG");
    flag->SetSize(1);
    flag->SetDataSet(main);
    auto* meaning = new TStringField(&module);
    meaning->SetFieldName("MEANING");
    meaning->SetFieldKind(fkLookup);
    // FLAG in this dataset is matched against CODE in codes, and LABEL of the row found becomes
    // the value. With N the field reads no.
    meaning->SetLookupDataSet(codes);
    meaning->SetKeyFields("FLAG");
    meaning->SetLookupKeyFields("CODE");
    meaning->SetLookupResultField("LABEL");
    meaning->SetDataSet(main);
    main->CreateDataSet();
    main->Append();
    // A null key gives a null result, and so does Q, which no row of codes contains. The value
    // follows each change of FLAG at once, before any Post.
    EXPECT_TRUE(meaning->IsNull());
    flag->SetAsString("N");
    EXPECT_EQ(meaning->AsString(), "no");
    flag->SetAsString("Q");
    EXPECT_TRUE(meaning->IsNull());
    EXPECT_THROW(meaning->SetAsString("x"), EDatabaseError);
}

struct PictureCase {
    const char* Pattern;
    double Value;
    const char* Text;
};

TEST(FloatFormatting, Pictures)
{
    // A 0 forces a digit and a # shows one only if needed, hence 007 for 7 but empty text for zero
    // under #.##. Sections separated by semicolons serve positive, negative and zero values; a
    // negative section replaces the minus sign, so -2.5 becomes (2.50). The percent sign is plain
    // text and does not multiply by 100. In the last case eleven digits stand before the point,
    // which leaves four of the fifteen for decimals: .876543 becomes .8765.
    const std::vector<PictureCase> cases = {
        {"#,##0.#######", 1234.5, "1,234.5"}, {"#,##0.000", 12.3456, "12.346"}, {"##0.#######", 0.125, "0.125"},
        {"#,##0.00", -1234567.891, "-1,234,567.89"}, {"0.00;(0.00)", -2.5, "(2.50)"}, {"#.##", 0, ""},
        {"000", 7, "007"}, {"0.0%", 12.5, "12.5%"}, {"", 0.1, "0.1"}, {"#,##0;-#,##0;'zero'", 0, "zero"},
        // At most 15 significant digits: no binary noise of the double.
        {"#,##0.#######", 123456789012.35, "123,456,789,012.35"}, {"#,##0.#######", 0.1 + 0.2, "0.3"},
        {"#,##0.00", 1234567890123456.0, "1,234,567,890,123,456.00"}, {"0.#######", 0.000123456789, "0.0001235"},
        {"#,##0.#######", -98765432109.876543, "-98,765,432,109.8765"},
    };
    for (const PictureCase& c : cases)
        EXPECT_EQ(FormatFloat(c.Pattern, c.Value), c.Text) << c.Pattern << " " << c.Value;
}

} // namespace
} // namespace plat::test
