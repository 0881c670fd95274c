/*
 * Reads and writes properties of an object by name, through functions typed by kind, through
 * variants and through plain text. A name leads to a property entry, whose kind decides which of
 * the functions may be used, and a wrong pairing raises. The tests compare the result with the
 * widget's own getters, so both ways must agree. Two of them register identifiers for the colour
 * type first, as colour names cannot be converted without them.
 */
#include "platform/rtti/PropAccess.h"

#include "platform/rtti/IdentMap.h"
#include "platform/rtti/RttiError.h"
#include "tests/platform/rtti/RttiTestClasses.h"

#include <gtest/gtest.h>

using namespace plat;
using namespace rttitest;

namespace {

// GoogleTest builds a new fixture for each test, so a test starts with an untouched widget.
class PropAccessTest : public ::testing::Test {
protected:
    TWidget widget;
};

} // namespace

TEST_F(PropAccessTest, TypedReadAndWrite)
{
    SetStrProp(widget, "caption", "Hello");
    EXPECT_EQ(widget.Caption(), "Hello");
    EXPECT_EQ(GetStrProp(widget, "Caption"), "Hello");

    SetOrdProp(widget, "Width", 321);
    EXPECT_EQ(widget.Width(), 321);
    SetOrdProp(widget, "Visible", 0);
    EXPECT_FALSE(widget.Visible());
    EXPECT_EQ(GetEnumProp(widget, "Visible"), "False");
    // Blanks around the identifier are ignored.
    SetEnumProp(widget, "Shape", " shTriangle ");
    EXPECT_EQ(widget.Shape(), TShape::shTriangle);
    // shTriangle has the ordinal 2, counting from 0.
    EXPECT_EQ(GetOrdProp(widget, "Shape"), 2);

    const TPropInfo& shapes = FindPropInfo(widget, "Shapes");
    SetSetProp(widget, shapes, "[shSquare, shTriangle]");
    EXPECT_TRUE(widget.Shapes().Contains(TShape::shSquare));
    EXPECT_FALSE(widget.Shapes().Contains(TShape::shCircle));
    // As an ordinal a set is a bit mask by member: shSquare is bit 1 and shTriangle bit 2, so 2 +
    // 4 = 6.
    EXPECT_EQ(GetOrdProp(widget, shapes), 6);
    // The text is written without the blank that was read after the comma.
    EXPECT_EQ(GetSetProp(widget, shapes), "[shSquare,shTriangle]");
    SetSetProp(widget, shapes, "[]");
    EXPECT_TRUE(widget.Shapes().IsEmpty());

    SetFloatProp(widget, "Ratio", 1.25);
    EXPECT_DOUBLE_EQ(widget.Ratio(), 1.25);
    // An integer property can be read as a float; a string property cannot, as a later test shows.
    EXPECT_DOUBLE_EQ(GetFloatProp(widget, "Width"), 321.0);

    // Hint is reached as a public field of the widget, without a getter call as for Caption.
    SetStrProp(widget, "Hint", "direct field");
    EXPECT_EQ(widget.Hint, "direct field");
}

TEST_F(PropAccessTest, ObjectProperties)
{
    TPart part;
    SetObjectProp(widget, "Part", &part);
    EXPECT_EQ(widget.Part(), &part);
    EXPECT_EQ(GetObjectProp(widget, "Part"), &part);
    EXPECT_EQ(GetClassProp<TPart>(widget, FindPropInfo(widget, "Part")), &part);

    // An object of another class does not fit the declared type.
    TWidget other;
    EXPECT_THROW(SetObjectProp(widget, "Part", &other), EPropertyError);
    EXPECT_EQ(widget.Part(), &part);
    // Null fits a class property and clears it.
    SetObjectProp(widget, "Part", nullptr);
    EXPECT_EQ(widget.Part(), nullptr);

    // A string list is no TObject: reachable by its own type only.
    const TPropInfo& items = FindPropInfo(widget, "Items");
    EXPECT_EQ(GetClassProp<TStringList>(widget, items), widget.Items());
    EXPECT_EQ(GetClassProp<TPart>(widget, items), nullptr);
    EXPECT_EQ(GetPointerProp(widget, items), widget.Items());
    EXPECT_THROW(GetObjectProp(widget, items), EPropertyError);
    EXPECT_THROW(SetObjectProp(widget, items, nullptr), EPropertyError);
    // Asked for a class on a string property, GetClassProp gives null instead of raising, so a
    // null result doesn't prove that the property is an empty object reference.
    EXPECT_EQ(GetClassProp<TStringList>(widget, FindPropInfo(widget, "Caption")), nullptr);
}

TEST_F(PropAccessTest, WrongKindUnknownNameAndReadOnlyRaise)
{
    EXPECT_THROW(GetStrProp(widget, "Width"), EPropertyError);
    EXPECT_THROW(SetOrdProp(widget, "Caption", 1), EPropertyError);
    EXPECT_THROW(GetFloatProp(widget, "Caption"), EPropertyError);
    EXPECT_THROW(GetEnumProp(widget, "Width"), EPropertyError);
    EXPECT_THROW(GetObjectProp(widget, "Width"), EPropertyError);
    EXPECT_THROW(GetMethodProp(widget, "Caption"), EPropertyError);
    // Shape is a single enumeration value, not a set, so even an empty set is refused.
    EXPECT_THROW(SetSetProp(widget, FindPropInfo(widget, "Shape"), "[]"), EPropertyError);
    EXPECT_THROW(SetEnumProp(widget, "Shape", "shHexagon"), EPropertyError);
    EXPECT_THROW(SetSetProp(widget, FindPropInfo(widget, "Shapes"), "[shHexagon]"), EPropertyError);
    // The resource loader calls an entry's accessors directly: one of
    // another kind raises too.
    EXPECT_THROW(FindPropInfo(widget, "Width").GetStr(widget), EPropertyError);
    EXPECT_THROW(FindPropInfo(widget, "Caption").SetMethod(widget, TMethod{}), EPropertyError);

    try {
        GetStrProp(widget, "NoSuch");
        FAIL();
    } catch (const EPropertyError& e) {
        // The message repeats the name as it was asked for and adds the class of the object.
        EXPECT_STREQ(e.what(), "Unknown property: 'NoSuch' of class TWidget");
    }
    try {
        SetStrProp(widget, "Secret", "x");
        FAIL();
    } catch (const EPropertyError& e) {
        // Here the property is known, so the message gives class and property instead.
        EXPECT_STREQ(e.what(), "Property TWidget.Secret is read-only");
    }
    // The setter's own error passes through unchanged.
    EXPECT_THROW(SetStrProp(widget, "Caption", "bad"), EConvertError);
}

TEST_F(PropAccessTest, DefaultsAndStoredFlags)
{
    const TPropInfo& width = FindPropInfo(widget, "Width");
    // The declared default of Width is 50 and a new widget has that value; 51 is enough to count
    // as changed.
    EXPECT_TRUE(IsDefaultPropValue(widget, width));
    widget.SetWidth(51);
    EXPECT_FALSE(IsDefaultPropValue(widget, width));
    // Colour has no default: never "default", always stored.
    EXPECT_FALSE(IsDefaultPropValue(widget, FindPropInfo(widget, "Colour")));
    // A new widget's empty caption and its unassigned event count as default values.
    EXPECT_TRUE(IsDefaultPropValue(widget, FindPropInfo(widget, "Caption")));
    EXPECT_TRUE(IsDefaultPropValue(widget, FindPropInfo(widget, "OnClick")));
    // Stored and default are separate questions: Width is stored whatever its value, while Hint is
    // declared as not stored.
    EXPECT_TRUE(IsStoredProp(widget, width));
    EXPECT_FALSE(IsStoredProp(widget, FindPropInfo(widget, "Hint")));

    TBigWidget big;
    // The default is taken from the derived entry, 100, which a new TBigWidget doesn't have as its
    // width. Comparing with the parent's entry would give the wrong answer for both checks here.
    EXPECT_FALSE(IsDefaultPropValue(big, FindPropInfo(big, "Width")));
    big.SetWidth(100);
    EXPECT_TRUE(IsDefaultPropValue(big, FindPropInfo(big, "Width")));
}

TEST_F(PropAccessTest, VariantConversionUsesNamesAndIdentifiers)
{
    RegisterIntegerConsts(ColourType(), {{0xFF, "tcRed"}, {0xFF00, "tcGreen"}});
    // What is read back depends on the kind, not on what was written: Colour and Width give a
    // number, Shape an identifier, Visible a boolean, Shapes a text in brackets. A number or a
    // text of digits is taken as an ordinal for Shape, so 2 gives shTriangle and "1" gives
    // shSquare.
    struct Case {
        const char* Prop;
        Variant Value;
        Variant Expected;
    } cases[] = {
        {"Colour", Variant("tcgreen"), Variant(std::int64_t{0xFF00})},
        {"Colour", Variant("  tcRed "), Variant(std::int64_t{0xFF})},
        {"Colour", Variant("123"), Variant(std::int64_t{123})},
        {"Colour", Variant(7), Variant(std::int64_t{7})},
        {"Shape", Variant(" shSquare"), Variant("shSquare")},
        {"Shape", Variant(2), Variant("shTriangle")},
        {"Shape", Variant("1"), Variant("shSquare")},
        {"Visible", Variant(false), Variant(false)},
        {"Visible", Variant("True"), Variant(true)},
        {"Shapes", Variant("[shCircle]"), Variant("[shCircle]")},
        {"Width", Variant(" 42 "), Variant(std::int64_t{42})},
        {"Ratio", Variant("2.5"), Variant(2.5)},
        {"Caption", Variant(12), Variant("12")},
    };
    // The cases share one widget, so a property still holds the previous case's value when the
    // next one writes it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Prop) + " = " + c.Value.Describe());
        SetPropValue(widget, c.Prop, c.Value);
        EXPECT_EQ(GetPropValue(widget, c.Prop), c.Expected);
    }
    std::string ident;
    EXPECT_TRUE(IntToIdent(ColourType(), 0xFF, ident));
    EXPECT_EQ(ident, "tcRed");
    // An unknown name fails differently by kind: Colour is an integer, so its text fails to
    // convert, while for the enumeration Shape it is an invalid property value.
    EXPECT_THROW(SetPropValue(widget, "Colour", Variant("tcBlue")), EConvertError);
    EXPECT_THROW(SetPropValue(widget, "Shape", Variant("shNone")), EPropertyError);
    EXPECT_THROW(SetPropValue(widget, "Part", Variant(1)), EPropertyError);
}

// Texts set straight (as a language package sets them) convert as a text in
// a Variant always has: identifiers, blanks, numbers in texts, and the same
// errors, with the property left as it was.
TEST_F(PropAccessTest, TextsConvertToEveryKind)
{
    // Registered again here so that this test also passes when it runs alone.
    RegisterIntegerConsts(ColourType(), {{0xFF, "tcRed"}, {0xFF00, "tcGreen"}});
    // The two errors are kept apart because callers can catch them separately: Convert stands for
    // EConvertError, Property for EPropertyError.
    enum class Fails { No, Convert, Property };
    // For the failing cases Expected is not read. A set may be written without brackets, so
    // "shSquare" becomes "[shSquare]", and Caption keeps its blanks where the other kinds drop
    // them.
    const struct {
        const char* Prop;
        const char* Text;
        Variant Expected;
        Fails Error;
    } cases[] = {
        {"Colour", " TCGREEN ", Variant(std::int64_t{0xFF00}), Fails::No},
        {"Colour", "123", Variant(std::int64_t{123}), Fails::No},
        {"Colour", "2.5", Variant(std::int64_t{2}), Fails::No},  // rounded half to even
        {"Colour", "tcBlue", Variant(), Fails::Convert},
        {"Width", " 42 ", Variant(std::int64_t{42}), Fails::No},
        {"Width", "wide", Variant(), Fails::Convert},
        {"Shape", " shSquare", Variant("shSquare"), Fails::No},
        {"Shape", "2", Variant("shTriangle"), Fails::No},
        {"Shape", "shNone", Variant(), Fails::Property},
        {"Visible", " false ", Variant(false), Fails::No},
        {"Visible", "maybe", Variant(), Fails::Property},
        {"Shapes", "[shCircle,shSquare]", Variant("[shCircle,shSquare]"), Fails::No},
        {"Shapes", "shSquare", Variant("[shSquare]"), Fails::No},
        {"Shapes", "[shNone]", Variant(), Fails::Property},
        {"Ratio", "2.5", Variant(2.5), Fails::No},
        {"Ratio", "half", Variant(), Fails::Convert},
        {"Caption", "  blanks kept ", Variant("  blanks kept "), Fails::No},
        {"Part", "anything", Variant(), Fails::Property},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Prop) + " = '" + c.Text + "'");
        // A new widget for each case, so that the check after a failure can compare with a
        // widget's starting values.
        TWidget target;
        const TPropInfo& prop = FindPropInfo(target, c.Prop);
        switch (c.Error) {
        case Fails::No:
            SetPropText(target, prop, c.Text);
            EXPECT_EQ(GetPropValue(target, prop), c.Expected);
            break;
        case Fails::Convert: EXPECT_THROW(SetPropText(target, prop, c.Text), EConvertError); break;
        case Fails::Property: EXPECT_THROW(SetPropText(target, prop, c.Text), EPropertyError); break;
        }
        // A failed conversion must not have written anything: the value still equals that of an
        // untouched widget. The class property Part is left out, as it doesn't take part in
        // variant conversion.
        if (c.Error != Fails::No && prop.Kind() != TTypeKind::Class) {
            EXPECT_EQ(GetPropValue(target, prop), GetPropValue(TWidget(), prop));
        }
    }
}

TEST_F(PropAccessTest, TextErrorsNameTheValueAndTheProperty)
{
    // Returns the text of the error, or a marker when the write succeeds, so that a missing error
    // shows up as a plain mismatch. Both returns build a std::string because the lambda's return
    // type is deduced and must be the same in each.
    const auto message = [this](const char* prop, const char* text) {
        try {
            SetPropText(widget, FindPropInfo(widget, prop), text);
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("(no error)");
    };
    // The value is quoted without the blanks it was passed with.
    EXPECT_EQ(message("Shape", " shNone "), "Invalid value 'shNone' for property Shape of type " + ShapeType().Name());
    // The text plays no part here: the property's type alone rules it out, so the message names
    // the type and not the value.
    EXPECT_EQ(message("Part", "x"), "Property Part of type TPart takes no variant value");
}
