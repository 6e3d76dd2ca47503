/*
 * Drives the update window's logic (Aktualizace) against a loopback HTTP server and a temporary
 * program folder: the first Button1Click fetches the update list and marks its rows, and the
 * second downloads the marked archives and installs them. Each test serves the list and archives
 * it needs. RecordingUi records what the window would show, and the hook lambdas record what the
 * program would do. Afterwards the tests check files on disk, row marks, messages and server
 * requests. XDG_CONFIG_HOME points into the temp folder, so registry-style settings stay there,
 * and the failure cases check that nothing outside the target folders changes.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "core/session/main_window_settings.h"
#include "platform/registry.h"
#include "tests/support/temp_dir.h"
#include "tests/transfer/update_fixtures.h"
#include "transfer/update.h"

using namespace vektrano;
using namespace vektrano::transfer;
using namespace vektrano::test;
namespace fs = std::filesystem;

namespace {

// List lines as the server sends them, four semicolon-separated fields: the file name, a caption,
// a target folder (".\\" is the program folder) and the archive path without ".zip", which
// serveZip later serves with ".zip" appended.
const std::string kZr4Line = "vektrano.zr4;Databáze lokátorů;.\\;/vektrano/data/zr4";
const std::string kJmnLine = "vektrano.jmn;Svátky;.\\;/vektrano/data/jmn";
// The entry is named vektrano.ex in the list and archive, yet the swap writes setup().programFile,
// the file in bin.
const std::string kProgramLine = "vektrano.ex;Program VEKTRANO;.\\;/vektrano/data/vektrano";

// What the window would show.
struct RecordingUi : UpdateUi {
  void setStatus(const std::string& t) override { status = t; }
  void setButtonVisible(bool v) override { buttonVisible = v; }
  void setProgressVisible(bool v) override { progressVisible = v; }
  void setButtonCaption(const std::string& c) override { caption = c; }
  void setInstruction(const std::string& t) override { instruction = t; }
  void setWindowVisible(bool v) override { visibility.push_back(v); }
  void openPage(const std::string& url) override { pages.push_back(url); }
  void closeWindow() override { closed = true; }
  void selectRow(int i) override { selected.push_back(i); }

  std::string status, caption, instruction;
  bool buttonVisible = true, progressVisible = false, closed = false;
  std::vector<bool> visibility;
  std::vector<std::string> pages;
  std::vector<int> selected;
};

class UpdateSession : public ::testing::Test {
 protected:

  // Every test starts from an installation whose vektrano.upc holds one dummy line, whose
  // vektrano.upq holds only a comment line and whose program reports 6.03; portable.txt is always
  // routed because the check fetches it after a good list.
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    fs::create_directories(prog);
    fs::create_directories(bin);
    writeFile(prog + "/vektrano.upc", "x;x;x;x;x\r\n");
    writeFile(prog + "/vektrano.upq", ";seznam zakázaných souborů pro update\r\n");
    writeFile(prog + "/vektrano.zr4", "stará databáze");
    writeFile(programFile, fakeProgram("6.03"));
    server.route("/vektrano/data/portable.txt", httpOk("OK1ABC;JO70GQ\r\n"));
  }
  // Unset so later suites in the same process do not inherit this fixture's config folder.
  void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

  // Built fresh on each call, so a test may change replaceProgram before constructing Aktualizace;
  // the map and photo folders are not created beforehand.
  UpdateSetup setup() const {
    UpdateSetup s;
    s.server = server.base();
    s.programFolder = prog;
    s.programFile = programFile;
    s.mapFolder = dir.file("mapy");
    s.photoFolder = dir.file("foto");
    s.replaceProgram = replaceProgram;
    s.title = "VEKTRANO";
    return s;
  }
  // Each hook appends a fixed word to calls, so tests compare the exact order of side effects;
  // storeCheckDate and endProgram append their argument, and today is pinned so the stored date is
  // predictable.
  UpdateHooks hooks() {
    UpdateHooks h;
    h.ReIndexace = [this] { calls.push_back("ReIndexace"); };
    h.locIDX = [this] { calls.push_back("locIDX"); };
    h.volIDX = [this] { calls.push_back("volIDX"); };
    h.jmnIDX = [this] { calls.push_back("jmnIDX"); };
    h.memoryMode = [this] { return memoryMode; };
    h.storeCheckDate = [this](const std::string& d) { calls.push_back("datum " + d); };
    h.raiseMainWindow = [this] { calls.push_back("raise"); };
    h.saveSettings = [this] { calls.push_back("saveSettings"); };
    h.endProgram = [this](const std::string& p) { calls.push_back("end " + p); };
    h.today = [] { return std::string("10.12.2026"); };
    return h;
  }
  void serveList(const std::string& list) { server.route("/vektrano/vektrano.upd", httpOk(list)); }
  // Entries are packed uncompressed by storedZip and served with a 200 status at that path.
  void serveZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    server.route(path, httpOk(storedZip(entries)));
  }
  // Lets the report requests, which nobody waits for, reach the server.
  void settle() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // True if any request went to exactly this path, used to prove a download was or was not
  // attempted.
  bool requested(const std::string& path) const {
    for (const std::string& p : server.paths)
      if (p == path) return true;
    return false;
  }

  TempDir dir;
  LoopbackServer server;
  // Members initialise in declaration order, so dir exists before prog, bin and programFile are
  // derived from it.
  const std::string prog = dir.file("prog");
  const std::string bin = dir.file("bin");
  const std::string programFile = bin + "/vektrano";
  // Copied into each setup(); false stands for an installed program whose file must not be
  // swapped.
  bool replaceProgram = true;
  bool memoryMode = false;
  std::vector<std::string> calls;
  RecordingUi ui;
};

TEST_F(UpdateSession, FullUpdateOfADataFile) {
  // Same flow in both index modes; the data file and upc that the first pass changes are rewritten
  // at the top of each pass.
  for (const bool memory : {false, true}) {
    SCOPED_TRACE(memory ? "memory mode" : "index files");
    memoryMode = memory;
    calls.clear();
    writeFile(prog + "/vektrano.zr4", "stará databáze");
    // jmn is already recorded in upc, so only zr4 is new: row 0 gets "#", row 1 gets "*", and the
    // caption counts 1.
    writeFile(prog + "/vektrano.upc", "x;x;x;x;x\r\n" + kJmnLine + "\r\n");
    serveList(";aktualizace\r\n" + kZr4Line + "\r\n" + kJmnLine + "\r\n");
    serveZip("/vektrano/data/zr4.zip", {{"vektrano.zr4", "nová databáze"}});
    MessageRecorder messages;
    RecordingUi view;
    Aktualizace a(setup(), hooks(), view);

    // The check stores the date and fetches portable.txt but leaves the data file alone.
    a.Button1Click();
    ASSERT_EQ(a.rows().size(), 2u);
    EXPECT_EQ(a.rows()[0].mark, "#");
    EXPECT_EQ(a.rows()[1].mark, "*");
    EXPECT_EQ(view.caption, "Proveď stažení nových souborů v počtu : 1");
    EXPECT_TRUE(view.buttonVisible);
    EXPECT_EQ(calls, std::vector<std::string>{"datum 10.12.2026"});
    EXPECT_EQ(readFile(prog + "/portable.txt"), "OK1ABC;JO70GQ\r\n");
    EXPECT_EQ(readFile(prog + "/vektrano.zr4"), "stará databáze");

    // The download: zr4's row turns from "#" to "*".
    a.Button1Click();
    EXPECT_EQ(readFile(prog + "/vektrano.zr4"), "nová databáze");
    EXPECT_EQ(a.rows()[0].mark, "*");
    // After success upc holds exactly the list's installed lines, the SetUp dummy line is gone,
    // and upq is emptied.
    EXPECT_EQ(readFile(prog + "/vektrano.upc"), kZr4Line + "\r\n" + kJmnLine + "\r\n");
    EXPECT_EQ(readFile(prog + "/vektrano.upq"), "");
    EXPECT_TRUE(messages.saw("Proces aktualizace dokončen. "));
    EXPECT_FALSE(messages.saw("Nezdařilo se"));
    // Memory mode runs ReIndexace only and asks nothing; otherwise the window hides, the main
    // window is raised for the locator index question, locIDX runs after the yes, and the window
    // shows again.
    if (memory) {
      EXPECT_EQ(calls, (std::vector<std::string>{"datum 10.12.2026", "ReIndexace"}));
      EXPECT_FALSE(messages.saw("Indexovat"));
    } else {
      EXPECT_EQ(calls, (std::vector<std::string>{"datum 10.12.2026", "ReIndexace", "raise", "locIDX"}));
      EXPECT_TRUE(messages.saw("Nezapomeň provést indexování LOKÁTORŮ, viz\r\n\r\nmenu : Pomocné funkce"));
      EXPECT_EQ(messages.count("Indexovat databázi"), 1);
      EXPECT_EQ(view.visibility, (std::vector<bool>{false, true}));
    }
    EXPECT_TRUE(view.closed);
    settle();
  }
  // The version report and the reports around each archive.
  std::set<std::string> reports;
  // 23 is the length of "/vektrano/ver.php?prms=", so the remainder is the encoded report text; a
  // set because both passes send the same reports.
  for (const std::string& t : server.targets)
    if (t.rfind("/vektrano/ver.php?prms=", 0) == 0) reports.insert(t.substr(23));
  // The check's version report, compared in its encoded form.
  EXPECT_TRUE(reports.count("VEKTRANO%20-%20%20ver%3A%206.03%20%282008%2F04%2F08%29%20"));
  // Each archive gets a START report before it and an OK report after it, both naming the
  // archive's path in the program folder.
  EXPECT_TRUE(reports.count(encodeQuery("VEKTRANO - " + prog + "/vektrano.zr4.zip START")));
  EXPECT_TRUE(reports.count(encodeQuery("VEKTRANO - " + prog + "/vektrano.zr4.zip OK")));
}

TEST_F(UpdateSession, NewProgramFileIsSwappedAndTheProgramEnds) {
  serveList(kProgramLine + "\r\n");
  serveZip("/vektrano/data/vektrano.zip", {{"vektrano.ex", fakeProgram("6.04")}});
  MessageRecorder messages;
  Aktualizace a(setup(), hooks(), ui);
  a.Button1Click();
  // The second click downloads vektrano.zip and swaps the program file.
  a.Button1Click();
  EXPECT_EQ(readFile(programFile), fakeProgram("6.04"));
  // The new program is made executable and the old one is kept beside it as programFile plus ".e".
  EXPECT_EQ(modeOf(programFile), 0755u);
  EXPECT_EQ(readFile(programFile + ".e"), fakeProgram("6.03"));
  EXPECT_EQ(readFile(prog + "/vektrano.upc"), kProgramLine + "\r\n");
  // The settings are written before the program ends.
  EXPECT_EQ(calls, (std::vector<std::string>{"datum 10.12.2026", "ReIndexace", "saveSettings", "end " + programFile}));
  // After a program swap the history page on the update server opens.
  EXPECT_EQ(ui.pages, std::vector<std::string>{server.base() + "/vektrano/historie.htm"});
  EXPECT_TRUE(messages.saw("Program VEKTRANO bude nyní ukončen a\r\nbude moci sputit novou verzi programu VEKTRANO."));
  // The window stays open, since endProgram takes over from here.
  EXPECT_FALSE(ui.closed);
}

TEST_F(UpdateSession, FailedDownloadsAndArchivesChangeNothing) {
  std::string damaged = storedZip({{"vektrano.zr4", "nová databáze"}});
  // 30 is the fixed local header size and 12 the length of "vektrano.zr4", so index 44 is the
  // third byte of the stored data.
  damaged[30 + 12 + 2] ^= 0x55;  // a byte of the data: the checksum fails
  struct Case {
    const char* name;
    Response response;
    const char* extraMessage;
  } cases[] = {
      {"404", httpStatus(404, "Not Found"), "Chyba při stahování..."},
      {"short body", httpShort(storedZip({{"vektrano.zr4", std::string(4000, 'n')}}), false), "Chyba při stahování..."},
      {"connection reset", httpShort(storedZip({{"vektrano.zr4", std::string(4000, 'n')}}), true),
       "Chyba při stahování..."},
      {"bad checksum", httpOk(damaged), "se nepodařilo rozbalit"},
      {"archive without the file", httpOk(storedZip({{"jiny.txt", "x"}})), "neobsahuje soubor vektrano.zr4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    // Every case serves the same one-line list; only the archive response differs.
    serveList(kZr4Line + "\r\n");
    server.route("/vektrano/data/zr4.zip", c.response);
    MessageRecorder messages;
    RecordingUi view;
    Aktualizace a(setup(), hooks(), view);
    a.Button1Click();
    a.Button1Click();
    // "!!!" marks a failed row; the old data stays and the SetUp dummy line in upc is cleared.
    EXPECT_EQ(a.rows()[0].mark, "!!!");
    EXPECT_EQ(readFile(prog + "/vektrano.zr4"), "stará databáze");
    EXPECT_EQ(readFile(prog + "/vektrano.upc"), "");  // offered again at the next check
    EXPECT_TRUE(messages.saw(c.extraMessage));
    EXPECT_TRUE(messages.saw("Nezdařilo se stáhnout 1 soubor(ů)"));
    EXPECT_FALSE(messages.saw("Indexovat"));
    // ReIndexace still runs last after a failure, and no index question follows it.
    EXPECT_EQ(calls.back(), "ReIndexace");
    EXPECT_TRUE(view.closed);
    // Nothing of the archive is left in the program folder but the archive.
    for (const auto& e : fs::directory_iterator(prog))
      EXPECT_NE(e.path().filename().string().rfind(".vektrano-unzip", 0), 0u) << e.path();
  }
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> out;
  // Keyed by path relative to folder, so an added, missing or changed file anywhere below makes
  // two snapshots unequal.
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) out[e.path().lexically_relative(folder).string()] = readFile(e.path().string());
  return out;
}

// A slow, broken or hostile server: each download ends within its limits
// (set small here: they are the same properties the real limits fill), says
// why in Czech, and leaves every file of the program folder as it was.
TEST_F(UpdateSession, HostileServersEndInTimeAndChangeNothing) {
  // 8 << 20 = 8388608 zero bytes, the size the bomb's message must name.
  const std::string zeros(8 << 20, '\0');
  std::string bombArchive = storedZip({});  // end record only, replaced below
  {
    uLongf n = compressBound(zeros.size());
    std::string packed(n, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(zeros.data()),
              zeros.size(), Z_DEFAULT_COMPRESSION);
    // Drops zlib's 2-byte header and 4-byte Adler-32 trailer, leaving the raw deflate stream that
    // a zip entry holds.
    packed = packed.substr(2, n - 6);
    const std::string name = "vektrano.zr4";
    // A hand-built local entry declares the full 8388608-byte size for the small deflate stream,
    // followed by a complete stored archive of druhy.dat.
    bombArchive = le32(0x04034B50) + le16(20) + le16(0) + le16(8) + le16(0) + le16(0x5A21) +
                  le32(Crc32(zeros)) + le32(static_cast<uint32_t>(packed.size())) +
                  le32(static_cast<uint32_t>(zeros.size())) + le16(static_cast<uint32_t>(name.size())) + le16(0) +
                  name + packed + storedZip({{"druhy.dat", "x"}});
  }
  const std::string goodList = kZr4Line + "\r\n";
  // Each case pairs a list response and an archive response with the Czech reason that must
  // appear; where the list already fails, the archive route is never used.
  struct Case {
    const char* what;
    Response list;     // the update list
    Response archive;  // the archive it names
    const char* message;
  } cases[] = {
      {"drip of the list", httpDrip(100000, 100), httpOk(""), "příliš pomalu"},
      {"drip of the archive", httpOk(goodList), httpDrip(100000, 100), "příliš pomalu"},
      {"stall after one byte", httpOk(goodList), httpStall(100000), "neposlal žádná data"},
      {"2 GB list", httpStall(2000000000), httpOk(""), "o 2000000000 bajtech větší, než je dovoleno (nejvýše 1 MiB)"},
      {"bomb", httpOk(goodList), httpOk(bombArchive), "by se rozbalil na 8388608 bajtů"},
      {"garbage archive", httpOk(goodList), httpOk(std::string(5000, 'g')), "se nepodařilo rozbalit"},
      {"truncated list", httpOk(goodList + "vektrano.jmn;Svátky;.\\;/vekt"), httpOk(""), "je neúplný"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // What a finished check leaves, so that only a replaced file could differ.
    writeFile(prog + "/vektrano.upd", goodList);
    writeFile(prog + "/vektrano.upc", "");
    writeFile(prog + "/vektrano.upq", "");
    writeFile(prog + "/portable.txt", "OK1ABC;JO70GQ\r\n");
    // Taken after the reset above, so any difference afterwards comes from this case alone.
    const auto before = snapshot(prog);
    server.route("/vektrano/vektrano.upd", c.list);
    server.route("/vektrano/data/zr4.zip", c.archive);
    MessageRecorder messages;
    RecordingUi view;
    Aktualizace a(setup(), hooks(), view);
    // Small limits so each hostile case ends within seconds; the total must stay under the 15000
    // ms checked below.
    a.HTTPGet1().TimeoutMs = 800;
    a.HTTPGet1().LowSpeedBytes = 1000;
    a.HTTPGet1().LowSpeedTimeMs = 1000;
    a.HTTPGet1().DeadlineMs = 5000;
    QElapsedTimer clock;
    clock.start();
    a.Button1Click();
    // A failed list leaves the session in the check step, so the download click happens only when
    // the list came through.
    if (a.krok() == Aktualizace::Krok::Stazeni) a.Button1Click();
    EXPECT_LT(clock.elapsed(), 15000);
    // On failure, the first message shown is printed to tell which reason appeared instead.
    EXPECT_TRUE(messages.saw(c.message)) << (messages.texts.empty() ? "" : messages.texts.front());
    // No transfer may still be running once the clicks return.
    EXPECT_FALSE(a.busy());
    EXPECT_EQ(snapshot(prog), before);
  }
}

TEST_F(UpdateSession, AFailedListLeavesOnlyClosing) {
  // Nothing routes the list, so the check's request fails.
  MessageRecorder messages;
  Aktualizace a(setup(), hooks(), ui);
  a.Button1Click();
  EXPECT_TRUE(messages.saw("Při stahování nastala chyba."));
  EXPECT_TRUE(messages.saw("Chyba při stahování..."));
  // Only closing remains: the button hides, there are no rows, the step stays Kontrola, no hook
  // ran, and portable.txt was not fetched.
  EXPECT_FALSE(ui.buttonVisible);
  EXPECT_TRUE(a.rows().empty());
  EXPECT_EQ(a.krok(), Aktualizace::Krok::Kontrola);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(requested("/vektrano/data/portable.txt"));
}

TEST_F(UpdateSession, RegistryLinesAreAppliedDuringTheCheck) {
  {
    // Opened for writing inside a block, so the key goes out of scope before Aktualizace reads it.
    auto key = platform::RegistryKey::open(std::string(kProgramKey) + "Form1", true);
    key->writeString("Lokportable", "JN79UU");
  }
  // Lines starting ";reg;" carry a form key, a value name and a value; the zr4 line is only
  // listed, because just the check runs.
  serveList(";reg;Form1;Lokportable;JO70GQ\r\n;reg;Form3;Novy;0x10\r\n" + kZr4Line + "\r\n");
  MessageRecorder messages;
  Aktualizace a(setup(), hooks(), ui);
  a.Button1Click();
  EXPECT_FALSE(requested("/vektrano/data/zr4.zip"));
  auto form1 = platform::RegistryKey::open(std::string(kProgramKey) + "Form1", false);
  // An existing value keeps the user's setting, while the missing Form3 value is added, with 0x10
  // stored as the integer 16.
  EXPECT_EQ(form1->readString("Lokportable"), "JN79UU");  // the user's value stays
  auto form3 = platform::RegistryKey::open(std::string(kProgramKey) + "Form3", false);
  ASSERT_TRUE(form3);
  EXPECT_EQ(form3->readInteger("Novy"), 16);
}

TEST_F(UpdateSession, DoubleClicksToggleOnlyRows) {
  serveList(kZr4Line + "\r\n");
  MessageRecorder messages;
  Aktualizace a(setup(), hooks(), ui);
  a.StringGrid1DblClick(0);  // before the check there is no row
  a.Button1Click();
  // -1 and indexes past the single row, 1 and 7, change nothing.
  for (int outside : {-1, 1, 7}) a.StringGrid1DblClick(outside);
  EXPECT_EQ(a.rows()[0].mark, "#");
  EXPECT_EQ(a.pocet(), 1);
  // Toggling the only new row to "@" leaves nothing to download, so the caption turns to leaving.
  a.StringGrid1DblClick(0);
  EXPECT_EQ(a.rows()[0].mark, "@");
  EXPECT_EQ(ui.caption, "ODEJÍT (Nejsou žádné novinky)");
  a.Button1Click();  // leaves without downloading
  EXPECT_TRUE(ui.closed);
  EXPECT_FALSE(requested("/vektrano/data/zr4.zip"));
}

TEST_F(UpdateSession, HostileListChangesNothingOutsideTheFolders) {
  // The program in the program folder, so that an entry may aim at it.
  const std::string program = prog + "/vektrano";
  writeFile(program, fakeProgram("6.03"));
  fs::create_directories(dir.file("venku"));
  // Lines whose name or target leaves the folders, including an absolute name, are dropped at the
  // check, so a.zip is never requested; e.txt's foreign absolute target falls back to the program
  // folder.
  serveList(
      "../venku/a.txt;x;.\\;/vektrano/data/a\r\n"
      "..\\venku\\b.txt;x;.\\;/vektrano/data/a\r\n"
      + dir.file("venku/c.txt") + ";x;.\\;/vektrano/data/a\r\n"
      "d.txt;x;[MAPA]..\\..\\venku;/vektrano/data/a\r\n"
      "e.txt;x;" + dir.file("venku") + ";/vektrano/data/e\r\n"  // any other target: the program folder
      "vektrano;x;.\\;/vektrano/data/a\r\n"                        // the running program itself
      "f.jpg;x;[MAPA]\\JO70;/vektrano/data/f\r\n"
      "g.txt;x;.\\;/vektrano/data/g\r\n");
  serveZip("/vektrano/data/a.zip", {{"a.txt", "a"}});
  serveZip("/vektrano/data/e.zip", {{"e.txt", "e"}});
  // One entry of f.zip leaves the map folder, so even its harmless f.jpg is not installed.
  serveZip("/vektrano/data/f.zip", {{"f.jpg", "mapa"}, {"../../venku/f.txt", "ven"}});
  // g.zip carries an extra entry named like the program; g.txt installs, but the program keeps its
  // bytes.
  serveZip("/vektrano/data/g.zip", {{"g.txt", "g"}, {"vektrano", "přepis programu"}});
  MessageRecorder messages;
  UpdateSetup s = setup();
  s.programFile = program;
  Aktualizace a(s, hooks(), ui);
  a.Button1Click();
  std::vector<std::string> shown;
  for (const UpdateRow& r : a.rows()) shown.push_back(r.soubor);
  EXPECT_EQ(shown, (std::vector<std::string>{"e.txt", "vektrano", "f.jpg", "g.txt"}));
  a.Button1Click();

  EXPECT_TRUE(fs::is_empty(dir.file("venku")));
  EXPECT_EQ(readFile(prog + "/e.txt"), "e");
  EXPECT_EQ(a.rows()[1].mark, "!!!");  // never aimed at the program
  EXPECT_FALSE(requested("/vektrano/data/a.zip"));
  EXPECT_EQ(a.rows()[2].mark, "!!!");  // the whole archive is refused
  EXPECT_FALSE(platform::fileExists(dir.file("mapy/JO70/f.jpg")));
  EXPECT_EQ(a.rows()[3].mark, "*");
  EXPECT_EQ(readFile(prog + "/g.txt"), "g");
  EXPECT_EQ(readFile(program), fakeProgram("6.03"));
  // Two failures: the vektrano row and the f.jpg row.
  EXPECT_TRUE(messages.saw("Nezdařilo se stáhnout 2 soubor(ů)"));
  // Each refusal says why: the lines left out, the row that may not be installed.
  EXPECT_TRUE(messages.saw("Tyto řádky seznamu aktualizací nelze použít, byly vynechány :\r\n"
                           "../venku/a.txt;x;.\\;/vektrano/data/a\r\n..\\venku\\b.txt;"));
  EXPECT_TRUE(messages.saw("Soubor vektrano nelze nainstalovat: "));
}

TEST_F(UpdateSession, MapAndPhotoTargetsGoIntoTheirFolders) {
  // [MAPA] and [FOTO] stand for setup's map and photo folders, and the backslash path after them
  // becomes subfolders; for example, [MAPA]\JO\70 becomes mapy/JO/70.
  serveList("JO70.jpg;mapa;[MAPA]\\JO\\70;/vektrano/mapy/JO70\r\nOK1.jpg;foto;[FOTO]\\OK;/vektrano/foto/OK1\r\n");
  serveZip("/vektrano/mapy/JO70.zip", {{"JO70.jpg", "mapa"}});
  serveZip("/vektrano/foto/OK1.zip", {{"OK1.jpg", "foto"}});
  MessageRecorder messages;
  Aktualizace a(setup(), hooks(), ui);
  a.Button1Click();
  a.Button1Click();
  EXPECT_EQ(readFile(dir.file("mapy/JO/70/JO70.jpg")), "mapa");
  EXPECT_EQ(readFile(dir.file("foto/OK/OK1.jpg")), "foto");
}

TEST_F(UpdateSession, AnInstalledProgramUpdatesOnlyItsData) {
  replaceProgram = false;
  // Two program lines and one data line: both program rows are skipped without a download, yet the
  // installed-program message appears only once.
  serveList(kProgramLine + "\r\n" + kZr4Line + "\r\nvektrano.ex;Program znovu;.\\;/vektrano/data/vektrano\r\n");
  serveZip("/vektrano/data/vektrano.zip", {{"vektrano.ex", fakeProgram("6.04")}});
  serveZip("/vektrano/data/zr4.zip", {{"vektrano.zr4", "nová databáze"}});
  MessageRecorder messages;
  Aktualizace a(setup(), hooks(), ui);
  a.Button1Click();
  a.Button1Click();
  EXPECT_EQ(readFile(prog + "/vektrano.zr4"), "nová databáze");
  EXPECT_EQ(readFile(programFile), fakeProgram("6.03"));
  EXPECT_FALSE(requested("/vektrano/data/vektrano.zip"));
  EXPECT_EQ(messages.count("je nainstalovaný v systému"), 1);
  // upc records only zr4; the skipped program lines are not stored.
  EXPECT_EQ(readFile(prog + "/vektrano.upc"), kZr4Line + "\r\n");
  EXPECT_TRUE(ui.closed);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "saveSettings"), 0);
}

TEST_F(UpdateSession, ASwapThatFailsKeepsTheOldProgramAndOffersItAgain) {
  struct Case {
    const char* name;
    std::string program;
    bool blockSwap;
  } cases[] = {
      {"no program of this machine", "<html>Chyba</html>", false},
      {"the old program cannot be kept", fakeProgram("6.04"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    writeFile(programFile, fakeProgram("6.03"));
    std::error_code ec;
    // Removes the backup left by the previous pass; the error_code overload does not throw when
    // nothing is there.
    fs::remove_all(programFile + ".e", ec);
    // A folder of that name cannot be removed to make way.
    if (c.blockSwap) writeFile(programFile + ".e/soubor", "x");
    writeFile(prog + "/vektrano.upc", "x;x;x;x;x\r\n");
    serveList(kProgramLine + "\r\n");
    serveZip("/vektrano/data/vektrano.zip", {{"vektrano.ex", c.program}});
    MessageRecorder messages;
    RecordingUi view;
    Aktualizace a(setup(), hooks(), view);
    a.Button1Click();
    a.Button1Click();
    EXPECT_EQ(readFile(programFile), fakeProgram("6.03"));
    EXPECT_EQ(a.rows()[0].mark, "!!!");
    // upc is cleared, so the program row is offered again next time; saveSettings never runs
    // because the program does not end.
    EXPECT_EQ(readFile(prog + "/vektrano.upc"), "");
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "saveSettings"), 0);
    EXPECT_FALSE(messages.saw("bude nyní ukončen"));
  }
}

TEST(UpdateServer, AddressFromTheSettings) {
  TempDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  const std::string key = updateSettingsKey();
  EXPECT_EQ(key, "\\Software\\NOVR\\Vektrano\\Form15");
  EXPECT_EQ(adresaServeru(key), kUpdateServerDefault);
  struct Case {
    const char* stored;
    const char* used;
  } cases[] = {
      {"127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://aktualizace.example.cz/", "http://aktualizace.example.cz"},
      {"", kUpdateServerDefault},
      {"a b", kUpdateServerDefault},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same UpdateServer value before reading it back.
    platform::RegistryKey::open(key, true)->writeString("UpdateServer", c.stored);
    EXPECT_EQ(adresaServeru(key), c.used) << c.stored;
  }
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
