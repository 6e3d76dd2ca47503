// Every command within the keyboard's reach, read from the built windows of
// the log book: no two menus of the menu bar, no two items of a menu and no
// two controls of one window share an Alt letter, and Tab and Shift+Tab lead
// out of every grid to the window's other controls (a cell being edited is
// stored on the way out).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "core/log/log.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "preview/gui/printer_qt.h"
#include "tests/support/keyboard_reach.h"
#include "tests/support/program_folder_test.h"
#include "windows/base/tool_window.h"
#include "windows/call_sign_list_window.h"

namespace vektrano {
namespace {

class KeyboardReachTest : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    provideRequired();
    put(platform::dataFile(home(), ".pvk"), "JO70PO;OK1ABC Petr;1.1.2000\r\n");
    form_ = std::make_unique<TForm1>();
    Form1Dialogs d;  // every dialog cancelled
    d.openFile = [](const std::string&, const std::string&, const std::string&, const std::string&,
                    const std::string&) { return std::optional<std::string>(); };
    d.saveFileOver = [](QWidget*, const std::string&, const std::string&, const std::string&,
                        const std::string&, const std::string&) { return std::optional<std::string>(); };
    form_->setDialogs(d);
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    // The indexes the first show builds, with the focus kept where it was.
    QTest::qWait(300);
    seedLog();
    const auto printers = preview::ProcessPrinters();
    printers->Select(printers->Count() - 1);
  }
  void TearDown() override {
    closeAll();
    form_.reset();
    ProgramFolderTest::TearDown();
  }
  // Contacts for the charts and the map.
  void seedLog() {
    LogDocument& log = form_->log();
    log.Denik.appendRow({"1", "10:00:00", "59", "Petr", "57", "JO70PO", "54", ""});
    log.Denik.appendRow({"2", "11:05:00", "59", "Jan", "59", "JN99JM", "200", ""});
    log.Denik.appendRow({"3", "11:15:00", "59", "Eva", "59", "JO60LJ", "120", ""});
    log.Denik.appendRow({"4", "12:05:00", "59", "Ota", "59", "JN79HJ", "90", ""});
    log.Denik.appendRow({"5", "13:05:00", "59", "Ivo", "59", "JO80AA", "150", ""});
    log.Denik.appendRow({"6", "14:05:00", "59", "Ema", "59", "JN88UU", "250", ""});
    log.PocetSpojeni = 6;
    log.lokportable = "JO70GQ";
    form_->refreshDenik();
  }
  static void closeAll() {
    for (QWidget* w : openToolWindows()) w->close();
    for (QWidget* w : openToolWindows()) delete w;
  }

  // The tool window an opener brought up, shown and active.
  QWidget* open(const std::function<void(TForm1&)>& opener) {
    const std::vector<QWidget*> before = openToolWindows();
    opener(*form_);
    QWidget* opened = nullptr;
    for (QWidget* w : openToolWindows())
      if (std::find(before.begin(), before.end(), w) == before.end()) opened = w;
    if (!opened) {
      ADD_FAILURE() << "no window opened";
      return nullptr;
    }
    opened->show();
    opened->activateWindow();
    if (!QTest::qWaitForWindowActive(opened)) ADD_FAILURE() << "not active";
    // A moment for the activation to settle (the main window may answer
    // the opening once more), then this window in front again.
    QTest::qWait(100);
    if (QApplication::activeWindow() != opened) {
      opened->activateWindow();
      if (!QTest::qWaitForWindowActive(opened)) ADD_FAILURE() << "not active";
    }
    return opened;
  }

  std::unique_ptr<TForm1> form_;
};

std::function<void(TForm1&)> menu(const char* name) {
  return [name](TForm1& f) {
    if (QAction* a = f.menuItem(name)) a->trigger();
  };
}

struct Okno {
  const char* note;
  std::function<void(TForm1&)> open;
};

const std::vector<Okno>& okna() {
  static const std::vector<Okno> all = {
      {"town database", menu("Sprvaseznamloktor1")},
      {"call-sign list", menu("SeznamVOLAEK1")},
      {"name days", menu("Seznamsvtk1")},
      {"familiar names", menu("SeznamZdomcnlchjmen1")},
      {"words never a locator", menu("Seznamslovktersenepevdjnaloktor1")},
      {"call signs from logs", menu("ZaazovnvolaekzDenkudoseznamuVolaek1")},
      {"report table", menu("abulkaprodoplovnreport1")},
      {"round distances", menu("Vpotyloktor1")},
      {"direction finding", menu("Zamovnstanicepomocsmrovchantn1")},
      {"archive", menu("ArchivQSO1")},
      {"internet update", menu("Existujenovverze1")},
      {"expedition description", menu("Popisexpedice1")},
      {"print", menu("iskDenku2")},
      {"contact map", [](TForm1& f) { QTest::keyClick(f.vstup, Qt::Key_F8); }},
      {"chart of squares", menu("Spojendovelkchtverc1")},
      {"chart of hours", menu("Potuspojenvzvislostinaasu1")},
      {"calling sender", [](TForm1& f) { QTest::keyClick(f.vstup, Qt::Key_D, Qt::ControlModifier); }},
      {"locator map", [](TForm1& f) { f.otevrimapu("JO70PO", 1); }},
  };
  return all;
}

TEST_F(KeyboardReachTest, NoTwoMenusOrControlsOfAWindowShareALetter) {
  // The menu bar (with the information menu in its corner) and each menu.
  EXPECT_EQ(test::sdilenaPismena(form_.get()), std::vector<std::string>{});
  for (QMenu* m : form_->findChildren<QMenu*>())
    EXPECT_EQ(test::sdilenaPismena(m), std::vector<std::string>{}) << m->objectName().toStdString();
  // The settings menu after a side-panel switch keeps its letter.
  form_->RezimMestaSvatky();
  form_->RezimVolacky();
  EXPECT_EQ(test::sdilenaPismena(form_.get()), std::vector<std::string>{});
  std::set<QChar> top;
  for (QMenuBar* bar : form_->findChildren<QMenuBar*>())
    for (QAction* a : bar->actions()) top.insert(test::pismenoZkratky(a->text()));
  EXPECT_EQ(top.size(), 5u);  // Soubor, Správa seznamů, Pomocné funkce, Nastavení, Info
  EXPECT_TRUE(top.count(QLatin1Char('s')));  // "Soubor" keeps S

  for (const Okno& o : okna()) {
    SCOPED_TRACE(o.note);
    QWidget* w = open(o.open);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(test::sdilenaPismena(w), std::vector<std::string>{});
    for (QMenu* m : w->findChildren<QMenu*>())
      EXPECT_EQ(test::sdilenaPismena(m), std::vector<std::string>{}) << m->objectName().toStdString();
    closeAll();
  }
}

TEST_F(KeyboardReachTest, TabLeadsOutOfEveryGrid) {
  EXPECT_EQ(test::tabNeopoustiMrizku(form_.get()), std::vector<std::string>{});
  int grids = 0;
  for (const Okno& o : okna()) {
    SCOPED_TRACE(o.note);
    QWidget* w = open(o.open);
    ASSERT_NE(w, nullptr);
    for (QTableView* v : w->findChildren<QTableView*>()) grids += v->isVisibleTo(w);
    EXPECT_EQ(test::tabNeopoustiMrizku(w), std::vector<std::string>{});
    closeAll();
  }
  EXPECT_GE(grids, 10);  // the lists, the import, the report table, the direction finding, ...
}

// A cell being edited is stored when Tab leaves the grid, as when the cell
// is left by the mouse; the focus goes on to the window's next control.
TEST_F(KeyboardReachTest, TabFromAnEditedCellStoresItAndLeavesTheGrid) {
  QWidget* w = open(menu("SeznamVOLAEK1"));
  ASSERT_NE(w, nullptr);
  auto* list = dynamic_cast<TForm3*>(w);
  ASSERT_NE(list, nullptr);
  QTableView* v = list->view();
  v->setFocus();
  v->setCurrentIndex(v->model()->index(0, 1));
  QTest::keyClick(v, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("OK1NEW Jan"));
  QTest::keyClick(editor, Qt::Key_Tab);
  EXPECT_EQ(list->table().grid().cell(0, 1), "OK1NEW Jan");
  QWidget* f = QApplication::focusWidget();
  ASSERT_NE(f, nullptr);
  EXPECT_NE(f, v);
  EXPECT_FALSE(v->isAncestorOf(f));
  EXPECT_EQ(f->window(), w);
  for (const QLineEdit* e : v->viewport()->findChildren<QLineEdit*>())
    EXPECT_FALSE(e->isVisible());  // the editor closed
}

}  // namespace
}  // namespace vektrano
