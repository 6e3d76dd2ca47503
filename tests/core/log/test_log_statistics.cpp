// Synonyms, sorting, statistics, column layout and the small utilities.
#include "core/log/log_statistics.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/message.h"
#include "tests/support/temp_dir.h"
#include "tests/support/message_recorder.h"

namespace vektrano {
namespace {

using Recorder = test::MessageRecorder;

// Two pairs, calendar name first and familiar name second; "pepa" is stored in lower case, so the
// "Pepa a Frantík" case shows that matching ignores case.
TabulkaSynonym defaultSynonyms() {
  TabulkaSynonym t;
  t.add("František", "Franta");
  t.add("Josef", "pepa");
  return t;
}

TEST(Synonyms, FamiliarNamesBecomeCalendarNamesOnlyAtAWordEnd) {
  const TabulkaSynonym t = defaultSynonyms();
  struct Case {
    std::string in, out;
  } cases[] = {
      {"franta Novák", "FRANTISEK NOVAK"},
      {"Novák Franta", "NOVAK FRANTISEK"},
      {"Frantová", "FRANTOVA"},          // only the start of a longer word
      {"Pepa a Frantík", "JOSEF A FRANTIK"},
      {"", ""},
  };
  // Each output is upper-cased with its diacritics dropped, and a familiar name is replaced only
  // when it is the whole word, so "Frantová" and "Frantík" keep their own letters; an empty input
  // comes back empty.
  for (const Case& c : cases) EXPECT_EQ(Synonymuj(c.in, t), c.out) << c.in;
}

TEST(Synonyms, EmptyFamiliarNameIsSkippedAndTheTableIsBounded) {
  TabulkaSynonym t;
  // A pair with an empty familiar name is added, yet "kája" still reaches KAREL, matched without
  // regard to case against the stored "Kája".
  t.add("Petr", "");
  t.add("Karel", "Kája");
  EXPECT_EQ(Synonymuj("kája", t), "KAREL");
  // Fills the table from its current count up to kMax: every add up to the limit succeeds, the
  // next one fails, and the count stays at kMax.
  for (int i = t.PocetSynonym(); i < TabulkaSynonym::kMax; ++i) EXPECT_TRUE(t.add("A", "B"));
  EXPECT_FALSE(t.add("C", "D"));
  EXPECT_EQ(t.PocetSynonym(), TabulkaSynonym::kMax);
}

TEST(Utilities, PaddingSemicolonsAndFileSize) {
  // AddNulls pads with zeros on the left to six characters and leaves longer text as it is;
  // odstranstredniky turns every semicolon into a comma, including two in a row.
  EXPECT_EQ(AddNulls("9"), "000009");
  EXPECT_EQ(AddNulls(""), "000000");
  EXPECT_EQ(AddNulls("1234567"), "1234567");
  EXPECT_EQ(odstranstredniky("a;b;;c"), "a,b,,c");
  test::TempDir dir;
  ASSERT_TRUE(platform::writeFileAtomic(dir.file("f"), std::string(1234, 'x')));
  // fsize returns the byte count of a file, and 0 both for a missing path and for a folder.
  EXPECT_EQ(fsize(dir.file("f")), 1234);
  EXPECT_EQ(fsize(dir.file("neni")), 0);
  EXPECT_EQ(fsize(dir.path()), 0);
}

// The grid keeps its title row 0, and the given rows are appended below it from row 1 on.
LogDocument logWith(const std::vector<Grid::Row>& rows) {
  LogDocument log;
  for (const auto& r : rows) log.Denik.appendRow(r);
  return log;
}

// Reads data rows only, from row 1, so the expected vectors list contacts without the title.
std::vector<std::string> column(const LogDocument& log, int c) {
  std::vector<std::string> out;
  for (int r = 1; r < log.Denik.rowCount(); ++r) out.push_back(log.Denik.cell(r, c));
  return out;
}

TEST(Sorting, KeysByColumn) {
  Recorder rec;
  const TabulkaSynonym syn = defaultSynonyms();
  LogDocument log = logWith({
      {"10", "", "", "Zdeněk", "", "JO80GQ", "141", ""},
      {"9", "", "", "Franta Ulrych", "", "", "5", ""},
      {"2", "", "", "Čeněk", "", "jo70gq", "329", ""},
      {"1", "", "", "František Tůma", "", "JN99JM", "-1", ""},
  });
  // "9" before "10" shows that numbers compare by value, not as text; in the km sort below, "-1"
  // comes first.
  Setrid(log, kColCislo, syn);
  EXPECT_EQ(column(log, kColCislo), (std::vector<std::string>{"1", "2", "9", "10"}));
  EXPECT_EQ(log.Denik.cell(0, kColCislo), "poř.");  // titles never move
  Setrid(log, kColKm, syn);
  EXPECT_EQ(column(log, kColKm), (std::vector<std::string>{"-1", "5", "141", "329"}));
  // Neither numeric sort shows a message.
  EXPECT_TRUE(rec.texts.empty());

  Setrid(log, kColLokator, syn);  // empty first; bytes, not letters: 'j' after 'J'
  EXPECT_EQ(column(log, kColLokator), (std::vector<std::string>{"", "JN99JM", "JO80GQ", "jo70gq"}));
  // The keys go through Synonymuj, so "Franta Ulrych" sorts as FRANTISEK ULRYCH right after
  // František Tůma, and "Čeněk" comes first as CENEK.
  Setrid(log, kColVolacka, syn);  // FRANTISEK TUMA < FRANTISEK ULRYCH
  EXPECT_EQ(column(log, kColVolacka),
            (std::vector<std::string>{"Čeněk", "František Tůma", "Franta Ulrych", "Zdeněk"}));
  EXPECT_EQ(log.SetridenoPodle, kColVolacka);
  // Only the locator and call-sign sorts left messages, and the first of them is textTrideni().
  ASSERT_EQ(rec.texts.size(), 2u);
  EXPECT_EQ(rec.texts[0], textTrideni());
  EXPECT_NE(textTrideni().find("(Duplicit)\r\n\r\nUpozornění"), std::string::npos);
}

TEST(Sorting, UnsignedByteOrderAndWholeRowsMove) {
  Grid g(2, 1);
  // Unsigned bytes order these keys as 'A' < 'z' < 0x8A < 0xE1; with signed char, the two high
  // bytes would sort before 'A'.
  for (const char* k : {"\xE1", "z", "\x8A", "A"}) g.appendRow({k, std::string("row ") + k});
  std::vector<int> gaps;
  // Row 0 stays fixed; the key is column 0, and the callback receives the gap of each pass in
  // turn.
  sortGridRows(g, 1, [](const Grid::Row& r) { return r[0]; }, [&](int gap) { gaps.push_back(gap); });
  EXPECT_EQ(g.cell(1, 0), "A");
  EXPECT_EQ(g.cell(2, 0), "z");
  EXPECT_EQ(g.cell(3, 0), "\x8A");  // Š
  EXPECT_EQ(g.cell(4, 0), "\xE1");  // á
  // Column 1 still holds "row " plus its own key in every row, so whole rows moved together.
  for (int r = 1; r < g.rowCount(); ++r) EXPECT_EQ(g.cell(r, 1), "row " + g.cell(r, 0));
  EXPECT_EQ(gaps, (std::vector<int>{5, 2, 1}));
}

TEST(Sorting, CaptionShowsEachPass) {
  Recorder rec;
  LogDocument log = logWith({{"2"}, {"1"}, {"3"}});
  std::vector<std::string> captions;
  // The bracket shows the gap of each pass. In both sorting tests, the first gap equals the grid's
  // row count with its title row: 4 here, 5 in the byte-order test.
  Setrid(log, kColCislo, {}, [&](const std::string& c) { captions.push_back(c); });
  // An empty text at the end: the window's own caption comes back.
  EXPECT_EQ(captions, (std::vector<std::string>{"4 Volaček, třídím : [4]", "4 Volaček, třídím : [2]",
                                                "4 Volaček, třídím : [1]", ""}));
}

// "abc" and "-1" are left out: 141+329+329 = 799 km over 3 contacts, and 799/3 is cut to 266. The
// maximum names the first row holding 329 (Karel, not Jan), with its locator. An empty log gives
// all zeros and no closing bracket.
TEST(Statistics, SumsAverageAndTheFirstLongest) {
  struct Case {
    std::vector<Grid::Row> rows;
    std::string panel;
  } cases[] = {
      {{}, "Celkem: 0 km / 0 spoj=průměr 0 km  [max: 0"},
      {{{"1", "", "", "Petr", "", "JO80GQ", "141", ""},
        {"2", "", "", "Karel", "", "JN99JM", "329", ""},
        {"3", "", "", "Jan", "", "JN99JM", "329", ""},
        {"4", "", "", "X", "", "", "abc", ""},
        {"5", "", "", "Y", "", "", "-1", ""}},
       "Celkem: 799 km / 3 spoj=průměr 266 km  [max: 329 km,Karel JN99JM]"},
  };
  for (const Case& c : cases) {
    LogDocument log = logWith(c.rows);
    prumer(log);
    EXPECT_EQ(log.panel2, c.panel);
  }
}

// Three contacts of two thousand million km each: the total passes INT_MAX
// and the average is taken from the whole total.
TEST(Statistics, TotalBeyondIntMax) {
  LogDocument log = logWith({{"1", "", "", "A", "", "", "2000000000", ""},
                             {"2", "", "", "B", "", "", "2000000000", ""},
                             {"3", "", "", "C", "", "", "2000000001", ""}});
  // 2000000000+2000000000+2000000001 = 6000000001 needs 64 bits; 6000000001/3 = 2000000000, with
  // the remainder dropped. The empty locator leaves "C " in the panel.
  prumer(log);
  EXPECT_EQ(log.CelkemKm, 6000000001LL);
  EXPECT_EQ(log.PrumerKm, 2000000000);
  EXPECT_EQ(log.panel2,
            "Celkem: 6000000001 km / 3 spoj=průměr 2000000000 km  [max: 2000000001 km,C ]");
  EXPECT_EQ(zpravaStatistik(log),
            " Největší dosažená vzdálenost :2000000001 km \r\n\r\n"
            " Celkem km _ _ _ _ _ _ _ _ _ _  : 6000000001 km\r\n\r\n"
            " Celkem spojení _ _ _ _ _ _ _ _ : 3 ks\r\n\r\n"
            " Průměr v km na jedno spojení : 2000000000 km/1");
}

TEST(Layout, ColumnWidths) {
  ColumnOptions o;
  o.Pismo = 1;
  o.sirkaPoznamky = 100;
  o.gridWidth = 800;
  // The fourth width is what remains: 800 − 32 − 42 − 60 − 28 − 73 − 28 − 43 − 100 = 394; the last
  // column takes sirkaPoznamky.
  EXPECT_EQ(SirkySloupcu(o), (std::array<int, 8>{42, 60, 28, 800 - 32 - 42 - 60 - 28 - 73 - 28 - 43 - 100, 28, 73, 43, 100}));
  o.doplndatum = true;
  EXPECT_EQ(SirkySloupcu(o)[kColCas], 170);
  ColumnOptions hidden;
  // With every optional column hidden, the hidden widths become 0, kColCas keeps 1, the sixth
  // column keeps 66, and the fourth gets 500 − 32 − 1 − 66 = 401.
  hidden.zobrporcisl = hidden.zobrdatcas = hidden.Zobrrep = hidden.Zobrvzd = hidden.Zobrpoz = false;
  hidden.gridWidth = 500;
  EXPECT_EQ(SirkySloupcu(hidden), (std::array<int, 8>{0, 1, 0, 500 - 32 - 1 - 66, 0, 66, 0, 0}));
  Grid g(kLogColumns, 1);
  // This overload writes the same widths into the grid's columns.
  SirkySloupcu(g, hidden);
  EXPECT_EQ(g.colWidth(kColCas), 1);
  EXPECT_EQ(g.colWidth(kColKm), 0);
}

TEST(Layout, DuplicateListTakesSixtySixPixels) {
  // 700 gives 428; the first flag takes 66 more (362), and the third takes a further 60 (302).
  EXPECT_EQ(ZobrazDuplicityVyska(false, 700, false), 428);
  EXPECT_EQ(ZobrazDuplicityVyska(true, 700, false), 362);
  EXPECT_EQ(ZobrazDuplicityVyska(true, 700, true), 302);
}

}  // namespace
}  // namespace vektrano
