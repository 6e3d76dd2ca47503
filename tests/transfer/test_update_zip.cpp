/*
 * Checks the export of the data files and the program into one archive on a removable drive, and
 * its import into another installation, the notebook. Export1Click asks for a folder through the
 * given chooser and writes zr4export.qzx there. IMPORTaktualizacedoNOTEBOOKU1Click takes the
 * chosen archive, replaces the known data files while keeping .bak copies, and swaps the program
 * unless the setup forbids it. It then runs the index hooks, closes the main window and returns an
 * ImportResult for the outcome. Both installations live in one temp folder, and files are compared
 * byte for byte.
 */
#include "transfer/update_zip.h"

#include "core/reference/indexes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"
#include "tests/transfer/update_fixtures.h"

using namespace vektrano;
using namespace vektrano::transfer;
using namespace vektrano::test;
namespace fs = std::filesystem;

namespace {

// Twelve names; the export carries these plus the program, and fillMain and fillNotebook write
// every one of them.
const std::vector<std::string> kDataFiles = {"vektrano.zr4", "vektrano.pvk", "vektrano.hb9", "vektrano.jmn",
                                             "vektrano.syn", "vektrano.upc", "vektrano.upd", "vektrano.upq",
                                             "vektrano.v4m", "vektrano.ver", "vektrano.wav", "portable.txt"};

// Bytes that differ per file and hold every byte value.
std::string content(const std::string& name) {
  // The name first, so each file differs, then Czech text and all 256 byte values, so that any
  // change to newlines, encoding or bytes shows.
  std::string s = name + "\r\nŽluťoučký kůň\r\n";
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

class UpdateZip : public ::testing::Test {
 protected:
  // The main computer: every file of the list and the program.
  void fillMain() {
    for (const std::string& f : kDataFiles) writeFile(mainProg + "/" + f, content(f));
    writeFile(mainProgram, fakeProgram("6.04"));
  }
  // The notebook: an older installation.
  void fillNotebook() {
    // The "staré " prefix lets expectNotebookUnchanged detect any file the import touched.
    for (const std::string& f : kDataFiles) writeFile(noteProg + "/" + f, "staré " + f);
    writeFile(noteProgram, fakeProgram("6.03"));
    // Mode 0700, so the tests can see that the import sets 0755 on the new program.
    fs::permissions(platform::fsPath(noteProgram), fs::perms(0700));
  }
  // Writes an archive directly, without Export1Click, so a test can choose any entries.
  std::string exportArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
    writeFile(usb + "/zr4export.qzx", storedZip(entries));
    return usb + "/zr4export.qzx";
  }
  ImportHooks hooks(const std::string& archive) {
    ImportHooks h;
    // Returns the given path without asking; tests replace this hook to cancel or to spy.
    h.chooseArchive = [archive] { return std::optional<std::string>(archive); };
    h.memoryMode = [this] { return memoryMode; };
    h.locIDX = [this] { calls.push_back("locIDX"); };
    h.volIDX = [this] { calls.push_back("volIDX"); };
    h.jmnIDX = [this] { calls.push_back("jmnIDX"); };
    h.closeMainWindow = [this] { calls.push_back("close"); };
    return h;
  }
  // replace false stands for an installed program whose file the import must not swap.
  UpdateZipSetup notebook(bool replace = true) const { return {noteProg, noteProgram, replace}; }
  void expectNotebookUnchanged() {
    for (const std::string& f : kDataFiles) EXPECT_EQ(readFile(noteProg + "/" + f), "staré " + f) << f;
    EXPECT_EQ(readFile(noteProgram), fakeProgram("6.03"));
  }

  TempDir dir;
  const std::string mainProg = dir.file("hlavni");
  const std::string mainProgram = dir.file("hlavni-bin/vektrano");
  const std::string noteProg = dir.file("notebook");
  const std::string noteProgram = dir.file("notebook-bin/vektrano");
  const std::string usb = dir.file("usb");
  bool memoryMode = false;
  std::vector<std::string> calls;
};

TEST_F(UpdateZip, ExportThenImportCarriesEveryFileByteEqual) {
  fillMain();
  fillNotebook();
  fs::create_directories(usb);
  MessageRecorder messages;
  // The chooser returns the folder with a trailing slash; the message shows the archive still
  // lands at usb/zr4export.qzx with one slash.
  ASSERT_TRUE(Export1Click({mainProg, mainProgram, true}, [this] { return std::optional<std::string>(usb + "/"); }));
  EXPECT_TRUE(messages.saw("Hotovo, data uloženy do souboru :\r\n\r\n" + usb + "/zr4export.qzx\r\n"));

  const ImportResult r = IMPORTaktualizacedoNOTEBOOKU1Click(notebook(), hooks(usb + "/zr4export.qzx"));
  EXPECT_EQ(r, ImportResult::Done);
  for (const std::string& f : kDataFiles) EXPECT_EQ(readFile(noteProg + "/" + f), content(f)) << f;
  EXPECT_EQ(readFile(noteProgram), fakeProgram("6.04"));
  EXPECT_EQ(modeOf(noteProgram), 0755u);
  // The import keeps the old program as ".e4e", unlike the ".e" of the online update.
  EXPECT_EQ(readFile(noteProgram + ".e4e"), fakeProgram("6.03"));
  EXPECT_FALSE(platform::fileExists(noteProg + "/vektrano"));  // the program is no data file
  // With the recorder's default answers the three index hooks run in this order, then the main
  // window closes.
  EXPECT_EQ(calls, (std::vector<std::string>{"locIDX", "volIDX", "jmnIDX", "close"}));
  EXPECT_TRUE(messages.saw("Hotovo, data načteny. Změna se projeví až po opětovném spuštění programu VEKTRANO"));
  EXPECT_TRUE(messages.saw("Ukončuji program, změny se projeví až po novém spuštění programu."));
  // No temporary unzip folder is left behind in the notebook's program folder.
  for (const auto& e : fs::directory_iterator(noteProg))
    EXPECT_NE(e.path().filename().string().rfind(".vektrano-unzip", 0), 0u) << e.path();
}

TEST_F(UpdateZip, ExportLeavesOutMissingFilesAndReplacesAnEarlierArchive) {
  writeFile(mainProg + "/vektrano.zr4", "první");
  writeFile(mainProgram, fakeProgram("6.04"));
  fs::create_directories(usb);
  // The chooser returns the folder without a trailing slash.
  const auto toUsb = [this] { return std::optional<std::string>(usb); };
  {
    MessageRecorder messages;
    ASSERT_TRUE(Export1Click({mainProg, mainProgram, true}, toUsb));
    EXPECT_EQ(messages.texts.size(), 2u);  // the prompt and the result, nothing about missing files
  }
  writeFile(mainProg + "/vektrano.zr4", "druhá");
  MessageRecorder messages;
  // The second export replaces the first archive, so the notebook receives "druhá".
  ASSERT_TRUE(Export1Click({mainProg, mainProgram, true}, toUsb));
  fillNotebook();
  IMPORTaktualizacedoNOTEBOOKU1Click(notebook(), hooks(usb + "/zr4export.qzx"));
  EXPECT_EQ(readFile(noteProg + "/vektrano.zr4"), "druhá");
  // pvk was missing on the main computer, so it is absent from the export and the notebook's copy
  // stays.
  EXPECT_EQ(readFile(noteProg + "/vektrano.pvk"), "staré vektrano.pvk");

  // A root folder gives "/zr4export.qzx" without a doubled slash.
  EXPECT_EQ(exportArchivePath("/"), "/zr4export.qzx");
  EXPECT_EQ(exportArchivePath("/media/usb"), "/media/usb/zr4export.qzx");
}

TEST_F(UpdateZip, ExportReportsAFailureEvenWithAnOldArchiveThere) {
  writeFile(usb + "/zr4export.qzx", "staré");
  MessageRecorder messages;
  // Nothing to pack.
  EXPECT_FALSE(Export1Click({mainProg, mainProgram, true}, [this] { return std::optional<std::string>(usb); }));
  EXPECT_TRUE(messages.saw("CHYBA : Nepodařilo ze uložit data do souboru :\r\n\r\n" + usb + "/zr4export.qzx"));
  // The failed export leaves the earlier archive as it was.
  EXPECT_EQ(readFile(usb + "/zr4export.qzx"), "staré");
  // A cancelled folder choice returns false.
  EXPECT_FALSE(Export1Click({mainProg, mainProgram, true}, [] { return std::nullopt; }));
}

TEST_F(UpdateZip, ImportWithoutTheProgramKeepsItAndTheNewData) {
  fillNotebook();
  const std::string archive = exportArchive({{"vektrano.zr4", "nová"}});
  MessageRecorder messages;
  // NoProgram: the data is replaced but the program is not swapped, so the program goes on and no
  // hook runs.
  EXPECT_EQ(IMPORTaktualizacedoNOTEBOOKU1Click(notebook(), hooks(archive)), ImportResult::NoProgram);
  EXPECT_EQ(readFile(noteProg + "/vektrano.zr4"), "nová");
  EXPECT_EQ(readFile(noteProgram), fakeProgram("6.03"));
  EXPECT_FALSE(platform::fileExists(noteProgram + ".e4e"));
  EXPECT_TRUE(messages.saw("Nepodařila se aktualizace souboru : " + noteProgram +
                           "\r\n\r\nNahrazené soubory zůstaly uloženy vedle jako :\r\nvektrano.zr4.bak"));
  EXPECT_EQ(readFile(noteProg + "/vektrano.zr4.bak"), "staré vektrano.zr4");
  EXPECT_TRUE(calls.empty());  // the program goes on
}

TEST_F(UpdateZip, ImportRefusesWhatWouldLeaveTheFolderOrCannotBeKept) {
  // Refused cases stop before any file is written; RenameFailed is forced by a folder with a file
  // inside sitting on the ".e4e" name.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    bool blockRename;
    ImportResult result;
    const char* message;
  } cases[] = {
      {"name leaving the folder", {{"vektrano.zr4", "nová"}, {"../venku.txt", "x"}}, false, ImportResult::Refused,
       "není použitelný export"},
      {"absolute name", {{"vektrano.zr4", "nová"}, {"/tmp/venku.txt", "x"}}, false, ImportResult::Refused,
       "není použitelný export"},
      {"the old program cannot be kept", {{"vektrano.zr4", "nová"}, {"vektrano", fakeProgram("6.04")}}, true,
       ImportResult::RenameFailed, "Nejde přejmenovat : "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fillNotebook();
    std::error_code ec;
    // Removes the backup and any blocking folder from the previous pass.
    fs::remove_all(platform::fsPath(noteProgram + ".e4e"), ec);
    if (c.blockRename) writeFile(noteProgram + ".e4e/soubor", "x");
    const std::string archive = exportArchive(c.entries);
    MessageRecorder messages;
    EXPECT_EQ(IMPORTaktualizacedoNOTEBOOKU1Click(notebook(), hooks(archive)), c.result);
    EXPECT_TRUE(messages.saw(c.message));
    expectNotebookUnchanged();
    EXPECT_FALSE(platform::fileExists(dir.file("venku.txt")));
    EXPECT_TRUE(calls.empty());
  }
}

TEST_F(UpdateZip, ImportIntoAnInstalledProgramTakesOnlyTheData) {
  fillNotebook();
  memoryMode = true;
  const std::string archive = exportArchive({{"vektrano.zr4", "nová"}, {"vektrano", fakeProgram("6.04")}});
  MessageRecorder messages;
  // The installed program yields DataOnly, and memory mode skips the index questions, so only
  // close runs.
  EXPECT_EQ(IMPORTaktualizacedoNOTEBOOKU1Click(notebook(false), hooks(archive)), ImportResult::DataOnly);
  EXPECT_EQ(readFile(noteProg + "/vektrano.zr4"), "nová");
  EXPECT_EQ(readFile(noteProgram), fakeProgram("6.03"));
  EXPECT_FALSE(platform::fileExists(noteProg + "/vektrano"));
  EXPECT_EQ(messages.count("je nainstalovaný v systému"), 1);
  EXPECT_FALSE(messages.saw("Indexovat"));  // memory mode asks nothing
  EXPECT_EQ(calls, std::vector<std::string>{"close"});
}

// A wrong zip loses nothing: each replaced file stays beside as .bak, an
// entry the export never writes is left out and named, and the imported
// files are newer than the indexes, whose files go when the operator leaves
// them unbuilt, so that the next start builds them.
TEST_F(UpdateZip, ImportKeepsWhatItReplacesAndTakesOnlyExportFiles) {
  fillNotebook();
  const IndexPrefixes idx = IndexPrefixes::under(noteProg);
  // One file named AB under each of the five index prefixes, so the files left afterwards can be
  // counted.
  for (const IndexPrefix* p : {&idx.vol, &idx.voll, &idx.loc, &idx.locl, &idx.jmn}) writeFile(p->file("AB"), "index");
  const auto indexTime = fs::last_write_time(platform::fsPath(idx.vol.file("AB")));
  const std::string archive = exportArchive(
      {{"vektrano.pvk", "nové volačky"}, {"poznamka.txt", "cizí"}, {"vektrano", fakeProgram("6.04")}});
  MessageRecorder messages(/*answerYes=*/false);  // "Ne" to every index question
  EXPECT_EQ(IMPORTaktualizacedoNOTEBOOKU1Click(notebook(), hooks(archive)), ImportResult::Done);
  EXPECT_EQ(readFile(noteProg + "/vektrano.pvk"), "nové volačky");
  EXPECT_EQ(readFile(noteProg + "/vektrano.pvk.bak"), "staré vektrano.pvk");
  EXPECT_FALSE(platform::fileExists(noteProg + "/poznamka.txt"));
  // zr4 is not in the archive, so it is not replaced and gets no backup.
  EXPECT_FALSE(platform::fileExists(noteProg + "/vektrano.zr4.bak"));  // not replaced, not kept
  EXPECT_TRUE(messages.saw("Nahrazené soubory zůstaly uloženy vedle jako :\r\nvektrano.pvk.bak"));
  EXPECT_TRUE(messages.saw("Tyto soubory archivu nepatří k exportu a nebyly nahrány :\r\npoznamka.txt"));
  // The zip's entry is dated 2025; the imported file is dated now.
  EXPECT_GE(fs::last_write_time(platform::fsPath(noteProg + "/vektrano.pvk")), indexTime);
  // With "no" to every question, both vol prefixes lose their files while loc, locl and jmn keep
  // one each: 1 + 1 + 1 = 3.
  EXPECT_EQ(countIndexFiles(idx.vol) + countIndexFiles(idx.voll), 0);
  EXPECT_EQ(countIndexFiles(idx.loc) + countIndexFiles(idx.locl) + countIndexFiles(idx.jmn), 3);
}

// Tool windows open: their lists would be written over the imported ones on
// the way out, so nothing starts, not even the dialog.
TEST_F(UpdateZip, ImportRefusesWhileWindowsAreOpen) {
  fillNotebook();
  ImportHooks h = hooks(exportArchive({{"vektrano.pvk", "nové"}}));
  bool asked = false, shown = false;
  h.chooseArchive = [&] {
    asked = true;
    return std::optional<std::string>();
  };
  // Reports two open tool windows.
  h.openWindows = [] { return std::size_t{2}; };
  h.showOpenWindows = [&] { shown = true; };
  MessageRecorder messages;
  EXPECT_EQ(IMPORTaktualizacedoNOTEBOOKU1Click(notebook(), h), ImportResult::WindowsOpen);
  EXPECT_TRUE(messages.saw("IMPORT nelze provést. Máš ještě otevřená některá okna, celkem : 2 oken."));
  // The file dialog is never reached, yet the open windows are shown to the user.
  EXPECT_FALSE(asked);
  EXPECT_TRUE(shown);
  expectNotebookUnchanged();
}

TEST_F(UpdateZip, ImportCancelledDoesNothing) {
  fillNotebook();
  // The "" path is never used, because chooseArchive is replaced on the next line.
  ImportHooks h = hooks("");
  h.chooseArchive = [] { return std::nullopt; };
  MessageRecorder messages;
  EXPECT_EQ(IMPORTaktualizacedoNOTEBOOKU1Click(notebook(), h), ImportResult::Cancelled);
  // A cancelled import shows no message at all.
  EXPECT_TRUE(messages.texts.empty());
  expectNotebookUnchanged();
}

}  // namespace
