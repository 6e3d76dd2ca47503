// Texts here are cp1250 bytes: the compiler turns the Czech literals into the
// code page, so every expectation below is byte-exact.
#include "core/base/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vektrano {
namespace {

// Keyboard options are written as {Czech, Slovak} flags, as kCzech and kSlovak show; kNone sets
// neither and kBoth sets both.
constexpr KeyboardOptions kNone{};
constexpr KeyboardOptions kCzech{true, false};
constexpr KeyboardOptions kSlovak{false, true};
constexpr KeyboardOptions kBoth{true, true};

// Comparing as unsigned char keeps cp1250 letters above 127 in the same 0 to 255 range as the loop
// counters below, and failure messages print them as positive numbers.
unsigned char byte(char c) { return static_cast<unsigned char>(c); }

// The loop checks all 256 byte values. isChar accepts only upper-case ASCII 'A' to 'Z' and isNum
// only '0' to '9', so lower-case and accented letters count as neither.
TEST(TextChars, LetterAndDigitTestsAreAsciiOnly) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    EXPECT_EQ(isChar(c), b >= 'A' && b <= 'Z') << b;
    EXPECT_EQ(isNum(c), b >= '0' && b <= '9') << b;
  }
  EXPECT_FALSE(isChar('Á'));
  EXPECT_FALSE(isChar('a'));
}

// Each row gives one input and the expected results of three removals: asterisks dropped, every
// blank dropped, and runs of blanks cut to one. For example, "  *Ž* ř  " keeps a single blank at
// each end.
TEST(TextRemovals, AsterisksBlanksAndRunsOfBlanks) {
  struct Case {
    std::string in, noStars, noBlanks, singleBlanks;
  } cases[] = {
      {"", "", "", ""},
      {"a   b ", "a   b ", "ab", "a b "},  // a single trailing blank stays
      {"  *Ž* ř  ", "  Ž ř  ", "*Ž*ř", " *Ž* ř "},
      {"***", "", "***", "***"},
      {" ", " ", "", " "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VyhodHvezdicky(c.in), c.noStars) << c.in;
    EXPECT_EQ(vyhodmezery(c.in), c.noBlanks) << c.in;
    EXPECT_EQ(vyhoddvojmezery(c.in), c.singleBlanks) << c.in;
  }
}

// JeReport accepts any word made only of digits and dashes, the empty word included, but rejects
// exactly "--". "---" still passes, and a blank, plus sign or letter makes the word no report.
TEST(TextReport, DigitsAndDashesButNotTheDoubleDash) {
  struct Case {
    const char* word;
    bool report;
  } cases[] = {
      {"5-9", true}, {"59", true},  {"-", true},    {"---", true}, {"", true},
      {"--", false}, {"59a", false}, {"5 9", false}, {"5+9", false}, {"č9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(JeReport(c.word), c.report) << '"' << c.word << '"';
}

// prevod upper-cases ASCII and turns digit-row letters into digits. The letters shared by both
// keyboards convert always, ě and ř only with the Czech option, and ľ, ĺ and ť only with the
// Slovak one.
TEST(TextPrevod, DigitRowLettersBecomeDigitsByKeyboard) {
  struct Case {
    std::string in;
    KeyboardOptions keyboard;
    std::string out;
  } cases[] = {
      {"", kNone, ""},
      {"jo70gq", kNone, "JO70GQ"},
      {"+ščžýáíé", kNone, "13467890"},
      {"+ŠČŽÝÁÍÉ", kNone, "13467890"},
      {"ěĚřŘ", kNone, "ěĚřŘ"},  // Czech-only letters stay, not upper-cased
      {"ěĚřŘ", kCzech, "2255"},
      {"+ščřž", kCzech, "13456"},
      {"ľĹťŤ", kNone, "ľĹťŤ"},
      {"ľĹťŤ", kSlovak, "2255"},
      {"ľĹťŤ", kCzech, "ľĹťŤ"},
      {"ěřľť", kSlovak, "ěř25"},
      {"ěřľťĽĺ", kBoth, "252522"},
      // The letters of 2 in either case, as typed and as lower-cased by the line.
      {"ľĽĺĹ", kSlovak, "2222"},
      {"ľĽĺĹ", kCzech, "ľĽĺĹ"},
      {"ľĽĺĹ", kNone, "ľĽĺĹ"},
      {"jnťĺaa", kSlovak, "JN52AA"},
      {"JNŤĹAA", kSlovak, "JN52AA"},
      {"JNŤĽAA", kSlovak, "JN52AA"},
      {"úůäóň", kBoth, "úůäóň"},      // accented letters outside the table
      {"5-9 ok1abc", kNone, "5-9 OK1ABC"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(prevod(c.in, c.keyboard), c.out) << c.in;
    // Each byte becomes one byte, so the output length always equals the input length.
    EXPECT_EQ(prevod(c.in, c.keyboard).size(), c.in.size());
  }
  EXPECT_EQ(prevod("\xBE\xC5", kSlovak), "22");  // ľ is 190, Ĺ is 197
}

// PrevodJenNaVelke upper-cases, drops the diacritics of the letters in its table and turns W into
// V and Y into I. "Vyšší Brod" becomes "VISSI BROD", while Ä, Ô, Ŕ, ß and Polish letters pass
// unchanged.
TEST(TextFolding, SearchFoldingDropsDiacriticsAndMergesWAndY) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"Vyšší Brod", "VISSI BROD"},
      {"Wiki", "VIKI"},
      {"WwYyÍÝíýŠšŤťŽžĽľĹĺÁáäČčÉĚéěĎďŇňÓóôŘŕřŮÚůú",
       "VVIIIIIISSTTZZLLLLAAACCEEEEDDNNOOORRRUUUU"},
      {"ÄÔŔ", "ÄÔŔ"},  // upper-case letters without a fold stay
      {"ß ąłś öü", "ß ąłś öü"},
      {"Žďár nad Sázavou 2", "ZDAR NAD SAZAVOU 2"},
      {"ok1-xyz/p", "OK1-XIZ/P"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrevodJenNaVelke(c.in), c.out) << c.in;
}

// VelkyZnak and PrevodNaMale use their own sixteen-pair table of accented letters besides ASCII.
// Upper-case input stays upper-case, and letters outside the table keep their case both ways.
TEST(TextCase, OwnUpperAndLowerCaseTables) {
  const std::string lower = "áčďéěíĺňóřšťúůýž";
  const std::string upper = "ÁČĎÉĚÍĹŇÓŘŠŤÚŮÝŽ";
  // The index loop relies on each letter being one byte; otherwise lower[i] and upper[i] would no
  // longer be a pair.
  ASSERT_EQ(lower.size(), 16u);
  for (std::size_t i = 0; i < lower.size(); ++i) {
    EXPECT_EQ(byte(VelkyZnak(lower[i])), byte(upper[i])) << i;
    EXPECT_EQ(byte(VelkyZnak(upper[i])), byte(upper[i])) << i;
  }
  EXPECT_EQ(PrevodNaMale(upper), lower);
  EXPECT_EQ(PrevodNaMale("PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ Úpěl ĎÁBELSKÉ ÓDY"), "příliš žluťoučký kůň úpěl ďábelské ódy");

  // Letters outside the two lists keep their case, both ways.
  for (char c : std::string("äÄôÔŕŔľĽłŁśŚźŹżŻßöÖüÜ")) {
    EXPECT_EQ(byte(VelkyZnak(c)), byte(c));
    EXPECT_EQ(byte(PrevodNaMale(std::string(1, c))[0]), byte(c));
  }
  // Every byte that is no letter of either list goes through unchanged.
  const std::string letters = lower + upper;
  // All 256 byte values are scanned, skipping the ASCII letters and the 32 listed ones. Every
  // other byte must come back unchanged from both functions.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || letters.find(c) != std::string::npos)
      continue;
    EXPECT_EQ(byte(VelkyZnak(c)), b);
    EXPECT_EQ(byte(PrevodNaMale(std::string(1, c))[0]), b);
  }
  EXPECT_EQ(VelkyZnak('q'), 'Q');
  EXPECT_EQ(PrevodNaMale(""), "");
}

// A digit becomes the letter on its key. With the Czech option 2 and 5 give Ě/ě and Ř/ř, without
// it Ĺ/ĺ and Ť/ť, and the other digits are the same either way. Non-digits such as 'a' or 'é' pass
// through.
TEST(TextDigitRow, DigitsBecomeTheirKeyboardLetters) {
  struct Case {
    char digit;
    char upperCz, lowerCz, upperOther, lowerOther;
  } cases[] = {
      {'0', 'É', 'é', 'É', 'é'}, {'1', '+', '+', '+', '+'}, {'2', 'Ě', 'ě', 'Ĺ', 'ĺ'},
      {'3', 'Š', 'š', 'Š', 'š'}, {'4', 'Č', 'č', 'Č', 'č'}, {'5', 'Ř', 'ř', 'Ť', 'ť'},
      {'6', 'Ž', 'ž', 'Ž', 'ž'}, {'7', 'Ý', 'ý', 'Ý', 'ý'}, {'8', 'Á', 'á', 'Á', 'á'},
      {'9', 'Í', 'í', 'Í', 'í'}, {'a', 'a', 'a', 'a', 'a'}, {'é', 'é', 'é', 'é', 'é'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(byte(CisloNaVelke(c.digit, kCzech)), byte(c.upperCz)) << c.digit;
    EXPECT_EQ(byte(CisloNaMale(c.digit, kCzech)), byte(c.lowerCz)) << c.digit;
    EXPECT_EQ(byte(CisloNaVelke(c.digit, kBoth)), byte(c.upperCz)) << c.digit;
    // Only the Czech option is consulted.
    for (const KeyboardOptions& k : {kNone, kSlovak}) {
      EXPECT_EQ(byte(CisloNaVelke(c.digit, k)), byte(c.upperOther)) << c.digit;
      EXPECT_EQ(byte(CisloNaMale(c.digit, k)), byte(c.lowerOther)) << c.digit;
    }
  }
  // The raw byte values pin the results without relying on how the literal rows above were
  // encoded.
  EXPECT_EQ(byte(CisloNaMale('2', kNone)), 229);
  EXPECT_EQ(byte(CisloNaVelke('2', kNone)), 197);
}

// JeVyjimkaLokatoru compares the word with each list entry byte for byte, so case and length must
// agree, and an empty list matches nothing.
TEST(TextExceptions, LocatorExceptionWordsMatchExactly) {
  const std::vector<std::string> words = {"Sněžka", "JO70GQ", ""};
  EXPECT_TRUE(JeVyjimkaLokatoru("Sněžka", words));
  EXPECT_TRUE(JeVyjimkaLokatoru("JO70GQ", words));
  EXPECT_FALSE(JeVyjimkaLokatoru("SNĚŽKA", words));
  EXPECT_FALSE(JeVyjimkaLokatoru("Sněžk", words));
  EXPECT_FALSE(JeVyjimkaLokatoru("JO70GQ", {}));
}

// upravvolacku capitalises each word, removes asterisks and surplus blanks, and moves a "(...)"
// part to the end in upper case with its asterisks kept. When no ")" follows the "(", there is no
// bracket part.
TEST(TextCallSign, UpravvolackuCapitalisesWordsAndTheBracket) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"PETR novak* (okres)", "Petr Novak (OKRES)"},
      {"zr-12*", "Zr-12"},
      {"(abc", "(abc"},                            // no closing bracket
      {"a) b (c)", "A) B (c)"},                     // ")" before "(": no bracket part
      {"jan (ždár*) novák", "Jan Novák (ŽDÁR*)"},  // the bracket goes to the end, its "*" stays
      {"  ČESKÝ   krumlov  ", "Český Krumlov"},
      {"šárka ěřík", "Šárka Ěřík"},
      {"   ", ""},
      {"() x", "X ()"},
  };
  for (const auto& c : cases) EXPECT_EQ(upravvolacku(c.in), c.out) << c.in;
}

// 300 numbered words with a trailing blank must come back capitalised, single-spaced and without
// the trailing blank, so no word may be lost however long the text is.
TEST(TextCallSign, UpravvolackuKeepsEveryWordOfALongText) {
  std::string in, out;
  for (int i = 0; i < 300; ++i) {
    in += "slovo" + std::to_string(i) + " ";
    out += (i ? " Slovo" : "Slovo") + std::to_string(i);
  }
  EXPECT_EQ(upravvolacku(in), out);
}

// Note words begin with ".". vyhodtecky drops them, navaltecky keeps only them, and ponechtecky
// keeps those before a "/p" followed by a blank. OcistiVolacku drops them and keeps only what
// follows a "/p", as "ok1abc/p Jan .x" giving "Jan" shows.
TEST(TextNotes, NoteWordsRemovedKeptAndCleaned) {
  struct Case {
    std::string in, without, only, beforeP, callSign;
  } cases[] = {
      // text, vyhodtecky, navaltecky, ponechtecky, OcistiVolacku
      {"", "", "", "", ""},
      {"Petr .pozdě .#_dupl_3", "Petr", ".pozdě .#_dupl_3", ".pozdě .#_dupl_3 ", "Petr"},
      {"Petr /p .x", "Petr /p", ".x", " ", ""},
      {".x Petr", "Petr", ".x", ".x ", "Petr"},
      {"OK1ABC .azimut_120  Jan", "OK1ABC Jan", ".azimut_120", ".azimut_120 ", "OK1ABC Jan"},
      {"a.b .c", "a.b", ".c", ".c ", "a.b"},  // a "." inside a word is no note
      {". .", "", ". .", ". . ", ""},
      {"Jan", "Jan", "", " ", "Jan"},
      {".", "", "", "", "."},  // too short for the note routines that need two
      {"x", "x", "", "", "x"},
      {"ok1abc/p Jan .x", "ok1abc/p Jan", ".x", " ", "Jan"},
      {"Jan .a /p .b", "Jan /p", ".a .b", ".a ", ""},
      {"a /m b /p c", "a /m b /p c", "", " ", "c"},
      {"  .x  ", "", ".x", ".x ", ""},
      {"Žďár .č", "Žďár", ".č", ".č ", "Žďár"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vyhodtecky(c.in), c.without) << '"' << c.in << '"';
    EXPECT_EQ(navaltecky(c.in), c.only) << '"' << c.in << '"';
    EXPECT_EQ(ponechtecky(c.in), c.beforeP) << '"' << c.in << '"';
    EXPECT_EQ(OcistiVolacku(c.in), c.callSign) << '"' << c.in << '"';
  }
}

// vyhoddatum removes a "[...]" part and every blank. Without a closing bracket, or with "]" before
// "[", only the blanks go.
TEST(TextDate, VyhoddatumKeepsTheTimeAlone) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"[9.12.2026] 10:15", "10:15"},
      {"10:15", "10:15"},
      {" 10:15 [9.12.2026]", "10:15"},
      {"[9.12.2026 10:15", "[9.12.202610:15"},  // no closing bracket
      {"] 10 [", "]10["},
  };
  for (const auto& c : cases) EXPECT_EQ(vyhoddatum(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vektrano
