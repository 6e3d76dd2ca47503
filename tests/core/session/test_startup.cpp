// The start-up of the log book on a temporary program folder and settings
// store: the shipped files it copies in, the files and folders it makes,
// the end when a required file is missing, the command-line log, the
// recovery after a crash, and the first index build.
#include "core/session/startup.h"

#include <gtest/gtest.h>

#include <functional>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "core/log/log_file.h"
#include "core/reference/indexes.h"
#include "core/session/colour_schemes.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "tests/support/file_faults.h"
#include "tests/support/temp_dir.h"
#include "tests/support/message_recorder.h"

namespace vektrano {
namespace {

namespace fs = std::filesystem;
using platform::fileExists;
using platform::readWholeFile;
using test::TempDir;

using Recorder = test::MessageRecorder;

// Stands in for the main window during runStartup. Each override only records the request
// (terminate, menu-RAM switch-off, help topic, loaded log, colour step), so a test can compare the
// record after the run. memoryStatus reports totalMemory, which lets a test place the memory-mode
// threshold.
class FakeUi : public StartupUi {
 public:
  // The default of 512 × 1048576 bytes is far above the memory-mode threshold. memoryStatus hands
  // it back as the first and third value and halves it for the second.
  std::uint64_t totalMemory = 512ull * 1048576;
  // Both flags stay false unless this run asked for them. The tests that look at them rebuild the
  // whole FakeUi between cases, so a flag from an earlier case never carries over.
  bool terminate = false, menuRamDisabled = false;
  // Topics in the order they were requested. A first run on an empty folder is expected to ask for
  // topic 99 and nothing else.
  std::vector<int> helpTopics;
  // Counts logLoaded calls. A start that ends for a missing required file must leave this at 0,
  // which shows no log was ever loaded.
  int loads = 0;
  void requestTerminate() override { terminate = true; }
  void disableMenuRam() override { menuRamDisabled = true; }
  void requestHelp(int topic) override { helpTopics.push_back(topic); }
  void logLoaded(const NacteniVysledek&) override { ++loads; }
  // "taken" means start-up read the colours from the window because no scheme was stored.
  // "applied" means it pushed a stored scheme onto the window. One run gives one entry.
  void takeWindowColours(MainWindowSettings&) override { colours.push_back("taken"); }
  void applyColours(const MainWindowSettings&) override { colours.push_back("applied"); }
  std::vector<std::string> colours;
  platform::MemoryStatus memoryStatus() override { return {totalMemory, totalMemory / 2, totalMemory}; }
  void setProcessPriority(platform::ProcessPriority) override {}
};

// The archive name that start-up writes into the first archive record. The byte-exact test builds
// the same record from this name.
const char* kHlavniArchiv = "001 - Hlavní archív EXPEDICE";

// Reads the expected bytes from the test data folder. A missing file fails the test through
// EXPECT_TRUE. The empty string returned then still lets the caller's comparison run.
std::string golden(const std::string& name) {
  auto d = readWholeFile(std::string(VEKTRANO_SOURCE_DIR) + "/tests/core/session/data/" + name);
  EXPECT_TRUE(d) << name;
  return d.value_or("");
}

// The parent folders are made first, so a test can write into UlozisteDat or jinde/ before
// start-up has created them. The ASSERT inside this void helper returns only from the helper; the
// failure still marks the test.
void put(const std::string& path, const std::string& data) {
  fs::create_directories(platform::fsPath(path).parent_path());
  ASSERT_TRUE(platform::writeFileAtomic(path, data)) << path;
}

// A log file whose contacts carry the given call signs.
void writeLog(const std::string& path, const std::vector<std::string>& calls,
              const std::string& ownLocator = {}) {
  // The file is built through LogDocument and ulozdata, so its bytes are exactly what the program
  // writes. The locator is set only when one is given, otherwise the document keeps its own
  // default.
  LogDocument log;
  if (!ownLocator.empty()) log.lokportable = ownLocator;
  int n = 0;
  for (const std::string& c : calls)
    log.Denik.appendRow({std::to_string(++n), "07:05", "59", c, "57", "JO80GQ", "141", ""});
  // The folders are made here too, so that a path under a folder start-up has not created yet can
  // be used.
  fs::create_directories(platform::fsPath(path).parent_path());
  ASSERT_TRUE(ulozdata(log, path)) << path;
}

// The call signs of a log file's contacts, in file order.
std::vector<std::string> callsIn(const std::string& path) {
  // Reads a file back through parseLog. An unreadable file yields {"<missing>"}, so comparing it
  // with any expected list of calls fails visibly instead of matching an empty list.
  LogDocument log;
  const auto data = readWholeFile(path);
  if (!data) return {"<missing>"};
  parseLog(*data, log);
  std::vector<std::string> calls;
  // Row 0 is skipped; the contacts begin at row 1, as the numbering in writeLog and the expected
  // call lists assume.
  for (int r = 1; r < log.Denik.rowCount(); ++r) calls.push_back(log.Denik.cell(r, kColVolacka));
  return calls;
}

// The same list taken from a document in memory. It lets a test compare what start-up loaded into
// the grid with what stands on disk.
std::vector<std::string> callsIn(const LogDocument& log) {
  std::vector<std::string> calls;
  for (int r = 1; r < log.Denik.rowCount(); ++r) calls.push_back(log.Denik.cell(r, kColVolacka));
  return calls;
}

// Every file and folder under root, relative, folders ending with "/".
std::set<std::string> tree(const std::string& root) {
  // A set makes the comparison independent of the order the directory is walked in. The trailing
  // "/" keeps an empty folder apart from a file, e.g. "idx/" against "vektrano.upc".
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string rel = fs::relative(e.path(), root).generic_string();
    out.insert(e.is_directory() ? rel + "/" : rel);
  }
  return out;
}

std::vector<std::string> safetyCopies(const std::string& folder) {
  std::vector<std::string> out;
  if (!fs::exists(folder)) return out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind("zaloha_", 0) == 0) out.push_back(e.path().string());
  return out;
}

// Each test runs runStartup on the temporary folder root. XDG_CONFIG_HOME points at the config
// folder for the test's lifetime, so the settings store starts empty and is not shared between
// tests.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The starting folder is saved here and restored in TearDown. One test changes into a TempDir
    // that is deleted when that test ends, and later tests must not run from a deleted folder.
    cwd_ = fs::current_path();
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  }
  void TearDown() override {
    fs::current_path(cwd_);
    ::unsetenv("XDG_CONFIG_HOME");
  }

  // When home_ is set, it replaces root as the program folder. The required-file test does this to
  // start every case on a fresh folder.
  std::string home() const { return home_.empty() ? root.path() : home_; }
  // The same path that start-up puts into settings.UlozisteDat when it makes the data folder on an
  // empty program folder.
  std::string data() const { return home() + "/UlozisteDat"; }

  // The locator database and the sound file, which start-up never writes,
  // and the help file.
  void provideRequired() {
    // The contents are only a single line or a few bytes; most tests here need these files to
    // exist so the start does not end. The help file (.hlp) is added as well.
    put(platform::dataFile(home(), ".zr4"), "JO70GQ;Praha;\r\n");
    put(platform::dataFile(home(), ".wav"), "RIFF");
    put(platform::dataFile(home(), ".hlp"), "help");
  }

  // A settings store as a previous normal close leaves it.
  void storeSettings(const std::string& logPath, bool menuRam = false) {
    // Mirrors what a normal close stores: the last log, the data folder, and whether memory mode
    // was chosen. An empty logPath stores a log without a name.
    MainWindowSettings s;
    s.SaveFileName = logPath;
    s.UlozisteDat = data();
    s.MenuRam = menuRam;
    // Written with home() as the program folder, so it is the same store that run() reads.
    ASSERT_TRUE(writeMainWindowSettings(s, home()));
  }

  // A new Indexes is made on every call because home() can change between cases. ctx.now is fixed,
  // so every run sees the same moment.
  StartupResult run(std::vector<std::string> args = {}) {
    indexes = std::make_unique<Indexes>(home(), ui);
    StartupContext ctx(settings, log, reporty, synonyma, vyjimky, *indexes, ui);
    ctx.programFolder = home();
    ctx.shippedFolder = shipped;
    ctx.shippedFiles = shippedNames;
    ctx.arguments = std::move(args);
    ctx.now = {2026, 12, 10, 14, 30, 5, 0};
    // An empty programFile leaves the context's own default, which is the running test binary.
    if (!programFile.empty()) ctx.programFile = programFile;
    return runStartup(ctx);
  }

  TempDir root, config;
  // Left empty, so home() falls back to root unless a test sets it.
  std::string home_;  // another program folder than root
  std::string programFile;  // the running program; the test's own by default
  std::string shipped;  // the shipped-data folder; none by default
  // These names are looked for in the shipped folder. One test adds vektrano.rep to show that a
  // shipped file wins over the built-in default.
  std::vector<std::string> shippedNames = {"vektrano.zr4", "vektrano.wav"};
  Recorder rec;
  FakeUi ui;
  MainWindowSettings settings;
  LogDocument log;
  TabulkaReportu reporty{};
  TabulkaSynonym synonyma;
  std::vector<std::string> vyjimky;
  std::unique_ptr<Indexes> indexes;

 private:
  // Restored in TearDown.
  fs::path cwd_;
};

// Only nine zeros mean that no scheme was stored; a stored scheme is applied
// whatever its values add up to (system colours are negative as integers).
TEST_F(StartupTest, AStoredSchemeIsAppliedEvenWhenItsValuesAddUpToZero) {
  // Each case writes a settings store with some colour fields set, runs the start, and expects
  // exactly one colour step: "taken" or "applied".
  struct Case {
    const char* what;
    std::function<void(MainWindowSettings&)> scheme;
    const char* colours;
  } cases[] = {
      {"none stored", [](MainWindowSettings&) {}, "taken"},
      {"a system colour and its complement",
       [](MainWindowSettings& s) {
         // BPOZ and BPDE are set to a value and its negation, so they add up to zero while neither
         // is zero. Start-up must still treat this scheme as stored.
         s.BPOZ = static_cast<int>(clHighlight);
         s.BPDE = -static_cast<int>(clHighlight);
       },
       "applied"},
      {"black but the longest contact", [](MainWindowSettings& s) { s.BNJS = 0x0000FF; }, "applied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share root, so each pass writes over the previous store and files rather than
    // starting from an empty folder.
    provideRequired();
    MainWindowSettings s;
    s.UlozisteDat = data();
    c.scheme(s);
    ASSERT_TRUE(writeMainWindowSettings(s, home()));
    // Cleared so that only this run's colour step is compared.
    ui.colours.clear();
    run();
    EXPECT_EQ(ui.colours, std::vector<std::string>{c.colours});
    // A scheme that was applied must also come back in the loaded settings with the stored values.
    if (std::string(c.colours) == "applied") {
      EXPECT_EQ(settings.BPOZ, s.BPOZ);
      EXPECT_EQ(settings.BPDE, s.BPDE);
    }
  }
}

// The first archive record has a fixed size of 356 bytes and must match the golden copy byte for
// byte.
TEST(ArchiveSeed, RecordIsByteExact) {
  const std::string rec = zaznamArchivu(1, kHlavniArchiv, "/data/UlozisteArchiv/001");
  EXPECT_EQ(rec.size(), 356u);
  EXPECT_EQ(rec, golden("archiv.zr4"));
  // Texts longer than their field are cut, never spill into the next one.
  const std::string longName = zaznamArchivu(2, std::string(150, 'N'), std::string(300, 'F'));
  ASSERT_EQ(longName.size(), 356u);
  // Byte 4 holds the length of the name field and is capped at 100. The name takes bytes 5 to 104,
  // byte 105 holds the folder length capped at 250, and the folder starts at 106. In all: 4 + 1 +
  // 100 + 1 + 250 = 356.
  EXPECT_EQ(static_cast<unsigned char>(longName[4]), 100u);
  EXPECT_EQ(static_cast<unsigned char>(longName[105]), 250u);
  EXPECT_EQ(longName[105 + 1], 'F');
}

TEST_F(StartupTest, EmptyFolderGetsExactlyTheDefaultFilesFoldersAndArchive) {
  // Nothing is placed in the folder first. The expected tree therefore shows exactly what start-up
  // makes by itself; .zr4 and .wav are absent because it never writes them.
  const StartupResult r = run();
  const std::set<std::string> expected = {
      "idx/", "idx/locl/", "idx/loc/", "idx/voll/", "idx/vol/", "idx/jmn/",
      "UlozisteDat/", "UlozisteMap/", "UlozisteFoto/",
      "UlozisteArchiv/", "UlozisteArchiv/archiv.zr4", "UlozisteArchiv/archiv.zal",
      "UlozisteArchiv/001/", "UlozisteArchiv/001/deniky.pbl", "UlozisteArchiv/001/deniky.zal",
      "vektrano.upc", "vektrano.upq", "vektrano.rep", "vektrano.dup", "vektrano.syn",
      "vektrano.hb9"};
  EXPECT_EQ(tree(home()), expected);
  // The six default tables written on the first start are compared with their golden copies byte
  // for byte.
  for (const char* ext : {".upc", ".upq", ".rep", ".dup", ".syn", ".hb9"})
    EXPECT_EQ(readWholeFile(platform::dataFile(home(), ext)), golden(std::string("vektrano") + ext)) << ext;

  const std::string archive = home() + "/UlozisteArchiv";
  // The dereference relies on the seed record having been written; the tree check above already
  // requires it.
  const std::string seed = *readWholeFile(archive + "/archiv.zr4");
  EXPECT_EQ(seed, zaznamArchivu(1, kHlavniArchiv, archive + "/001"));
  // The .zal copy of the archive list holds the same bytes as the record.
  EXPECT_EQ(readWholeFile(archive + "/archiv.zal"), seed);
  // The first archive's two list files are created empty.
  EXPECT_EQ(readWholeFile(archive + "/001/deniky.pbl"), "");
  EXPECT_EQ(readWholeFile(archive + "/001/deniky.zal"), "");

  // No settings store existed, yet the data folder is still set to home()/UlozisteDat.
  EXPECT_EQ(settings.UlozisteDat, data());
  EXPECT_EQ(ui.helpTopics, std::vector<int>{99});  // first run
  // The locator database and the sound file are not written: the program ends.
  EXPECT_TRUE(r.ukoncit);
  EXPECT_TRUE(ui.terminate);
}

TEST_F(StartupTest, ExistingFilesAreKeptAndADeletedOneWrittenAgain) {
  // The first run writes the defaults. The changes below then stand for an operator's edit, a
  // deleted table and a file left by an update.
  provideRequired();
  run();
  put(platform::dataFile(home(), ".dup"), "Kleť\r\n");
  put(platform::dataFile(home(), ".e4e"), "old program");
  fs::remove(platform::fsPath(platform::dataFile(home(), ".syn")));
  // The document is reset so that the second run starts from an empty log.
  log = LogDocument();
  run();
  // The edited .dup is kept and also read: vyjimky holds its single line. The deleted .syn is
  // written again from the default and read back as 5 pairs.
  EXPECT_EQ(readWholeFile(platform::dataFile(home(), ".dup")), "Kleť\r\n");
  EXPECT_EQ(vyjimky, std::vector<std::string>{"Kleť"});
  EXPECT_EQ(readWholeFile(platform::dataFile(home(), ".syn")), golden("vektrano.syn"));
  EXPECT_EQ(synonyma.PocetSynonym(), 5);
  EXPECT_FALSE(fileExists(platform::dataFile(home(), ".e4e")));
}

// The import of the update zip keeps the previous program beside the
// program file, wherever the program folder is: that is where it goes.
TEST_F(StartupTest, ThePreviousProgramLeftByAnImportGoesFromBesideTheProgram) {
  // The program file sits in its own folder, apart from home(). This shows the .e4e file is
  // removed beside the program and not in the program folder.
  TempDir bin;
  programFile = bin.file("vektrano");
  put(programFile, "new program");
  put(programFile + ".e4e", "old program");
  provideRequired();
  run();
  EXPECT_FALSE(fileExists(programFile + ".e4e"));
  // Only the .e4e file goes; the program file beside it is left as it was.
  EXPECT_EQ(readWholeFile(programFile), "new program");
}

// Each case lists the required files that are present and the messages expected for those that are
// missing. The last case has every required file but cannot write .rep.
TEST_F(StartupTest, MissingRequiredFilesEndTheProgramAndNothingMoreIsWritten) {
  struct Case {
    std::vector<std::string> present;
    bool repBlocked;  // a folder stands where the report table would be written
    std::vector<std::string> missing;
  } cases[] = {
      {{".zr4", ".wav"}, false, {}},
      {{".zr4"}, false, {".wav"}},
      {{}, false, {".zr4", ".wav"}},
      {{".zr4", ".wav"}, true, {".rep"}},
  };
  for (const Case& c : cases) {
    // A fresh folder, recorder, window and settings for each case, so no file or flag from an
    // earlier case can change the outcome.
    TempDir folder;
    home_ = folder.path();
    rec.texts.clear();
    ui = FakeUi();
    log = LogDocument();
    settings = MainWindowSettings();
    for (const std::string& ext : c.present) put(platform::dataFile(home(), ext), "x");
    // A folder where .rep would be written makes writing the default report table fail, so .rep is
    // reported as missing.
    if (c.repBlocked) fs::create_directories(platform::fsPath(platform::dataFile(home(), ".rep")));
    // A crash backup that would otherwise rewrite the last log.
    storeSettings(data() + "/denik.qvl");
    writeLog(data() + "/denik.qvl", {"Petr"});
    writeLog(home() + "/zaloha.qvl", {"Petr", "Karel"});
    const std::string before = *readWholeFile(data() + "/denik.qvl");

    const StartupResult r = run();
    std::vector<std::string> shown;
    for (const std::string& ext : c.missing)
      shown.push_back("Chybí soubor : " + platform::dataFile(home(), ext) + "\r\n\r\nNa " + kAdresaStazeni +
                      " najdeš kompletní verzi");
    std::vector<std::string> got;
    for (const std::string& t : rec.texts)
      if (t.rfind("Chybí soubor : ", 0) == 0 && t.find("Nápověda") == std::string::npos)
        got.push_back(t);
    EXPECT_EQ(got, shown) << c.missing.size();
    EXPECT_EQ(r.ukoncit, !c.missing.empty());
    EXPECT_EQ(ui.terminate, !c.missing.empty());
    // When the start ends, recovery must not have run: the log keeps its bytes, no safety copy is
    // made and no log is loaded.
    if (!c.missing.empty()) {
      EXPECT_EQ(*readWholeFile(data() + "/denik.qvl"), before);
      EXPECT_TRUE(safetyCopies(data()).empty());
      EXPECT_EQ(ui.loads, 0);
    } else {
      // With nothing missing, recovery runs, and the longer backup is written into the log.
      EXPECT_EQ(callsIn(data() + "/denik.qvl"), (std::vector<std::string>{"Petr", "Karel"}));
    }
  }
}

TEST_F(StartupTest, ShippedFilesComeFirstAndAFileMissingFromBothPlacesEndsTheProgram) {
  TempDir from;
  // Here the shipped folder holds .zr4 and .rep but no .wav.
  shipped = from.path();
  shippedNames = {"vektrano.zr4", "vektrano.wav", "vektrano.rep"};
  put(from.file("vektrano.zr4"), "JO70FC;Praha\r\n");
  put(from.file("vektrano.rep"), "0;55;\r\n");  // shipped: stands in for the default
  const StartupResult r = run();
  EXPECT_EQ(readWholeFile(platform::dataFile(home(), ".zr4")), "JO70FC;Praha\r\n");
  // The shipped .rep is copied in place of the built-in default table.
  EXPECT_EQ(readWholeFile(platform::dataFile(home(), ".rep")), "0;55;\r\n");
  // .wav is neither shipped nor written by start-up, so the one message names it and the start
  // ends.
  EXPECT_FALSE(fileExists(platform::dataFile(home(), ".wav")));
  EXPECT_EQ(rec.texts, std::vector<std::string>{"Chybí soubor : " + platform::dataFile(home(), ".wav") +
                                                "\r\n\r\nNa " + kAdresaStazeni +
                                                " najdeš kompletní verzi"});
  EXPECT_TRUE(r.ukoncit);

  // Shipped at last: the next start runs, and the operator's database stays his.
  put(platform::dataFile(home(), ".zr4"), "JO70FC;Moje Praha\r\n");
  put(from.file("vektrano.wav"), "RIFF");
  rec.texts.clear();
  const StartupResult again = run();
  EXPECT_FALSE(again.ukoncit);
  // The first report row comes from the shipped table "0;55;".
  EXPECT_EQ(reporty[0], (RadekReportu{"0", "55"}));
  EXPECT_EQ(readWholeFile(platform::dataFile(home(), ".zr4")), "JO70FC;Moje Praha\r\n");
  EXPECT_EQ(readWholeFile(platform::dataFile(home(), ".wav")), "RIFF");
}

// A shipped file is copied only where nothing stands under its name. A regular file, a dangling
// link and a folder all count as something. A name that is not shipped, here e.hb9, is not
// created.
TEST(SeedProgramFolder, CopiesOnlyWhatNothingStandsFor) {
  TempDir from, to;
  put(from.file("a.zr4"), "shipped a");
  put(from.file("b.wav"), "shipped b");
  put(from.file("c.pvk"), "shipped c");
  put(from.file("d.jmn"), "shipped d");
  put(to.file("b.wav"), "the operator's b");
  fs::create_symlink(to.file("gone"), to.file("c.pvk"));  // dangling: his, all the same
  fs::create_directories(to.file("d.jmn"));
  Recorder rec;
  seedProgramFolder(from.path(), to.path(), {"a.zr4", "b.wav", "c.pvk", "d.jmn", "e.hb9"});
  EXPECT_EQ(readWholeFile(to.file("a.zr4")), "shipped a");
  EXPECT_EQ(readWholeFile(to.file("b.wav")), "the operator's b");
  EXPECT_TRUE(fs::is_symlink(to.file("c.pvk")));
  EXPECT_TRUE(fs::is_directory(to.file("d.jmn")));
  EXPECT_FALSE(fs::exists(to.file("e.hb9")));  // not shipped: left to the required-file test
  EXPECT_EQ(tree(to.path()), (std::set<std::string>{"a.zr4", "b.wav", "c.pvk", "d.jmn/"}));
  EXPECT_TRUE(rec.texts.empty());

  // One folder for both (a build without VEKTRANO_HOME): nothing to do.
  seedProgramFolder(to.path(), to.path() + "/", {"a.zr4", "x"});
  EXPECT_EQ(tree(to.path()), (std::set<std::string>{"a.zr4", "b.wav", "c.pvk", "d.jmn/"}));

  // A program folder that cannot take the file: told, and nothing else.
  put(to.file("plain"), "x");
  // The target is a plain file, so plain/a.zr4 cannot be created. This gives exactly one I/O
  // message naming the full target path.
  seedProgramFolder(from.path(), to.file("plain"), {"a.zr4"});
  EXPECT_EQ(rec.texts, std::vector<std::string>{"Chyba I/O při ukládání souboru : " +
                                                to.file("plain") + "/a.zr4"});
}

TEST(SeedProgramFolder, AStartKilledMidCopyLeavesNoHalfFile) {
  TempDir from, to;
  // Large enough that the copy is caught on its way.
  std::string big(64u << 20, '\0');
  for (std::size_t i = 0; i < big.size(); i += 4096) big[i] = static_cast<char>('A' + (i >> 12) % 26);
  put(from.file("vektrano.zr4"), big);

  // The child does the copy and leaves with _exit, which skips atexit handlers and gtest's
  // teardown in the forked process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    seedProgramFolder(from.path(), to.path(), {"vektrano.zr4"});
    ::_exit(0);
  }
  // Killed as soon as the copy has begun to land in the program folder.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The parent checks every 200 µs for up to 20 s until anything appears in the target folder,
  // then kills the child. If nothing appears in time, the child is killed anyway.
  while (std::chrono::steady_clock::now() < deadline && tree(to.path()).empty())
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);

  const std::string target = to.file("vektrano.zr4");
  // Whatever the kill interrupted, the final name is either absent or holds every byte.
  if (fs::exists(target)) {
    EXPECT_TRUE(readWholeFile(target) == big) << "a half file under the name";
  }
  // The next start copies it whole.
  seedProgramFolder(from.path(), to.path(), {"vektrano.zr4"});
  // The next call leaves the whole file under the final name, whether or not the killed copy left
  // one.
  EXPECT_TRUE(readWholeFile(target) == big);
}

TEST_F(StartupTest, CommandLineLog) {
  provideRequired();
  storeSettings(data() + "/posledni.qvl");
  writeLog(data() + "/posledni.qvl", {"Petr"});
  writeLog(home() + "/jinde/EXPEDICE.QVL", {"Jana", "Ota"});

  // The argument wins over the log remembered in the settings store.
  run({home() + "/jinde/EXPEDICE.QVL"});
  EXPECT_EQ(callsIn(log), (std::vector<std::string>{"Jana", "Ota"}));
  EXPECT_EQ(log.SaveFileName, home() + "/jinde/EXPEDICE.QVL");
  // Stored at once, so that a crash backup finds its log.
  auto key = platform::RegistryKey::open(kMainWindowKey, false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->readString("SaveFileName"), home() + "/jinde/EXPEDICE.QVL");
  // front() is evaluated only when the expectation fails, that is only when the list is not empty.
  EXPECT_TRUE(rec.texts.empty()) << rec.texts.front();
}

TEST_F(StartupTest, CommandLineLogRelativeToTheStartingFolder) {
  provideRequired();
  TempDir start;
  writeLog(start.file("denik.qvl"), {"Jana"});
  // The starting folder is changed so that the relative argument is resolved against it. TearDown
  // restores the folder.
  fs::current_path(start.path());
  run({"denik.qvl"});
  EXPECT_EQ(callsIn(log), std::vector<std::string>{"Jana"});
  // The stored name is the absolute path, not the relative argument.
  EXPECT_EQ(log.SaveFileName, start.file("denik.qvl"));
}

TEST_F(StartupTest, CommandLineWithoutQvlOpensTheLastLog) {
  struct Case {
    std::string argument;
    std::string message;  // empty: none
  } cases[] = {
      {"/x/stary.csv", "Soubor : /x/stary.csv nemá příponu .qvl"},
      {"/x/neni.qvl", "Soubor /x/neni.qvl nebyl nalezen !"},
  };
  provideRequired();
  storeSettings(data() + "/posledni.qvl");
  writeLog(data() + "/posledni.qvl", {"Petr"});
  for (const Case& c : cases) {
    rec.texts.clear();
    // The document is reset, so the Petr checked below comes from this run and not from the
    // previous case.
    log = LogDocument();
    run({c.argument});
    EXPECT_EQ(rec.texts, std::vector<std::string>{c.message});
    EXPECT_EQ(callsIn(log), std::vector<std::string>{"Petr"}) << c.argument;
    EXPECT_EQ(log.SaveFileName, data() + "/posledni.qvl");
  }
}

// A log opened as ".csv" was once remembered under that name while its
// contacts went to ".qvl": the start reads the file the contacts went to.
TEST_F(StartupTest, ARememberedCsvLogIsReadFromItsQvlFile) {
  provideRequired();
  // The remembered name ends in .csv, while the newer contacts went to stary.qvl.
  storeSettings(data() + "/stary.csv");
  writeLog(data() + "/stary.qvl", {"Petr", "Karel"});
  // The .csv file holds the older two contacts and the .qvl file holds all three. Reading the .csv
  // would lose Jana.
  put(data() + "/stary.csv", *readWholeFile(data() + "/stary.qvl"));
  writeLog(data() + "/stary.qvl", {"Petr", "Karel", "Jana"});
  const std::string csvBefore = *readWholeFile(data() + "/stary.csv");
  run();
  EXPECT_EQ(callsIn(log), (std::vector<std::string>{"Petr", "Karel", "Jana"}));
  EXPECT_EQ(log.SaveFileName, data() + "/stary.qvl");
  EXPECT_EQ(readWholeFile(data() + "/stary.csv"), csvBefore);
}

TEST_F(StartupTest, Recovery) {
  using V = std::vector<std::string>;
  // For each case: whether a backup exists, the two files' contacts, the expected kind of
  // recovery, the log file and grid afterwards, and the second recovery message.
  struct Case {
    const char* name;
    bool backup;
    V inBackup, inLog;
    Obnova obnova;
    V logAfter, gridAfter;
    V copyHolds;  // the "zaloha_" copy in the data folder; empty: none made
    const char* reading;  // the second recovery message
  } cases[] = {
      {"no backup", false, {}, {"Petr", "Karel"}, Obnova::Zadna, {"Petr", "Karel"},
       {"Petr", "Karel"}, {}, nullptr},
      {"backup equal", true, {"Petr", "Karel"}, {"Petr", "Karel"}, Obnova::DenikUplny,
       {"Petr", "Karel"}, {"Petr", "Karel"}, {}, "Jdu načítat data deníku : "},
      {"backup shorter", true, {"Petr"}, {"Petr", "Karel"}, Obnova::DenikUplny,
       {"Petr", "Karel"}, {"Petr", "Karel"}, {}, "Jdu načítat data deníku : "},
      {"backup longer, log its prefix", true, {"Petr", "Karel", "Jana"}, {"Petr", "Karel"},
       Obnova::ZeZalohy, {"Petr", "Karel", "Jana"}, {"Petr", "Karel", "Jana"}, {},
       "Jdu načítat data zálohy : "},
      {"backup of another log", true, {"Jana", "Ota", "Eva"}, {"Petr", "Karel"},
       Obnova::BezpecnostniKopie, {"Petr", "Karel"}, {"Petr", "Karel"}, {"Jana", "Ota", "Eva"},
       "Jdu načítat data deníku : "},
  };
  provideRequired();
  const std::string logPath = data() + "/denik.qvl";
  const std::string backup = home() + "/zaloha.qvl";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The safety copies and the backup from the previous case are removed first. The backup stays
    // after a run, and the next case would otherwise find it.
    for (const std::string& f : safetyCopies(data())) fs::remove(f);
    fs::remove(platform::fsPath(backup));
    storeSettings(logPath);
    writeLog(logPath, c.inLog);
    if (c.backup) writeLog(backup, c.inBackup);
    const std::string logBefore = *readWholeFile(logPath);
    rec.texts.clear();
    log = LogDocument();

    const StartupResult r = run();
    EXPECT_EQ(r.obnova, c.obnova);
    EXPECT_EQ(callsIn(logPath), c.logAfter);
    EXPECT_EQ(callsIn(log), c.gridAfter);
    EXPECT_EQ(log.SaveFileName, logPath);
    // The backup stays until a normal close.
    EXPECT_EQ(fileExists(backup), c.backup);
    if (c.obnova == Obnova::ZeZalohy) {
      // When the backup replaces the log, the log's previous bytes are kept in denik.bak.
      EXPECT_EQ(readWholeFile(data() + "/denik.bak"), logBefore);
    }

    const V copies = safetyCopies(data());
    if (c.copyHolds.empty()) {
      EXPECT_TRUE(copies.empty());
    } else {
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(callsIn(copies[0]), c.copyHolds);
      // The result names the same copy that was found in the data folder.
      EXPECT_EQ(r.bezpecnostniKopie, copies[0]);
      EXPECT_TRUE(std::any_of(rec.texts.begin(), rec.texts.end(), [&](const std::string& t) {
        return t.find(copies[0]) != std::string::npos;
      })) << "the user is told where the copy is";
    }
    if (c.reading) {
      ASSERT_GE(rec.texts.size(), 3u);
      EXPECT_EQ(rec.texts.front(), "Probíhá obnovení po nesdandardním ukončení programu VEKTRANO");
      // The message names the backup when it was read, and the log in every other case.
      EXPECT_TRUE(rec.has(c.reading + (c.obnova == Obnova::ZeZalohy ? backup : logPath)));
      EXPECT_EQ(rec.texts.back(), "Obnovení provedeno ...");
    } else {
      EXPECT_TRUE(rec.texts.empty());
    }
  }
}

// A log another program wrote in UTF-8 is read converted, and the backup
// written after it holds the converted text: it is compared with the log as
// read, so it is recognised as the log's own and no copy is made.
TEST_F(StartupTest, RecoveryComparesAUtf8LogAsItIsRead) {
  using V = std::vector<std::string>;
  struct Case {
    const char* name;
    V inBackup;
    Obnova obnova;
  } cases[] = {
      {"backup equal", {"Šárka", "Žďárský"}, Obnova::DenikUplny},
      {"backup longer", {"Šárka", "Žďárský", "Jana"}, Obnova::ZeZalohy},
  };
  provideRequired();
  const std::string logPath = data() + "/denik.qvl";
  const std::string backup = home() + "/zaloha.qvl";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& f : safetyCopies(data())) fs::remove(f);
    storeSettings(logPath);
    writeLog(logPath, {"Šárka", "Žďárský"});
    // The log is rewritten as UTF-8 converted by cp1250ToUtf8, while the backup is left as
    // ulozdata wrote it. For the same contacts the two files' bytes then differ.
    put(logPath, platform::cp1250ToUtf8(*readWholeFile(logPath)));
    writeLog(backup, c.inBackup);
    rec.texts.clear();
    log = LogDocument();

    const StartupResult r = run();
    EXPECT_EQ(r.obnova, c.obnova);
    // No copy is made in either case, because the backup is compared with the log as it was read.
    EXPECT_TRUE(safetyCopies(data()).empty());
    // The grid holds the backup's contacts: the same as the log's when they are equal, one more
    // when the backup is longer.
    EXPECT_EQ(callsIn(log), c.inBackup);
    EXPECT_EQ(log.SaveFileName, logPath);
  }
}

// The last log or the crash backup stands but cannot be read: neither is
// ever written over. The log goes on without a name, the backup is kept
// aside under a name of its own, and the operator is told.
TEST_F(StartupTest, ALogOrBackupThatCannotBeReadIsNeverWrittenOver) {
  provideRequired();
  const std::string logPath = data() + "/denik.qvl";
  const std::string backup = home() + "/zaloha.qvl";
  const std::vector<std::string> inLog = {"Petr", "Karel"}, inBackup = {"Petr", "Karel", "Jana"};
  for (const char* unreadable : {"denik.qvl", "zaloha.qvl"}) {
    SCOPED_TRACE(unreadable);
    for (const std::string& f : safetyCopies(data())) fs::remove(f);
    for (const std::string& f : safetyCopies(home())) fs::remove(f);
    storeSettings(logPath);
    writeLog(logPath, inLog);
    writeLog(backup, inBackup);
    const std::string logBytes = *readWholeFile(logPath), backupBytes = *readWholeFile(backup);
    rec.texts.clear();
    log = LogDocument();
    StartupResult r;
    {
      test::FileFaults faults;
      // Opening the named file fails with EACCES. The faults object lives only in this block, so
      // the checks after the run read the files normally.
      faults.fail(platform::FileStep::Open, EACCES, unreadable);
      r = run();
    }
    // In both cases the log keeps its bytes.
    EXPECT_EQ(readWholeFile(logPath), logBytes);
    if (std::string(unreadable) == "denik.qvl") {
      EXPECT_TRUE(rec.has("Chyba I/O při čtení souboru : " + logPath +
                          "\r\n\r\nDeník se do tohoto souboru ukládat nebude, aby nebyl přepsán. "
                          "Spojení se ukládají do zálohy, deník ulož pod jiným jménem [CTRL+U]."));
      // The log loses its name, so later saves cannot reach the unreadable file.
      EXPECT_EQ(log.SaveFileName, "");
      // The log goes on without a name from the backup, which keeps its
      // contacts; the unreadable file is left alone.
      EXPECT_EQ(r.obnova, Obnova::ZeZalohy);
      EXPECT_EQ(callsIn(log), inBackup);
      EXPECT_EQ(readWholeFile(backup), backupBytes);
      EXPECT_TRUE(safetyCopies(data()).empty());
    } else {
      EXPECT_TRUE(rec.has("Chyba I/O při čtení souboru : " + backup));
      // The unreadable backup is gone under its own name; its bytes now stand in the one zaloha_
      // file in the program folder.
      EXPECT_FALSE(fs::exists(backup));
      const auto aside = safetyCopies(home());
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(readWholeFile(aside[0]), backupBytes);
      EXPECT_EQ(r.bezpecnostniKopie, aside[0]);
      EXPECT_TRUE(rec.has("Zálohu z nestandardního ukončení se nepodařilo přečíst, zůstává v souboru "
                          ":\r\n\r\n" + aside[0]));
      // When only the backup fails, the log is read and keeps its name and contacts.
      EXPECT_EQ(log.SaveFileName, logPath);
      EXPECT_EQ(callsIn(log), inLog);
    }
  }
}

// A log without a name lives in the crash backup alone: after a crash the
// backup comes back as that log, with its own locator and numbering, still
// without a name, and no copy splits the expedition.
TEST_F(StartupTest, RecoveryWithoutALogPathBringsTheBackupBackAsTheLog) {
  provideRequired();
  // The store holds an empty log path, i.e. a log without a name.
  storeSettings("");
  fs::create_directories(data());
  const std::string backup = home() + "/zaloha.qvl";
  writeLog(backup, {"Jana", "Ota"}, "JN79US");
  const std::string before = *readWholeFile(backup);
  const StartupResult r = run();
  EXPECT_EQ(r.obnova, Obnova::ZeZalohy);
  EXPECT_EQ(callsIn(log), (std::vector<std::string>{"Jana", "Ota"}));
  // The two rows read from the backup are counted as the log's contacts.
  EXPECT_EQ(log.PocetSpojeni, 2);
  EXPECT_EQ(log.lokportable, "JN79US");
  EXPECT_TRUE(log.SaveFileName.empty());
  // Recovery only reads the backup; its bytes are unchanged.
  EXPECT_EQ(readWholeFile(backup), before);
  EXPECT_TRUE(safetyCopies(data()).empty());
  EXPECT_TRUE(rec.has("Jdu načítat data zálohy : " + backup));
}

TEST_F(StartupTest, MemoryModeNeedsMoreThan58MB) {
  // 58 × 1048576 = 60817408 bytes is not enough and 59 × 1048576 = 61865984 is, so the threshold
  // lies between the two.
  struct Case {
    std::uint64_t mb;
    bool enough;
  } cases[] = {{58, false}, {59, true}};
  provideRequired();
  for (const Case& c : cases) {
    // Every case stores menuRam as chosen, and then starts from a fresh window and fresh settings.
    // menuRamDisabled and MenuRam therefore reflect this run only.
    storeSettings("", /*menuRam=*/true);
    ui = FakeUi();
    ui.totalMemory = c.mb * 1048576;
    settings = MainWindowSettings();
    const StartupResult r = run();
    EXPECT_EQ(r.pametStaci, c.enough) << c.mb;
    EXPECT_EQ(r.pametovyRezim, c.enough) << c.mb;
    EXPECT_EQ(settings.MenuRam, c.enough) << c.mb;
    EXPECT_EQ(ui.menuRamDisabled, !c.enough) << c.mb;
  }
}

// What the main window shows of a rebuild.
class RecordingObserver : public IndexObserver {
 public:
  std::vector<std::string> statuses;
  int progressShown = 0;
  void setStatusText(const std::string& t) override { statuses.push_back(t); }
  // Only switching the bar on counts, because the bool adds 1 or 0. The count should equal the
  // number of kinds built.
  void showProgressBar(bool on) override { progressShown += on; }
  void setProcessPriority(platform::ProcessPriority) override {}
};

TEST(FirstIndexBuild, BuildsOnlyKindsWithADatabaseAndNoIndexFile) {
  struct Case {
    const char* name;
    std::vector<std::string> present;  // database files beside the program
    bool staleIndex = false;           // one index file of the places is there
    bool memoryMode = false;
    DatabaseChoice lokatory = DatabaseChoice::MainOnly;
    MissingIndexes built;
  } cases[] = {
      {"town database only", {"vektrano.zr4"}, false, false, DatabaseChoice::MainOnly, {true, false, false}},
      {"every kind", {"vektrano.zr4", "vektrano.pvk", "vektrano.jmn"}, false, false,
       DatabaseChoice::MainOnly, {true, true, true}},
      {"places indexed already", {"vektrano.zr4", "vektrano.jmn"}, true, false,
       DatabaseChoice::MainOnly, {false, false, true}},
      {"no database", {}, false, false, DatabaseChoice::MainOnly, {false, false, false}},
      {"memory mode", {"vektrano.zr4"}, false, true, DatabaseChoice::MainOnly, {false, false, false}},
      {"only the second database, which is there", {"druha.zr4"}, false, false,
       DatabaseChoice::SecondOnly, {true, false, false}},
      {"only the main database, which is not", {"druha.zr4"}, false, false,
       DatabaseChoice::MainOnly, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir home;
    // One record for each database file, so each built index can be found by the first characters
    // of its record.
    const std::map<std::string, std::string> lines = {
        {"vektrano.zr4", "JO70FC;Praha\r\n"}, {"druha.zr4", "JO60LJ;Klínovec\r\n"},
        {"vektrano.pvk", "JO70FC;OK1ABC Petr\r\n"}, {"vektrano.jmn", "0103;Bedřich\r\n"}};
    for (const std::string& f : c.present) put(home.file(f), lines.at(f));
    RecordingObserver observer;
    Indexes indexes(home.path(), observer);
    // The index subfolders are made beforehand, as start-up does on an empty folder.
    for (const char* sub : {"locl", "loc", "voll", "vol", "jmn"})
      fs::create_directories(home.file("idx/") + sub);
    // A file named under the places prefix. When it is present, the places count as indexed
    // already and must stay untouched.
    const std::string stale = indexes.prefixes().loc.file("ZZ");
    if (c.staleIndex) put(stale, "JO99ZZ;Zastaralé\r\n");

    DatabaseFiles files = DatabaseFiles::beside(home.path());
    // The second places database. The lokatory choice decides whether it or vektrano.zr4 is
    // indexed.
    files.LokatoryAlter = home.file("druha.zr4");
    ReIndexaceOptions o;
    o.MenuRam = c.memoryMode;
    o.lokatory = c.lokatory;
    const MissingIndexes built = buildMissingIndexes(indexes, files, o);
    EXPECT_EQ(built.lokatory, c.built.lokatory);
    EXPECT_EQ(built.volacky, c.built.volacky);
    EXPECT_EQ(built.svatky, c.built.svatky);

    // The index file for JO70F should hold the Praha line, and the one for JO60L the Klínovec
    // line, whichever database was chosen.
    const std::string praha = indexes.prefixes().locl.file("JO70F");
    const std::string klinovec = indexes.prefixes().locl.file("JO60L");
    EXPECT_EQ(fileExists(praha) || fileExists(klinovec), c.built.lokatory);
    if (c.built.lokatory) {
      const bool second = c.lokatory == DatabaseChoice::SecondOnly;
      EXPECT_EQ(readWholeFile(second ? klinovec : praha),
                lines.at(second ? "druha.zr4" : "vektrano.zr4"));
    }
    EXPECT_EQ(fileExists(indexes.prefixes().voll.file("JO70F")), c.built.volacky);
    EXPECT_EQ(fileExists(indexes.prefixes().jmn.file("BE")), c.built.svatky);
    if (c.staleIndex) {
      EXPECT_EQ(readWholeFile(stale), "JO99ZZ;Zastaralé\r\n");
    }

    // The rebuild of the menu commands: progress bar and its texts.
    const int kinds = c.built.lokatory + c.built.volacky + c.built.svatky;
    EXPECT_EQ(observer.progressShown, kinds);
    if (c.built.lokatory) {
      EXPECT_NE(std::find(observer.statuses.begin(), observer.statuses.end(),
                          " Čekej prosím, indexuji databázi lokátorů"),
                observer.statuses.end());
    }
    if (kinds > 0) {
      ASSERT_FALSE(observer.statuses.empty());
      EXPECT_NE(observer.statuses.back().find("   INDEXOVÁNÍ HOTOVO."), std::string::npos);
    }
  }
}

TEST(StartupTables, ReportTableKeepsDefaultRowsForWhatTheFileLacks) {
  const TabulkaReportu& d = vychoziTabulkaReportu();
  // "xx" is not a number, so row 1 keeps its default. "90;;" keeps its empty second field. Rows
  // that the three lines do not reach stay at their defaults.
  TabulkaReportu t = reportyZeSouboru("0;55;\r\nxx;44;\r\n90;;\r\n");
  EXPECT_EQ(t[0], (RadekReportu{"0", "55"}));
  EXPECT_EQ(t[1], d[1]);  // non-numeric limit
  EXPECT_EQ(t[2], (RadekReportu{"90", ""}));
  for (std::size_t i = 3; i < t.size(); ++i) EXPECT_EQ(t[i], d[i]) << i;  // lines missing
  EXPECT_EQ(reportyZeSouboru(""), d);
  // The shipped default file reads back as the built-in table itself.
  EXPECT_EQ(reportyZeSouboru(golden("vektrano.rep")), d);
}

TEST(StartupTables, SynonymLinesWithoutAFamiliarNameAreSkipped) {
  TabulkaSynonym t;
  // The line without a semicolon and the line with an empty familiar name are dropped. Familiar
  // names are stored in capitals without diacritics, so Karlík becomes KARLIK.
  synonymaZeSouboru("František;Franta\r\nbez strednika\r\nJan;\r\nKarel;Karlík\n", t);
  ASSERT_EQ(t.PocetSynonym(), 2);
  EXPECT_EQ(t.pary()[0].kanonicke, "František");
  EXPECT_EQ(t.pary()[0].domacke, "FRANTA");
  EXPECT_EQ(t.pary()[1].kanonicke, "Karel");
  EXPECT_EQ(t.pary()[1].domacke, "KARLIK");

  std::string many;
  for (int i = 0; i < 250; ++i) many += "A;B" + std::to_string(i) + "\r\n";
  // The same table is filled again and ends at exactly kMax pairs, not kMax added to the 2 already
  // there. With B0 first, a last pair of B199 shows that the first 200 lines are kept.
  synonymaZeSouboru(many, t);
  EXPECT_EQ(t.PocetSynonym(), TabulkaSynonym::kMax);
  EXPECT_EQ(t.pary().back().domacke, "B199");

  // Lines ended by CR alone, and the words never taken for a locator so.
  synonymaZeSouboru("František;Franta\rKarel;Karlík\r", t);
  // Lines ended by CR alone are split as well, and again the table holds only this call's pairs.
  EXPECT_EQ(t.PocetSynonym(), 2);
  // Exceptions are split on CR and kept as written, so Jo70gq keeps its mixed case.
  EXPECT_EQ(vyjimkyZeSouboru("Sněžka\rJo70gq\r"), (std::vector<std::string>{"Sněžka", "Jo70gq"}));
}

}  // namespace
}  // namespace vektrano
