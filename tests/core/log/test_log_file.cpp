// The qvl log file: byte-exact writer and reader, the commands around them,
// the old-version conversions and the crash backup.
#include "core/log/log_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "core/log/log_statistics.h"
#include "platform/files.h"
#include "platform/message.h"
#include "tests/support/file_faults.h"
#include "tests/support/temp_dir.h"
#include "tests/support/message_recorder.h"

namespace vektrano {
namespace {

using platform::readWholeFile;
using test::TempDir;

using Recorder = test::MessageRecorder;

const std::string kTitles = "poř.;čas;RV;Volačka;RP;Lokátor;km;pozn;";

// Reads a fixture from the source tree. A missing file records a non-fatal failure naming it and
// yields an empty string, so the test goes on and fails at its comparisons.
std::string fixture(const std::string& name) {
  auto d = readWholeFile(std::string(VEKTRANO_SOURCE_DIR) + "/tests/core/log/data/log/" + name);
  EXPECT_TRUE(d) << name;
  return d.value_or("");
}

// ASSERT_TRUE in a void helper returns only from the helper. The fatal failure is still recorded,
// but the calling test keeps running.
void writeFile(const std::string& path, const std::string& data) {
  ASSERT_TRUE(platform::writeFileAtomic(path, data));
}

// Builds one 8-cell contact row in title-column order: number, fixed time "07:05", report "59",
// call, report "57", locator, km and note.
Grid::Row contact(const std::string& n, const std::string& call, const std::string& loc,
                  const std::string& km, const std::string& note = "") {
  return {n, "07:05", "59", call, "57", loc, km, note};
}

TEST(LogFormat, TitleOnlyLogIsOneLineOf22Fields) {
  LogDocument log;
  // The expected title line has 22 fields: the default own locator JO70GQ, the 8 titles and 13
  // empty description fields, each ended by ';'.
  EXPECT_EQ(formatLog(log), "JO70GQ;" + kTitles + std::string(13, ';') + "\r\n");
}

TEST(LogFormat, ContactRowsDescriptionAndDiacriticsByteExact) {
  LogDocument log;
  log.PopisExpedice[0] = "Sněžka";
  log.PopisExpedice[12] = "vítr; mráz";  // ";" would shift every later field
  log.Denik.appendRow(contact("1", "Šárka Žďárská", "JO80GQ", "141", ",pěkné"));
  // Description 0 directly follows the titles. Fields 1 to 11 are empty, which gives 11
  // semicolons. Field 12 has its ';' written as ','.
  const std::string expected = "JO70GQ;" + kTitles + "Sněžka;" + std::string(11, ';') +
                               "vítr, mráz;\r\n"
                               "JO70GQ;1;07:05;59;Šárka Žďárská;57;JO80GQ;141;,pěkné;\r\n";
  EXPECT_EQ(formatLog(log), expected);
  // cp1250 bytes, not UTF-8: Š is 0x8A, ž 0x9E.
  EXPECT_NE(expected.find("\x8A\xE1rka"), std::string::npos);
  EXPECT_NE(expected.find("Sn\xEC\x9Eka"), std::string::npos);
}

TEST(LogFormat, SemicolonsAndLineBreaksInCellsCannotShiftFields) {
  LogDocument log;
  log.lokportable = "JO;0GQ";
  log.Denik.appendRow(contact("1", "a;b", "JO80GQ", "141", ",x\r\ny"));
  const std::string out = formatLog(log);
  // The title line is cut off at its CRLF. The ';' in the own locator and in the call become ','.
  // The CR and the LF in the note each become one space, so ",x\r\ny" is written as ",x  y".
  EXPECT_EQ(out.substr(out.find("\r\n") + 2), "JO,0GQ;1;07:05;59;a,b;57;JO80GQ;141;,x  y;\r\n");
}

TEST(LogFormat, TargetAndBackupNames) {
  // Names the writer derives. A .qvl name keeps its case. A .csv name of either case turns into
  // .qvl. A name without an extension gets .qvl added. The backup name always ends in lower-case
  // .bak. In "/d.x/denik", the dot in the folder is not taken as an extension.
  struct Case {
    std::string name, target, backup;
  } cases[] = {
      {"/d/denik.qvl", "/d/denik.qvl", "/d/denik.bak"},
      {"/d/DENIK.QVL", "/d/DENIK.QVL", "/d/DENIK.bak"},
      {"/d/stary.csv", "/d/stary.qvl", "/d/stary.bak"},
      {"/d/stary.CSV", "/d/stary.qvl", "/d/stary.bak"},
      {"/d/zaloha_9_12_2026_7_05_09", "/d/zaloha_9_12_2026_7_05_09.qvl",
       "/d/zaloha_9_12_2026_7_05_09.bak"},
      {"/d.x/denik", "/d.x/denik.qvl", "/d.x/denik.bak"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(logTargetName(c.name), c.target) << c.name;
    EXPECT_EQ(logBackupName(c.name), c.backup) << c.name;
  }
}

TEST(LogWriter, SecondWriteKeepsThePreviousAsBak) {
  TempDir dir;
  Recorder rec;
  LogDocument log;
  // A stale .bak is already there, so the test can show that it is replaced and not kept.
  writeFile(dir.file("denik.bak"), "very old");
  log.Denik.appendRow(contact("1", "Petr", "JO80GQ", "141"));
  ASSERT_TRUE(ulozdata(log, dir.file("denik.qvl")));
  const std::string first = *readWholeFile(dir.file("denik.qvl"));
  log.Denik.appendRow(contact("2", "Karel", "JO60GQ", "141"));
  ASSERT_TRUE(ulozdata(log, dir.file("denik.qvl")));
  // After the second save, .bak holds the bytes of the first save, that is, the file as it was
  // just before the latest write.
  EXPECT_EQ(*readWholeFile(dir.file("denik.bak")), first);
  EXPECT_EQ(*readWholeFile(dir.file("denik.qvl")), formatLog(log));
  // Successful saves show no message.
  EXPECT_TRUE(rec.texts.empty());
}

TEST(LogWriter, CsvNameWritesQvlAndUpperCaseQvlStaysOneFile) {
  TempDir dir;
  LogDocument log;
  writeFile(dir.file("stary.qvl"), "previous");
  // Given a .csv name, the existing stary.qvl is moved to stary.bak and the log goes to stary.qvl.
  // No .csv file is created.
  ASSERT_TRUE(ulozdata(log, dir.file("stary.csv")));
  EXPECT_EQ(*readWholeFile(dir.file("stary.bak")), "previous");
  EXPECT_EQ(*readWholeFile(dir.file("stary.qvl")), formatLog(log));
  EXPECT_FALSE(platform::fileExists(dir.file("stary.csv")));

  // An upper-case .QVL name is written as given. No lower-case sibling appears next to it.
  ASSERT_TRUE(ulozdata(log, dir.file("DENIK.QVL")));
  EXPECT_TRUE(platform::fileExists(dir.file("DENIK.QVL")));
  EXPECT_FALSE(platform::fileExists(dir.file("DENIK.qvl")));
}

TEST(LogWriter, RecalculatesBeforeWriting) {
  TempDir dir;
  LogDocument log;
  log.Denik.appendRow(contact("1", "petr", "jo 80 gq", "", "abc def"));
  ASSERT_TRUE(ulozdata(log, dir.file("d.qvl")));
  const std::string out = *readWholeFile(dir.file("d.qvl"));
  // The expected line shows what the save recalculated: "petr" becomes "Petr", "jo 80 gq" becomes
  // "JO80GQ", the empty km is filled with 141 from JO70GQ, and the note "abc def" becomes ",abc
  // ,def".
  EXPECT_NE(out.find("JO70GQ;1;07:05;59;Petr;57;JO80GQ;141;,abc ,def;\r\n"), std::string::npos) << out;
}

TEST(LogWriter, EmptyNameWritesNothing) {
  TempDir dir;
  Recorder rec;
  LogDocument log;
  EXPECT_FALSE(ulozdata(log, ""));
  // The empty name must not turn into a ".qvl" file in the working directory.
  EXPECT_FALSE(platform::fileExists(".qvl"));
  EXPECT_TRUE(rec.texts.empty());
}

// Every file the writer fails to write, the log and the crash backup by
// each of its entries, is named in the writer's own message.
TEST(LogWriter, EveryFailedFileIsReportedInTheWritersWords) {
  struct Case {
    const char* what;
    std::string log, zaloha;  // under the test folder; "chybi/" does not exist
    std::function<void(LogDocument&, const std::string& zaloha)> write;
    // The path the message must name. For a .csv log this is the derived .qvl name, the file that
    // was actually tried.
    std::string failed;
  } cases[] = {
      {"ulozdata", "chybi/denik.qvl", "", [](LogDocument& l, const std::string&) { ulozdata(l, l.SaveFileName); },
       "chybi/denik.qvl"},
      {"ulozdata of a csv name", "chybi/denik.csv", "",
       [](LogDocument& l, const std::string&) { ulozdata(l, l.SaveFileName); }, "chybi/denik.qvl"},
      {"log beside the backup", "chybi/denik.qvl", "zaloha.qvl",
       [](LogDocument& l, const std::string& z) { ulozDenikAZalohu(l, z); }, "chybi/denik.qvl"},
      {"crash backup", "denik.qvl", "chybi/zaloha.qvl",
       [](LogDocument& l, const std::string& z) { ulozDenikAZalohu(l, z); }, "chybi/zaloha.qvl"},
      {"a new contact", "denik.qvl", "chybi/zaloha.qvl",
       [](LogDocument& l, const std::string& z) {
         // Here only the crash backup's folder is missing. The case expects exactly one message,
         // about the backup.
         ulozNoveSpojeni(l, contact("1", "Petr", "JO70PO", ""), l.SaveFileName, z);
       },
       "chybi/zaloha.qvl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Recorder rec;
    LogDocument log;
    log.SaveFileName = dir.file(c.log);
    // An empty backup name stays empty and is not passed through dir.file.
    c.write(log, c.zaloha.empty() ? std::string() : dir.file(c.zaloha));
    // Exactly one message per case. So when the log fails beside a good backup, or the backup
    // fails beside a good log, only the failing file is named, in the same words.
    EXPECT_EQ(rec.texts,
              std::vector<std::string>{"Chyba I/O při ukládání záložního souboru : " + dir.file(c.failed)});
  }
}

TEST(LogWriter, RefusesToRunInsideABusyLog) {
  TempDir dir;
  LogDocument log;
  log.busy = true;
  // A busy log makes ulozdata return false and leaves no file behind.
  EXPECT_FALSE(ulozdata(log, dir.file("d.qvl")));
  EXPECT_FALSE(platform::fileExists(dir.file("d.qvl")));
}

TEST(LogReader, FixtureRoundTripsByteForByte) {
  TempDir dir;
  Recorder rec;
  const std::string original = fixture("expedice.qvl");
  writeFile(dir.file("expedice.qvl"), original);
  LogDocument log;
  log.SaveFileName = dir.file("expedice.qvl");
  TabulkaSynonym syn;
  const NacteniVysledek v = nactidata(log, syn);
  ASSERT_TRUE(v.ok);
  EXPECT_FALSE(v.chybiPopis);
  EXPECT_TRUE(v.doplndatum);
  EXPECT_TRUE(log.doplndatum);
  // The expedice fixture holds 5 contacts, and its longest distance is 329 km.
  EXPECT_EQ(log.PocetSpojeni, 5);
  EXPECT_EQ(log.NejdelsiKm, 329);
  EXPECT_EQ(log.Denik.fixedRows(), 1);
  // The next contact number is one more than the 5 contacts read.
  EXPECT_EQ(log.cisspoj, "6");
  EXPECT_EQ(log.PopisExpedice[0], "Sněžka 2026");
  EXPECT_EQ(log.PopisExpedice[12], "vítr, mráz");
  EXPECT_EQ(log.Denik.cell(2, kColVolacka), "Šárka Žďárská");
  // Rendering right after reading reproduces the fixture byte for byte. The save on the next line
  // writes those same bytes.
  EXPECT_EQ(formatLog(log), original);
  ASSERT_TRUE(ulozdata(log, log.SaveFileName));
  EXPECT_EQ(*readWholeFile(log.SaveFileName), original);
  EXPECT_TRUE(rec.texts.empty());
}

// A log another program wrote in UTF-8 is read converted, the operator is
// told once, and the next save writes the same log in cp1250.
TEST(LogReader, Utf8LogIsConvertedAndToldOnce) {
  TempDir dir;
  Recorder rec;
  writeFile(dir.file("utf8.qvl"), fixture("utf8.qvl"));
  LogDocument log;
  log.SaveFileName = dir.file("utf8.qvl");
  TabulkaSynonym syn;
  ASSERT_TRUE(nactidata(log, syn).ok);
  EXPECT_EQ(log.PopisExpedice[0], "Sněžka 2026");
  EXPECT_EQ(log.Denik.cell(2, kColVolacka), "Šárka Žďárská");
  ASSERT_EQ(rec.texts.size(), 1u);
  // The single message mentions UTF-8 and the file's path.
  EXPECT_NE(rec.texts[0].find("UTF-8"), std::string::npos);
  EXPECT_NE(rec.texts[0].find(dir.file("utf8.qvl")), std::string::npos);
  ASSERT_TRUE(ulozdata(log, log.SaveFileName));
  // Saved in cp1250, the UTF-8 fixture becomes byte-equal to expedice.qvl, so both fixtures hold
  // the same log.
  EXPECT_EQ(*readWholeFile(log.SaveFileName), fixture("expedice.qvl"));
  // The save adds no second message.
  EXPECT_EQ(rec.texts.size(), 1u);
}

// UTF-8 with characters cp1250 has no place for: refused, nothing changes,
// and the log's name goes, so that no save writes over the file.
TEST(LogReader, Utf8LogBeyondCp1250IsRefused) {
  TempDir dir;
  Recorder rec;
  const std::string original = fixture("utf8_azbuka.qvl");
  writeFile(dir.file("azbuka.qvl"), original);
  LogDocument log;
  log.Denik.appendRow(contact("1", "Petr", "JO80GQ", "141"));
  log.SaveFileName = dir.file("azbuka.qvl");
  // A copy taken before reading, so the test can show that the refused read leaves the rows as
  // they were.
  const LogDocument before = log;
  TabulkaSynonym syn;
  const NacteniVysledek v = nactidata(log, syn);
  EXPECT_FALSE(v.ok);
  EXPECT_TRUE(v.odmitnuto);
  ASSERT_EQ(rec.texts.size(), 1u);
  EXPECT_NE(rec.texts[0].find("na řádku 3"), std::string::npos);
  EXPECT_NE(rec.texts[0].find("nebyl otevřen"), std::string::npos);
  EXPECT_EQ(log.Denik.rows(), before.Denik.rows());
  EXPECT_EQ(log.SaveFileName, "");
  // With SaveFileName cleared, this save cannot reach azbuka.qvl, which must still hold its
  // original bytes.
  ulozDenikAZalohu(log, dir.file("zaloha.qvl"));
  EXPECT_EQ(*readWholeFile(dir.file("azbuka.qvl")), original);
}

// Each case feeds parseLog directly, so rows are seen as read, without the recalculation nactidata
// and ulozdata do.
TEST(LogReader, LineRules) {
  struct Case {
    const char* what;
    std::string file;
    Grid::Row row1;        // cells of row 1 after reading, before recalculation
    std::string popis0;    // first description field
  } cases[] = {
      {"LF alone", "JO70GQ;t;;;;;;;;N;\nJO70GQ;1;a;b;c;d;e;f;g;\n", {"1", "a", "b", "c", "d", "e", "f", "g"}, "N"},
      {"last field without ;", "JO70GQ;t;\r\nJO70GQ;1;a;b;c;d;e;f;g\r\n", {"1", "a", "b", "c", "d", "e", "f", ""}, ""},
      {"short line", "JO70GQ;t;\r\nJO70GQ;7;x;\r\n", {"7", "x", "", "", "", "", "", ""}, ""},
      {"extra fields", "JO70GQ;t;\r\nJO70GQ;1;a;b;c;d;e;f;g;h;i;\r\n", {"1", "a", "b", "c", "d", "e", "f", "g"}, ""},
      {"no line end", "JO70GQ;t;;;;;;;;Nazev;\r\nJO70GQ;2;;;;;;;;", {"2", "", "", "", "", "", "", ""}, "Nazev"},
  };
  for (const Case& c : cases) {
    LogDocument log;
    // Two old rows are placed first. A row count of 2 afterwards means the title row plus only the
    // single contact read.
    log.Denik.appendRow({"old", "old", "old", "old", "old", "old", "old", "old"});
    log.Denik.appendRow({"old", "old", "old", "old", "old", "old", "old", "old"});
    log.PopisExpedice[0] = "stale";
    // "stale" is set before NulujEXP. Cases whose title line carries no description expect the
    // field empty.
    NulujEXP(log);
    parseLog(c.file, log);
    // "LF alone" shows that LF-only line ends are accepted. A last field without ';' is dropped,
    // so "g" is lost. A short line is padded with empty cells. Fields past the eighth are ignored.
    // A final line without a line end is still read.
    EXPECT_EQ(log.Denik.rowCount(), 2) << c.what;
    EXPECT_EQ(log.Denik.row(1), c.row1) << c.what;
    EXPECT_EQ(log.PopisExpedice[0], c.popis0) << c.what;
  }
}

TEST(LogReader, DescriptionFieldNeedsMoreThanItsSemicolon) {
  LogDocument log;
  log.PopisExpedice[12] = "from exp";
  // The note field (the 13th) is the last ";" of the line: not taken.
  parseLog("JO70GQ;" + kTitles + "a;b;c;d;e;f;g;h;i;j;k;l;;\r\n", log);
  EXPECT_EQ(log.PopisExpedice[11], "l");
  // parseLog runs without NulujEXP here, so a description field that is not taken keeps the
  // earlier value.
  EXPECT_EQ(log.PopisExpedice[12], "from exp");
}

TEST(LogReader, OldLogWithoutDescriptionAsksForIt) {
  TempDir dir;
  writeFile(dir.file("stary.qvl"), fixture("stary.qvl"));
  LogDocument log;
  log.SaveFileName = dir.file("stary.qvl");
  TabulkaSynonym syn;
  const NacteniVysledek v = nactidata(log, syn);
  ASSERT_TRUE(v.ok);
  EXPECT_TRUE(v.chybiPopis);
  // An old log without a description reports chybiPopis, so the caller can ask for one.
  EXPECT_FALSE(v.doplndatum);
  EXPECT_EQ(log.PopisExpedice[kPopisLokator], "JO70GQ");  // taken from the own locator
  EXPECT_EQ(log.Denik.cell(1, kColVolacka), "Karel");
}

// A log that is not there is "not found"; one that stands but cannot be
// read is named with the reason. Either way nothing changes.
TEST(LogReader, FileThatCannotBeReadIsToldAsItIsAndChangesNothing) {
  enum class Stands { Nothing, Folder, Log };
  struct Case {
    const char* what;
    Stands stands;
    // FileFaults makes this step fail for this path, and only when err is not 0.
    platform::FileStep step;  // made to fail with err (0: none)
    int err;
    std::string message;      // after "Soubor <path>"
  } cases[] = {
      {"missing", Stands::Nothing, platform::FileStep::Open, 0, " nebyl nalezen !"},
      {"a folder", Stands::Folder, platform::FileStep::Open, 0,
       " nelze načíst :\r\n\r\nJe to složka, ne soubor."},
      {"no permission", Stands::Log, platform::FileStep::Open, EACCES,
       " nelze načíst :\r\n\r\nK přečtení souboru chybí oprávnění."},
      {"read error", Stands::Log, platform::FileStep::Read, EIO,
       " nelze načíst :\r\n\r\nSoubor se nepodařilo přečíst celý."},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Recorder rec;
    test::FileFaults faults;
    const std::string path = dir.file("denik.qvl");
    // The folder and missing cases need no injected fault. The state of the filesystem alone makes
    // the read fail.
    if (c.stands == Stands::Folder) std::filesystem::create_directory(path);
    if (c.stands == Stands::Log) writeFile(path, "JO70GQ;" + kTitles + "\r\n");
    if (c.err) faults.fail(c.step, c.err, path);
    LogDocument log;
    log.Denik.appendRow(contact("1", "Petr", "JO80GQ", "141"));
    log.PopisExpedice[0] = "Sněžka";
    log.doplndatum = true;
    log.SaveFileName = path;
    // A copy used to check that rows and description survive the failed read.
    const LogDocument before = log;
    TabulkaSynonym syn;
    EXPECT_FALSE(nactidata(log, syn).ok) << c.what;
    // Exactly one message, "Soubor " plus the path plus the case's own text.
    EXPECT_EQ(rec.texts, std::vector<std::string>{"Soubor " + path + c.message}) << c.what;
    EXPECT_EQ(log.Denik.rows(), before.Denik.rows()) << c.what;
    EXPECT_EQ(log.PopisExpedice, before.PopisExpedice) << c.what;
    // doplndatum was set to true before the read and must not be reset by the failure.
    EXPECT_TRUE(log.doplndatum) << c.what;
    EXPECT_TRUE(log.nacteno) << c.what;
  }
}

TEST(LogReader, EmptyFileGivesAnEmptyLog) {
  LogDocument log;
  log.Denik.appendRow(contact("1", "Petr", "JO80GQ", "141"));
  // An empty input drops the earlier contact. Only the title row stays, with its title cells
  // present, and the contact count is 0.
  parseLog("", log);
  EXPECT_EQ(log.Denik.rowCount(), 1);
  EXPECT_EQ(log.Denik.cell(0, kColVolacka), "Volačka");
  EXPECT_EQ(log.PocetSpojeni, 0);
}

TEST(LogReader, SortsByNumberAfterReading) {
  LogDocument log;
  TempDir dir;
  writeFile(dir.file("d.qvl"), "JO70GQ;" + kTitles + "\r\nJO70GQ;10;;;B;;;;;\r\nJO70GQ;9;;;A;;;;;\r\n");
  log.SaveFileName = dir.file("d.qvl");
  TabulkaSynonym syn;
  ASSERT_TRUE(nactidata(log, syn).ok);
  // Contact 10 comes first in the file but ends up in row 2. The rows are ordered by numeric
  // value, which a text sort would not give, since "10" sorts before "9" as text.
  EXPECT_EQ(log.Denik.cell(1, kColCislo), "9");
  EXPECT_EQ(log.Denik.cell(2, kColCislo), "10");
  // After reading, the log records sort key 0.
  EXPECT_EQ(log.SetridenoPodle, 0);
}

TEST(LogReader, OldDescriptionFileIsFoldedInAndDeleted) {
  TempDir dir;
  Recorder rec;
  writeFile(dir.file("stary.qvl"), fixture("stary.qvl"));
  std::string exp;
  for (int i = 1; i <= 13; ++i) exp += "pole " + std::to_string(i) + (i == 7 ? ";x" : "") + "\r\n";
  writeFile(dir.file("stary.EXP"), exp);
  LogDocument log;
  log.SaveFileName = dir.file("stary.qvl");
  TabulkaSynonym syn;
  const NacteniVysledek v = nactidata(log, syn);
  ASSERT_TRUE(v.ok);
  EXPECT_TRUE(v.prevedenoExp);
  // The description file is removed once it has been folded into the log.
  EXPECT_FALSE(platform::fileExists(dir.file("stary.EXP")));
  EXPECT_EQ(log.PopisExpedice[0], "pole 1");
  const std::string written = *readWholeFile(dir.file("stary.qvl"));
  // The log on disk already carries the description, so nactidata wrote it back during the
  // conversion.
  EXPECT_EQ(written.substr(0, written.find("\r\n")),
            "JO70GQ;" + kTitles + "pole 1;pole 2;pole 3;pole 4;pole 5;pole 6;pole 7,x;pole 8;"
            "pole 9;pole 10;pole 11;pole 12;pole 13;");
  // Two messages, one before and one after the conversion.
  ASSERT_EQ(rec.texts.size(), 2u);
  EXPECT_EQ(rec.texts[0], "Čekej prosím, kliknutím spustíš převod deníku na novou verzi.");
  EXPECT_EQ(rec.texts[1],
            "Hotovo, převod deníku na novou verzi dokončen, je možno pokračovat v práci s programem.");
}

TEST(LogReader, EmptyDescriptionFileIsOnlyDeleted) {
  TempDir dir;
  Recorder rec;
  writeFile(dir.file("d.exp"), "");
  LogDocument log;
  // An empty description file converts nothing and returns false. It is still deleted, and no
  // message is shown.
  EXPECT_FALSE(PrevodEXP(log, dir.file("d.exp")));
  EXPECT_FALSE(platform::fileExists(dir.file("d.exp")));
  EXPECT_TRUE(rec.texts.empty());
}

TEST(LogCommands, SafetyCopyName) {
  platform::DateTime t;
  t.year = 2026, t.month = 12, t.day = 9, t.hour = 7, t.minute = 5, t.second = 9;
  // Day, month, year and hour are written unpadded, minute and second with two digits, so 7:05:09
  // gives "7_05_09". No extension is added.
  EXPECT_EQ(nazevBezpecnostniKopie("/data", t), "/data/zaloha_9_12_2026_7_05_09");
}

TEST(LogCommands, NewLogCancelledWritesSafetyCopyOnlyWithContacts) {
  TempDir dir;
  Recorder rec;
  LogDocument log;
  log.SaveFileName = dir.file("d.qvl");
  // With no name chosen and only the title row, nothing is written. The folder stays empty and no
  // message is shown.
  ASSERT_TRUE(NovyDenik(log, std::nullopt, dir.path()));
  EXPECT_TRUE(rec.texts.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  log.Denik.appendRow(contact("1", "Petr", "JO80GQ", "141"));
  log.Denik.appendRow(contact("2", "Karel", "JO60GQ", "141"));
  log.PopisExpedice[0] = "Sněžka";
  ASSERT_TRUE(NovyDenik(log, std::nullopt, dir.path()));
  ASSERT_EQ(rec.texts.size(), 1u);
  const std::string& m = rec.texts[0];
  const std::string head = "Data deníku jsou uložena v souboru :\r\n\r\n";
  ASSERT_EQ(m.substr(0, head.size()), head);
  // The path lies between the fixed header and the "\r\n\r\nŘádků" line, which reports the row
  // count.
  const std::string path = m.substr(head.size(), m.find("\r\n\r\nŘádků") - head.size());
  EXPECT_EQ(m.substr(head.size() + path.size()), "\r\n\r\nŘádků v deníku : 2");
  // The first 8 characters after the folder must be "/zaloha_".
  EXPECT_EQ(path.substr(0, dir.path().size() + 8), dir.path() + "/zaloha_");
  // The message names the copy without its extension. The file itself carries .qvl.
  const auto copy = readWholeFile(path + ".qvl");
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->find("Sněžka"), std::string::npos);

  // The log is empty and unnamed now.
  EXPECT_EQ(log.Denik.rowCount(), 1);
  EXPECT_TRUE(log.SaveFileName.empty());
  EXPECT_TRUE(log.lokportable.empty());
  EXPECT_EQ(log.PopisExpedice, Popis{});
  // The contact numbering starts again at 1.
  EXPECT_EQ(log.cisspoj, "1");
}

TEST(LogCommands, NewLogConfirmedSavesTheOldOneThere) {
  TempDir dir;
  LogDocument log;
  log.Denik.appendRow(contact("1", "Petr", "JO80GQ", "141"));
  ASSERT_TRUE(NovyDenik(log, dir.file("stary.qvl"), dir.path()));
  // Before the reset, the old log is written to the chosen name.
  EXPECT_NE(readWholeFile(dir.file("stary.qvl"))->find(";Petr;"), std::string::npos);
  EXPECT_EQ(log.Denik.rowCount(), 1);
}

TEST(LogCommands, NewLogKeepsTheLogWhenItCannotBeSaved) {
  TempDir dir;
  Recorder rec;
  LogDocument log;
  log.Denik.appendRow(contact("1", "Petr", "JO80GQ", "141"));
  log.SaveFileName = dir.file("d.qvl");
  EXPECT_FALSE(NovyDenik(log, dir.file("chybi/novy.qvl"), dir.path()));
  // The chosen folder does not exist, so the save fails. The title row and the contact stay, and
  // so does the log's name.
  EXPECT_EQ(log.Denik.rowCount(), 2);
  EXPECT_EQ(log.SaveFileName, dir.file("d.qvl"));
  // With no name chosen, the safety copy goes to a missing folder. That fails too, and the log is
  // kept.
  EXPECT_FALSE(NovyDenik(log, std::nullopt, dir.file("chybi")));
  EXPECT_EQ(log.Denik.rowCount(), 2);
}

TEST(LogCommands, SaveTakesTheChosenNameWithQvl) {
  TempDir dir;
  Recorder rec;
  LogDocument log;
  log.Denik.appendRow(contact("1", "Petr", "JO80GQ", "141"));
  ASSERT_TRUE(UlozJakoQVL(log, dir.file("vymena.csv"), dir.path()));
  // A chosen .csv name is stored as the .qvl name the log was written to.
  EXPECT_EQ(log.SaveFileName, dir.file("vymena.qvl"));
  EXPECT_TRUE(platform::fileExists(dir.file("vymena.qvl")));
  // With no name chosen, it returns false but still writes a safety copy. The one message reports
  // 1 row.
  EXPECT_FALSE(UlozJakoQVL(log, std::nullopt, dir.path()));  // safety copy
  ASSERT_EQ(rec.texts.size(), 1u);
  EXPECT_NE(rec.texts[0].find("Řádků v deníku : 1"), std::string::npos);
}

TEST(LogCommands, OpenKeepsACopyOfThePreviousLogAndItsPathOnFailure) {
  TempDir dir;
  Recorder rec;
  TabulkaSynonym syn;
  writeFile(dir.file("expedice.qvl"), fixture("expedice.qvl"));
  LogDocument log;
  log.SaveFileName = dir.file("puvodni.qvl");
  log.Denik.appendRow(contact("1", "Petr", "JO80GQ", "141"));

  // Cancelled with no name chosen: nothing is read and no message is shown.
  EXPECT_FALSE(NactiDataQVL(log, std::nullopt, dir.path(), syn).ok);
  EXPECT_TRUE(rec.texts.empty());

  EXPECT_FALSE(NactiDataQVL(log, dir.file("neni.qvl"), dir.path(), syn).ok);
  EXPECT_EQ(log.SaveFileName, dir.file("puvodni.qvl"));
  EXPECT_EQ(log.Denik.cell(1, kColVolacka), "Petr");
  // For a missing file, the previous log is first written as a safety copy, then the not-found
  // message follows. The old path and rows are kept.
  ASSERT_EQ(rec.texts.size(), 2u);  // safety copy, not found
  EXPECT_EQ(rec.texts[0].substr(0, 48), "Data předchozího deníku jsou uložena v souboru :");
  // The safety copy message ends in CRLF.
  EXPECT_EQ(rec.texts[0].substr(rec.texts[0].size() - 2), "\r\n");

  const NacteniVysledek v = NactiDataQVL(log, dir.file("expedice.qvl"), dir.path(), syn);
  ASSERT_TRUE(v.ok);
  // After a successful open, the log's path is the file read.
  EXPECT_EQ(log.SaveFileName, dir.file("expedice.qvl"));
  EXPECT_EQ(log.PocetSpojeni, 5);
}

// An old log opened as ".csv" is written as ".qvl" from its first contact
// on: its path is the file it is written to, so that the next start reads
// the contacts stored since.
TEST(LogCommands, ALogOpenedAsCsvKeepsItsQvlNameAsItsPath) {
  TempDir dir;
  Recorder rec;
  TabulkaSynonym syn;
  const std::string csv = fixture("expedice.qvl");
  writeFile(dir.file("stary.csv"), csv);
  LogDocument log;
  log.ZalohaFileName = dir.file("zaloha.qvl");
  ASSERT_TRUE(NactiDataQVL(log, dir.file("stary.csv"), dir.path(), syn).ok);
  // Opened as stary.csv, the log takes stary.qvl as its path.
  EXPECT_EQ(log.SaveFileName, dir.file("stary.qvl"));

  ulozNoveSpojeni(log, contact("6", "Novák", "JO80GQ", "141"), log.SaveFileName, log.ZalohaFileName);
  // Storing a contact leaves the .csv untouched and writes the whole log to stary.qvl.
  EXPECT_EQ(readWholeFile(dir.file("stary.csv")), csv);
  EXPECT_EQ(readWholeFile(dir.file("stary.qvl")), formatLog(log));

  // The next start reads what SaveFileName names.
  LogDocument next;
  next.SaveFileName = log.SaveFileName;
  ASSERT_TRUE(nactidata(next, syn).ok);
  // A fresh log read from that path has the 5 fixture contacts plus the one just stored.
  EXPECT_EQ(next.PocetSpojeni, 6);
  EXPECT_EQ(next.Denik.cell(6, kColVolacka), "Novák");
}

TEST(LogCommands, CrashBackupWritesAndReadsBackBesideTheLog) {
  TempDir dir;
  TabulkaSynonym syn;
  LogDocument log;
  log.SaveFileName = dir.file("d.qvl");
  log.ZalohaFileName = dir.file("zaloha.qvl");
  log.Denik.appendRow(contact("1", "Petr", "JO80GQ", "141"));
  ASSERT_TRUE(ulozdata(log, log.SaveFileName));
  ASSERT_TRUE(ulozZalohu(log));
  log.Denik.appendRow(contact("2", "Karel", "JO60GQ", "141"));
  // The second backup moves the first one to zaloha.bak.
  ASSERT_TRUE(ulozZalohu(log));
  EXPECT_TRUE(platform::fileExists(dir.file("zaloha.bak")));

  LogDocument back;
  back.SaveFileName = dir.file("d.qvl");
  back.ZalohaFileName = dir.file("zaloha.qvl");
  // nactiZalohu reads from ZalohaFileName. The log keeps SaveFileName as its path, so later saves
  // go to the log, not the backup.
  ASSERT_TRUE(nactiZalohu(back, syn).ok);
  EXPECT_EQ(back.PocetSpojeni, 2);
  EXPECT_EQ(back.SaveFileName, dir.file("d.qvl"));
  EXPECT_EQ(back.Denik.rows(), log.Denik.rows());
}

TEST(LogCommands, CsvLogsAreRenamedWhenTheyStartWithALocator) {
  TempDir dir;
  // A .csv file is renamed when its first field is a locator, whatever the case of the extension.
  // titulky.csv starts with titles and stays.
  writeFile(dir.file("a.csv"), "JO70GQ;poř.;\r\n");
  writeFile(dir.file("b.CSV"), "JN99JM;1;\r\n");
  writeFile(dir.file("titulky.csv"), "poř.;čas;\r\n");
  writeFile(dir.file("c.csv"), "JO70GQ;\r\n");
  writeFile(dir.file("c.qvl"), "existing");  // never replaced
  // c.csv would collide with c.qvl, so only a.csv and b.csv are renamed.
  EXPECT_EQ(CSVprejmenujQVL(dir.path()), 2);
  EXPECT_TRUE(platform::fileExists(dir.file("a.qvl")));
  EXPECT_TRUE(platform::fileExists(dir.file("b.qvl")));
  EXPECT_TRUE(platform::fileExists(dir.file("titulky.csv")));
  EXPECT_TRUE(platform::fileExists(dir.file("c.csv")));
  EXPECT_EQ(*readWholeFile(dir.file("c.qvl")), "existing");

  // The one that could not be renamed is named to whoever asks.
  writeFile(dir.file("d.csv"), "JO70PO;1;\r\n");
  writeFile(dir.file("d.qvl"), "existing");
  std::vector<std::pair<std::string, std::string>> failed;
  EXPECT_EQ(CSVprejmenujQVL(dir.path(), [&](const std::string& from, const std::string& to) {
              failed.emplace_back(from, to);
            }),
            0);
  // Both blocked files are reported, c before d, and the call returns 0.
  EXPECT_EQ(failed, (std::vector<std::pair<std::string, std::string>>{
                        {dir.file("c.csv"), dir.file("c.qvl")}, {dir.file("d.csv"), dir.file("d.qvl")}}));

  // Every dialog entering the folder tries again; each file is named once.
  failed.clear();
  writeFile(dir.file("e.csv"), "JO70PO;1;\r\n");
  writeFile(dir.file("e.qvl"), "existing");
  for (int dialog = 0; dialog < 3; ++dialog)
    EXPECT_EQ(CSVprejmenujQVL(dir.path(), [&](const std::string& from, const std::string& to) {
                failed.emplace_back(from, to);
              }),
              0);
  // Over three calls only e.csv is reported. c.csv and d.csv were already reported by the call
  // before and do not appear again.
  EXPECT_EQ(failed, (std::vector<std::pair<std::string, std::string>>{{dir.file("e.csv"), dir.file("e.qvl")}}));
}

TEST(LogCommands, ScrollToTheEnd) {
  // rows, height, row height, current top -> top
  EXPECT_EQ(PosunNaKonecHorniRadek(100, 250, 25, 1), 92);  // 9 visible
  // A log shorter than the view gives top row 1.
  EXPECT_EQ(PosunNaKonecHorniRadek(5, 250, 25, 1), 1);
}

}  // namespace
}  // namespace vektrano
