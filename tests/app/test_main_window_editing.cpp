// Editing the log from the main window: a row picked by the mouse, a command
// run from its menu item, the log written; the grid's editing mode.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "app/log_grid_delegate.h"
#include "app/main_window.h"
#include "core/log/log.h"
#include "core/log/log_editing.h"
#include "core/log/log_file.h"
#include "core/session/colour_schemes.h"
#include "core/session/startup.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "windows/base/grid_table_model.h"
#include "tests/support/program_folder_test.h"
#include "tests/support/wait_until.h"

namespace vektrano {
namespace {

namespace fs = std::filesystem;

class Form1EditTest : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    provideRequired();
  }

  // A log of three contacts, saved under the data folder.
  void fill(TForm1& form) {
    form.log().SaveFileName = logPath();
    form.log().Denik.appendRow({"1", "10:00:00", "59", "OK1ABC", "59", "JO60LJ", "120", ""});
    form.log().Denik.appendRow({"2", "10:05:00", "57", "OK2XY", "58", "JO70PO", "80", ""});
    form.log().Denik.appendRow({"3", "10:09:00", "59", "OK3ZZ", "59", "JN79US", "150", ""});
    form.log().PocetSpojeni = 3;
    form.refreshDenik();
  }
  std::string logPath() const { return home_.path() + "/UlozisteDat/expedice.qvl"; }

  static void press(TForm1& form, int gridRow, int col, Qt::KeyboardModifiers mods = {}) {
    QWidget* vp = form.Denik->viewport();
    const QPoint at = form.Denik->visualRect(form.Denik->model()->index(gridRow - 1, col)).center();
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), vp->mapToGlobal(QPointF(at)),
                  Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(vp, &e);
  }

  static const GridTableModel& model(TForm1& form) {
    return *static_cast<const GridTableModel*>(form.Denik->model());
  }

  static std::vector<std::string> column(const LogDocument& log, int col) {
    std::vector<std::string> out;
    for (int r = 1; r < log.Denik.rowCount(); ++r) out.push_back(log.Denik.cell(r, col));
    return out;
  }
};

TEST_F(Form1EditTest, PopupCommandDeletesTheClickedRowAndWritesTheLog) {
  TForm1 form;
  fill(form);
  press(form, 2, kColVolacka);
  EXPECT_EQ(form.selectedRow(), 2);
  EXPECT_EQ(platform::fromQString(form.windowTitle()), "[ 2 > OK2XY - JO70PO : 80 km ] ()");

  QAction* odstranit = form.menuItem("Odstranittentodekzdenku1");
  ASSERT_NE(odstranit, nullptr);
  ASSERT_TRUE(odstranit->isEnabled());
  odstranit->trigger();

  EXPECT_EQ(column(form.log(), kColCislo), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(column(form.log(), kColVolacka), (std::vector<std::string>{"Ok1abc", "Ok3zz"}));
  EXPECT_EQ(platform::fromQString(form.cisspoj->text()), "3");
  LogDocument read;
  read.SaveFileName = logPath();
  ASSERT_TRUE(nactidata(read, TabulkaSynonym()).ok);
  EXPECT_EQ(column(read, kColLokator), (std::vector<std::string>{"JO60LJ", "JN79US"}));
  EXPECT_EQ(platform::readWholeFile(form.log().ZalohaFileName), platform::readWholeFile(logPath()));

  // Sorted by call sign the row commands wait; sorted by number they return.
  form.menuItem("Setditpodlevolaek1")->trigger();
  EXPECT_FALSE(odstranit->isEnabled());
  form.menuItem("Setditpodlepoadovhosla1")->trigger();
  EXPECT_TRUE(odstranit->isEnabled());

  // Widening the call-sign column on the title row narrows the notes.
  QTableView& g = *form.Denik;
  const int volacka = g.columnWidth(kColVolacka), poznamka = g.columnWidth(kColPozn);
  g.setColumnWidth(kColVolacka, volacka + 30);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(g.horizontalHeader()->viewport(), &up);
  EXPECT_EQ(g.columnWidth(kColPozn), poznamka - 30);
  EXPECT_EQ(g.columnWidth(kColVolacka), volacka + 30);
}

// Sorted by call sign, then a contact stored whose call sign is in the log:
// it stands at the end, and the duplicate check still finds the pair. A
// call sign edited in the grid ends the remembered order too.
TEST_F(Form1EditTest, DuplicateCheckFindsAContactStoredAfterTheSortByCallSign) {
  TForm1 form;
  fill(form);
  form.menuItem("Setditpodlevolaek1")->trigger();
  ASSERT_EQ(form.log().SetridenoPodle, kColVolacka);
  form.vstup->setFocus();
  QTest::keyClicks(form.vstup, "59 OK1ABC JO70PO");
  QTest::keyClick(form.vstup, Qt::Key_Return);
  ASSERT_EQ(form.log().Denik.rowCount(), 5);
  messages_.clear();
  form.menuItem("Kontroladuplicit1")->trigger();
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back(), "Hotovo. Počet nalezených duplicit = 1");

  form.menuItem("Setditpodlevolaek1")->trigger();
  form.DenikDblClick();
  QAbstractItemModel* m = form.Denik->model();
  ASSERT_TRUE(m->setData(m->index(3, kColVolacka), QString("OK0AA"), Qt::EditRole));
  EXPECT_EQ(form.log().SetridenoPodle, kNeSetrideno);
  form.DenikExit();
}

TEST_F(Form1EditTest, EditingModeEditsCellsAndLeavingItRecalculatesAndWrites) {
  TForm1 form;
  fill(form);
  form.menuItem("Setditpodlevolaek1")->trigger();
  auto* delegate = dynamic_cast<DenikDelegate*>(form.Denik->itemDelegate());
  ASSERT_NE(delegate, nullptr);
  const BarvyMrizky normal = delegate->barvyMrizky();

  form.DenikDblClick();
  EXPECT_TRUE(form.editingDenik());
  EXPECT_FALSE(form.menuItem("Upravydenku1")->isEnabled());
  EXPECT_EQ(delegate->barvyMrizky(), kBarvyEditaceDeniku);
  QAbstractItemModel* m = form.Denik->model();
  const int row = 0;  // OK1ABC stays first by call sign
  ASSERT_TRUE(m->flags(m->index(row, kColLokator)) & Qt::ItemIsEditable);
  ASSERT_TRUE(m->setData(m->index(row, kColLokator), QString("JO 70 GQ"), Qt::EditRole));

  form.DenikExit();
  EXPECT_FALSE(form.editingDenik());
  EXPECT_TRUE(form.menuItem("Upravydenku1")->isEnabled());
  EXPECT_EQ(delegate->barvyMrizky(), normal);
  EXPECT_FALSE(m->flags(m->index(row, kColLokator)) & Qt::ItemIsEditable);
  EXPECT_EQ(form.log().SetridenoPodle, kColCislo);
  EXPECT_EQ(form.log().Denik.cell(1, kColLokator), "JO70GQ");
  EXPECT_EQ(form.log().Denik.cell(1, kColKm), "0");
  LogDocument read;
  read.SaveFileName = logPath();
  ASSERT_TRUE(nactidata(read, TabulkaSynonym()).ok);
  EXPECT_EQ(read.Denik.cell(1, kColLokator), "JO70GQ");

  // Ctrl+click on a call sign marks it and enters the editing mode; again
  // removes the mark and leaves it.
  press(form, 2, kColVolacka, Qt::ControlModifier);
  EXPECT_TRUE(form.editingDenik());
  EXPECT_NE(form.log().Denik.cell(2, kColVolacka).find(".#_"), std::string::npos);
  press(form, 2, kColVolacka, Qt::ControlModifier);
  EXPECT_FALSE(form.editingDenik());
  EXPECT_EQ(form.log().Denik.cell(2, kColVolacka).find(".#"), std::string::npos);
}

// The grid corrected with the keyboard alone, each key to the widget that
// has the focus: Shift+Tab from the entry line into the grid, the arrows to
// a row (its summary in the caption, as a click shows it), F2 to edit the
// cell, the text, Enter, Esc back to the entry line: the log recalculated
// and written. The Menu key's pop-up then deletes the row the keys chose.
TEST_F(Form1EditTest, TheGridIsCorrectedFromTheKeyboard) {
  TForm1 form;
  fill(form);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTableView* grid = form.Denik;
  auto focus = [] { return QApplication::focusWidget(); };
  auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    ASSERT_NE(focus(), nullptr);
    QTest::keyClick(focus(), k, mods);
  };
  auto intoGrid = [&] {
    form.vstup->setFocus();
    for (int i = 0; i < 12 && focus() != grid; ++i) key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), grid);
  };
  intoGrid();
  key(Qt::Key_End, Qt::ControlModifier);  // the last row
  key(Qt::Key_Up);
  EXPECT_EQ(model(form).gridRow(grid->currentIndex().row()), 2);
  EXPECT_EQ(platform::fromQString(form.windowTitle()), TitulekRadku(form.log(), 2));
  EXPECT_EQ(platform::fromQString(form.windowTitle()).rfind("[ 2 > ", 0), 0u);
  key(Qt::Key_Home);
  for (int i = 0; i < kLogColumns && grid->currentIndex().column() < kColVolacka; ++i) key(Qt::Key_Right);
  ASSERT_EQ(grid->currentIndex().column(), kColVolacka);

  key(Qt::Key_F2);
  EXPECT_TRUE(form.editingDenik());
  auto* editor = qobject_cast<QLineEdit*>(focus());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("ok2new"));
  key(Qt::Key_Return);
  EXPECT_TRUE(test::waitUntil([&] { return focus() == grid; })) << "Enter did not give the focus back to the grid";
  key(Qt::Key_Escape);
  EXPECT_EQ(focus(), form.vstup);
  EXPECT_FALSE(form.editingDenik());
  EXPECT_EQ(form.log().Denik.cell(2, kColVolacka), "Ok2new");
  LogDocument read;
  read.SaveFileName = logPath();
  ASSERT_TRUE(nactidata(read, TabulkaSynonym()).ok);
  EXPECT_EQ(column(read, kColVolacka), (std::vector<std::string>{"Ok1abc", "Ok2new", "Ok3zz"}));

  // Enter on a row edits it as well; Tab leaves the grid as Esc does.
  intoGrid();
  key(Qt::Key_Return);
  EXPECT_TRUE(form.editingDenik());
  ASSERT_NE(qobject_cast<QLineEdit*>(focus()), nullptr);
  key(Qt::Key_Escape);  // the editor's: the cell keeps its text
  ASSERT_EQ(focus(), grid);
  key(Qt::Key_Tab);
  EXPECT_EQ(focus(), form.vstup);
  EXPECT_FALSE(form.editingDenik());

  // The pop-up from the keyboard acts on the current row.
  intoGrid();
  key(Qt::Key_Home, Qt::ControlModifier);  // the first row
  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), grid->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(grid, &menuKey);
  EXPECT_EQ(form.selectedRow(), 1);
  form.menuItem("Odstranittentodekzdenku1")->trigger();
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  EXPECT_EQ(column(form.log(), kColVolacka), (std::vector<std::string>{"Ok2new", "Ok3zz"}));
}

}  // namespace
}  // namespace vektrano
