// The main window's commands: the menu items that open windows, the file
// commands, the options that do more than tick themselves, the information
// messages and the storage folders. Each asks its dialogs through dialogs()
// and leaves the work to the plain logic.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <filesystem>

#include "app/entry_adapter.h"
#include "app/focus_keeper.h"
#include "app/log_grid_delegate.h"
#include "app/main_window.h"
#include "core/base/geometry.h"
#include "core/base/text.h"
#include "core/log/azimuth_notes.h"
#include "core/log/log_editing.h"
#include "core/log/log_export.h"
#include "core/log/log_file.h"
#include "core/log/log_statistics.h"
#include "core/log/recalculation.h"
#include "core/reference/name_days.h"
#include "core/reference/reverse_search.h"
#include "core/search/search_scheduler.h"
#include "core/session/option_commands.h"
#include "core/tools/system_info.h"
#include "platform/cp1250.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/gui/application.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "windows/archive_window.h"
#include "windows/base/tool_window.h"
#include "windows/calling_sender_window.h"
#include "windows/exception_words_window.h"
#include "windows/familiar_names_window.h"
#include "windows/name_days_window.h"
#include "windows/report_table_window.h"
#include "windows/round_distances_window.h"

namespace vektrano {

namespace {

// Wires the main window's menu actions to handlers that ask for input through the optional
// dialogs_ callbacks, pass the result to free functions in the vektrano namespace that change the
// shared log_ and settings_, and then refresh the grid, the status panel and the menu ticks.
// Options that change which database is used or how it is held in memory all end in
// reindexSVypnutymVstupem(), which stops the searches and disables the entry field during
// ReIndexace(). Each handler checks that its dialog callback is set before using it and stops
// quietly when a dialog is cancelled. Text and message boxes go through platform::showMessage.
QString q(const std::string& s) { return platform::toQString(s); }

// Title of every save-log dialog, shared by NovyDenik and UlozJakoQVL.
constexpr const char* kTitulekUlozeni = "Zvol jméno souboru pod kterým se uloží deník : ";
// Appears in the about text and is also opened by its own Information menu item, so both always
// name the same page.
constexpr const char* kDomovskaStranka = "https://vektrano.example.org/";
constexpr const char* kStrankaKlubu = "https://bklub-brodovnice.example.org/";

// Paragraphs are joined with CRLF pairs, which show as a blank line between them in the message
// box; the version text comes from kVersionText, so the about box follows it.
std::string oProgramu() {
  return std::string("VEKTRANO - deník pro expedice a DX provoz v pásmu CB.") + "\r\n\r\n" +
         "Program zapisuje spojení v reálném čase, počítá vzdálenosti a azimuty z lokátorů, "
         "vyhledává města, volačky a svátky a ukládá deník po každém spojení." +
         "\r\n\r\n" +
         "Program je volně šiřitelný (freeware): smí se kopírovat a rozdávat zdarma, "
         "jen vcelku a beze změn; nesmí se prodávat." +
         "\r\n\r\n" + kVersionText + "\r\n\r\n" + "Domovská stránka programu : " +
         kDomovskaStranka;
}

std::string podekovani() {
  return std::string("Poděkování") + "\r\n\r\n" +
         "Děkuji všem, kteří program zkoušeli, posílali připomínky, seznamy volaček, lokátorů a "
         "svátků, a celému B-klubu Brodovnice za trpělivost při testování na kopcích." +
         "\r\n\r\n" + "B-klub Brodovnice : " + kStrankaKlubu;
}

// Placeholder shown in the portable list until portable.txt can be read.
std::string poznamkaPortejbly() {
  return std::string("Seznam avizovaných portejblů zatím nebyl stažen.") + "\r\n\r\n" +
         "Stáhne ho aktualizace programu z internetu [CTRL+I] (Info / Existuje nová verze "
         "programu ?).";
}

}  // namespace

// ------------------------------------------------------------ connections

void TForm1::connectCommands() {
  // Connects only actions that the menu actually has: a name that menu_.action() does not find is
  // skipped without an error, so a misspelled name leaves its item dead rather than failing at
  // start.
  auto on = [this](const char* name, auto fn) {
    if (QAction* a = menu_.action(name)) connect(a, &QAction::triggered, this, fn);
  };
  // The tool-window items are connected first, in their own method, before the groups below.
  connectToolWindows();

  // File menu.
  on("NovyDenik", [this] { NovyDenik(); });
  on("NactiDataQVL", [this] { NactiDataQVL(); });
  on("UlozJakoQVL", [this] { UlozJakoQVL(); });
  on("UlozitJakoHtml", [this] { UlozitJakoHtml(); });
  on("UlozXLS", [this] { UlozXLS(); });
  // The one printer set-up of the program: it chooses the current printer of
  // every page list. It stands over the print window when that is open, as
  // that window stays on top of this one.
  on("Vbrtiskrny1", [this] {
    // windowInFront(this) picks the parent, so the set-up dialog opens over whichever window is in
    // front.
    if (dialogs_.printerSetup) dialogs_.printerSetup(windowInFront(this));
  });
  on("ArchivQSO1", [this] {
    // The archive window gets both the archive folder and the data folder, plus the keyboard
    // setting used to convert typed text.
    openArchiveWindow(settings_.UlozisteArchiv, settings_.UlozisteDat, log_.klavesnice, this);
  });

  // The lists.
  const auto keyboard = [this] { return log_.klavesnice; };
  // After the list is saved, the name-day index is rebuilt; IndexKind::Jmn selects which index.
  on("Seznamsvtk1", [this] {
    openForm4(
        platform::programFolder(), log_.klavesnice, [this] { poUlozeniSeznamu(IndexKind::Jmn); },
        this);
  });
  // std::nullopt as the index kind tells poUlozeniSeznamu to rebuild none in particular, and the
  // second callback hands the edited synonym table back to the window.
  on("SeznamZdomcnlchjmen1", [this] {
    openForm16(
        platform::programFolder(), [this] { poUlozeniSeznamu(std::nullopt); },
        [this](const TabulkaSynonym& t) { prevezmiSynonyma(t); }, this);
  });
  on("Seznamslovktersenepevdjnaloktor1", [this, keyboard] {
    // The keyboard is passed as a callable rather than a value, so the window reads
    // log_.klavesnice each time it converts text and follows later changes; the empty braces leave
    // the remaining argument at its default.
    openForm12(platform::dataFile(platform::programFolder(), ".dup"), keyboard, {}, this);
  });

  // Auxiliary functions.
  on("Vpotyloktor1", [this] { otevriKolecko(); });
  on("Dnesmsvtek1", [this] { DnesSvatek(); });
  // false searches the callsign database (.pvk), true the places database (.zr4); see Dohledavani.
  on("Dohledvnvolakypomocloktoruavzdlenosti1", [this] { Dohledavani(false); });
  on("Dohledvnmstakopcepomocloktoruavzdlenosti1", [this] { Dohledavani(true); });
  on("Zobrazseznamavizovanchportejbl1", [this] { Zobrazseznamavizovanchportejbl1Click(); });
  // 1 means normal, 2 high; NastavPrioritu keeps the two ticks in step with the choice.
  on("Normlnprioritaautomatickypostartusystmu1", [this] { NastavPrioritu(1); });
  on("VysokprioritaproprogramVEKTRANO1", [this] { NastavPrioritu(2); });
  // These three lambdas capture nothing, as they only measure or read system state and show one
  // message.
  on("Rychlostprocesoru1", [] {
    platform::showMessage(zpravaRychlostiProcesoru(zmerRychlostProcesoru()));
  });
  on("vojeIPadresa1", [] { platform::showMessage(zpravaIPAdresy(mistniAdresy())); });
  on("Vyuitpamti1", [] { platform::showMessage(zpravaPameti(platform::memoryStatus())); });
  on("Nastavvechnyhodnotyjakopoinstalaciprogramu1", [this] { NastavVychozi(); });

  // Settings.
  on("zobrcisspoj", [this] { cisspoj->setText(q(SpocitejCisloSpojeni(log_))); });
  // Only returns the focus to the entry field; the item's own tick is left to the menu.
  on("aktualcas", [this] { focusVstup(); });
  on("ukladatazimut", [this] { ukladatazimutClick(); });
  on("Vchozbodexpediceuvdt1", [this] {
    // The item has already ticked itself, so the value read here is the new state; with the start
    // point off, line generation is both unticked and greyed out, and turning it on ticks and
    // enables it.
    const bool on = ticked("Vchozbodexpediceuvdt1");
    setTick("Generovatspojnice1", on);
    setEnabledItem("Generovatspojnice1", on);
  });
  on("MenuRam", [this] { MenuRamClick(); });
  on("secondstation", [this] { secondstationClick(); });
  on("threestation", [this] { threestationClick(); });
  // 1 uses the first database only, 2 the second only, 3 both; the same numbering holds for the
  // locator items.
  on("pouzevolacky1", [this] { databazeVolacek(1); });
  on("pouzevolacky2", [this] { databazeVolacek(2); });
  on("volackyoboje", [this] { databazeVolacek(3); });
  on("pouzelok1", [this] { databazeLokatoru(1); });
  on("pouzelok2", [this] { databazeLokatoru(2); });
  on("lokatoboje", [this] { databazeLokatoru(3); });
  on("Zvolitdruhoudatabzivolaek1", [this] { zvolDruhouDatabazi(true); });
  on("Zvolitdruhoudatabzivolaek2", [this] { zvolDruhouDatabazi(false); });
  on("Nastavitloitdat1", [this] { Nastavitloitdat1Click(); });
  // zvolUloziste takes an int, so the enum is cast here and cast back inside.
  on("Nastavitlo6i3t2MAP1", [this] { zvolUloziste(static_cast<int>(Uloziste::Map)); });
  on("NastavitloitFOTO1", [this] { zvolUloziste(static_cast<int>(Uloziste::Foto)); });
  on("NastavitloitARCHIV1", [this] { zvolUloziste(static_cast<int>(Uloziste::Archiv)); });

  // Information.
  on("Npovdaapopisprogramu1", [this] {
    // Passes help topic 99 to the help callback, only when one is set.
    if (dialogs_.help) dialogs_.help(99);
  });
  on("Seznamfunknchklves1", [this] {
    if (dialogs_.help) dialogs_.help(4);
  });
  on("Nejdelspojenprmrcelkemkm1", [this] { StatusBar1DblClick(); });
  on("Oprogramu1", [] { platform::showMessage(oProgramu(), platform::MessageKind::Info, "O programu"); });
  on("Podkovn1", [] { platform::showMessage(podekovani(), platform::MessageKind::Info, "Poděkování"); });
  on("Domovskstrnkaprogramu1", [this] {
    if (dialogs_.openUrl) dialogs_.openUrl(kDomovskaStranka);
  });
  on("BklubBrodovnice1", [this] {
    if (dialogs_.openUrl) dialogs_.openUrl(kStrankaKlubu);
  });

  // The grid's pop-up: the map of the selected row's locator.
  on("Zobrazenmapyktomutoloktoru1", [this] {
    // A selected row of zero opens nothing.
    if (!vybranyRadek_) return;
    // The cell text is converted with the keyboard setting first, so the check and the map both
    // see the converted locator.
    const std::string lok = prevod(log_.Denik.cell(vybranyRadek_, kColLokator), log_.klavesnice);
    if (!testlok(lok)) {
      // An invalid locator is reported with its text in brackets, which shows an empty or
      // space-padded cell plainly.
      platform::showMessage("Lokátor : [" + lok + "] není platným lokátorem ...");
      return;
    }
    otevrimapu(lok, 1);
  });
}

void TForm1::focusVstup() {
  vstup->setFocus();
  // end(false) moves the cursor to the end of the text without selecting it, so the next keystroke
  // appends.
  vstup->end(false);
}

// ---------------------------------------------------------------- the log

void TForm1::NovyDenik() {
  if (!dialogs_.saveLog) return;
  const std::optional<std::string> chosen =
      dialogs_.saveLog(kTitulekUlozeni, settings_.UlozisteDat, log_.SaveFileName);
  // The logic returns false when nothing was started (for example a cancelled dialog), and then
  // the window is left exactly as it was.
  if (!vektrano::NovyDenik(log_, chosen, settings_.UlozisteDat)) return;
  if (entry_) {
    // A new log must not inherit the last keys or the already-given "no name" notice from the
    // previous one.
    entry_->state().klice = PosledniKlice{};
    entry_->state().bezJmenaOznameno = false;
  }
  lokportable->setText(q(log_.lokportable));
  Memo1->clear();
  // The grid is refreshed before Popisexpedice(), so the description is built over the new log.
  refreshDenik();
  Popisexpedice();
}

void TForm1::NactiDataQVL() {
  if (!dialogs_.openLog) return;
  const std::optional<std::string> chosen = dialogs_.openLog(settings_.UlozisteDat, log_.SaveFileName);
  // A cancelled dialog returns before anything is loaded, so the current log stays.
  if (!chosen) return;
  const NacteniVysledek v = vektrano::NactiDataQVL(log_, chosen, settings_.UlozisteDat, *synonyma_);
  if (!v.ok) return;
  // Only a successful load clears the last keys; a failed one leaves the entry state untouched.
  if (entry_) entry_->state().klice = PosledniKlice{};
  // The load can only switch the date-filling option on; it never clears an option the operator
  // had ticked.
  if (v.doplndatum) setTick("doplndatum", true);
  lokportable->setText(q(log_.lokportable));
  refreshDenik();
  // The loading counted the new log: its path or statistics, never the
  // previous log's.
  setStatusPanel(2, log_.panel2);
  Popisexpedice();
  // Runs pending events so the refreshed grid and status panel are drawn before the method
  // returns.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

void TForm1::UlozJakoQVL() {
  if (!dialogs_.saveLog) return;
  const std::optional<std::string> chosen =
      dialogs_.saveLog(kTitulekUlozeni, settings_.UlozisteDat, log_.SaveFileName);
  // The choice is passed even when empty: the logic handles a cancelled dialog itself, and the
  // grid is refreshed either way.
  vektrano::UlozJakoQVL(log_, chosen, settings_.UlozisteDat);
  refreshDenik();
}

void TForm1::UlozitJakoHtml() {
  // dialogExportu supplies the extension and file filter for the format, so the HTML and XLS
  // commands differ only in the kind and the writer.
  const DialogExportu d = dialogExportu(DruhExportu::Html);
  if (!dialogs_.saveFile) return;
  const auto chosen = dialogs_.saveFile({}, settings_.UlozisteDat, {}, d.pripona, d.filtr);
  if (!chosen) return;
  // written holds the path of the file actually written; when it is empty the grid and panel are
  // still refreshed, but nothing is opened.
  const auto written = ExportHTML(log_, *chosen);
  refreshDenik();
  setStatusPanel(2, log_.panel2);
  if (written && dialogs_.openDocument) dialogs_.openDocument(*written);
}

void TForm1::UlozXLS() {
  const DialogExportu d = dialogExportu(DruhExportu::Xls);
  if (!dialogs_.saveFile) return;
  const auto chosen = dialogs_.saveFile({}, settings_.UlozisteDat, {}, d.pripona, d.filtr);
  if (!chosen) return;
  const auto written = ExportXLS(log_, *chosen);
  refreshDenik();
  setStatusPanel(2, log_.panel2);
  if (written && dialogs_.openDocument) dialogs_.openDocument(*written);
}

void TForm1::ukladatazimutClick() {
  // The item has already ticked itself, so ticked means add azimuths to the log and unticked means
  // remove them; each call returns how many entries changed.
  const std::optional<int> n =
      ticked("ukladatazimut") ? PridejAzimuty(log_) : OdeberAzimuty(log_);
  // Only a real change marks the log as edited: an empty result or zero does nothing, while
  // removing azimuths from, say, 3 entries gives 3 and calls poUprave(true).
  if (n && *n > 0) poUprave(true);
}

// ------------------------------------------------------------- the windows

void TForm1::otevriKolecko() {
  // With no entry adapter, an empty counter-station locator is passed, and the window opens from
  // the expedition locator alone.
  openForm5(log_.lokportable, entry_ ? entry_->parts().LokatorProtistanice : std::string(),
            [this] { return log_.klavesnice; }, this);
}

// Another entry point to the same window.
void TForm1::startform5() { otevriKolecko(); }

// ------------------------------------------------------ information

void TForm1::StatusBar1DblClick() {
  // zpravaStatistik returns nothing when it has no text to show, and then no box appears.
  if (const auto text = zpravaStatistik(log_)) platform::showMessage(*text);
}

void TForm1::DnesSvatek() {
  const std::string path = nameDaysPath(platform::programFolder());
  const platform::DateTime now = platform::now();
  // The file contents, which may be missing, go to textDnesSvatek together with the path, so that
  // function decides what to say when the file could not be read.
  platform::showMessage(textDnesSvatek(platform::readWholeFile(path), path, now.day, now.month));
}

void TForm1::Zobrazseznamavizovanchportejbl1Click() {
  // Unticking hides the list and returns the focus to the entry field.
  if (!ticked("Zobrazseznamavizovanchportejbl1")) {
    novrportable->hide();
    focusVstup();
    return;
  }
  novrportable->show();
  novrportable->raise();
  novrportable->setFocus();
  novrportable->clear();
  // The placeholder note is shown first and stays only when portable.txt cannot be read; a
  // readable file replaces it below.
  novrportable->setPlainText(q(poznamkaPortejbly()));
  const std::string path = platform::joinPath(platform::programFolder(), "portable.txt");
  // The window title shows the file's path, whether or not the file exists.
  setWindowTitle(platform::pathToQString(path));
  if (const auto text = platform::readWholeFile(path)) novrportable->setPlainText(q(*text));
}

// Hides the list and unticks its item together, so the tick never claims a list that is not shown.
void TForm1::schovejPortejbly() {
  if (novrportable->isHidden()) return;
  novrportable->hide();
  setTick("Zobrazseznamavizovanchportejbl1", false);
}

void TForm1::NastavPrioritu(int choice) {
  // Both ticks are cleared first, so for choice 1 or 2 exactly one ends up ticked.
  setTick("Normlnprioritaautomatickypostartusystmu1", false);
  setTick("VysokprioritaproprogramVEKTRANO1", false);
  // The tick says what the process runs at: a refused raise leaves it at
  // normal, and the operator is told why.
  if (choice == 2 && !platform::setProcessPriority(platform::ProcessPriority::High)) {
    platform::showMessage(
        "Vysokou prioritu se nepodařilo nastavit, systém ji programu bez zvláštního oprávnění "
        "nepovolí.\r\n\r\nProgram dál běží s normální prioritou.",
        platform::MessageKind::Warning);
    // A refused raise falls back to the normal branch below, so the stored setting and the tick
    // say normal.
    choice = 1;
  }
  settings_.prioritka = choice;
  if (choice == 1) {
    // Normal is set explicitly, so choosing it after high actually lowers the running process.
    platform::setProcessPriority(platform::ProcessPriority::Normal);
    setTick("Normlnprioritaautomatickypostartusystmu1", true);
  } else if (choice == 2) {
    setTick("VysokprioritaproprogramVEKTRANO1", true);
  }
}

void TForm1::NeverejneFunkce() {
  // Makes four menu items visible; any name the menu lacks is skipped.
  for (const char* name : {"N5", "abulkaprodoplovnreport1", "N14", "reporty"})
    if (QAction* a = menu_.action(name)) a->setVisible(true);
  platform::showMessage("Neveřejné funkce aktivovány ...");
}

// ----------------------------------------------------- options of the log

bool TForm1::memoryMode() const { return startup_.pametStaci && ticked("MenuRam"); }

void TForm1::reindexSVypnutymVstupem() {
  // The keeper object lives until the method returns, so it spans the whole reindexing.
  FocusKeeper::Scope keep(*fokus_);
  // Searches are stopped before the indexes are rebuilt, and typing is blocked until the end, so
  // no search or input runs against half-built indexes.
  if (searches_) searches_->stopAll();
  vstup->setEnabled(false);
  ReIndexace();
  // File mode reads the index files: the tables of the memory mode go.
  if (!memoryMode()) {
    // In file mode the in-memory tables are released, since the searches then read the index
    // files; in memory mode they are kept.
    indexes_->SGvolacky.set(nullptr);
    indexes_->SGlokatory.set(nullptr);
    indexes_->SGsvatky.set(nullptr);
  }
  vstup->setEnabled(true);
}

void TForm1::MenuRamClick() { reindexSVypnutymVstupem(); }

void TForm1::databazeVolacek(int volba) {
  // Exactly one of the three ticks stays on for 1, 2 or 3.
  setTick("pouzevolacky1", volba == 1);
  setTick("pouzevolacky2", volba == 2);
  setTick("volackyoboje", volba == 3);
  platform::showMessage(zpravaDatabazeVolacek(volba == 1));
  reindexSVypnutymVstupem();
}

void TForm1::databazeLokatoru(int volba) {
  setTick("pouzelok1", volba == 1);
  setTick("pouzelok2", volba == 2);
  setTick("lokatoboje", volba == 3);
  reindexSVypnutymVstupem();
}

void TForm1::zvolDruhouDatabazi(bool volacky) {
  std::string& cesta = volacky ? settings_.VolackyAlter : settings_.LokatoryAlter;
  // The dialog starts in the folder of the current database, for example /x/y for /x/y/a.pvk; with
  // no database or "none" it starts in the data folder.
  const std::string folder =
      cesta.empty() || cesta == "none"
          ? settings_.UlozisteDat
          : platform::fromFsPath(platform::fsPath(cesta).parent_path());
  std::optional<std::string> chosen;
  if (dialogs_.openFile)
    chosen = dialogs_.openFile(
        volacky ? "Zvolit druhou UŽIVATELSKOU databázi volaček" : "Zvolit druhou databázi lokátorů",
        folder, cesta == "none" ? std::string() : cesta, volacky ? "pvk" : "zr4",
        volacky ? "Seznam volaček|*.pvk|Všechny soubory|*" : "Databáze lokátorů|*.zr4|Všechny soubory|*");
  const char* druha = volacky ? "pouzevolacky2" : "pouzelok2";
  const char* oboje = volacky ? "volackyoboje" : "lokatoboje";
  const char* prvni = volacky ? "pouzevolacky1" : "pouzelok1";
  bool& mark = volacky ? settings_.Volac2 : settings_.Lokat2;
  // A file whose path could not be stored is refused before any setting or tick changes.
  if (chosen && !platform::storedPath(*chosen)) {
    // The next start would not find it: the choice stays as it was.
    platform::showMessage(zpravaNeulozitelneCesty("Databázi", *chosen) +
                              "\r\n\r\nZvol prosím jiný soubor.",
                          platform::MessageKind::Warning);
    return;
  }
  // A chosen file turns on "both" and enables all three items, so the operator can then narrow it
  // down to one.
  if (chosen) {
    cesta = *chosen;
    mark = true;
    setTick(oboje, true);
    setTick(prvni, false);
    setTick(druha, false);
    for (const char* n : {oboje, prvni, druha}) setEnabledItem(n, true);
    if (volacky) platform::showMessage(zpravaDatabazeVolacek(false));
  } else {
    // Cancelling, or having no dialog callback, resets this database to "none" and leaves only the
    // first database usable, with the other two items greyed out.
    cesta = "none";
    mark = false;
    setTick(oboje, false);
    setTick(druha, false);
    setTick(prvni, true);
    setEnabledItem(oboje, false);
    setEnabledItem(druha, false);
    setEnabledItem(prvni, true);
  }
  // Reindexing runs on every path except the refused-path return above.
  reindexSVypnutymVstupem();
}

void TForm1::secondstationClick() {
  // The item has ticked itself already: checked is the state after the click.
  if (!ticked("secondstation")) {
    setEnabledItem("threestation", false);
  } else {
    setEnabledItem("threestation", true);
    const auto answer = dialogs_.inputText
                            ? dialogs_.inputText("Vlož lokátor kolegy", "Vlož lokátor ",
                                                 settings_.loksecondary)
                            : std::nullopt;
    if (answer) {
      settings_.loksecondary = prevod(*answer, log_.klavesnice);
      // An invalid locator is still stored, but the item is unticked, so it is not used.
      if (!testlok(settings_.loksecondary)) setTick("secondstation", false);
    } else {
      // A cancelled dialog, or none set, unticks the item and keeps the previous locator.
      setTick("secondstation", false);
    }
  }
  focusVstup();
}

void TForm1::threestationClick() {
  if (ticked("threestation")) {
    const auto answer = dialogs_.inputText
                            ? dialogs_.inputText("Vlož lokátor kolegy", "Vlož lokátor ",
                                                 settings_.lokthree)
                            : std::nullopt;
    if (answer) settings_.lokthree = prevod(*answer, log_.klavesnice);
    // Cancelling or an invalid locator unticks the item and greys it out; a cancel keeps the
    // previous locator.
    if (!answer || !testlok(settings_.lokthree)) {
      setTick("threestation", false);
      setEnabledItem("threestation", false);
    }
  }
  focusVstup();
}

void TForm1::NastavVychozi() {
  const BarevneSchema b = schemaPoInstalaci();
  ulozSchema(b, settings_);
  NastavBarvy();
  // Ticks come from the list of after-installation values; the items below are then set by hand.
  for (const VolbaPoInstalaci& v : volbyPoInstalaci()) setTick(v.polozka, v.zaskrtnuto);
  setEnabledItem("threestation", false);
  setEnabledItem("ZobrazLokatorProtistanice", false);
  setCaptionAndHints(true);
  // Read before the loop below resets those ticks, otherwise it would always be false and no
  // reindex would run.
  const bool druheDatabaze = ticked("pouzevolacky2") || ticked("volackyoboje") ||
                             ticked("pouzelok2") || ticked("lokatoboje");
  for (bool volacky : {true, false}) {
    (volacky ? settings_.VolackyAlter : settings_.LokatoryAlter) = "none";
    (volacky ? settings_.Volac2 : settings_.Lokat2) = false;
    const char* druha = volacky ? "pouzevolacky2" : "pouzelok2";
    const char* oboje = volacky ? "volackyoboje" : "lokatoboje";
    const char* prvni = volacky ? "pouzevolacky1" : "pouzelok1";
    setTick(oboje, false);
    setTick(druha, false);
    setTick(prvni, true);
    setEnabledItem(oboje, false);
    setEnabledItem(druha, false);
    setEnabledItem(prvni, true);
  }
  log_.klavesnice = {true, false};
  sirkaPoznamky_ = kSirkaPoznamkyPoInstalaci;
  // The note column width changed, so the layout is recomputed and the grid repainted.
  FormResize();
  Denik->viewport()->update();
  // The searches used a second database until now.
  if (druheDatabaze) reindexSVypnutymVstupem();
}

// ------------------------------------------------------- reverse searches

void TForm1::Dohledavani(bool mista) {
  // Without an input callback the search cannot ask anything and does nothing.
  if (!dialogs_.inputText) return;
  const auto lok = dialogs_.inputText("Výchozí lokátor", "Tvůj lokátor : ", log_.lokportable);
  if (!lok) return;
  const std::string lokator = prevod(*lok, log_.klavesnice);
  const auto od =
      dialogs_.inputText("Vzdálenost od protistanice : ", "Nejmenší vzdálenost (od) : ", "100");
  if (!od) return;
  const auto po =
      dialogs_.inputText("Vzdálenost od protistanice : ", "Největší vzdálenost (do) : ", "100");
  if (!po) return;
  // rozsahVzdalenosti parses both inputs; when it returns nothing the search stops without a
  // message. Both bounds default to 100.
  const auto rozsah = rozsahVzdalenosti(*od, *po);
  if (!rozsah) return;
  // Places are searched in the .zr4 file, callsigns in the .pvk file, both in the program folder.
  const std::string path = platform::dataFile(platform::programFolder(), mista ? ".zr4" : ".pvk");
  ukazVysledkyHledani(mista, DohledejPodleVzdalenosti(platform::readWholeFile(path), path,
                                                      lokator, *rozsah, mista));
}

void TForm1::ukazVysledkyHledani(bool mista, const std::vector<std::string>& lines) {
  // Results take the place of the grid: the grid, Memo4 and the other list are hidden, and the
  // matching list is cleared before the new lines go in.
  SideList* list = mista ? wmestacentr : wvolacky;
  SideList* other = mista ? wvolacky : wmestacentr;
  Denik->hide();
  Memo4->hide();
  other->hide();
  list->show();
  list->raise();
  clearList(mista ? SearchKind::Lokatora : SearchKind::Volackaa);
  appendLines(mista ? SearchKind::Lokatora : SearchKind::Volackaa, lines);
}

// ------------------------------------------------------- storage folders

void TForm1::Nastavitloitdat1Click() { zvolUloziste(static_cast<int>(Uloziste::Dat)); }

void TForm1::zvolUloziste(int kindValue) {
  const auto kind = static_cast<Uloziste>(kindValue);
  // Any kind other than Dat, Map or Foto falls through to the archive folder.
  std::string* folder = kind == Uloziste::Dat    ? &settings_.UlozisteDat
                        : kind == Uloziste::Map  ? &settings_.UlozisteMap
                        : kind == Uloziste::Foto ? &settings_.UlozisteFoto
                                                 : &settings_.UlozisteArchiv;
  if (!dialogs_.chooseFolder) return;
  const std::optional<std::string> chosen = dialogs_.chooseFolder(*folder);
  if (!chosen) return;
  // The logic decides whether the folder is accepted and may return a message in either case; a
  // refused folder leaves the setting unchanged.
  const VolbaUloziste v = vektrano::zvolUloziste(kind, *chosen, platform::programFolder());
  if (!v.prijato) {
    if (v.zprava) platform::showMessage(*v.zprava, platform::MessageKind::Warning);
    return;
  }
  *folder = v.slozka;
  std::error_code ec;
  // The error_code form keeps a failure to create the folder from throwing; the error is not
  // checked here.
  std::filesystem::create_directories(platform::fsPath(v.slozka), ec);
  if (v.zprava) platform::showMessage(*v.zprava);
  setStatusPanel(2, v.panel2);
  // Only the archive folder is prepared further after a change.
  if (kind == Uloziste::Archiv) archiveSeed(v.slozka);
}

// -------------------------------------------------------------- the clock

void TForm1::casDblClick() {
  // The desktop's date and time settings, whichever desktop provides them.
  struct Program {
    const char* name;
    const char* arguments;
  };
  // Tried in this order; the first program found on the path is started.
  static constexpr Program programs[] = {
      {"gnome-control-center", "datetime"}, {"systemsettings", "kcm_clock"},
      {"kcmshell6", "kcm_clock"},           {"kcmshell5", "clock"},
      {"xfce4-datetime-settings", ""},      {"time-admin", ""},
  };
  for (const Program& p : programs) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(p.name));
    if (path.isEmpty()) continue;
    if (dialogs_.startProgram) dialogs_.startProgram(platform::pathFromQString(path), p.arguments);
    // Returns after the first program found, even if no start callback is set.
    return;
  }
  // Reached only when none of the listed programs is installed.
  platform::showMessage("Nastavení data a času systému se nepodařilo otevřít.");
}

}  // namespace vektrano
