/*
 * Runs Format over a table of directives and their expected texts, then over formats that don't
 * suit their arguments. Arguments come both as plain values and as Variants, and both must behave
 * alike. A mismatch raises EConvertError instead of converting the argument.
 */
#include "platform/core/Format.h"

#include "platform/core/Exception.h"
#include "platform/core/Variant.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Format, Directives)
{
    const Variant width(4);
    const Variant text("abc");
    // Precision pads integers with zeros, not counting the sign (-5 with .3 gives -005), but cuts
    // texts (abcdef with .2 gives ab). A star takes its number from the argument before the value.
    // An index also moves the position for what follows: after %0:s a bare %s takes argument 1.
    struct Case {
        std::string Result;
        const char* Expected;
    } cases[] = {
        {Format("%d", {42}), "42"},
        {Format("%.2d", {5}), "05"},
        {Format("%.4d%s%.2d", {2024, "/", 3}), "2024/03"},
        {Format("%.3d", {-5}), "-005"},
        {Format("%.*d", {4, 7}), "0007"},
        {Format("%.*d", {width, Variant(7)}), "0007"},
        {Format("%5d|%-5d|", {12, 12}), "   12|12   |"},
        {Format("%u", {-1}), "4294967295"},
        {Format("%x", {255}), "FF"},
        {Format("%.2x", {10}), "0A"},
        {Format("%x", {-1}), "FFFFFFFF"},
        {Format("%x", {std::int64_t(-1)}), "FFFFFFFFFFFFFFFF"},
        {Format("%f", {2.5}), "2.50"},
        {Format("%.*f", {2, 2.675}), "2.67"}, // binary 2.67499..., rounding is the caller's business
        {Format("%.0f", {0.5}), "0"},
        {Format("%.3f", {Variant(1)}), "1.000"},
        {Format("%n", {1234567.891}), "1,234,567.89"},
        {Format("%e", {1234.5}), "1.23450000000000E+003"},
        {Format("%.3e", {-0.00012}), "-1.20E-004"},
        {Format("%g", {0.1}), "0.1"},
        {Format("%g", {1e20}), "1E20"},
        {Format("%s and %s", {"this", std::string("that")}), "this and that"},
        {Format("%.2s|%6s|%-4s|", {"abcdef", text, "x"}), "ab|   abc|x   |"},
        {Format("%s", {Variant::Null()}), ""},
        {Format("%1:s %0:s %s", {"a", "b"}), "b a b"},
        {Format("100%%", {}), "100%"},
        {Format("Exception is %s\r\nMessage %.2d: ", {"EFoo", 1}), "Exception is EFoo\r\nMessage 01: "},
        {Format("no directives", {1, 2}), "no directives"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Result, c.Expected);
}

TEST(Format, MismatchesNameTheFormat)
{
    // With a text argument these fail in different ways: %d wants a number, z is no known
    // directive, and the last two end before their letter.
    const char* bad[] = {"%d", "%z", "%", "%.2"};
    for (const char* format : bad) {
        try {
            Format(format, {"text"});
            ADD_FAILURE() << format;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("Format '") + format + "' invalid or incompatible with argument");
        }
    }
    EXPECT_THROW(Format("%s %s", {"one"}), EConvertError);
    EXPECT_THROW(Format("%d", {1.5}), EConvertError);
    EXPECT_THROW(Format("%s", {3}), EConvertError);
    EXPECT_THROW(Format("%.*d", {"x", 3}), EConvertError);
    // A Variant holding digits is still text here, although its own AsInt would accept "12".
    EXPECT_THROW(Format("%d", {Variant("12")}), EConvertError);
    EXPECT_THROW(Format("%f", {Variant("1.5")}), EConvertError);
    // A huge width from the argument list is bounded, not allocated.
    EXPECT_LE(Format("%*d", {2000000000, 1}).size(), 5000u);
}
