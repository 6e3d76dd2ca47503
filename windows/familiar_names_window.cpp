/*
 * Specialises the generic name-list window for familiar names: it sets the list path, the line and
 * record rules and the close question, adds a check button below the view, loads the list and
 * sorts it by column 0. KontrolaJmen checks the rows against the name-day calendar and shows each
 * error with blinking cells. SaveSynonymaData, the save the base class calls, refuses an over-long
 * or failing list, writes the file and passes the new synonym table on; afterSave then runs the
 * reindex hook when this save reached the write. The checking_ flag blocks checks, saves and
 * closing while errors are shown.
 */
#include "windows/familiar_names_window.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

#include "core/log/log_statistics.h"
#include "core/reference/name_days.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/message.h"

namespace vektrano {

using platform::toQString;

// Passed to openToolWindow, which makes or reuses the window; as a QPointer it becomes null once
// the window is destroyed.
QPointer<TForm16> Form16;

namespace {
// Five rounds of two 100 ms waits each: about one second per error with a real wait.
constexpr int kBlinks = 5;
constexpr int kBlinkMs = 100;
}  // namespace

TForm16::TForm16(const std::string& programFolder, std::function<void()> reindex,
                 SynonymsChanged synonymsChanged, QWidget* parent)
    : NameListWindow(16, "Správa seznamu Zdomácnělých jmen : [",
                     " Vlevo jména z Kalendáře, vpravo Zdomácnělá", parent),
      nameDaysPath_(nameDaysPath(programFolder)),
      reindex_(std::move(reindex)),
      synonymsChanged_(std::move(synonymsChanged)),
      wait_(Delay) {
  setListPath(familiarNamesPath(programFolder));
  setFieldRule(splitNameLine);
  setRecordRule(familiarNameRecord);
  setCloseQuestion("Uložit seznam Zdomácnělých jmen ?");

  checkButton_ =
      new QPushButton(toQString("Proveď &kontrolu, zda vlevo jsou pouze jména z kalendáře"), this);
  checkButton_->setObjectName("BitBtn4");
  // Placed right below the table view in the base class's layout.
  mainLayout()->insertWidget(mainLayout()->indexOf(view()) + 1, checkButton_);
  connect(checkButton_, &QPushButton::clicked, this, [this] { checkClicked(); });

  loadList();
  table().sort(0);
}

// Ends on the second cell, so that cell is left selected when the blinking stops.
void TForm16::blink(int rowA, int colA, int rowB, int colB) {
  for (int i = 0; i < kBlinks; ++i) {
    selectCell(rowA, colA);
    wait_(kBlinkMs);
    selectCell(rowB, colB);
    wait_(kBlinkMs);
  }
}

bool TForm16::overLimit(const char* what) {
  // The message ends with the caller's text, telling whether a check or a save was dropped.
  const int pairs = familiarPairCount(table().grid().rows());
  if (pairs <= TabulkaSynonym::kMax) return false;
  platform::showMessage("Seznam Zdomácnělých jmen smí mít nejvýše " +
                            std::to_string(TabulkaSynonym::kMax) + " řádků, tento jich má " +
                            std::to_string(pairs) + ", " + what,
                        platform::MessageKind::Error);
  return true;
}

bool TForm16::KontrolaJmen() {
  // Refused while a check is already showing errors or a sort is running.
  if (checking_ || sortRunning()) return false;
  view()->commitEditing();
  // A list the main window cannot take is refused before any work on it.
  if (overLimit("kontrola nebyla provedena.")) return false;
  table().ensureSorted(0);

  // No name-day list ships: a missing one is no read error, only a
  // calendar without names, against which the check cannot judge.
  std::string content;
  // A read failure is reported only when the file, or a folder in its place, exists; a missing
  // file gives empty content without a message.
  if (const auto read = platform::readWholeFile(nameDaysPath_)) content = *read;
  else if (platform::fileExists(nameDaysPath_) || platform::dirExists(nameDaysPath_))
    platform::showMessage("Chyba I/O při čtení souboru : " + platform::pathText(nameDaysPath_),
                          platform::MessageKind::Error);
  const std::vector<std::string> calendar = calendarNames(content);
  // Kept for checkClicked, whose success message says whether the calendar could be judged.
  noNameDays_ = noNameDays(calendar);
  const auto errors = checkFamiliarNames(table().grid().rows(), calendar);
  // With no errors nothing is disabled and nothing blinks.
  if (errors.empty()) return true;

  // The blinking lets events in: nothing may change the rows or close the
  // window meanwhile.
  checking_ = true;
  QWidget* controls[] = {addButton(), deleteButton(), saveButton(), checkButton_};
  // Each control's enabled state is saved, so one that was disabled before stays disabled
  // afterwards.
  bool enabled[std::size(controls)];
  for (size_t i = 0; i < std::size(controls); ++i) {
    enabled[i] = controls[i]->isEnabled();
    controls[i]->setEnabled(false);
  }
  const auto triggers = view()->editTriggers();
  // Editing is switched off too, and the edit triggers are restored after the last error.
  view()->setEditTriggers(QAbstractItemView::NoEditTriggers);

  // Errors are shown one by one: the cell selected, the message, then a blink ending on the cell
  // at fault.
  for (const NameCheckError& e : errors) {
    switch (e.kind) {
      case NameCheckError::Kind::NotInCalendar:
        selectCell(e.row, 0);
        platform::showMessage(
            "Vysvícený řádek v levém sloupci neobsahuje jméno ze seznamu Svátků, ale jiná zde "
            "být nesmí !!!");
        blink(e.row, 1, e.row, 0);
        break;
      case NameCheckError::Kind::FamiliarInCalendar:
        selectCell(e.row, 1);
        platform::showMessage(
            "Vysvícený řádek v pravém sloupci obsahuje jméno ze seznamu Svátků, sem mají přijít "
            "jen jména Zdomácnělá !!!");
        blink(e.row, 0, e.row, 1);
        break;
      case NameCheckError::Kind::Repeated:
        selectCell(e.row, 1);
        platform::showMessage("Vysvícené řádky - Ve sloupci se toto jméno opakuje !!!");
        // Alternates the row named in e.other with this row, both in the familiar column.
        blink(e.other, 1, e.row, 1);
        break;
    }
  }

  view()->setEditTriggers(triggers);
  for (size_t i = 0; i < std::size(controls); ++i) controls[i]->setEnabled(enabled[i]);
  checking_ = false;
  // The check ran to its end but found errors, so the result is false.
  return false;
}

void TForm16::checkClicked() {
  if (checking_ || sortRunning()) return;
  view()->commitEditing();
  if (overLimit("kontrola nebyla provedena.")) return;
  // A false result means the errors were already shown; this message only adds how to check again.
  if (!KontrolaJmen())
    platform::showMessage(
        "Při kontrole byly nalezeny chyby !!! \r\nPo jejich odstranění proveď kontrolu kliknutím "
        "na nejdelší tlačítko ...");
  else if (noNameDays_)
    platform::showMessage(
        "Seznam svátků neobsahuje žádná jména, jména vlevo proto nelze porovnat s kalendářem.\r\n"
        "\r\nKontrola opakování zdomácnělých jmen proběhla úspěšně ... ");
  else
    platform::showMessage("Kontrola proběhla úspěšně ... ");
}

bool TForm16::SaveSynonymaData() {
  // Cleared first, so a refused save does not lead afterSave into reindexing.
  wrote_ = false;
  if (checking_) return false;
  view()->commitEditing();
  // The main window's table has no room for more; the file and the table
  // are kept alike, so nothing is saved.
  if (overLimit("nic nebylo uloženo.")) return false;
  table().ensureSorted(0);
  // KontrolaJmen shows the individual errors first; this message comes after them.
  if (!KontrolaJmen()) {
    platform::showMessage("CHYBA !!! Proveď kontrolu kliknutím na nejdelší tlačítko ...");
    return false;
  }
  const auto synonyma = synonymTableOf(table().grid().rows());
  if (!synonyma) return false;  // within the limit checked above
  lockSaveUntilNextSort();
  // Set before the write is tried; afterSave reads only this flag, not its ok argument.
  wrote_ = true;
  // A file that could not be written leaves the table as the file still is.
  if (!writeList()) return false;
  // The main window's table gets the new synonyms only after the file was written.
  if (synonymsChanged_) synonymsChanged_(*synonyma);
  return true;
}

void TForm16::afterSave(bool) {
  // Reset, so a later refused save does not reindex again.
  if (wrote_ && reindex_) reindex_();
  wrote_ = false;
}

bool TForm16::queryClose() {
  // Closing waits until a check has stopped blinking.
  if (checking_) return false;
  return NameListWindow::queryClose();
}

TForm16* openForm16(const std::string& programFolder, std::function<void()> reindex,
                    TForm16::SynonymsChanged synonymsChanged, QWidget* parent) {
  return openToolWindow(Form16, programFolder, std::move(reindex), std::move(synonymsChanged),
                        parent);
}

}  // namespace vektrano
