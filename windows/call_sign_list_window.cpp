/*
 * Edits the call-sign list: a three-column list window holding locator, call sign and date of the
 * last contact. Its key, field, delete and duplicate rules come from the call-sign list code. It
 * adds two search boxes and a delete-by-date button. Hooks supply keyboard options, the synonym
 * table, the chosen date, reindexing and the map. Saving disables the save button until the next
 * sort finishes. A locator picked on the map is written back into the row remembered by the
 * double-click that opened the map.
 */
#include "windows/call_sign_list_window.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/message.h"
#include "windows/text_question.h"

namespace vektrano {

using platform::toQString;

QPointer<TForm3> Form3;

// Form number 3, with three columns.
TForm3::TForm3(std::string path, std::string programFolder, Hooks hooks, QWidget* parent)
    : ListWindow(3, 3, WindowPlacement{10, 10, 280, 450, false}, parent),
      programFolder_(std::move(programFolder)),
      hooks_(std::move(hooks)) {
  setListPath(std::move(path));
  setCaptionPrefix("Správa seznamu volaček : [");
  setProgressWord(" Volaček");
  // The key columns depend on the synonym source supplied by the main window.
  table().setKeys(callSignKeys(hooks_.synonyms));
  setFieldRule([](std::string_view line, Grid::Row& row) { callSignLineFields(line, row, true); });
  setDeleteRule({0, 1}, kDeleteMark6, 0);
  // The synonym table is fetched at each comparison, so a changed table applies at once. It is
  // null when the hook is empty.
  setDuplicateRule(2, [this](const Grid::Row& a, const Grid::Row& b) {
    const auto table = hooks_.synonyms ? hooks_.synonyms() : nullptr;
    return callSignDuplicates(a, b, table.get());
  });
  setCloseQuestion("Uložit seznam volaček ?");
  view()->setObjectName("StringGrid1");
  view()->setToolTip(
      toQString("Databáze volaček - lokátor,volačka (OKRES), datum posledního spojení"));
  addButton()->setObjectName("BitBtn1");
  deleteButton()->setObjectName("BitBtn2");
  saveButton()->setObjectName("BitBtn3");
  duplicatesButton()->setObjectName("BitBtn4");
  // Alt+A: D is the duplicates' letter.
  dateDelete_ = new QPushButton(toQString("D&ateDel"), this);
  dateDelete_->setObjectName("BitBtn5");
  buttonLayout()->insertWidget(4, dateDelete_);
  connect(dateDelete_, &QPushButton::clicked, this, [this] { BitBtn5Click(); });

  // Locator search matches anywhere in column 0. Typed text is first converted by prevod using the
  // current keyboard options.
  QLineEdit* byLocator = addSearch({"Vyhledávání podle Lokátoru", 0, 0, ListTable::Match::Contains,
                                    [this](const std::string& s) { return prevod(s, keyboard()); },
                                    SearchShow::Select});
  byLocator->setObjectName("Edit1");
  QLineEdit* byCall = addSearch({"Vyhledávání podle Volačky", 1, 1, ListTable::Match::BeginsWith,
                                 [](const std::string& s) {
                                   // Typed call text is normalised by upravvolacku unless it is
                                   // empty or ends with a space, in which case it is used as
                                   // typed.
                                   return s.empty() || s.back() == ' ' ? s : upravvolacku(s);
                                 },
                                 SearchShow::ScrollToTopBeforeLast});
  byCall->setObjectName("Edit2");

  platform::showMessage("Upravovaná databáze volaček je : " + platform::pathText(listPath()));
  loadList();
}

bool TForm3::SaveVolackyData() {
  // The save button is locked whether or not the file was written.
  const CallSignSave s = vektrano::SaveVolackyData(table(), listPath(), keyboard());
  saveLocked_ = true;
  saveButton()->setEnabled(false);
  return s.written;
}

void TForm3::afterSave(bool) {
  if (hooks_.reindex) hooks_.reindex();
}

// Only the first sort after a save re-enables the save button.
void TForm3::sortFinished() {
  if (!saveLocked_) return;
  saveLocked_ = false;
  saveButton()->setEnabled(true);
}

void TForm3::prefillNewRow(int row) { table().grid().setCell(row, 2, kNezjisteno); }

// Refused while a sort runs. The open cell editor is committed first, so a half-typed cell is
// included. Cancelling the date question changes nothing. Afterwards the selection is clamped:
// with 10 rows left and row 12 selected, row 9 is selected.
void TForm3::BitBtn5Click() {
  if (sortRunning()) return;
  view()->commitEditing();
  const std::optional<std::string> answer =
      askText(this, "Smazání volaček k určitému datu",
              "Všechny volačky starší tohoto data včetně budou zrušeny : ", kDlouhoZpatky);
  if (!answer) return;
  smazVolackyDoData(table(), *answer, deletedCallSignsPath(programFolder_),
                    [this](int row) { scrollRowToTop(row); });
  selectCell(std::min(selectedRow(), table().rowCount() - 1), 0);
  renewCaption();
}

void TForm3::mapLocatorChosen(const std::string& locator) {
  // A row deleted, sorted away or edited while the map was open gets nothing.
  const int row = radekProPredani(table().grid(), mapRow_);
  if (row >= 0) table().grid().setCell(row, 0, locator);
  view()->setFocus();
}

// Column 0 remembers the row and opens the map at its locator with caller code 6. Column 2
// toggles: any date becomes kDlouhoZpatky, and kDlouhoZpatky becomes the chosen date, or stays as
// it is when there is no date hook.
void TForm3::cellDoubleClicked(int row, int col) {
  Grid& g = table().grid();
  if (col == 0) {
    mapRow_ = zapamatujRadek(g, row);
    if (hooks_.openMap) hooks_.openMap(g.cell(row, 0), 6);
  } else if (col == 2) {
    g.setCell(row, 2,
              g.cell(row, 2) != kDlouhoZpatky
                  ? kDlouhoZpatky
                  : (hooks_.chosenDate ? hooks_.chosenDate() : kDlouhoZpatky));
  }
}

// Runs after any key release. Only a column-0 cell exactly 6 characters long is converted by
// prevod.
void TForm3::gridKeyReleased(int) {
  const QModelIndex i = view()->currentIndex();
  if (!i.isValid() || i.column() != 0) return;
  const std::string& cell = table().grid().cell(i.row(), 0);
  if (cell.size() == 6) table().grid().setCell(i.row(), 0, prevod(cell, keyboard()));
}

// Columns 0 and 2 are fixed at 60 and 70 pixels, and column 1 gets the rest (at least 20). For
// example, a window 450 wide gives 280.
void TForm3::resizeEvent(QResizeEvent* e) {
  ListWindow::resizeEvent(e);
  view()->setColumnWidth(0, 60);
  view()->setColumnWidth(1, std::max(width() - 170, 20));
  view()->setColumnWidth(2, 70);
}

TForm3* openForm3(const std::string& path, const std::string& programFolder, TForm3::Hooks hooks,
                  QWidget* parent) {
  return openToolWindow(Form3, path, programFolder, std::move(hooks), parent);
}

}  // namespace vektrano
