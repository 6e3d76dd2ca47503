/*
 * Drives the two steps of the update window. The check downloads the update list beside the old
 * one, validates it and renames it into place, reports the version to the server, fetches the
 * portable-station list, and compares the list with the done (.upc) and excluded (.upq) records to
 * fill rows_. The download step fetches each row marked for download and installs its one entry
 * through a staged unzip, swaps in a new program file, writes the records and offers reindexing.
 * Every download goes through http_ in WaitThread mode, so stahni returns only after a handler has
 * set stav_, and alive_ shows whether the window was destroyed during that wait.
 */
#include "transfer/update.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "core/base/text.h"
#include "core/session/main_window_settings.h"
#include "core/session/startup.h"
#include "core/session/window_placement.h"
#include "platform/cp1250.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "transfer/program_swap.h"
#include "transfer/staged_unzip.h"
#include "transfer/zip_support.h"

namespace vektrano::transfer {

namespace fs = std::filesystem;
using platform::MessageKind;
using platform::showMessage;

namespace {

constexpr const char* kAgentDefault = "VEKTRANO - aktualizace";
constexpr const char* kChybaStahovani = "Chyba při stahování...";
constexpr const char* kNeniPrepsatelny =
    "Program VEKTRANO je nainstalovaný v systému a svůj programový soubor přepsat nemůže.\r\n"
    "Novou verzi programu dostaneš jeho novou instalací; datové soubory aktualizace "
    "nainstaluje do složky programu.";
constexpr const char* kNeniPrepsatelnyRadek = "Program se aktualizuje novou instalací programu";
constexpr const char* kPrerusenoKontrola = "Kontrola aktualizací byla přerušena, nic nebylo změněno.";
constexpr const char* kPrerusenoStazeni =
    "Aktualizace byla přerušena. Soubor, který se právě stahoval, zůstává beze změny.";

// Only text is lowered, so prefix must be written in lower case; a text shorter than the prefix
// gives false.
bool startsWithNoCase(const std::string& text, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

std::string folderOf(const std::string& path) {
  return platform::fromFsPath(platform::fsPath(path).parent_path());
}

bool isDatabase(const std::string& soubor, const char* name) { return soubor == name; }

}  // namespace

std::string updateSettingsKey() { return windowSettingsKey(15); }

std::string adresaServeru(const std::string& keyPath) {
  std::string server;
  if (auto key = platform::RegistryKey::open(keyPath, false)) server = key->readString("UpdateServer");
  for (char c : server)
    if (static_cast<unsigned char>(c) <= 0x20) return kUpdateServerDefault;
  if (server.empty()) return kUpdateServerDefault;
  if (!startsWithNoCase(server, "http://") && server.find("://") == std::string::npos)
    server = "http://" + server;
  while (!server.empty() && server.back() == '/') server.pop_back();
  return server;
}

std::string encodeQuery(const std::string& text) {
  // The predicate accepts the unreserved URL characters: ASCII letters, digits and - . _ ~.
  return percentEncoded(platform::cp1250ToUtf8(text), [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
  });
}

Aktualizace::Aktualizace(UpdateSetup setup, UpdateHooks hooks, UpdateUi& ui)
    : setup_(std::move(setup)), hooks_(std::move(hooks)), ui_(ui), alive_(std::make_shared<bool>(true)) {
  while (!setup_.server.empty() && setup_.server.back() == '/') setup_.server.pop_back();
  http_.AcceptTypes = "*/*";
  http_.Agent = kAgentDefault;
  // With BinaryData every reply needs a Content-Length, or the download fails before any byte.
  http_.BinaryData = true;
  http_.UseCache = false;
  // The step waits for each download while events go on.
  http_.WaitThread = true;
  http_.OnProgress = [this](THTTPGet&, int total, int readed) {
    ui_.setProgress(total, readed);
    // sekundy_ is the time counted by Timer1Timer since stahni started this download.
    ui_.setStatus(progressText(readed, total, sekundy_, http_.URL, http_.FileName));
  };
  http_.OnDoneFile = [this](THTTPGet&, const std::string&, int) {
    ui_.setProgress(0, 0);
    ui_.setStatus("Staženo : " + http_.URL);
    ui_.setButtonVisible(true);
    ui_.setProgressVisible(false);
    // stahni reads stav_ once StartDownload has returned; Hotovo is its only success.
    stav_ = Hotovo;
    ui_.setTimerRunning(false);
  };
  http_.OnError = [this](THTTPGet&) {
    // Stopped by the operator: the step says so once.
    if (!prerusit_)
      showMessage("Při stahování nastala chyba.\r\n" + http_.ErrorText + "\r\n" + platform::pathText(http_.URL),
                  MessageKind::Error, "Chyba");
    // An abort also arrives here, so a stopped download ends as Chyba as well.
    stav_ = Chyba;
    ui_.setTimerRunning(false);
  };
}

Aktualizace::~Aktualizace() {
  *alive_ = false;
  http_.OnProgress = nullptr;
  http_.OnDoneFile = nullptr;
  http_.OnError = nullptr;
}

std::string Aktualizace::listFile(const char* extension) const {
  return platform::dataFile(setup_.programFolder, extension);
}

std::string Aktualizace::caption() const {
  switch (krok_) {
    case Krok::Kontrola: return kCaptionKontrola;
    case Krok::Odejit: return kCaptionOdejit;
    case Krok::Stazeni: break;
  }
  // Stazeni falls through to the caption for the current number of rows to download.
  return button1Caption(pocet());
}

void Aktualizace::setStep(int n) {
  // A count of zero leads to the leaving step, whose button only closes the window.
  krok_ = n > 0 ? Krok::Stazeni : Krok::Odejit;
  ui_.setButtonCaption(button1Caption(n));
  ui_.setInstruction(label2Text(n));
}

void Aktualizace::Timer1Timer() {
  // Counts only while a download runs; stahni resets sekundy_ at each start.
  if (stav_ == Bezi) ++sekundy_;
}

bool Aktualizace::stahni(const std::string& url, const std::string& file, bool& gone) {
  // This copy outlives the object, so after StartDownload's event wait it still tells whether the
  // window was destroyed; then gone is set and no member may be used.
  const std::shared_ptr<bool> alive = alive_;
  stav_ = Bezi;
  http_.URL = url;
  http_.FileName = file;
  sekundy_ = 0;
  ui_.setTimerRunning(true);
  http_.StartDownload();
  if (!*alive) {
    gone = true;
    return false;
  }
  if (stav_ == Bezi) {
    // Ended without an event (the component refused to start).
    stav_ = Chyba;
    ui_.setTimerRunning(false);
  }
  // True only when OnDoneFile ran for this download.
  return stav_ == Hotovo;
}

void Aktualizace::report(const std::string& text) {
  // Replies are never read: each request runs on its own, and finished ones
  // are dropped at the next.
  reports_.remove_if([](const auto& r) { return *r.second; });
  // Each report has its own THTTPGet and a flag that either handler sets; reports_ keeps both
  // until the flag is seen set at a later call.
  auto get = std::make_unique<THTTPGet>();
  auto ended = std::make_shared<bool>(false);
  get->AcceptTypes = "*/*";
  get->Agent = http_.Agent;
  get->URL = setup_.server + "/vektrano/ver.php?prms=" + encodeQuery(text);
  get->FileName = listFile(".ver");
  get->OnDoneFile = [ended](THTTPGet&, const std::string&, int) { *ended = true; };
  get->OnError = [ended](THTTPGet&) { *ended = true; };
  get->StartDownload();
  reports_.emplace_back(std::move(get), ended);
}

void Aktualizace::Button1Click() {
  // busy_ blocks a second step while one is waiting on events.
  if (busy_) return;
  ui_.setButtonVisible(false);
  ui_.setProgressVisible(true);
  if (krok_ == Krok::Odejit) {
    ui_.closeWindow();
    return;
  }
  const std::shared_ptr<bool> alive = alive_;
  busy_ = true;
  // quiet_ and prerusit_ are reset only here, so a quiet request holds for the whole step.
  prerusit_ = quiet_ = false;
  stop_ = false;
  ui_.setAbortVisible(true);
  if (krok_ == Krok::Kontrola)
    provedKontrolu();
  else
    provedStazeni();
  // When the window was destroyed during the step, no member may be touched.
  if (!*alive) return;
  busy_ = false;
  ui_.setAbortVisible(false);
}

void Aktualizace::Prerusit(bool quiet) {
  if (!busy_) return;
  prerusit_ = true;
  // Once any call asked for quiet, later calls cannot undo it within this step.
  quiet_ = quiet_ || quiet;
  // stop_ also ends an unzip running in the background; AbortDownload makes OnError follow, which
  // stays silent because prerusit_ is set.
  stop_ = true;
  http_.AbortDownload();
}

void Aktualizace::StringGrid1DblClick(int index) {
  // Indexes outside rows_ are ignored.
  if (index < 0 || index >= static_cast<int>(rows_.size())) return;
  prepni(rows_[index]);
  ui_.rowsChanged();
  setStep(pocet());
}

int Aktualizace::porovnani() {
  // Missing files read as empty text.
  const std::string list = platform::readWholeFile(listFile(".upd")).value_or("");
  rows_ = transfer::porovnani(parseUpdateList(list), platform::readWholeFile(listFile(".upc")).value_or(""),
                              platform::readWholeFile(listFile(".upq")).value_or(""),
                              [](const RegistryLine& r) { AddToRegistr(r.key, r.name, r.value); });
  ui_.rowsChanged();
  // The result is the number of rows marked for download.
  return pocetKeStazeni(rows_);
}

void Aktualizace::provedKontrolu() {
  const std::shared_ptr<bool> alive = alive_;
  bool gone = false;
  http_.Agent = setup_.title.empty() ? std::string(kAgentDefault) : setup_.title;
  // The list comes beside the old one, which it replaces only when whole.
  const std::string novy = listFile(".upd") + ".new";
  // The list gets the small limit only for this download; the normal limit is restored right
  // after, so archives are not held to it.
  http_.MaxSize = kMaxListBytes;
  const bool stazen = stahni(setup_.server + "/vektrano/vektrano.upd", novy, gone);
  http_.MaxSize = kMaxDownloadBytes;
  if (gone) return;
  std::error_code ec;
  if (stazen && !prerusit_) {
    const std::optional<std::string> text = platform::readWholeFile(novy);
    const UpdateList list = parseUpdateList(text.value_or(""));
    // An unreadable file or a list whose last line has no end drops the new file and keeps the old
    // list.
    if (!text || !list.complete) {
      fs::remove(platform::fsPath(novy), ec);
      showMessage("Seznam aktualizací ze serveru je neúplný (poslední řádek nemá konec), "
                  "aktualizace se neprovede. Zkus to později znovu.",
                  MessageKind::Warning);
      return;
    }
    if (!list.refused.empty()) {
      std::string text2 = "Tyto řádky seznamu aktualizací nelze použít, byly vynechány :";
      // At most five refused lines are shown, followed by the total when there are more.
      for (size_t i = 0; i < list.refused.size() && i < 5; ++i) text2 += "\r\n" + list.refused[i];
      if (list.refused.size() > 5) text2 += "\r\n... (celkem " + std::to_string(list.refused.size()) + ")";
      showMessage(text2, MessageKind::Warning);
    }
    // The old list is replaced only after validation; a rename error in ec leads into the failure
    // branch below.
    fs::rename(platform::fsPath(novy), platform::fsPath(listFile(".upd")), ec);
  }
  if (!stazen || prerusit_ || ec) {
    fs::remove(platform::fsPath(novy), ec);
    // No button: the window can only be closed.
    if (!quiet_) showMessage(prerusit_ ? std::string(kPrerusenoKontrola) : std::string(kChybaStahovani));
    return;
  }
  report(setup_.title + " - " + kVersionText);
  http_.MaxSize = kMaxListBytes;
  // The result is not checked: a failed station list does not stop the check.
  stahni(setup_.server + "/vektrano/data/portable.txt",
         platform::joinPath(setup_.programFolder, "portable.txt"), gone);
  http_.MaxSize = kMaxDownloadBytes;
  if (gone) return;
  if (prerusit_) {
    if (!quiet_) showMessage(kPrerusenoKontrola);
    return;
  }
  // Registry lines are written and rows_ filled only after both downloads.
  const int n = porovnani();
  setStep(n);
  // The check goes on to its step even when the station list failed.
  ui_.setProgressVisible(false);
  ui_.setButtonVisible(true);
  if (hooks_.storeCheckDate)
    hooks_.storeCheckDate(hooks_.today ? hooks_.today() : platform::formatDate(platform::now()));
  ui_.focusButton();
}

std::optional<Target> Aktualizace::target(const UpdateRow& row) const {
  // The program goes beside itself as programFile + ".ex"; DelEXE swaps it in after every row has
  // been handled.
  if (row.soubor == kSouborProgramu) {
    if (setup_.programFile.empty()) return std::nullopt;
    return Target{setup_.programFile + ".ex", folderOf(setup_.programFile), false};
  }
  // A server's name for the program file itself never reaches it.
  const auto t = cilovySoubor(row.soubor, row.entry.cil,
                              {setup_.programFolder, setup_.mapFolder, setup_.photoFolder});
  if (t && !setup_.programFile.empty() &&
      (t->file == setup_.programFile || sameFile(t->file, setup_.programFile)))
    return std::nullopt;
  return t;
}

std::string Aktualizace::downloadAddress(const UpdateRow& row) const {
  const std::string& a = row.entry.adresa;
  if (startsWithNoCase(a, "http://")) return a + ".zip";
  return setup_.server + (a[0] == '/' ? "" : "/") + a + ".zip";
}

bool Aktualizace::odzipni(const std::string& archive, const Target& target, bool program) {
  const std::string shown = "unZIP : " + platform::pathText(archive);
  ui_.setStatus(shown);
  StagedUnzip staged(target.folder);
  // Only the entry named like the target file is extracted; the staging folder lies inside the
  // target's folder.
  const std::string name = NamePart(target.file);
  // Only the entry the row names is taken; the rest of the archive stays in it.
  const bool ok = staged.extractInBackground(
      archive, {platform::pathText(name)},
      [&](int percent) {
        // -1 means no entry has reported a percentage yet.
        if (percent < 0) return;
        ui_.setProgress(100, percent);
        ui_.setStatus(shown + " " + std::to_string(percent) + " %");
      },
      stop_);
  // When stopped, staged's destructor removes what was unpacked and nothing is installed.
  if (prerusit_) return false;
  if (!ok) {
    std::string text = "Soubor " + platform::pathText(archive) +
                       " se nepodařilo rozbalit, nic nebylo změněno a archiv byl smazán.";
    for (size_t i = 0; i < staged.errors.size() && i < 5; ++i) text += "\r\n" + staged.errors[i];
    showMessage(text, MessageKind::Warning);
    return false;
  }
  bool found = false;
  // A successful unzip can still lack the entry, since the reader skips names it does not hold.
  for (const std::string& f : staged.files()) found = found || f == name;
  if (!found) {
    showMessage("Archiv " + platform::pathText(archive) + " neobsahuje soubor " + platform::pathText(name) +
                    ", nic nebylo změněno a archiv byl smazán.",
                MessageKind::Warning);
    return false;
  }
  // A program is checked while still in staging, before anything is renamed.
  if (program && !isProgramForThisMachine(staged.stagedPath(name))) {
    showMessage("Stažený soubor " + platform::pathText(name) + " není program pro tento počítač.",
                MessageKind::Warning);
    return false;
  }
  const std::string programFile = setup_.programFile;
  const bool installed = staged.install([&](const std::string& to) {
    // Any destination that is the running program itself, also through a link, stays in staging
    // and is discarded.
    return programFile.empty() || (to != programFile && !sameFile(to, programFile));
  });
  // Success also requires the target file to exist afterwards.
  return installed && platform::fileExists(target.file);
}

bool Aktualizace::DelEXE() {
  // True only when the swap reports Done.
  return swapProgramFile(setup_.programFile, setup_.programFile + ".ex", ".e") == SwapResult::Done;
}

void Aktualizace::provedStazeni() {
  const std::shared_ptr<bool> alive = alive_;
  int chyby = 0;
  int instalovano = 0;
  // Index of the row whose new program was installed; -1 while none.
  int novyProgram = -1;
  bool lokatory = false, volacky = false, svatky = false;
  bool poznamkaProgramu = false;

  for (size_t i = 0; i < rows_.size() && !prerusit_; ++i) {
    if (rows_[i].mark != kMarkStahnout) continue;
    const bool program = rows_[i].soubor == kSouborProgramu;
    // A program that may not be replaced is skipped with its note shown once, and it is not
    // counted as a failure.
    if (program && !setup_.replaceProgram) {
      if (!poznamkaProgramu) showMessage(kNeniPrepsatelny);
      poznamkaProgramu = true;
      rows_[i].popis = kNeniPrepsatelnyRadek;
      ui_.rowsChanged();
      continue;
    }
    ui_.setProgressVisible(true);
    ui_.setButtonVisible(false);
    const std::optional<Target> cil = target(rows_[i]);
    if (!cil) {
      rows_[i].mark = kMarkChyba;
      ++chyby;
      ui_.rowsChanged();
      showMessage("Soubor " + rows_[i].soubor + " nelze nainstalovat: " +
                      (program ? std::string("není známo, kde je programový soubor.")
                               : std::string("jeho cílová složka (mapy nebo fotky) není nastavena, "
                                             "nebo by přepsal běžící program.")),
                  MessageKind::Warning);
      continue;
    }
    const std::string url = downloadAddress(rows_[i]);
    const std::string archive = cil->file + ".zip";
    std::error_code ec;
    if (cil->makeFolder) fs::create_directories(platform::fsPath(cil->folder), ec);
    // The previous archive is kept as .old so that it can come back if this download or unzip
    // fails.
    fs::remove(platform::fsPath(archive + ".old"), ec);
    if (platform::fileExists(archive)) fs::rename(platform::fsPath(archive), platform::fsPath(archive + ".old"), ec);
    ui_.setStatus(url + " / " + platform::pathText(archive));
    report(setup_.title + " - " + platform::pathText(archive) + " START");
    ui_.selectRow(static_cast<int>(i));
    bool gone = false;
    const bool ok = stahni(url, archive, gone);
    // The window was destroyed during the wait; nothing more may run.
    if (gone) return;
    if (!prerusit_) report(setup_.title + " - " + platform::pathText(archive) + " OK");
    UpdateRow& row = rows_[i];
    if (ok && !prerusit_ && odzipni(archive, *cil, program)) {
      row.mark = kMarkInstalovano;
      ++instalovano;
    } else {
      // A stopped row is not counted among the failures.
      row.mark = prerusit_ ? kMarkStahnout : kMarkChyba;  // a stopped row is offered again
      if (!ok && !prerusit_) showMessage(kChybaStahovani);
      if (!prerusit_) ++chyby;
      // A refused archive leaves nothing behind: the earlier one comes back.
      fs::remove(platform::fsPath(archive), ec);
      if (platform::fileExists(archive + ".old"))
        fs::rename(platform::fsPath(archive + ".old"), platform::fsPath(archive), ec);
    }
    if (row.mark == kMarkInstalovano) {
      if (program) novyProgram = static_cast<int>(i);
      lokatory = lokatory || isDatabase(row.soubor, kSouborLokatoru);
      volacky = volacky || isDatabase(row.soubor, kSouborVolacek);
      svatky = svatky || isDatabase(row.soubor, kSouborSvatku);
    }
    ui_.rowsChanged();
  }
  if (chyby > 0 && !quiet_) showMessage("Nezdařilo se stáhnout " + std::to_string(chyby) + " soubor(ů)");
  // After a stop, records are written only when at least one row was installed.
  if (prerusit_) {
    // What was installed before the stop stays recorded; with nothing
    // installed the records stay as they were.
    if (instalovano > 0) {
      platform::writeFileAtomic(listFile(".upc"), doneListText(rows_));
      platform::writeFileAtomic(listFile(".upq"), excludedListText(rows_));
      if (hooks_.ReIndexace) hooks_.ReIndexace();
    }
    if (quiet_) return;
    showMessage(kPrerusenoStazeni);
    setStep(pocet());
    ui_.rowsChanged();
    ui_.setProgressVisible(false);
    ui_.setButtonVisible(true);
    return;
  }

  // Swapped before the lists are written, so that a program that could not
  // be put in place is offered again at the next check.
  bool vymenen = false;
  if (novyProgram >= 0) {
    vymenen = DelEXE();
    if (!vymenen) {
      rows_[novyProgram].mark = kMarkChyba;
      ui_.rowsChanged();
      showMessage("Novou verzi programu se nepodařilo nainstalovat, program zůstává v původní verzi : " +
                      platform::pathText(setup_.programFile),
                  MessageKind::Error);
    }
  }
  platform::writeFileAtomic(listFile(".upc"), doneListText(rows_));
  platform::writeFileAtomic(listFile(".upq"), excludedListText(rows_));

  if (hooks_.ReIndexace) hooks_.ReIndexace();
  showMessage("Proces aktualizace dokončen. ");
  // In memory mode the indexing questions are skipped.
  const bool pamet = hooks_.memoryMode && hooks_.memoryMode();
  if (!pamet && (lokatory || volacky || svatky)) {
    ui_.setWindowVisible(false);
    if (hooks_.raiseMainWindow) hooks_.raiseMainWindow();
    std::string jmena;
    if (lokatory) jmena += "LOKÁTORŮ,";
    if (volacky) jmena += "VOLAČEK,";
    if (svatky) jmena += "SVÁTKŮ,";
    showMessage("Nezapomeň provést indexování " + jmena + " viz\r\n\r\nmenu : Pomocné funkce, INDEXOVÁNÍ DATABÁZÍ");
    // Each index hook runs only after a yes.
    if (lokatory && platform::askYesNo("Indexovat databázi LOKÁTORŮ ?") && hooks_.locIDX) hooks_.locIDX();
    if (volacky && platform::askYesNo("Indexovat databázi VOLAČEK ?") && hooks_.volIDX) hooks_.volIDX();
    if (svatky && platform::askYesNo("Indexovat databázi SVÁTKŮ ?") && hooks_.jmnIDX) hooks_.jmnIDX();
    // The questions and hooks process events, so the window may have been destroyed meanwhile.
    if (!*alive) return;
    ui_.setWindowVisible(true);
  }
  // After a successful swap, settings are saved and the program is ended with the path of its
  // file.
  if (vymenen) {
    showMessage("Program VEKTRANO bude nyní ukončen a\r\nbude moci sputit novou verzi programu VEKTRANO.");
    ui_.openPage(setup_.server + "/vektrano/historie.htm");
    if (hooks_.saveSettings) hooks_.saveSettings();
    if (hooks_.endProgram) hooks_.endProgram(setup_.programFile);
    return;
  }
  ui_.closeWindow();
}

}  // namespace vektrano::transfer
