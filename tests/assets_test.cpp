// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture that a window of the game shows has its bitmap in assets/, in
// the size and depth the layout gives it; the pictures listed as the same as
// another are the same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "app/World.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"

namespace drommelby::test {
namespace {

// Checks the bitmap files against the layouts. The test builds the game world without starting it,
// reads each form's bitmaps whole and compares header fields with the layout's size and depth. The
// names gathered on the way then serve to check the list of identical pictures.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, which the size check in the test turns
    // into a failure.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number of up to four bytes, starting from the highest: the bytes 36 04
// give 0x04, then 0x0436, or 1078. The caller must make sure the range lies inside the string.
std::uint32_t le(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

TEST(AssetsTest, EveryPictureOfTheWorldHasItsBitmapInItsSizeAndDepth) {
    HeadlessFront front;
    Game game(front, world());
    const Runtime& rt = game.runtime();
    std::set<std::string> named;
    for (int f = 0; f < rt.formCount(); ++f)
        for (const AssetSpec& a : bitmapsOf(rt.form(f))) {
            const std::string file = std::string(DROMMELBY_ASSETS) + "/" + a.name + ".bmp";
            SCOPED_TRACE(file);
            named.insert(a.name);
            const std::string bmp = readFile(file);
            // 54 is the 14-byte file header plus the 40-byte info header, so the reads below stay
            // in bounds.
            ASSERT_GE(bmp.size(), 54u) << "missing or cut short";
            ASSERT_EQ(bmp.substr(0, 2), "BM");
            ASSERT_EQ(le(bmp, 14, 4), 40u) << "a plain BITMAPINFOHEADER";
            EXPECT_EQ(le(bmp, 18, 4), static_cast<std::uint32_t>(a.width));
            EXPECT_EQ(le(bmp, 22, 4), static_cast<std::uint32_t>(a.height));
            EXPECT_EQ(le(bmp, 28, 2), static_cast<std::uint32_t>(a.bitsPerPixel));
            EXPECT_EQ(le(bmp, 2, 4), bmp.size()) << "the file's own length";
        }
    // Keeps the loop from passing on an almost empty world; a name used twice counts once.
    EXPECT_GT(named.size(), 50u);

    std::istringstream sameAs(readFile(DROMMELBY_SAME_AS));
    int pairs = 0;
    for (std::string line; std::getline(sameAs, line);) {
        // The comment is cut off first, so a colon inside it is not taken for the separator.
        line = line.substr(0, line.find('#'));
        const auto colon = line.find(':');
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        ASSERT_NE(colon, std::string::npos) << line;
        auto trim = [](std::string s) {
            s.erase(0, s.find_first_not_of(' '));
            s.erase(s.find_last_not_of(' ') + 1);
            return s;
        };
        const std::string name = trim(line.substr(0, colon)), other = trim(line.substr(colon + 1));
        // Needed beside the comparison below, since two missing files would both read as empty and
        // compare equal.
        EXPECT_TRUE(named.count(name) && named.count(other)) << line;
        EXPECT_EQ(readFile(std::string(DROMMELBY_ASSETS) + "/" + name + ".bmp"),
                  readFile(std::string(DROMMELBY_ASSETS) + "/" + other + ".bmp"))
            << line;
        ++pairs;
    }
    // A missing or empty list yields no pairs and fails here.
    EXPECT_GT(pairs, 0) << DROMMELBY_SAME_AS;
}

}  // namespace
}  // namespace drommelby::test
