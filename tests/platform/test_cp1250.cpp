#include "platform/cp1250.h"

#include <gtest/gtest.h>

namespace vektrano::platform {
namespace {

TEST(Cp1250, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(fromQString(toQString(all)), all);
  EXPECT_EQ(utf8ToCp1250(cp1250ToUtf8(all)), all);
}

TEST(Cp1250, LiteralsAreCp1250AndMapToTheirLetters) {
  const std::string text = "Příliš žluťoučký kůň úpěl ďábelské ódy ˙";
  EXPECT_EQ(static_cast<unsigned char>(text[1]), 0xF8);  // ř
  EXPECT_EQ(static_cast<unsigned char>(text.back()), 0xFF);  // the delete mark
  EXPECT_EQ(toQString(text), QString::fromUtf8(u8"Příliš žluťoučký kůň úpěl ďábelské ódy ˙"));
  EXPECT_EQ(cp1250ToUtf8("č"), std::string("\xC4\x8D", 2));
}

TEST(Cp1250, CharactersOutsideTheCodePageBecomeOneQuestionMark) {
  struct Case {
    QString in;
    std::string out;
  } cases[] = {
      {QString::fromUtf8(u8"a\u4e2db"), "a?b"},           // CJK
      {QString::fromUtf8(u8"x\U0001F600y"), "x?y"},        // surrogate pair, one character
      {QString::fromUtf8(u8"€ – ß"), "\x80 \x96 \xDF"},  // present in the code page
  };
  for (const auto& c : cases) EXPECT_EQ(fromQString(c.in), c.out);
}

// Which bytes are read as UTF-8 from another program, and which stay cp1250.
TEST(Cp1250, TextEncodingOfAFileFromOutside) {
  struct Case {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
    std::string cp1250;  // Utf8: the converted text
    int line = 0;        // Utf8Beyond: the line of the first foreign character
  } cases[] = {
      {"ASCII", "JO70GQ;1;Petr;\r\n", TextEncoding::Cp1250, ""},
      {"cp1250 Czech", "Jiří Žďárský;\r\n", TextEncoding::Cp1250, ""},
      {"UTF-8 Czech", "Ji\xC5\x99\xC3\xAD \xC5\xBD\xC4\x8F\xC3\xA1rsk\xC3\xBD;\r\n", TextEncoding::Utf8,
       "Jiří Žďárský;\r\n"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFOK1AB \xE2\x80\x93 \xE2\x82\xAC", TextEncoding::Utf8,
       "OK1AB – €"},
      {"UTF-8 Cyrillic", "a\r\nb\nJi\xC5\x99\xC3\xAD \xD0\xA1\xD0\xB5", TextEncoding::Utf8Beyond, "", 3},
      {"UTF-8 pictograph", "x \xF0\x9F\x98\x80", TextEncoding::Utf8Beyond, "", 1},
      // "PÍŠU" in cp1250 forms a valid UTF-8 combining mark: still cp1250.
      {"cp1250 capitals that form UTF-8", "P\xCD\x8AU;", TextEncoding::Cp1250, ""},
      {"cp1250 that forms a CJK sign", "\xE8\x9A\x9E;", TextEncoding::Cp1250, ""},
      {"cut sequence", "Ji\xC5", TextEncoding::Cp1250, ""},
      {"overlong form", "a\xC0\xAF", TextEncoding::Cp1250, ""},
      {"surrogate", "\xED\xA0\x80", TextEncoding::Cp1250, ""},
  };
  for (const Case& c : cases) {
    const DetectedText d = detectTextEncoding(c.bytes);
    EXPECT_EQ(d.encoding, c.encoding) << c.what;
    EXPECT_EQ(d.cp1250, c.cp1250) << c.what;
    EXPECT_EQ(d.line, c.line) << c.what;
  }
}

}  // namespace
}  // namespace vektrano::platform
