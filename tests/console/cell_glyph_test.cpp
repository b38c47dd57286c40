#include "console/cell_glyph.h"

#include <gtest/gtest.h>

namespace enzsplit {
namespace {

TEST(CellGlyph, SendsPrintableAsciiAsItIs) {
  for (int byte = 32; byte < 127; ++byte) {
    const char c = static_cast<char>(byte);
    EXPECT_EQ(CellGlyph(c, true), std::string_view(&c, 1));
    EXPECT_EQ(CellGlyph(c, false), std::string_view(&c, 1));
  }
}

TEST(CellGlyph, NeverSendsAControlOrHighByteRaw) {
  for (int byte = 0; byte < 256; ++byte) {
    if (byte >= 32 && byte < 127) continue;
    for (bool utf8 : {true, false}) {
      const std::string_view glyph = CellGlyph(static_cast<char>(byte), utf8);
      ASSERT_FALSE(glyph.empty());
      for (char c : glyph) {
        const auto sent = static_cast<unsigned char>(c);
        EXPECT_FALSE(sent < 32 || sent == 127) << "byte " << byte;
        if (!utf8) {
          EXPECT_LT(sent, 128) << "byte " << byte;
        }
      }
    }
  }
}

TEST(CellGlyph, ShowsThePcGlyphsOnAUtf8Terminal) {
  EXPECT_EQ(CellGlyph('\x01', true), "☺");
  EXPECT_EQ(CellGlyph('\x7f', true), "⌂");
  EXPECT_EQ(CellGlyph('\x82', true), "é");
  EXPECT_EQ(CellGlyph('\xc4', true), "─");
  EXPECT_EQ(CellGlyph('\xdb', true), "█");
  EXPECT_EQ(CellGlyph('\0', true), " ");
  EXPECT_EQ(CellGlyph('\x82', false), "?");
}

}  // namespace
}  // namespace enzsplit
