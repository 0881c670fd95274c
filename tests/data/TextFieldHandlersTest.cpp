/*
 * Checks that field texts are converted on their way to the screen and back into the record, with
 * the prefixes "ui:" and "db:" standing in for the two conversions. The first test calls the two
 * handlers directly. The others let LocalizeFields attach handlers to the datasets of a data
 * module and then drive them through SetText and DisplayText.
 */
#include "data/TextFieldHandlers.h"

#include "platform/db/WwClientDataSet.h"
#include "tests/data/FieldHandlerFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace qvx::test {
namespace {

using namespace plat;
using TextHandlers = TTextFieldHandlers;

using TextFieldHandlersTest = FieldHandlerFixture;

TEST_F(TextFieldHandlersTest, TextsAreShownConvertedAndStoredConvertedBack)
{
    EXPECT_EQ(Shown<&TextHandlers::DOGetText>("NAME", "abc"), "ui:abc");
    EXPECT_EQ(Shown<&TextHandlers::DOGetText>("NAME", Variant::Null()), "");
    std::string editText;
    F("NAME").SetAsString("abc");
    handlers.DOGetText(&F("NAME"), editText, false);
    EXPECT_EQ(editText, "ui:abc") << "editing shows the same as display";
    EXPECT_EQ(Typed<&TextHandlers::DOSetText>("NAME", "abc"), "db:abc");
}

// A data module owning an InfoPower dataset of a text, a memo, a number and
// a text field with a handler of its own, and a plain client dataset.
class LocalizeFieldsTest : public FieldHandlerFixture {
protected:
    LocalizeFieldsTest()
    {
        // The cast gives both list elements one pointer type, so both datasets get the same
        // columns and differ in class alone.
        for (TClientDataSet* dataSet : {static_cast<TClientDataSet*>(ww), plain}) {
            dataSet->FieldDefs().Add("NAME", ftString, 10);
            dataSet->FieldDefs().Add("NOTE", ftMemo, 0);
            dataSet->FieldDefs().Add("QTY", ftInteger, 0);
            dataSet->FieldDefs().Add("OWN", ftString, 10);
            dataSet->CreateDataSet();
            dataSet->FieldByName("NAME")->SetDisplayLabel("Name");
            // Assigned before LocalizeFields runs, so the tests can tell a kept handler from an
            // attached one.
            dataSet->FieldByName("OWN")->OnGetText = [](TField*, std::string& text, bool) { text = "own"; };
        }
    }

    TComponent dataModule{nullptr};
    TwwClientDataSet* ww = new TwwClientDataSet(&dataModule);
    TClientDataSet* plain = new TClientDataSet(&dataModule);
};

TEST_F(LocalizeFieldsTest, TextFieldsOfInfoPowerDatasetsGetTheConversionHandlers)
{
    handlers.LocalizeFields(dataModule);

    EXPECT_EQ(ww->FieldByName("NAME")->DisplayLabel(), "ui:Name");
    EXPECT_EQ(ww->FieldByName("QTY")->DisplayLabel(), "ui:QTY");
    EXPECT_FALSE(ww->ControlsDisabled());

    // A record must be open for editing before SetText can store into its fields.
    ww->Append();
    for (const char* name : {"NAME", "NOTE"}) {
        SCOPED_TRACE(name);
        TField& field = *ww->FieldByName(name);
        field.SetText("x");
        EXPECT_EQ(field.AsString(), "db:x");
        // The stored text is converted again for display: "x" is stored as "db:x" and shown as
        // "ui:db:x".
        EXPECT_EQ(field.DisplayText(), "ui:db:x");
    }
    EXPECT_FALSE(ww->FieldByName("QTY")->OnGetText.Assigned());
    EXPECT_FALSE(ww->FieldByName("QTY")->OnSetText.Assigned());
    TField& own = *ww->FieldByName("OWN");
    EXPECT_EQ(own.DisplayText(), "own") << "a handler of its own stays";
    own.SetText("y");
    EXPECT_EQ(own.AsString(), "db:y") << "the missing set-text handler is added";

    EXPECT_EQ(plain->FieldByName("NAME")->DisplayLabel(), "Name");
    EXPECT_FALSE(plain->FieldByName("NAME")->OnGetText.Assigned());
}

TEST_F(LocalizeFieldsTest, TheDataModuleMayAttachItsOwnPublishedHandlers)
{
    int gets = 0, sets = 0;
    // Handlers passed in take the place of the converting ones: DisplayText gives the counter's
    // "1" and no "ui:" text.
    handlers.LocalizeFields(dataModule, [&](TField*, std::string& text, bool) { text = std::to_string(++gets); },
                            [&](TField*, const std::string&) { ++sets; });
    ww->Append();
    ww->FieldByName("NAME")->SetText("x");
    EXPECT_EQ(ww->FieldByName("NAME")->DisplayText(), "1");
    EXPECT_EQ(sets, 1);
}

} // namespace
} // namespace qvx::test
