/*
 * Loads the glyph library at run time and checks the pictures it returns by number. The fixture
 * resolves the two exported functions before each test, and Load wraps one call into a Picture
 * with the result code, the size and the pixels. A picture is a row of 16 by 16 squares, stored
 * line by line from the top.
 */
#include "glyphs/ZoVazI5.h"
#include "platform/core/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

class GlyphLibraryTest : public ::testing::Test {
protected:
    GlyphLibraryTest()
    {
        EXPECT_TRUE(library.Load(QVX_GLYPH_LIBRARY)) << library.LastError();
        getMax = library.SymbolAs<ZoVazGetMaxBmpIDFn>("GetMaxBmpID");
        load = library.SymbolAs<ZoVazLoadBmpFn>("LoadBmp");
    }

    struct Picture {
        std::int32_t Result = 0;
        std::int32_t Width = 0;
        std::int32_t Height = 0;
        std::vector<std::uint32_t> Pixels;
    };

    Picture Load(int id, std::size_t capacity = 64 * 16)
    {
        Picture p;
        p.Pixels.resize(capacity);
        p.Result = load(id, p.Pixels.data(), capacity, &p.Width, &p.Height);
        // The library reports the size even when the buffer was too small, so this can also grow
        // the vector, padding it with zeros.
        p.Pixels.resize(std::size_t(p.Width) * std::size_t(p.Height));
        return p;
    }

    plat::TDynamicLibrary library;
    ZoVazGetMaxBmpIDFn getMax = nullptr;
    ZoVazLoadBmpFn load = nullptr;
};

constexpr std::uint32_t kOlive = 0x808000;

TEST_F(GlyphLibraryTest, EveryAssignedNumberHasAStripOfSquares)
{
    // A failed expectation in the constructor does not stop the test, so null pointers are caught
    // here before a call.
    ASSERT_TRUE(getMax && load);
    EXPECT_EQ(getMax(), 101);
    std::set<std::vector<std::uint32_t>> distinct;
    for (int id = 1; id <= 101; ++id) {
        // These four are unassigned, which leaves 101 - 4 = 97 pictures to be distinct.
        if (id >= 40 && id <= 43)
            continue;
        Picture p = Load(id);
        ASSERT_EQ(p.Result, ZOVAZ_LOADED) << id;
        EXPECT_EQ(p.Height, 16) << id;
        EXPECT_EQ(p.Width % p.Height, 0) << id;
        // Row 15 is the last of 16, so in a strip 32 wide this is pixel 480.
        EXPECT_EQ(p.Pixels[std::size_t(p.Width) * 15], kOlive) << id << ": the bottom-left pixel is the transparent olive";
        std::vector<std::uint32_t> first;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                first.push_back(p.Pixels[std::size_t(y * p.Width + x)]);
        EXPECT_GT(std::count_if(first.begin(), first.end(), [](std::uint32_t c) { return c != kOlive; }), 10) << id;
        distinct.insert(first);
    }
    EXPECT_EQ(distinct.size(), 97u) << "every number has a picture of its own";
}

TEST_F(GlyphLibraryTest, StripsHoldTheirButtonStates)
{
    for (auto [id, images] : {std::pair{1, 2}, {4, 2}, {7, 2}, {8, 1}, {35, 4}, {47, 1}, {101, 1}})
        EXPECT_EQ(Load(id).Width, 16 * images) << id;
}

TEST_F(GlyphLibraryTest, UnassignedNumbersHaveNoPicture)
{
    for (int id : {0, 40, 41, 42, 43, 102, -1, 1 << 30}) {
        Picture p = Load(id);
        EXPECT_EQ(p.Result, ZOVAZ_NO_PICTURE) << id;
        EXPECT_EQ(p.Width, 0) << id;
    }
}

TEST_F(GlyphLibraryTest, ASmallBufferGetsTheSizeNeeded)
{
    // There is room for 256 pixels, while four squares need 64 * 16 = 1024.
    Picture p = Load(35, 16 * 16);
    EXPECT_EQ(p.Result, ZOVAZ_BUFFER_TOO_SMALL);
    EXPECT_EQ(p.Width, 64);
    EXPECT_EQ(p.Height, 16);
    std::int32_t width = 0;
    std::int32_t height = 0;
    // A null buffer of capacity 0 still gets the size; a null width pointer is an error.
    EXPECT_EQ(load(9, nullptr, 0, &width, &height), ZOVAZ_BUFFER_TOO_SMALL);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(load(9, nullptr, 0, nullptr, &height), ZOVAZ_FAILED);
}

} // namespace
