/*
 * Checks that the main window's settings are written to and read back from the registry-style
 * store that the platform layer keeps under XDG_CONFIG_HOME, and checks the rules of AddToRegistr.
 * kReadingOrder lists every settings field with a copier, so a failed comparison can name the
 * field at fault, and changed() gives a record in which every field is off its default. The tests
 * cover a full round trip, paths the store's code page cannot hold, an injected failure at each
 * file step, values that are missing or of the wrong type, a key that cannot be opened, and two
 * processes writing to one store at once.
 */
#include "core/session/main_window_settings.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <type_traits>

#include "core/search/search_scheduler.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "tests/support/file_faults.h"
#include "tests/support/temp_dir.h"

// Lets the spawn test hand the parent's environment on to its children.
extern char** environ;

namespace vektrano {
namespace {
using platform::RegistryKey;
using S = MainWindowSettings;

// Every value in the order start-up reads it, with a way to copy it from
// one settings record to another.
struct Entry {
  // The store's value name, passed to deleteValue and compared with the names reported in chybi.
  const char* name;
  bool text;
  // Assigns this one field from the second record to the first and leaves the rest as they are.
  std::function<void(S&, const S&)> copy;
};
// Stringizes the member name and checks at compile time whether the member is a std::string.
#define E(n) \
  Entry { #n, std::is_same_v<decltype(S::n), std::string>, [](S& to, const S& from) { to.n = from.n; } }
// EachValueIsReadOnItsOwn expects chybi to hold exactly the deleted name, and
// TheLogPathAloneIsRead expects chybi to hold one entry fewer than this list, so every stored
// value must appear here.
const std::vector<Entry> kReadingOrder = {
    E(Top), E(Left), E(Height), E(Width), E(PouzivatVolacky), E(MestaSvatky), E(Automatika),
    E(AutomatKolecko), E(ReportyChecked), E(NapovedaChecked), E(DoplnDatum), E(KlavesniceCZ),
    E(PocitejKM), E(DoplnovatKanal), E(Kanal), E(ukladatazimut), E(zobrporcisl), E(zobrdatcas),
    E(Zobrrep), E(Zobrvzd), E(Zobrpoz), E(ZobrCisSpoj), E(PrijatyReportDoplnit), E(Nastaven),
    E(UlozisteDat), E(UlozisteMap), E(UlozisteFoto), E(UlozisteArchiv), E(Poprve), E(Version),
    E(Lokportable), E(Memo), E(VolackyAlter), E(LokatoryAlter), E(Volac2), E(Volackyoboje),
    E(Pouzevolacky1), E(Pouzevolacky2), E(VolackyobojeE), E(Pouzevolacky2E), E(Lokat2),
    E(Lokatoboje), E(Pouzelok1), E(Pouzelok2), E(LokatobojeE), E(Pouzelok2E), E(Maximized),
    E(SaveFileName), E(loksecondary), E(lokthree), E(secondstation), E(threestation),
    E(doplnvolackuzakm), E(ZobrazLokatorProtistanice), E(aktualcas), E(BPOZ), E(BPDE), E(BPND),
    E(BPOV), E(BPVR), E(BHOD), E(BVVZ), E(BDUP), E(BNJS), E(MenuRam), E(datumupdate), E(Pismo),
    E(HelpExist), E(delkaprodlevy), E(prioritka),
};
#undef E

// A record in which every value differs from its default.
S changed() {
  S s;
  s.Top = 120; s.Left = 33; s.Height = 700; s.Width = 1024;
  s.PouzivatVolacky = false; s.MestaSvatky = true; s.Automatika = false; s.AutomatKolecko = true;
  s.ReportyChecked = true; s.NapovedaChecked = false; s.DoplnDatum = true; s.KlavesniceCZ = false;
  s.PocitejKM = false; s.DoplnovatKanal = true; s.Kanal = 17; s.ukladatazimut = true;
  s.zobrporcisl = false; s.zobrdatcas = false; s.Zobrrep = false; s.Zobrvzd = false;
  s.Zobrpoz = false; s.ZobrCisSpoj = true; s.PrijatyReportDoplnit = true;
  s.Nastaven = "Nastavení  [Města,Svátky]";
  // Paths are the file system's bytes; the settings keep them as cp1250 text.
  s.UlozisteDat = platform::pathFromText("/data/Úložiště dat"); s.UlozisteMap = "/data/mapy";
  s.UlozisteFoto = "/data/foto"; s.UlozisteArchiv = platform::pathFromText("/data/archív");
  s.Poprve = false;
  s.Version = kVersionText;
  s.Lokportable = "JN79US";
  // The memo carries CR LF, a semicolon, an equals sign and a backslash, to show the store gives
  // them back unchanged.
  s.Memo = "Expedice Ještěd\r\nsecond line; with = and \\";
  s.VolackyAlter = "/home/op/moje.pvk"; s.LokatoryAlter = "/home/op/moje.zr4";
  s.Volac2 = true; s.Volackyoboje = true; s.Pouzevolacky1 = false; s.Pouzevolacky2 = true;
  s.VolackyobojeE = true; s.Pouzevolacky2E = true;
  s.Lokat2 = true; s.Lokatoboje = true; s.Pouzelok1 = false; s.Pouzelok2 = true;
  s.LokatobojeE = true; s.Pouzelok2E = true;
  s.Maximized = true;
  s.SaveFileName = platform::pathFromText("/data/Úložiště dat/Sněžka 2026.qvl");
  s.loksecondary = "JO70GQ"; s.lokthree = "JO60LJ";
  s.secondstation = true; s.threestation = true;
  s.doplnvolackuzakm = true; s.ZobrazLokatorProtistanice = true; s.aktualcas = true;
  // BNJS of -1 checks that a negative integer survives the store.
  s.BPOZ = 0xF0CAA6; s.BPDE = 1; s.BPND = 2; s.BPOV = 3; s.BPVR = 4; s.BHOD = 5; s.BVVZ = 6;
  s.BDUP = 7; s.BNJS = -1;
  s.MenuRam = true;
  s.datumupdate = "9.12.2026";
  s.Pismo = 2;
  s.HelpExist = false;
  s.delkaprodlevy = 7;
  s.prioritka = 2;
  return s;
}

class SettingsTest : public ::testing::Test {
 protected:
  // Points XDG_CONFIG_HOME at the test's own temporary folder, so each test starts on an empty
  // store.
  void SetUp() override { ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1); }
  void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }
  test::TempDir dir;
};

TEST_F(SettingsTest, EveryValueSurvivesARestart) {
  const S written = changed();
  // The trailing slash of the program folder is dropped, as FileApp below shows.
  ASSERT_TRUE(writeMainWindowSettings(written, "/opt/vektrano/"));
  S read;
  // The second argument is today's date text, which fills datumupdate only when it is empty (see
  // KeyThatCannotBeOpened).
  const SettingsReadResult r = readMainWindowSettings(read, "10.12.2026");
  EXPECT_TRUE(r.keyOpened);
  EXPECT_TRUE(r.chybi.empty());
  EXPECT_TRUE(read == written);
  // The == comparison only tells whether everything matches, so for each field a copy of read
  // takes that one field from written. A copy that no longer equals read names the field that came
  // back different.
  for (const Entry& e : kReadingOrder) {  // name the value that differs
    S one = read;
    e.copy(one, written);
    EXPECT_TRUE(one == read) << e.name;
  }
  auto key = RegistryKey::open(kMainWindowKey, false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->readString("FileApp"), "/opt/vektrano");
  EXPECT_EQ(key->readString("ProgramFiles"), "/opt/vektrano");
  EXPECT_EQ(key->readString("Version"), " ver: 6.03 (2008/04/08) ");

  // The program's data may live elsewhere than the executable (VEKTRANO_HOME):
  // the viewer finds the executable in FileApp, ProgramFiles names the data.
  ASSERT_TRUE(writeMainWindowSettings(written, "/opt/vektrano/", kMainWindowKey, "/home/op/vek/"));
  key = RegistryKey::open(kMainWindowKey, false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->readString("FileApp"), "/opt/vektrano");
  EXPECT_EQ(key->readString("ProgramFiles"), "/home/op/vek");
  // The store, a cp1250 file, holds the paths as cp1250 text.
  EXPECT_EQ(key->readString("UlozisteDat"), "/data/Úložiště dat");
}

// A path the store cannot hold (a character code page 1250 lacks) is kept
// empty, so that the next start takes the default rather than another name;
// the other paths are kept as they are.
TEST_F(SettingsTest, APathTheStoreCannotHoldIsKeptEmpty) {
  // An omega is not in code page 1250, so any path that contains it cannot be stored.
  const std::string omega = "/home/op/\xCE\xA9mega";  // "Ωmega" in UTF-8
  S written = changed();
  written.UlozisteMap = omega + "/mapy";
  written.SaveFileName = omega + "/den\xC3\xADk.qvl";
  written.LokatoryAlter = "/home/op/\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD.zr4";  // Cyrillic
  ASSERT_TRUE(writeMainWindowSettings(written, omega + "/bin"));
  S read;
  readMainWindowSettings(read, "10.12.2026");
  EXPECT_EQ(read.UlozisteMap, "");
  EXPECT_EQ(read.SaveFileName, "");
  EXPECT_EQ(read.LokatoryAlter, "");
  EXPECT_EQ(read.UlozisteDat, written.UlozisteDat);
  auto key = RegistryKey::open(kMainWindowKey, false);
  ASSERT_TRUE(key);
  // The program folder passed in contains the omega too, so FileApp is written empty.
  EXPECT_EQ(key->readString("FileApp"), "");
}

// A full disk or a read-only folder at closing: the store keeps what it
// held, and the next close writes every value.
TEST_F(SettingsTest, EachFailingWriteStepKeepsTheStoreAndTheNextSaveWritesAll) {
  // One failing step per round, each with a plausible errno. The failure is in force only while
  // the FileFaults object lives and only for files matching "registry".
  const std::pair<platform::FileStep, int> steps[] = {
      {platform::FileStep::Create, EROFS}, {platform::FileStep::Write, ENOSPC},
      {platform::FileStep::Sync, EIO}, {platform::FileStep::Rename, ENOENT}};
  for (const auto& [step, err] : steps) {
    SCOPED_TRACE(static_cast<int>(step));
    S before;
    before.Lokportable = "JO60LJ";
    // A successful write first gives a known store, whose bytes are kept for the comparison after
    // the failed write.
    ASSERT_TRUE(writeMainWindowSettings(before, "/opt/vektrano"));
    const auto stored = platform::readWholeFile(platform::registryFile());
    {
      test::FileFaults faults;
      faults.fail(step, err, "registry");
      EXPECT_FALSE(writeMainWindowSettings(changed(), "/opt/vektrano"));
    }
    EXPECT_EQ(platform::readWholeFile(platform::registryFile()), stored);
    // Writing changed() again must succeed and store every value, even though the failed attempt
    // tried the same record.
    ASSERT_TRUE(writeMainWindowSettings(changed(), "/opt/vektrano"));
    S read;
    readMainWindowSettings(read, "10.12.2026");
    EXPECT_TRUE(read == changed());
  }
}

TEST_F(SettingsTest, FirstRunStoresPoprveFalse) {
  S first;  // as a first start leaves it: help requested once
  // A fresh record has Poprve true, yet what is stored and read back is false, so only the very
  // first start sees it true.
  ASSERT_TRUE(first.Poprve);
  ASSERT_TRUE(writeMainWindowSettings(first, "/opt/vektrano"));
  S read;
  readMainWindowSettings(read, "10.12.2026");
  EXPECT_FALSE(read.Poprve);
}

// For every value of the reading order: with it missing, every other value
// is read and the missing one keeps its default.
TEST_F(SettingsTest, EachValueIsReadOnItsOwn) {
  const S written = changed();
  for (const Entry& missing : kReadingOrder) {
    // Every round gets a fresh store, because the round deletes a value; the fixture's folder is
    // pointed to again after the loop.
    test::TempDir store;
    ::setenv("XDG_CONFIG_HOME", store.path().c_str(), 1);
    ASSERT_TRUE(writeMainWindowSettings(written, "/opt/vektrano"));
    {
      auto key = RegistryKey::open(kMainWindowKey, false);
      ASSERT_TRUE(key && key->deleteValue(missing.name)) << missing.name;
      // The deletion is flushed so the read below sees the store without the value.
      ASSERT_TRUE(key->flush());
    }
    S expected = written;
    // The deleted value is expected to keep its default while all others keep the written values.
    missing.copy(expected, S{});
    S read;
    const SettingsReadResult r = readMainWindowSettings(read, "10.12.2026");
    EXPECT_EQ(r.chybi, std::vector<std::string>{missing.name});
    EXPECT_TRUE(read == expected) << missing.name;
  }
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
}

// What start-up writes before the first close: the log path alone. It is
// read, and everything else keeps its default.
TEST_F(SettingsTest, TheLogPathAloneIsRead) {
  {
    auto key = RegistryKey::open(kMainWindowKey, true);
    ASSERT_TRUE(key);
    key->writeString("SaveFileName", "/data/Sněžka.qvl");
    ASSERT_TRUE(key->flush());
  }
  S read;
  const SettingsReadResult r = readMainWindowSettings(read, "10.12.2026");
  S expected;
  expected.SaveFileName = platform::pathFromText("/data/Sněžka.qvl");
  EXPECT_TRUE(read == expected);
  // Only SaveFileName was present, so every other value in the reading order is reported as
  // missing.
  EXPECT_EQ(r.chybi.size(), kReadingOrder.size() - 1);
}

TEST_F(SettingsTest, AValueOfTheWrongTypeOrAPriorityOutOfRangeKeepsItsDefault) {
  const S written = changed();
  struct Case {
    const char* name;
    std::function<void(RegistryKey&)> spoil;
  };
  // MenuRam and Kanal are stored as text where an integer is read, which counts as missing even
  // though "40" looks numeric. A prioritka of 256 is out of range, while 255 below is accepted.
  const Case cases[] = {
      {"MenuRam", [](RegistryKey& k) { k.writeString("MenuRam", "1"); }},
      {"Kanal", [](RegistryKey& k) { k.writeString("Kanal", "40"); }},
      {"prioritka", [](RegistryKey& k) { k.writeInteger("prioritka", 256); }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(writeMainWindowSettings(written, "/opt/vektrano"));
    {
      auto key = RegistryKey::open(kMainWindowKey, false);
      ASSERT_TRUE(key);
      c.spoil(*key);
    }
    S read;
    EXPECT_EQ(readMainWindowSettings(read, "10.12.2026").chybi, std::vector<std::string>{c.name});
    S expected = written;
    for (const Entry& e : kReadingOrder)
      if (std::string_view(e.name) == c.name) e.copy(expected, S{});
    EXPECT_TRUE(read == expected) << c.name;
  }
  // 255 is still a priority.
  S s = written;
  s.prioritka = 255;
  ASSERT_TRUE(writeMainWindowSettings(s, "/opt/vektrano"));
  S read;
  EXPECT_TRUE(readMainWindowSettings(read, "x").chybi.empty());
  EXPECT_EQ(read.prioritka, 255);
}

TEST_F(SettingsTest, KeyThatCannotBeOpened) {
  S s = changed();
  s.datumupdate.clear();
  // A key path with ".." cannot be opened. The read then sets the position and size to 10, 10, 600
  // and 450, and fills datumupdate with the given date only because it was cleared.
  const SettingsReadResult r = readMainWindowSettings(s, "10.12.2026", "\\Software\\..\\Form1");
  EXPECT_FALSE(r.keyOpened);
  EXPECT_EQ(s.Top, 10);
  EXPECT_EQ(s.Left, 10);
  EXPECT_EQ(s.Height, 600);
  EXPECT_EQ(s.Width, 450);
  EXPECT_EQ(s.datumupdate, "10.12.2026");
  EXPECT_EQ(s.Kanal, 17);  // nothing else is touched
  s.datumupdate = "1.1.2020";
  // A second read with datumupdate already set leaves it alone.
  readMainWindowSettings(s, "10.12.2026", "\\Software\\..\\Form1");
  EXPECT_EQ(s.datumupdate, "1.1.2020");
  // Writing through the same unopenable key fails as well.
  EXPECT_FALSE(writeMainWindowSettings(s, "/opt", "\\Software\\..\\Form1"));
}

TEST(SettingsHelpers, ScreenAndDelayMenu) {
  S s;
  s.Top = 1070;
  s.Left = 1910;
  // On a 1920 by 1080 screen, Top 1070 and Left 1910 stay, while one more pixel, 1071 and 1911,
  // resets both to 1. A value may thus reach at most 10 pixels short of the screen's size.
  fitToScreen(s, 1920, 1080);
  EXPECT_EQ(s.Top, 1070);
  EXPECT_EQ(s.Left, 1910);
  s.Top = 1071;
  s.Left = 1911;
  fitToScreen(s, 1920, 1080);
  EXPECT_EQ(s.Top, 1);
  EXPECT_EQ(s.Left, 1);

  // Only 0, 1, 5, 10, 15 and 20 ticks have their own items; any other count, such as 7 or -3, maps
  // to Sec05.
  const std::pair<int, DelayMenuItem> cases[] = {
      {0, DelayMenuItem::Vypnuto}, {1, DelayMenuItem::Vypnuto}, {5, DelayMenuItem::Sec05},
      {10, DelayMenuItem::Sec1},   {15, DelayMenuItem::Sec15},  {20, DelayMenuItem::Sec2},
      {7, DelayMenuItem::Sec05},   {-3, DelayMenuItem::Sec05},
  };
  for (const auto& [ticks, item] : cases) EXPECT_EQ(delayMenuItem(ticks), item) << ticks;
}

// --- AddToRegistr ------------------------------------------------------------

TEST_F(SettingsTest, AddToRegistrNeverOverwritesWhatTheUserHas) {
  // Prefills the subkey with an empty text, a user text and an integer, which the cases below must
  // respect.
  const std::string k = std::string(kProgramKey) + "Form9";
  {
    auto key = RegistryKey::open(k, true);
    key->writeString("Prazdny", "");
    key->writeString("Text", "moje");
    key->writeInteger("Cislo", 5);
  }
  struct Case {
    const char* name;
    const char* value;
    bool written;
  };
  // The cases run in order against one store, so the second Hex sees the integer the first one
  // wrote. A value with 0x and hex digits that fits in 32 bits is stored as an integer. Anything
  // longer or malformed is skipped, and a bare 0x is stored as text.
  const Case cases[] = {
      {"Hex", "0x10", true},          // a new integer 16
      {"Hex", "0x20", false},         // an integer is present
      {"Prazdny", "abc", true},       // an empty text counts as absent
      {"Text", "jiny", false},
      {"Text", "0x10", false},        // a text of the user's stays, whatever the list brings
      {"Cislo", "text", false},
      {"Velky", "0xFFFFFFFF", true},  // the DWORD as the registry gives it back
      {"Kratky", "0x", true},         // too short for a number: a text
      {"Spatny", "0xZZ", false},      // malformed: left out, no exception
      {"Dlouhy", "0x123456789", false},
      {"Prazdne", "0x", true},
  };
  for (const Case& c : cases) EXPECT_EQ(AddToRegistr("Form9", c.name, c.value), c.written) << c.name;
  auto key = RegistryKey::open(k, false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->readInteger("Hex"), 16);
  EXPECT_EQ(key->readString("Prazdny"), "abc");
  EXPECT_EQ(key->readString("Text"), "moje");
  EXPECT_EQ(key->readInteger("Cislo"), 5);
  // 0xFFFFFFFF reads back as the signed 32-bit -1.
  EXPECT_EQ(key->readInteger("Velky"), -1);
  EXPECT_EQ(key->readString("Kratky"), "0x");
  EXPECT_FALSE(key->valueExists("Spatny"));
  EXPECT_FALSE(key->valueExists("Dlouhy"));
}

TEST_F(SettingsTest, AddToRegistrDeletes) {
  // [DELETE] removes the value. For a missing key it returns false and, as the next line shows,
  // creates no key.
  EXPECT_FALSE(AddToRegistr("Nikde", "X", "[DELETE]"));  // missing key: nothing, silently
  EXPECT_FALSE(RegistryKey::open(std::string(kProgramKey) + "Nikde", false));
  // A nested subkey joined by a single backslash is accepted. Deleting returns true only when a
  // value was actually removed, so the repeat gives false.
  ASSERT_TRUE(AddToRegistr("Form9\\Pod_2", "X", "a"));
  EXPECT_TRUE(AddToRegistr("Form9\\Pod_2", "X", "[DELETE]"));
  EXPECT_FALSE(AddToRegistr("Form9\\Pod_2", "X", "[DELETE]"));
  auto key = RegistryKey::open(std::string(kProgramKey) + "Form9\\Pod_2", false);
  ASSERT_TRUE(key);
  EXPECT_FALSE(key->valueExists("X"));
}

TEST_F(SettingsTest, AddToRegistrTakesOnlyPlainKeys) {
  ASSERT_TRUE(AddToRegistr("Form1", "Zaklad", "1"));
  const std::string before = *platform::readWholeFile(platform::registryFile());
  // Rejects parent and current folder names, slashes, empty parts, a leading, trailing or doubled
  // backslash, non-ASCII letters, spaces and brackets. The store file's bytes must stay exactly as
  // they were.
  for (const char* subkey :
       {"..\\x", "..", ".", "a/b", "", "Form1\\", "\\Form1", "Form1\\\\x", "Šum", "a b", "[x]"})
    EXPECT_FALSE(AddToRegistr(subkey, "Y", "1")) << subkey;
  // An empty value name or one with a line break is refused too.
  EXPECT_FALSE(AddToRegistr("Form1", "", "1"));
  EXPECT_FALSE(AddToRegistr("Form1", "a\nb", "1"));
  EXPECT_EQ(*platform::readWholeFile(platform::registryFile()), before);
}

// --- two programs on one store -----------------------------------------------

// Run as a child by the test below: writes its settings many times.
TEST(SettingsWriterChild, Run) {
  // The environment variable decides the child role; in an ordinary run this test is skipped.
  const char* who = std::getenv("VEKTRANO_SETTINGS_WRITER");
  if (!who) GTEST_SKIP() << "only as a child process";
  const std::string key = std::string(kProgramKey) + who;
  S s = changed();
  // Forty rounds, each writing the whole record to the child's own key and adding one more value
  // to its own _extra key.
  for (int i = 0; i < 40; ++i) {
    s.Kanal = i;
    s.Memo = std::string(who) + " " + std::to_string(i);
    ASSERT_TRUE(writeMainWindowSettings(s, "/opt/vektrano", key));
    ASSERT_TRUE(AddToRegistr(std::string(who) + "_extra", "v" + std::to_string(i), "0x1"));
  }
}

TEST_F(SettingsTest, TwoProcessesWritingAtOnceKeepTheStoreValid) {
  std::vector<pid_t> children;
  // Starts this same test binary twice, through /proc/self/exe, limited to the child test and
  // pointed at this fixture's store. The parent's own XDG_CONFIG_HOME is left out, so the one
  // given here is the only one.
  for (const char* who : {"FormA", "FormB"}) {
    std::vector<std::string> env = {std::string("XDG_CONFIG_HOME=") + dir.path(),
                                    std::string("VEKTRANO_SETTINGS_WRITER=") + who};
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("XDG_CONFIG_HOME=", 0) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe", filter = "--gtest_filter=SettingsWriterChild.Run";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns 0 on success and an error number otherwise.
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child exits with 0 only when all of its assertions passed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Each key must hold its writer's last round, 39, and all 40 extra values, so neither process
  // lost the other's writes.
  for (const char* who : {"FormA", "FormB"}) {
    S read;
    const SettingsReadResult r =
        readMainWindowSettings(read, "x", std::string(kProgramKey) + who);
    EXPECT_TRUE(r.chybi.empty()) << who;
    EXPECT_EQ(read.Kanal, 39) << who;
    EXPECT_EQ(read.Memo, std::string(who) + " 39");
    auto extra = RegistryKey::open(std::string(kProgramKey) + who + "_extra", false);
    ASSERT_TRUE(extra);
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(extra->valueExists("v" + std::to_string(i))) << i;
  }
}

}  // namespace
}  // namespace vektrano
