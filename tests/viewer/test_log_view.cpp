/*
 * Tests the log reader behind the viewer. nactidata reads a log from disk, together with an old
 * description file beside it and with UTF-8 conversion, into a LogView. parseLog builds the same
 * view from text already in memory, and statusLine turns a view into the status text. A Recorder
 * catches the messages raised during a test, so a test can check that nothing was reported. The
 * path and number helpers are checked against their own tables.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/message.h"
#include "tests/support/file_faults.h"
#include "tests/support/temp_dir.h"
#include "viewer/log_view.h"
#include "tests/support/message_recorder.h"

namespace vektrano::palomir {
namespace {

// The folder comes from the VEKTRANO_SOURCE_DIR definition, so the tests read the data files in
// the source tree itself.
std::string fixture(const std::string& name) {
  return std::string(VEKTRANO_SOURCE_DIR) + "/tests/viewer/data/" + name;
}

using Recorder = test::MessageRecorder;

// The title line of a log. Its nine fields end with ';', so any fields after them on the same line
// form the description, as DescriptionLines shows by appending to it.
const std::string kTitles = "JO70GQ;poř.;čas;RV;Volačka;RP;Lokátor;km;pozn;";

TEST(PalomirLog, FixtureGivesGridStatisticsAndDescription) {
  Recorder rec;
  const auto view = nactidata(fixture("expedice.qvl"));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->contacts, 7);
  // Eight rows are the title row plus the seven contacts, which is why row 0 holds the title
  // "Volačka".
  EXPECT_EQ(view->grid.rowCount(), 8);
  EXPECT_EQ(view->grid.cell(0, 3), "Volačka");
  EXPECT_EQ(view->grid.cell(6, 7), ",druhý pokus");
  EXPECT_EQ(view->grid.cell(7, 5), "JN79US");
  // The own locator comes from the log, and FieldsOfALine shows that the last contact line decides
  // it. With the km figures below, 580 km over 7 contacts is 82.86, shown as 82, so the average is
  // truncated.
  EXPECT_EQ(view->ownLocator.value_or(""), "JO70GQ");
  // km 85+85+85+85+240 over all seven contacts; "abc" and the empty cell add
  // nothing; the five-character locator is missing.
  EXPECT_EQ(statusLine(*view), " 7 spoj. [Prům:82 km] [Lok.chybí:1x] [Nej:240 km]");

  // The empty place in the middle keeps its label, the empty note at the
  // end is not shown.
  const std::vector<std::string> expected = {
      "Expedice  : Sněžka 2008", "QTH       : ",      "Lokátor   : JO70SR",
      "Nad mořem : 1602 m",      "Od        : 1.8.2008", "Do        : 3.8.2008",
      "Operátoři : OK1ABC",      "Zápis     : OK1XYZ",   "TRX       : Dragon",
      "ANT       : GP 5/8",      "Druh      : FM",       "Freq      : 27 MHz"};
  EXPECT_EQ(view->description, expected);
  // The flag is set because the header carried description fields, so the placeholder line is not
  // used.
  EXPECT_TRUE(view->descriptionFound);
  EXPECT_TRUE(rec.texts.empty());
}

// Worked cases: 100 km and an empty cell give 100 / 2 = 50. "12x" counts as empty while " 30" is
// read, giving 30 / 2 = 15. Only a six-character locator counts as present, and a line without ';'
// leaves an empty locator, so it counts as missing.
TEST(PalomirLog, StatisticsTable) {
  struct Case {
    const char* name;
    std::string content;
    std::string status;
  };
  const std::vector<Case> cases = {
      {"empty file", "", " 0 spoj. [Prům:0 km] [Lok.chybí:0x] [Nej:0 km]"},
      {"titles only", kTitles + "\r\n", " 0 spoj. [Prům:0 km] [Lok.chybí:0x] [Nej:0 km]"},
      {"empty km counts in n only",
       kTitles + "\r\nJO70GQ;1;10:00;59;A;59;JO70AA;100;;\r\nJO70GQ;2;10:00;59;B;59;JO70AB;;;\r\n",
       " 2 spoj. [Prům:50 km] [Lok.chybí:0x] [Nej:100 km]"},
      {"non-numeric km is like an empty one",
       kTitles + "\r\nJO70GQ;1;;;A;;JO70AA;12x;;\r\nJO70GQ;2;;;B;;JO70AB; 30;;\r\n",
       " 2 spoj. [Prům:15 km] [Lok.chybí:0x] [Nej:30 km]"},
      {"a number beyond int is not a number",
       kTitles + "\r\nJO70GQ;1;;;A;;JO70AA;99999999999;;\r\n",
       " 1 spoj. [Prům:0 km] [Lok.chybí:0x] [Nej:0 km]"},
      {"locators of 5, 7 and 0 characters are missing",
       kTitles + "\nJO70GQ;1;;;A;;JO70A;;;\nJO70GQ;2;;;B;;JO70AAB;;;\nJO70GQ;3;;;C;;;;;\n"
                 "JO70GQ;4;;;D;;JO70AA;;;\n",
       " 4 spoj. [Prům:0 km] [Lok.chybí:3x] [Nej:0 km]"},
      {"a line without ';' gives an empty row", kTitles + "\r\nnic\r\n",
       " 1 spoj. [Prům:0 km] [Lok.chybí:1x] [Nej:0 km]"},
      {"last line without its end", kTitles + "\r\nJO70GQ;1;;;A;;JO70AA;7;;",
       " 1 spoj. [Prům:7 km] [Lok.chybí:0x] [Nej:7 km]"},
  };
  for (const auto& c : cases) {
    const LogView v = parseLog(c.content);
    EXPECT_EQ(statusLine(v), c.status) << c.name;
    // Even an empty file yields a grid with at least one row.
    EXPECT_GE(v.grid.rowCount(), 1) << c.name;
  }
}

// The first field of a contact line is the own locator and gets no grid column, so field n lands
// in column n - 1. "navíc" has no closing ';' and is dropped, and "X;2;" fills only column 0.
TEST(PalomirLog, FieldsOfALine) {
  // Text behind the last ";" is lost; missing cells stay empty.
  const LogView v = parseLog(kTitles + "\r\nOK0AA;1;10:00;59;Jan;59;JO70AA;5;pozn;navíc\r\nX;2;\r\n");
  EXPECT_EQ(v.grid.cell(1, 7), "pozn");
  EXPECT_EQ(v.grid.cell(2, 0), "2");
  EXPECT_EQ(v.grid.cell(2, 1), "");
  EXPECT_EQ(v.ownLocator.value_or(""), "X");  // the label shows the last line's
  EXPECT_EQ(v.grid.colCount(), kColumns);
}

// The fields after the titles become labelled lines, at most thirteen of them. An empty last field
// is dropped, while an empty field in the middle keeps its label. No fields at all gives the
// single placeholder line.
TEST(PalomirLog, DescriptionLines) {
  struct Case {
    const char* name;
    std::string header;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"no description", kTitles, {"Popis deníku nebyl nalezen..."}},
      {"all thirteen", kTitles + "a;b;c;d;e;f;g;h;i;j;k;l;m;",
       {"Expedice  : a", "QTH       : b", "Lokátor   : c", "Nad mořem : d", "Od        : e",
        "Do        : f", "Operátoři : g", "Zápis     : h", "TRX       : i", "ANT       : j",
        "Druh      : k", "Freq      : l", "Poznámka  : m"}},
      {"last empty field not shown, middle one shown", kTitles + "a;;c;",
       {"Expedice  : a", "QTH       : ", "Lokátor   : c"}},
      {"only empty fields but the last", kTitles + ";;", {"Expedice  : "}},
      {"fields after the thirteenth ignored",
       kTitles + "a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;",
       {"Expedice  : a", "QTH       : b", "Lokátor   : c", "Nad mořem : d", "Od        : e",
        "Do        : f", "Operátoři : g", "Zápis     : h", "TRX       : i", "ANT       : j",
        "Druh      : k", "Freq      : l", "Poznámka  : m"}},
  };
  for (const auto& c : cases) {
    const LogView v = parseLog(c.header + "\r\n");
    EXPECT_EQ(v.description, c.lines) << c.name;
    // The flag is false exactly when the placeholder line stands first.
    EXPECT_EQ(v.descriptionFound, c.lines.front() != "Popis deníku nebyl nalezen...") << c.name;
  }
}

// stary.exp lies beside stary.qvl, so its lines replace the header's description and bring their
// own labels ("Exp", "Loc").
TEST(PalomirLog, OldDescriptionFileReplacesTheHeader) {
  Recorder rec;
  const auto view = nactidata(fixture("stary.qvl"));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->contacts, 1);
  ASSERT_EQ(view->description.size(), 12u);  // the thirteenth line is not shown
  EXPECT_EQ(view->description[0], "Exp       : Polom");
  EXPECT_EQ(view->description[2], "Loc       : JO70XX");
  EXPECT_EQ(view->description[7], "Tým       : OK1TM");
  EXPECT_EQ(view->description[10], "DRUH      : AM");
  EXPECT_EQ(view->description[11], "Freq      : 26-28 MHz");
  EXPECT_TRUE(view->descriptionFound);
  EXPECT_TRUE(rec.texts.empty());
  // The viewer writes nothing: the old description stays where it was.
  EXPECT_TRUE(platform::fileExists(fixture("stary.exp")));
}

// expPath swaps the extension, so an upper-case ".QVL" still finds "den.exp". That file's single
// line wins over the header's "a;b".
TEST(PalomirLog, OldDescriptionFileOverHeader) {
  test::TempDir dir;
  const std::string log = dir.file("den.QVL");
  ASSERT_TRUE(platform::writeFileAtomic(log, kTitles + "a;b;\r\n"));
  ASSERT_TRUE(platform::writeFileAtomic(dir.file("den.exp"), "Jiná\r\n"));
  {
    const auto v = nactidata(log);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->description, std::vector<std::string>{"Exp       : Jiná"});
  }
}

// An old description file that stands but cannot be read is named with the
// reason, not as missing; the log itself is shown.
TEST(PalomirLog, UnreadableDescriptionFileIsNotCalledMissing) {
  Recorder rec;
  test::TempDir dir;
  test::FileFaults faults;
  const std::string log = dir.file("den.qvl");
  ASSERT_TRUE(platform::writeFileAtomic(log, kTitles + "\r\nJO70GQ;1;a;b;Petr;c;JO80GQ;;;\r\n"));
  ASSERT_TRUE(platform::writeFileAtomic(dir.file("den.exp"), "Jiná\r\n"));
  // Opening any path ending in ".exp" now fails with EACCES. The log's own open is unaffected, so
  // one contact is still read.
  faults.fail(platform::FileStep::Open, EACCES, ".exp");
  const auto v = nactidata(log);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->contacts, 1);
  EXPECT_EQ(rec.texts, std::vector<std::string>{"Soubor " + dir.file("den.exp") +
                                                " nelze načíst :\r\n\r\nK přečtení souboru chybí oprávnění."});
}

// A log in UTF-8 shows as the same log in cp1250 would; one with characters
// cp1250 has no place for is not read, and the reason says why.
TEST(PalomirLog, Utf8LogIsShownConvertedOrRefused) {
  // The two fixtures hold the same log in two encodings, so after conversion their grids and
  // descriptions must match. Only fromUtf8 tells them apart.
  const auto cp1250 = nactidata(fixture("expedice.qvl"));
  const auto utf8 = nactidata(fixture("utf8.qvl"));
  ASSERT_TRUE(cp1250 && utf8);
  EXPECT_FALSE(cp1250->fromUtf8);
  EXPECT_TRUE(utf8->fromUtf8);
  EXPECT_EQ(utf8->grid.rows(), cp1250->grid.rows());
  EXPECT_EQ(utf8->description, cp1250->description);
  EXPECT_NE(utf8LogMessage("/d/utf8.qvl").find("UTF-8"), std::string::npos);

  std::string reason;
  // A refused log returns an empty result, and the reason goes to the out-parameter, naming the
  // offending line.
  EXPECT_FALSE(nactidata(fixture("utf8_azbuka.qvl"), &reason));
  EXPECT_NE(reason.find("UTF-8 a na řádku 3"), std::string::npos) << reason;
}

// A missing log gives an empty result and raises no message of its own.
TEST(PalomirLog, MissingLogReadsNothingAndSaysNothing) {
  Recorder rec;
  test::TempDir dir;
  EXPECT_FALSE(nactidata(dir.file("neni.qvl")));
  EXPECT_TRUE(rec.texts.empty());
}

// The extension test ignores case and looks only at the last path component's final suffix.
// Backslash paths count, and an empty path is not a log. expPath appends ".exp" when the name has
// no suffix, ignoring a dot in the folder name.
TEST(PalomirLog, ArgumentChecks) {
  struct Case {
    const char* path;
    bool log;
  };
  const Case cases[] = {{"/data/den.qvl", true},   {"/data/den.QVL", true},
                        {"/data/den.Qvl", true},   {"den.qvl", true},
                        {"/data/den.csv", false},  {"/data/den", false},
                        {"/data.qvl/den", false},  {"/data/den.qvl.bak", false},
                        {"C:\\deniky\\den.qvl", true}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(hasLogExtension(c.path), c.log) << c.path;

  EXPECT_EQ(expPath("/data/den.qvl"), "/data/den.exp");
  EXPECT_EQ(expPath("/data.x/den"), "/data.x/den.exp");
  EXPECT_EQ(fileNameOnly("/data/den.qvl"), "den.qvl");
  EXPECT_EQ(fileNameOnly("C:\\d\\den.qvl"), "den.qvl");
}

// Leading blanks and one sign are accepted. Trailing or inner blanks, decimals, hex and values
// outside 32-bit int are rejected: "2147483648" is one past the largest int.
TEST(PalomirLog, WholeNumbers) {
  EXPECT_EQ(wholeNumber("85"), 85);
  EXPECT_EQ(wholeNumber("  85"), 85);
  EXPECT_EQ(wholeNumber("-1"), -1);
  EXPECT_EQ(wholeNumber("+7"), 7);
  EXPECT_EQ(wholeNumber("2147483647"), 2147483647);
  // Written as a difference because the literal 2147483648 does not fit in int.
  EXPECT_EQ(wholeNumber("-2147483648"), -2147483647 - 1);
  for (const char* bad : {"", " ", "-", "8 5", "85 ", "12.5", "abc", "2147483648", "0x10"})
    EXPECT_FALSE(wholeNumber(bad)) << bad;
}

}  // namespace
}  // namespace vektrano::palomir
