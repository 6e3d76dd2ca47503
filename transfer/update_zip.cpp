/*
 * Builds the update archive from an installation's files and unpacks such an archive back over an
 * installation. The export hands the listed files that exist to a TZip and checks that the archive
 * then exists. The import goes in a fixed order. It refuses while tool windows are open, stages
 * the archive through StagedUnzip limited to the export's file names, and may swap the program
 * file through swapProgramFile. It then keeps a .bak beside each file it will replace, installs,
 * and stamps the installed files with the current time. Finally it reindexes or drops stale
 * indexes and asks the main window to close.
 */
#include "transfer/update_zip.h"

#include <atomic>
#include <filesystem>

#include "core/reference/indexes.h"
#include "core/session/startup.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "transfer/program_swap.h"
#include "transfer/staged_unzip.h"
#include "transfer/zip.h"

namespace vektrano::transfer {

namespace fs = std::filesystem;
using platform::MessageKind;
using platform::showMessage;

namespace {

constexpr const char* kIndexovani = "Nezapomeň provést indexování, menu : Pomocné funkce, INDEXOVÁNÍ DATABÁZÍ";

// Returns the last path component, taken through fsPath and back through fromFsPath, so a path
// ending in "/data/x.pvk" gives "x.pvk".
std::string fileName(const std::string& path) {
  return platform::fromFsPath(platform::fsPath(path).filename());
}

// path + ".bak" holds what path holds now (an earlier .bak goes).
bool keepBeside(const std::string& path) {
  // A hard link needs no copy and leaves the original where it is, but create_hard_link fails when
  // the link name exists, so the old .bak is removed first.
  const fs::path from = platform::fsPath(path), to = platform::fsPath(path + ".bak");
  std::error_code ec;
  fs::remove(to, ec);
  fs::create_hard_link(from, to, ec);
  if (!ec) return true;
  // Where linking fails, for example on a file system without hard links, the error is cleared and
  // a full copy is tried; the result is true only when one of the two worked.
  ec.clear();
  return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

}  // namespace

// An empty extension stands for the program file itself, so it comes third in the list. Every
// other extension becomes platform::dataFile(programFolder, ext), and portable.txt is added last,
// which gives 13 paths.
std::vector<std::string> exportFiles(const std::string& programFolder, const std::string& programFile) {
  std::vector<std::string> out;
  for (const char* ext : {".zr4", ".pvk", "", ".hb9", ".jmn", ".syn", ".upc", ".upd", ".upq", ".v4m",
                          ".ver", ".wav"})
    out.push_back(*ext ? platform::dataFile(programFolder, ext) : programFile);
  out.push_back(platform::joinPath(programFolder, "portable.txt"));
  return out;
}

std::string exportArchivePath(const std::string& folder) { return platform::joinPath(folder, kExportName); }

bool Export1Click(const UpdateZipSetup& setup, const std::function<std::optional<std::string>()>& chooseFolder) {
  showMessage(
      "Vyber adresář, kam chceš export update uložit. Export můžeš rovnou uložit\r\n\r\n"
      " na disketu nebo USB a poté přenést přenes do notebooku pro portejbly.");
  // With no chooser, or when it returns nothing, the function returns false before anything is
  // written.
  const std::optional<std::string> folder = chooseFolder ? chooseFolder() : std::nullopt;
  if (!folder) return false;
  const std::string path = exportArchivePath(*folder);
  TZip zip;
  zip.ArcName = path;
  zip.Overwrite = true;
  // Only files that exist at this moment are packed, so a missing .wav, for example, is simply
  // left out of the archive.
  for (const std::string& f : exportFiles(setup.programFolder, setup.programFile))
    if (platform::fileExists(f)) zip.Files.push_back(f);
  // An archive left from an earlier export is no sign that this one worked.
  const bool ok = !zip.Files.empty() && zip.Compress() && platform::fileExists(path);
  if (ok)
    showMessage("Hotovo, data uloženy do souboru :\r\n\r\n" + platform::pathText(path) +
                "\r\n\r\nNa notebooku vyber z menu položku IMPORT z hlavního PC. Budeš programem dotázán\r\n"
                "kde hledat exportovaný soubor (na disketě nebo na USB) a program provede import. \r\n"
                "Tímto krokem budeš mít aktualizován notebook stejně, jako hlavní PC.");
  else
    showMessage("CHYBA : Nepodařilo ze uložit data do souboru :\r\n\r\n" + platform::pathText(path),
                MessageKind::Error);
  return ok;
}

std::string zpravaImportOtevrenaOkna(std::size_t count) {
  return "IMPORT nelze provést. Máš ještě otevřená některá okna, celkem : " + std::to_string(count) +
         " oken.\r\nImport nahradí seznamy, které by je při zavření přepsaly. Zavři je a spusť import znovu.";
}

ImportResult IMPORTaktualizacedoNOTEBOOKU1Click(const UpdateZipSetup& setup, const ImportHooks& hooks) {
  // A missing openWindows hook counts as no open windows.
  if (const std::size_t open = hooks.openWindows ? hooks.openWindows() : 0; open > 0) {
    if (hooks.showOpenWindows) hooks.showOpenWindows();
    showMessage(zpravaImportOtevrenaOkna(open), MessageKind::Warning);
    return ImportResult::WindowsOpen;
  }
  const std::optional<std::string> archive = hooks.chooseArchive ? hooks.chooseArchive() : std::nullopt;
  if (!archive) return ImportResult::Cancelled;

  // The names the export writes, and nothing else.
  std::vector<std::string> known;
  for (const std::string& f : exportFiles(setup.programFolder, setup.programFile))
    known.push_back(platform::pathText(fileName(f)));

  StagedUnzip staged(setup.programFolder);
  // The stop flag is a temporary that nothing sets, so this extraction cannot be cancelled. On
  // failure no file of the folder has been backed up or installed yet.
  if (!staged.extractInBackground(*archive, known, {}, std::atomic<bool>{false})) {
    std::string text = "Soubor " + platform::pathText(*archive) +
                       " není použitelný export programu VEKTRANO, nic nebylo změněno.";
    // At most the first five extraction errors are added to the message.
    for (size_t i = 0; i < staged.errors.size() && i < 5; ++i) text += "\r\n" + staged.errors[i];
    showMessage(text, MessageKind::Error);
    return ImportResult::Refused;
  }
  const std::string programName = fileName(setup.programFile);
  bool hasProgram = false;
  // hasProgram is true when any staged name equals the running program's bare file name.
  for (const std::string& f : staged.files()) hasProgram = hasProgram || f == programName;

  bool swapped = false;
  if (hasProgram && setup.replaceProgram) {
    // The staged program goes through swapProgramFile only when the setup allows replacing it.
    // CannotKeepOld returns before any data file is touched.
    const SwapResult r = swapProgramFile(setup.programFile, staged.stagedPath(programName), kPredchoziProgram);
    if (r == SwapResult::CannotKeepOld) {
      showMessage("Nejde přejmenovat : " + platform::pathText(setup.programFile) + " na " +
                      platform::pathText(setup.programFile + kPredchoziProgram),
                  MessageKind::Error);
      return ImportResult::RenameFailed;
    }
    if (r == SwapResult::NotAProgram)
      showMessage("Soubor " + platform::pathText(programName) + " v archivu " +
                      platform::pathText(*archive) + " není program pro tento počítač.",
                  MessageKind::Warning);
    // NotAProgram only warns, and the import then goes on with the data files alone, leaving
    // swapped false.
    swapped = r == SwapResult::Done;
  } else if (hasProgram) {
    showMessage(
        "Program VEKTRANO je nainstalovaný v systému a svůj programový soubor přepsat nemůže.\r\n"
        "Novou verzi programu dostaneš jeho novou instalací; import nahraje jen datové soubory.");
  }

  // The program's entry never lands as a data file, nor on the running program.
  const std::string programBeside = platform::joinPath(setup.programFolder, programName);
  const auto allowed = [&](const std::string& to) {
    // Rejects the program's name inside the folder, the running program's own path, and any path
    // that sameFile reports to be the running program, for example through another name for it.
    return to != programBeside && to != setup.programFile && !sameFile(to, setup.programFile);
  };
  // Each file replaced stays beside as name.bak; the file in place is never missing.
  std::vector<std::string> kept;
  // One failed backup makes backedUp false, and install is then never called, so no file is
  // replaced without its .bak.
  bool backedUp = true;
  const std::vector<std::string> brought = staged.files();  // install empties the staging folder
  for (const std::string& f : brought) {
    const std::string to = staged.destination(f);
    // A staged file with no existing target needs no backup.
    if (!allowed(to) || !platform::fileExists(to)) continue;
    if (keepBeside(to)) kept.push_back(platform::pathText(f) + ".bak");
    else backedUp = false;
  }
  const bool installed = backedUp && staged.install(allowed);
  // Newer than any index built before, as a changed database is.
  if (installed)
    for (const std::string& f : brought) {
      const std::string to = staged.destination(f);
      std::error_code ec;
      // Timestamp errors are collected in ec and ignored, and a file that cannot be stamped stays
      // installed.
      if (allowed(to)) fs::last_write_time(platform::fsPath(to), fs::file_time_type::clock::now(), ec);
    }
  if (!installed)
    showMessage("Nepodařila se aktualizace souborů ve složce : " + platform::pathText(setup.programFolder),
                MessageKind::Error);

  // What the final message adds, whichever it is.
  std::string poznamky;
  if (!kept.empty()) {
    poznamky += "\r\n\r\nNahrazené soubory zůstaly uloženy vedle jako :";
    for (const std::string& k : kept) poznamky += "\r\n" + k;
  }
  if (!staged.skipped.empty()) {
    poznamky += "\r\n\r\nTyto soubory archivu nepatří k exportu a nebyly nahrány :";
    for (const std::string& k : staged.skipped) poznamky += "\r\n" + k;
  }
  // The failure message is shown when the program was not swapped. The one exception is a program
  // file that came in the archive but could not be replaced because the program is installed. An
  // archive without the program file therefore also ends here, with its data already installed.
  if (!swapped && !(hasProgram && !setup.replaceProgram)) {
    showMessage("Nepodařila se aktualizace souboru : " + platform::pathText(setup.programFile) + poznamky,
                MessageKind::Error);
    return ImportResult::NoProgram;
  }
  showMessage("Hotovo, data načteny. Změna se projeví až po opětovném spuštění programu VEKTRANO" + poznamky);
  // A database the import brought whose indexes are not rebuilt now loses
  // them, so that the next start builds them from it.
  const auto imported = [&](const char* name) {
    if (!installed) return false;
    for (const std::string& f : brought)
      if (f == name) return true;
    return false;
  };
  bool lok = false, vol = false, jmn = false;
  // In memory mode no question is asked and all three flags stay false, so every imported database
  // loses its indexes.
  if (!(hooks.memoryMode && hooks.memoryMode())) {
    showMessage(kIndexovani);
    // A yes answer counts even when its hook is missing, and the old index files are then kept.
    if ((lok = platform::askYesNo("Indexovat databázi LOKÁTORŮ ?")) && hooks.locIDX) hooks.locIDX();
    if ((vol = platform::askYesNo("Indexovat databázi VOLAČEK ?")) && hooks.volIDX) hooks.volIDX();
    if ((jmn = platform::askYesNo("Indexovat databázi SVÁTKŮ ?")) && hooks.jmnIDX) hooks.jmnIDX();
  }
  const IndexPrefixes indexes = IndexPrefixes::under(setup.programFolder);
  if (!lok && imported("vektrano.zr4")) {
    removeIndexFiles(indexes.loc);
    removeIndexFiles(indexes.locl);
  }
  if (!vol && imported("vektrano.pvk")) {
    removeIndexFiles(indexes.vol);
    removeIndexFiles(indexes.voll);
  }
  if (!jmn && imported("vektrano.jmn")) removeIndexFiles(indexes.jmn);
  showMessage("Ukončuji program, změny se projeví až po novém spuštění programu.");
  // The result is Done only after a successful swap; otherwise it is DataOnly, whether or not the
  // install succeeded.
  if (hooks.closeMainWindow) hooks.closeMainWindow();
  return swapped ? ImportResult::Done : ImportResult::DataOnly;
}

}  // namespace vektrano::transfer
