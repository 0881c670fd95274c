/*
 * Drives the helpers that reach component properties by name: setting one along a dotted path from
 * a variant, fetching an object property, and reading an attribute out of an XPath result. The
 * setter is tried on a label in a raising form and in one that answers false, and both must reject
 * the same bad input.
 */
#include "language/LangCommon.h"

#include "platform/rtti/RttiError.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

class LangCommonTest : public ::testing::Test {
protected:
    plat::TForm form{nullptr};
    plat::TLabel* label = new plat::TLabel(&form);
};

TEST_F(LangCommonTest, SetsPropertiesAlongDottedPaths)
{
    SetPropertyByPath(*label, "Font.Name", plat::Variant("Tahoma"));
    // An identifier is translated to its number before it is stored, text such as "-16" is parsed,
    // blanks around a member name are ignored and a set is written in brackets.
    SetPropertyByPath(*label, "Font.Charset", plat::Variant("GB2312_CHARSET"));
    SetPropertyByPath(*label, "Font.Height", plat::Variant("-16"));
    SetPropertyByPath(*label, "Color", plat::Variant("clRed"));
    SetPropertyByPath(*label, "Alignment", plat::Variant("  taCenter "));
    SetPropertyByPath(*label, "Font.Style", plat::Variant("[fsBold]"));
    EXPECT_EQ(label->Font().Name(), "Tahoma");
    EXPECT_EQ(label->Font().Charset(), plat::GB2312_CHARSET);
    EXPECT_EQ(label->Font().Height(), -16);
    EXPECT_EQ(label->Color(), plat::clRed);
    EXPECT_EQ(label->Alignment(), plat::taCenter);
    EXPECT_EQ(label->Font().Style(), plat::fsBold);
}

TEST_F(LangCommonTest, NumbersGoToIntegerTypesUnmapped)
{
    SetPropertyByPath(*label, "Font.Charset", plat::Variant(136));
    EXPECT_EQ(label->Font().Charset(), plat::CHINESEBIG5_CHARSET);
}

TEST_F(LangCommonTest, FailuresRaiseAndTheTryFormAnswersFalse)
{
    struct Case {
        const char* Path;
        const char* Value;
    };
    const Case cases[] = {
        {"NoSuch", "x"},            // unknown property
        {"NoSuch.Name", "x"},       // unknown object on the way
        {"Caption.Name", "x"},      // a text property is no object
        {"Color", "clNoSuchColour"}, // identifier the map does not know, and no number
        {"Alignment", "taNowhere"}, // no such member
        {"Font.Height", "tall"},    // no number
        {"", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_THROW(SetPropertyByPath(*label, c.Path, plat::Variant(c.Value)), plat::Exception);
        EXPECT_FALSE(TrySetPropertyByPath(*label, c.Path, plat::Variant(c.Value)));
    }
    EXPECT_TRUE(TrySetPropertyByPath(*label, "Caption", plat::Variant("ok")));
    EXPECT_EQ(label->Caption(), "ok");
}

TEST_F(LangCommonTest, ClassPropertiesAndAttributeTexts)
{
    // Addresses are compared because the label's own font object is wanted, not a copy. Case is
    // ignored in the name, and a property that is no object, an unknown name and a null component
    // each give null.
    EXPECT_EQ(GetClassProperty(label, "Font"), &label->Font());
    EXPECT_EQ(GetClassProperty(label, "font"), &label->Font());
    EXPECT_EQ(GetClassProperty(label, "Caption"), nullptr);
    EXPECT_EQ(GetClassProperty(label, "NoSuch"), nullptr);
    EXPECT_EQ(GetClassProperty(nullptr, "Font"), nullptr);

    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<a Msg="text">inner</a>)"));
    EXPECT_EQ(GetAttributeText(document.select_node("//a/@Msg")), "text");
    // Only the attribute node gives text: the element itself has the content "inner" and still
    // answers with an empty string.
    EXPECT_EQ(GetAttributeText(document.select_node("//a")), "");
    EXPECT_EQ(GetAttributeText(pugi::xpath_node()), "");
}

} // namespace
} // namespace qvx
