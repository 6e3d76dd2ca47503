// A contact stored and the program closed while one of its files cannot be
// written (a full disk, a write error, a folder in the file's place, a file
// that cannot be created): what stands on disk afterwards, byte for byte, and
// what the operator is told. No message names a file that does not hold the
// contacts, and the program never ends with a contact only in memory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/entry/entry_line.h"
#include "core/entry/store_contact.h"
#include "core/log/log_file.h"
#include "core/session/main_window_settings.h"
#include "core/session/shutdown.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "tests/support/file_faults.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"

namespace vektrano {
namespace {

namespace fs = std::filesystem;
using platform::FileStep;

const std::string kTitle = "JO70GQ;poř.;čas;RV;Volačka;RP;Lokátor;km;pozn;;;;;;;;;;;;;;\r\n";
const std::string kPetr = "JO70GQ;1;07:05:09;59;Petr;;JO70PO;54;;\r\n";
const std::string kJana = "JO70GQ;2;07:05:09;57;Jana;;JN99JM;329;;\r\n";

enum class Fault { DiskFull, WriteError, Folder, CannotOpen };

const char* name(Fault f) {
  switch (f) {
    case Fault::DiskFull: return "disk full";
    case Fault::WriteError: return "write error";
    case Fault::Folder: return "folder";
    case Fault::CannotOpen: return "cannot be opened";
  }
  return "";
}

// The bytes of a file, "<folder>" for a folder in its place, "<missing>".
std::string onDisk(const std::string& path) {
  if (platform::dirExists(path)) return "<folder>";
  return platform::readWholeFile(path).value_or("<missing>");
}

class SaveFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    platform::setProgramFolder(home.path());
  }
  void TearDown() override {
    ::unsetenv("XDG_CONFIG_HOME");
    platform::setProgramFolder("");
  }

  // A described-less log with its name, and the settings as start-up leaves
  // them (the log path alone).
  void start(bool named) {
    log = LogDocument();
    log.ZalohaFileName = home.file("zaloha.qvl");
    log.SaveFileName = named ? home.file("denik.qvl") : "";
    state = {};
    settings = MainWindowSettings();
    settings.UlozisteDat = home.file("UlozisteDat");
    fs::create_directories(settings.UlozisteDat);
    auto key = platform::RegistryKey::open(kMainWindowKey, true);
    ASSERT_TRUE(key);
    key->writeString("SaveFileName", log.SaveFileName);
    ASSERT_TRUE(key->flush());
  }

  StoreResult enter(const std::string& typed) {
    EntryOptions entryOptions;
    entryOptions.keyboard = {true, false};
    EntryContext c;
    c.lokportable = log.lokportable;
    c.NejdelsiKm = log.NejdelsiKm;
    const EntryResult r = vstupKeyUp(typed, static_cast<int>(typed.size()), {EntryKey::Enter},
                                     entryOptions, c, state);
    EXPECT_TRUE(r.ulozit);
    return ulozSpojeni(r.text, StoreOptions{}, log, state, vychoziTabulkaReportu(), now);
  }

  // The file named by what, spoilt by fault for as long as faults lives.
  void spoil(test::FileFaults& faults, Fault fault, const std::string& path) {
    const std::string part = fs::path(path).filename().string();
    switch (fault) {
      case Fault::DiskFull: faults.fail(FileStep::Write, ENOSPC, part); break;
      case Fault::WriteError: faults.fail(FileStep::Sync, EIO, part); break;
      case Fault::CannotOpen: faults.fail(FileStep::Create, EACCES, part); break;
      case Fault::Folder:
        fs::remove(path);
        fs::create_directory(path);
        break;
    }
  }

  // Both steps of the close; true when it was allowed.
  bool close() {
    ShutdownContext ctx(log, settings, ui);
    ctx.programFolder = home.path();
    ctx.executableFolder = home.path();
    if (!FormCloseQuery(ctx)) return false;
    FormClose(ctx);
    return true;
  }

  test::TempDir home, config;
  test::MessageRecorder rec;
  ShutdownUi ui;  // the save dialog is cancelled
  LogDocument log;
  EntryState state;
  MainWindowSettings settings;
  platform::DateTime now{2026, 12, 9, 7, 5, 9, 0};
};

const std::string kIoError = "Chyba I/O při ukládání záložního souboru : ";

// {log, backup, settings} × {disk full, write error, folder, cannot be
// opened}: the second contact is stored while the file fails, then the
// program is closed.
TEST_F(SaveFaults, EachFileThatCannotBeWrittenAtEnterAndAtTheClose) {
  enum class Which { Log, Backup, Settings };
  for (Which which : {Which::Log, Which::Backup, Which::Settings})
    for (Fault fault : {Fault::DiskFull, Fault::WriteError, Fault::Folder, Fault::CannotOpen}) {
      const std::string what = std::to_string(static_cast<int>(which)) + " " + name(fault);
      SCOPED_TRACE(what);
      start(true);
      ASSERT_TRUE(enter("59 JO70PO Petr").zapsanDenik);
      const std::string registryBefore = onDisk(platform::registryFile());
      rec.texts.clear();
      {
        test::FileFaults faults;
        if (which == Which::Log) spoil(faults, fault, home.file("denik.qvl"));
        if (which == Which::Backup) spoil(faults, fault, home.file("zaloha.qvl"));
        const StoreResult r = enter("57 JN99JM Jana");
        EXPECT_EQ(r.zapsanDenik, which != Which::Log);
        EXPECT_EQ(r.zapsanaZaloha, which != Which::Backup);
        if (which == Which::Settings) spoil(faults, fault, platform::registryFile());
        EXPECT_TRUE(close());
      }
      const std::string spoilt = fault == Fault::Folder ? "<folder>" : kTitle + kPetr;
      const std::string both = kTitle + kPetr + kJana;
      switch (which) {
        case Which::Log:
          // The backup holds both contacts and stays for the next start.
          EXPECT_EQ(onDisk(home.file("denik.qvl")), spoilt);
          EXPECT_EQ(onDisk(home.file("zaloha.qvl")), both);
          EXPECT_EQ(rec.texts,
                    (std::vector<std::string>{
                        kIoError + home.file("denik.qvl"), kIoError + home.file("denik.qvl"),
                        "Deník se nepodařilo uložit, jeho data zůstávají v záloze :\r\n\r\n" +
                            home.file("zaloha.qvl")}));
          break;
        case Which::Backup:
          // The log holds both: the backup goes (a folder in its place stays).
          EXPECT_EQ(onDisk(home.file("denik.qvl")), both);
          EXPECT_EQ(onDisk(home.file("zaloha.qvl")),
                    fault == Fault::Folder ? "<folder>" : "<missing>");
          EXPECT_EQ(rec.texts, std::vector<std::string>{kIoError + home.file("zaloha.qvl")});
          break;
        case Which::Settings:
          EXPECT_EQ(onDisk(home.file("denik.qvl")), both);
          EXPECT_EQ(onDisk(home.file("zaloha.qvl")), "<missing>");
          EXPECT_EQ(onDisk(platform::registryFile()),
                    fault == Fault::Folder ? "<folder>" : registryBefore);
          EXPECT_EQ(rec.texts, std::vector<std::string>{
                                   "Chyba I/O při ukládání souboru : " + platform::registryFile() +
                                   "\r\n\r\nNastavení programu se nepodařilo uložit."});
          break;
      }
      fs::remove_all(home.file("denik.qvl"));
      fs::remove_all(home.file("zaloha.qvl"));
      fs::remove_all(platform::registryFile());
    }
}

// The log and its backup both fail (one full disk): the contact is only on
// the screen, the close says so and is refused; once there is room, the
// next close writes every contact and the program ends.
TEST_F(SaveFaults, AContactInNoFileKeepsTheProgramRunning) {
  for (Fault fault : {Fault::DiskFull, Fault::WriteError, Fault::CannotOpen}) {
    SCOPED_TRACE(name(fault));
    start(true);
    ASSERT_TRUE(enter("59 JO70PO Petr").zapsanDenik);
    rec.texts.clear();
    {
      test::FileFaults faults;
      spoil(faults, fault, ".qvl");
      const StoreResult r = enter("57 JN99JM Jana");
      EXPECT_FALSE(r.zapsanDenik);
      EXPECT_FALSE(r.zapsanaZaloha);
      ASSERT_EQ(rec.texts.size(), 2u);
      EXPECT_EQ(rec.texts[0], kIoError + home.file("denik.qvl"));
      EXPECT_EQ(rec.texts[1],
                "Deník ani zálohu se nepodařilo uložit, spojení je jen na obrazovce.\r\n\r\n"
                "Uvolni místo na disku nebo odstraň jinou příčinu chyby (další spojení pak uloží "
                "vše), nebo ulož deník jinam [CTRL+U].");
      rec.texts.clear();
      EXPECT_FALSE(close());
      ASSERT_FALSE(rec.texts.empty());
      EXPECT_EQ(rec.texts.back(),
                "Deník se nepodařilo uložit ani do zálohy: spojení, která v nich chybí, jsou jen "
                "v paměti programu.\r\n\r\nProgram proto zůstává spuštěn: uvolni místo na disku "
                "a ukonči jej znovu, nebo ulož deník jinam [CTRL+U].");
      for (const std::string& t : rec.texts) EXPECT_EQ(t.find("je uloženo"), std::string::npos);
      EXPECT_EQ(onDisk(home.file("denik.qvl")), kTitle + kPetr);
      EXPECT_EQ(onDisk(home.file("zaloha.qvl")), kTitle + kPetr);
    }
    rec.texts.clear();
    EXPECT_TRUE(close());
    EXPECT_TRUE(rec.texts.empty());
    EXPECT_EQ(onDisk(home.file("denik.qvl")), kTitle + kPetr + kJana);
    EXPECT_EQ(onDisk(home.file("zaloha.qvl")), "<missing>");
    fs::remove_all(home.file("denik.qvl"));
    fs::remove_all(platform::registryFile());
  }
}

// A log without a name whose backup cannot be written: the contact is on the
// screen only, and no message sends the operator to the backup.
TEST_F(SaveFaults, ANamelessLogWhoseBackupFailsIsOnlyOnTheScreen) {
  for (Fault fault : {Fault::DiskFull, Fault::WriteError, Fault::Folder, Fault::CannotOpen}) {
    SCOPED_TRACE(name(fault));
    start(false);
    rec.texts.clear();
    {
      test::FileFaults faults;
      spoil(faults, fault, home.file("zaloha.qvl"));
      const StoreResult r = enter("59 JO70PO Petr");
      EXPECT_TRUE(r.ulozeno);
      EXPECT_FALSE(r.zapsanaZaloha);
      EXPECT_EQ(rec.texts,
                (std::vector<std::string>{
                    kIoError + home.file("zaloha.qvl"),
                    "Deník zatím nemá jméno souboru a zálohu se nepodařilo uložit, spojení je jen "
                    "na obrazovce.\r\n\r\nUvolni místo na disku nebo odstraň jinou příčinu chyby "
                    "(další spojení pak uloží vše), nebo ulož deník jinam [CTRL+U]."}));
    }
    // Once the backup can be written, the next contact says where both are.
    fs::remove_all(home.file("zaloha.qvl"));
    rec.texts.clear();
    const StoreResult r = enter("57 JN99JM Jana");
    EXPECT_TRUE(r.zapsanaZaloha);
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_NE(rec.texts[0].find("je uloženo jen v záloze"), std::string::npos);
    EXPECT_EQ(onDisk(home.file("zaloha.qvl")), kTitle + kPetr + kJana);
    fs::remove_all(home.file("zaloha.qvl"));
    fs::remove_all(home.file("zaloha.bak"));
  }
}

// The crash backup is never the log's file: New, Save and Open refuse it,
// and a normal close never deletes the file the log lives in.
TEST_F(SaveFaults, TheCrashBackupIsNeverTheLog) {
  start(true);
  ASSERT_TRUE(enter("59 JO70PO Petr").zapsanDenik);
  const std::string zaloha = home.file("zaloha.qvl");
  const std::string refusedSave =
      "Soubor " + zaloha +
      " je záloha pro případ nestandardního ukončení programu, deník do něj uložit nelze (při "
      "řádném ukončení programu se maže).\r\n\r\nZvol jiné jméno souboru.";
  for (const std::string& chosen : {zaloha, home.file("zaloha"), home.file("./zaloha.csv")}) {
    SCOPED_TRACE(chosen);
    rec.texts.clear();
    EXPECT_FALSE(UlozJakoQVL(log, chosen, settings.UlozisteDat));
    EXPECT_EQ(log.SaveFileName, home.file("denik.qvl"));
    EXPECT_FALSE(NovyDenik(log, chosen, settings.UlozisteDat));
    EXPECT_EQ(log.contactCount(), 1);
    EXPECT_EQ(rec.texts, (std::vector<std::string>{refusedSave, refusedSave}));
    rec.texts.clear();
    EXPECT_FALSE(NactiDataQVL(log, chosen, settings.UlozisteDat, TabulkaSynonym{}).ok);
    EXPECT_EQ(log.SaveFileName, home.file("denik.qvl"));
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_EQ(rec.texts[0].rfind("Soubor " + zaloha + " je záloha", 0), 0u);
  }

  // A log that lives in the backup's file all the same (an older version let
  // it) keeps it at the close.
  log.SaveFileName = zaloha;
  ASSERT_TRUE(enter("57 JN99JM Jana").zapsanDenik);
  EXPECT_TRUE(close());
  EXPECT_EQ(onDisk(zaloha), kTitle + kPetr + kJana);
}

}  // namespace
}  // namespace vektrano
