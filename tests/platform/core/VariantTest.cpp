/*
 * Checks Variant, a holder of one value whose type can change: arrays with explicit bounds,
 * references to other variants, conversions, equality and lifetime. Copies of an array share
 * elements until one side writes, so several tests change one copy and then look at the others. In
 * these checks text or numbers that can't be converted raise EConvertError, while a bad index,
 * bound or shape raises EVariantError.
 */
#include "platform/core/Variant.h"

#include "platform/core/DateTime.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace plat;

TEST(VariantArray, OneDimensionHasExplicitBounds)
{
    Variant a = Variant::CreateArray({{2, 4}});
    EXPECT_TRUE(a.IsArray());
    EXPECT_EQ(a.DimCount(), 1);
    EXPECT_EQ(a.LowBound(1), 2);
    EXPECT_EQ(a.HighBound(1), 4);
    // New elements start out empty.
    EXPECT_TRUE(a.At(2).IsEmpty());
    a.At(4) = "last";
    EXPECT_EQ(a.At(4).AsString(), "last");
    EXPECT_THROW(a.At(1), EVariantError);
    EXPECT_THROW(a.At(5), EVariantError);
    // The number of indexes must match the number of dimensions, even where the first index is
    // valid.
    EXPECT_THROW(a.At(2, 0), EVariantError);
    // Dimensions are numbered from 1, so 2 is out of range here.
    EXPECT_THROW(a.Bounds(2), EVariantError);
}

TEST(VariantArray, TwoDimensionsAreIndependentCells)
{
    Variant m = Variant::CreateArray({{0, 3}, {0, 7}});
    EXPECT_EQ(m.DimCount(), 2);
    // The value r * 10 + c differs for each cell because c stays below 10, so two indexes mapped
    // to one cell would show up.
    for (int r = 0; r <= 3; ++r)
        for (int c = 0; c <= 7; ++c)
            m.At(r, c) = r * 10 + c;
    EXPECT_EQ(m.At(3, 7).AsInt(), 37);
    EXPECT_EQ(m.At(1, 0).AsInt(), 10);
    EXPECT_THROW(m.At(4, 0), EVariantError);
    EXPECT_THROW(m.At(0, 8), EVariantError);
    EXPECT_THROW(m.At(0), EVariantError);
}

TEST(VariantArray, RedimOfLastDimensionKeepsWhatFits)
{
    // Grow a [0..1, 0..0] server list one column at a time.
    Variant list = Variant::CreateArray({{0, 1}, {0, 0}});
    list.At(0, 0) = "alpha";
    list.At(1, 0) = 211;
    // Redim takes the new upper bound of the last dimension, not a count; 1 gives the columns 0
    // and 1.
    list.Redim(1);
    list.At(0, 1) = "beta";
    list.At(1, 1) = 212;
    EXPECT_EQ(list.HighBound(2), 1);
    EXPECT_EQ(list.At(0, 0).AsString(), "alpha");
    EXPECT_EQ(list.At(1, 0).AsInt(), 211);
    EXPECT_EQ(list.At(1, 1).AsInt(), 212);
    // Shrinking drops column 1 and leaves column 0 as it was.
    list.Redim(0);
    EXPECT_EQ(list.At(1, 0).AsInt(), 211);
    EXPECT_THROW(list.At(0, 1), EVariantError);

    Variant a = Variant::ArrayOf({1, 2, 3});
    a.Redim(-1);
    // The bounds 0..-1 hold -1 - 0 + 1 = 0 elements, which is allowed. An upper bound of -2 would
    // make the count negative and is refused.
    EXPECT_EQ(a.Bounds(1).Count(), 0);
    EXPECT_THROW(a.Redim(-2), EVariantError);
}

TEST(VariantArray, CopiesAreDeep)
{
    Variant inner = Variant::ArrayOf({"x"});
    Variant outer = Variant::ArrayOf({inner, 5});
    Variant copy = outer;
    // Writes two levels down, so the nested array must be separated from the original as well as
    // the outer one.
    copy.At(0).At(0) = "changed";
    copy.At(1) = 6;
    EXPECT_EQ(outer.At(0).At(0).AsString(), "x");
    EXPECT_EQ(outer.At(1).AsInt(), 5);
    EXPECT_FALSE(copy == outer);
    copy = outer;
    EXPECT_TRUE(copy == outer);
}

// Copies share their elements until one side writes; each write must leave
// every other copy as it was, at any depth and through every way of writing.
TEST(VariantArray, CopiesStayApartWhicheverSideWrites)
{
    const Variant pristine = Variant::ArrayOf({Variant::ArrayOf({"x", 1}), 5});
    // Each entry is a different way to reach and change an element. Moving an element out counts
    // as a write too, since it leaves the source empty.
    const std::vector<std::pair<const char*, void (*)(Variant&)>> writes = {
        {"element", [](Variant& v) { v.At(1) = 6; }},
        {"nested element", [](Variant& v) { v.At(0).At(0) = "changed"; }},
        {"element moved out", [](Variant& v) { Variant taken = std::move(v.At(0)); }},
        {"nested redim", [](Variant& v) { v.At(0).Redim(0); }},
        {"redim", [](Variant& v) { v.Redim(3); }},
        {"by reference", [](Variant& v) { Variant::Ref(v).At(0).At(1) = 2; }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        // Three variants now share the same elements: pristine, original and copy.
        Variant original = pristine;
        Variant copy = original;
        write(original);
        EXPECT_EQ(copy, pristine);
        // Proves that the write changed something; without this the check above could pass for a
        // write that did nothing.
        EXPECT_FALSE(original == pristine);
        // The same write on the other side must give the same result and still leave pristine
        // alone.
        write(copy);
        EXPECT_EQ(copy, original);
        EXPECT_EQ(pristine.At(0).At(0).AsString(), "x");
    }
}

TEST(VariantArray, AVariantTakesAnElementOfItsOwnArray)
{
    Variant v = Variant::ArrayOf({Variant::ArrayOf({"inner", 2}), 1});
    // The source lives inside the array that this assignment releases, so the element must be
    // taken out before the old value is freed.
    v = std::move(v.At(0));
    EXPECT_EQ(v.At(0).AsString(), "inner");
    // The same hazard with a copy: the source element belongs to the array being replaced.
    v = v.At(1);
    EXPECT_EQ(v.AsInt(), 2);
}

TEST(VariantArray, InvalidShapesAreRefused)
{
    EXPECT_THROW(Variant::CreateArray({}), EVariantError);
    EXPECT_THROW(Variant::CreateArray({{0, 1}, {0, 1}, {0, 1}}), EVariantError);
    EXPECT_THROW(Variant::CreateArray({{3, 1}}), EVariantError);
    // This range has 2^32 elements, more than an int can count, so the size must not be computed
    // in int.
    EXPECT_THROW(Variant::CreateArray({{INT_MIN, INT_MAX}}), EVariantError);
    // Each dimension is acceptable by itself, but 100000 x 100000 makes 10^10 cells.
    EXPECT_THROW(Variant::CreateArray({{0, 99999}, {0, 99999}}), EVariantError);
    EXPECT_THROW(Variant::ArrayOf({1}).Redim(INT_MAX), EVariantError);
    EXPECT_THROW(Variant(5).DimCount(), EVariantError);
    EXPECT_THROW(Variant().At(0), EVariantError);
}

TEST(VariantRef, CalleeWritesThroughTheReference)
{
    Variant target = "old";
    Variant ref = Variant::Ref(target);
    EXPECT_TRUE(ref.IsByRef());
    EXPECT_EQ(ref.AsString(), "old");
    // Deref gives the target itself, so even a change of type from text to array reaches it.
    ref.Deref() = Variant::ArrayOf({1, 2});
    EXPECT_TRUE(target.IsArray());
    EXPECT_EQ(ref.At(1).AsInt(), 2);
    // A reference to a reference refers to the variable itself.
    Variant again = Variant::Ref(ref);
    again.Deref() = 7;
    EXPECT_EQ(target.AsInt(), 7);
    // Comparison looks through the reference at the value behind it.
    EXPECT_TRUE(ref == Variant(7));
}

TEST(VariantConversion, ToText)
{
    struct Case {
        Variant Value;
        const char* Text;
    } cases[] = {
        {Variant(), ""},
        {Variant(42), "42"},
        {Variant(std::int64_t(-9000000000)), "-9000000000"},
        {Variant(1.5), "1.5"},
        {Variant(0.1), "0.1"},
        {Variant(100.0), "100"},
        {Variant(1.0 / 3), "0.333333333333333"},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant("text"), "text"},
        {Variant::FromDate(EncodeDate(2024, 2, 29)), "2024/02/29"},
        {Variant::FromDate(EncodeDate(2024, 2, 29) + EncodeTime(14, 7, 9, 0)), "2024/02/29 14:07:09"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Value.AsString(), c.Text) << c.Value.Describe();
}

// The wire and the packets read texts in place; a view never converts.
TEST(VariantConversion, StringViewIsForTextsOnly)
{
    Variant longText(std::string(40, 'x'));
    // A view points into the variant's own text. This temporary lives until the end of the
    // statement, so the view must not be kept longer.
    EXPECT_EQ(Variant("short").StringView(), "short");
    // A view through a reference shows the text of the target.
    EXPECT_EQ(Variant::Ref(longText).StringView(), std::string(40, 'x'));
    for (const Variant& other : {Variant(), Variant::Null(), Variant(42), Variant::ArrayOf({"text"})})
        EXPECT_THROW(other.StringView(), EVariantError) << other.Describe();
}

TEST(VariantConversion, TextToNumbersTrimsAndRejects)
{
    EXPECT_EQ(Variant(" 12 ").AsInt(), 12);
    // The dollar sign marks hexadecimal: 1F is 16 + 15 = 31.
    EXPECT_EQ(Variant("$1F").AsInt(), 31);
    EXPECT_DOUBLE_EQ(Variant(" 2.25").AsFloat(), 2.25);
    EXPECT_EQ(Variant("2.5").AsInteger(), 2); // half to even
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    EXPECT_TRUE(Variant("true").AsBoolean());
    EXPECT_FALSE(Variant("0").AsBoolean());
    EXPECT_THROW(Variant("12a").AsInt(), EConvertError);
    EXPECT_THROW(Variant("").AsFloat(), EConvertError);
    EXPECT_THROW(Variant("yes").AsBoolean(), EConvertError);
    // The text is a proper number but lies above 2147483647, the largest int.
    EXPECT_THROW(Variant("3000000000").AsInt(), EConvertError);
    EXPECT_THROW(Variant(1e300).AsInteger(), EConvertError);
    try {
        Variant("abc").AsInt();
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_NE(e.Message().find("'abc'"), std::string::npos) << e.Message();
    }
}

TEST(VariantConversion, NullArraysAndEmpty)
{
    const Variant null = Variant::Null();
    // Null refuses conversion, while an empty variant converts to zero, false or empty text.
    // VarToStr is the lenient route that turns both into empty text.
    EXPECT_THROW(null.AsString(), EConvertError);
    EXPECT_THROW(null.AsInt(), EConvertError);
    EXPECT_THROW(null.AsBoolean(), EConvertError);
    EXPECT_THROW(Variant::ArrayOf({1}).AsString(), EConvertError);
    EXPECT_EQ(VarToStr(null), "");
    EXPECT_EQ(VarToStr(Variant()), "");
    EXPECT_EQ(VarToStr(Variant(3)), "3");
    const Variant empty;
    EXPECT_EQ(empty.AsInt(), 0);
    EXPECT_EQ(empty.AsFloat(), 0);
    EXPECT_FALSE(empty.AsBoolean());
    EXPECT_THROW(empty.AsDispatch(), EVariantError);
}

TEST(VariantConversion, DatesFromNumbersAndText)
{
    const double day = EncodeDate(2001, 12, 31);
    EXPECT_DOUBLE_EQ(Variant("2001/12/31").AsDate(), day);
    // A whole number is taken as a day count, so the integer and the text give the same date.
    EXPECT_DOUBLE_EQ(Variant(static_cast<int>(day)).AsDate(), day);
    EXPECT_THROW(Variant("31 Dec").AsDate(), EConvertError);
}

TEST(VariantEquality, TypeAndValue)
{
    EXPECT_TRUE(Variant() == Variant());
    EXPECT_TRUE(Variant::Null() == Variant::Null());
    EXPECT_FALSE(Variant() == Variant::Null());
    // The type counts as well as the value, so an integer never equals a float. Integer widths are
    // no separate types: 5u equals 5LL below.
    EXPECT_FALSE(Variant(1) == Variant(1.0));
    EXPECT_TRUE(Variant("a") == Variant(std::string("a")));
    // Both arrays hold two empty elements; the different bounds alone make them unequal.
    EXPECT_FALSE(Variant::CreateArray({{0, 1}}) == Variant::CreateArray({{1, 2}}));
    EXPECT_EQ(Variant::CreateArray({{0, 1}, {1, 3}}).Describe(), "Array [0..1, 1..3]");
    EXPECT_EQ(Variant("it's").Describe(), "String 'it''s'");
    // The number is far outside the calendar. Describe still has to work, as it serves in
    // messages, so it falls back to the plain number where AsString throws.
    EXPECT_EQ(Variant::FromDate(1e20).Describe(), "Date 1E20");
    EXPECT_THROW(Variant::FromDate(1e20).AsString(), EConvertError);
    EXPECT_TRUE(Variant(5u) == Variant(5LL));
}

namespace {

// Exists so that a variant can hold an object; a call to any member throws.
class NoMembers : public IDispatch {
public:
    Variant Invoke(const std::string& member, DispatchKind, std::vector<Variant>&) override
    {
        throw EOleError("no member " + member);
    }
};

} // namespace

// A variant holds one value of one type at a time; replacing it by a value of
// any other type, by copy or by move, must leave exactly the new value (the
// sanitizers see a value that is freed twice, leaked or read after its end).
TEST(VariantLifetime, EveryTypeReplacesEveryOther)
{
    // Declared before values because the last entry there refers to it, and so it outlives that
    // reference.
    Variant target;
    const std::vector<Variant> values{
        Variant(),
        Variant::Null(),
        Variant(7),
        Variant(2.5),
        Variant(true),
        Variant::FromDate(45000.5),
        Variant(""),
        Variant(std::string(23, 'a')), // the longest text kept inside the variant
        Variant(std::string("\0b\xff", 3) + std::string(21, 'c')), // the shortest on the heap
        Variant(std::string(64, 'x')),
        Variant(DispatchRef(std::make_shared<NoMembers>())),
        Variant::ArrayOf({Variant(1), Variant(std::string(40, 'y')), Variant::ArrayOf({Variant(2)})}),
        Variant::Ref(target),
    };
    // Runs through each ordered pair, 13 x 13 with a type over itself included, so each kind of
    // storage is released by each kind of new value.
    for (const Variant& from : values) {
        for (const Variant& into : values) {
            Variant copied = into;
            copied = from;
            EXPECT_EQ(copied, from) << from.Describe() << " copied over " << into.Describe();
            // The move is made from a copy because it empties its source, and the entries are
            // needed again for later pairs.
            Variant source = from;
            Variant moved = into;
            moved = std::move(source);
            EXPECT_EQ(moved, from) << from.Describe() << " moved over " << into.Describe();
            EXPECT_TRUE(source.IsEmpty()) << from.Describe();
        }
    }
    // After all the replacements the texts on both sides of the storage limit, 23 and 24 bytes,
    // must be unchanged, the zero byte included.
    EXPECT_EQ(values[7].AsString(), std::string(23, 'a'));
    EXPECT_EQ(values[8].AsString(), std::string("\0b\xff", 3) + std::string(21, 'c'));
}
