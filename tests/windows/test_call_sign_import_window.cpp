/*
 * Drives the call sign import window through its widgets and hooks against files in a temporary
 * folder. Each test points the XDG config location there, writes a towns list, a call sign list
 * and a log, and swaps in a message handler that records every text and answers questions with
 * answer_. open() wires the window's hooks to fixture fields, so the date, the file choice,
 * reindex requests and map openings can be set or inspected. Tests load the log with BitBtn3 or
 * nactidata, act with clicks and keys, then check the grids, the .del file beside the log and the
 * lists saved on close.
 */
#include "windows/call_sign_import_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "core/reference/call_sign_list.h"
#include "core/reference/indexes.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/message.h"
#include "tests/support/temp_dir.h"

namespace vektrano {
namespace {

using Rows = std::vector<Grid::Row>;

// A header line, then three contacts in CRLF lines. OK1XYZ at JO70FR matches the list's JO70FR
// row, so only OK1NEW and OK2KOZ reach the import grid.
const char* const kLog =
    "JO70GQ;Expedice;;;;;;;;\r\n"
    "JO70GQ;1;10:00;59;OK1NEW;59;JO70GQ;0;;\r\n"
    "JO70GQ;2;10:05;59;OK2KOZ;59;JO70PO;30;;\r\n"
    "JO70GQ;3;10:10;59;OK1XYZ;59;JO70FR;5;;\r\n";

class ImportWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings the window reads or writes under the XDG config location then land in the temporary
    // folder, so tests cannot see each other's state.
    setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
    std::filesystem::create_directories(dir_.file("config"));
    files_ = DatabaseFiles::beside(dir_.path());
    // Towns as locator;name with the district in parentheses; a moved station takes that district,
    // as in "Ok1new (LIBEREC)".
    ASSERT_TRUE(platform::writeFileAtomic(
        files_.zr4, "JO70PO;Kozákov (SEMILY)\r\nJO70GQ;Ještěd (LIBEREC)\r\n"));
    // The one list row carries an old date, which loading the log replaces with the chosen date.
    ASSERT_TRUE(platform::writeFileAtomic(files_.pvk, "JO70FR;OK1XYZ Jana;1.1.2000\r\n"));
    ASSERT_TRUE(platform::writeFileAtomic(log_, kLog));
    // Every message text is kept for checks; only questions get answer_, other kinds get Ok. The
    // previous handler is restored in TearDown.
    previous_ = platform::setMessageHandler([this](const platform::Message& m) {
      messages_.push_back(m.text);
      return m.kind == platform::MessageKind::Question ? answer_ : platform::Answer::Ok;
    });
  }
  void TearDown() override {
    platform::setMessageHandler(previous_);
    // Deletes whatever window Form6 still points to, so the next test opens a fresh one.
    delete Form6.data();
  }
  // The hooks read the date from date_ and the file choice from chosen_, where nullopt stands for
  // a cancelled dialog. They append reindex requests and map openings to vectors that tests
  // compare afterwards.
  TForm6* open() {
    TForm6::Hooks hooks;
    hooks.chosenDate = [this] { return date_; };
    hooks.setChosenDate = [this](const std::string& d) { date_ = d; };
    hooks.reindex = [this](IndexKind k) { reindexed_.push_back(k); };
    hooks.openMap = [this](const std::string& loc, int code) { maps_.emplace_back(loc, code); };
    hooks.chooseFile = [this] { return chosen_; };
    TForm6* w = openForm6(chosenCallSignList(files_, true), dir_.path(), hooks);
    // The window must be shown and active, or the isVisibleTo and focus checks below fail.
    w->show();
    w->activateWindow();
    return w;
  }

  test::TempDir dir_;
  DatabaseFiles files_;
  // The .del file is written beside the log under the same stem, as Expedice.del.
  std::string log_ = dir_.file("Expedice.qvl");
  std::optional<std::string> chosen_ = log_;
  std::string date_ = "24.6.2026";
  std::vector<std::string> messages_;
  // Yes by default, so a close saves both lists; tests that only inspect set No before closing.
  platform::Answer answer_ = platform::Answer::Yes;
  platform::MessageHandler previous_;
  std::vector<IndexKind> reindexed_;
  std::vector<std::pair<std::string, int>> maps_;
};

TEST_F(ImportWindowTest, KeysMoveAndDropTheStationsAndClosingSavesBothLists) {
  TForm6* w = open();
  // BitBtn3 loads the file that the chooseFile hook returns.
  QTest::mouseClick(w->findChild<QPushButton*>("BitBtn3"), Qt::LeftButton);
  // The import grid is sorted by locator, so JO70GQ comes before JO70PO.
  ASSERT_EQ(w->data().importRows().grid().rows(),
            (Rows{{"JO70GQ", "OK1NEW"}, {"JO70PO", "OK2KOZ"}}));
  EXPECT_EQ(w->data().list().grid().cell(0, 2), "24.6.2026");  // OK1XYZ known

  // Picking the first row looks up its town; INS moves it with the district.
  const QPoint first = w->StringGrid1()->visualRect(w->StringGrid1()->model()->index(0, 0)).center();
  QTest::mouseClick(w->StringGrid1()->viewport(), Qt::LeftButton, {}, first);
  EXPECT_TRUE(w->moveButton()->isVisibleTo(w));
  // The town lookup selects the StringGrid3 row whose locator equals the picked station's locator.
  EXPECT_EQ(w->data().towns().grid().cell(w->StringGrid3()->currentIndex().row(), 0), "JO70GQ");
  w->StringGrid1()->setFocus();
  // INS moves the station into the list in mixed case with the district from its town, then the
  // list is kept sorted by locator: JO70FR, then JO70GQ.
  QTest::keyClick(w->StringGrid1(), Qt::Key_Insert);
  EXPECT_EQ(w->data().list().grid().rows(), (Rows{{"JO70FR", "OK1XYZ Jana", "24.6.2026"},
                                                 {"JO70GQ", "Ok1new (LIBEREC)", "24.6.2026"}}));
  // Each station that leaves the import grid is appended to the .del file as locator;call sign.
  EXPECT_EQ(*platform::readWholeFile(dir_.file("Expedice.del")), "JO70GQ;OK1NEW\r\n");

  // DEL drops the other one: recorded as done, not moved.
  w->StringGrid1()->setFocus();
  // After the move, row 0 holds the remaining station, OK2KOZ.
  w->StringGrid1()->setCurrentIndex(w->StringGrid1()->model()->index(0, 0));
  QTest::keyClick(w->StringGrid1(), Qt::Key_Delete);
  // A grid with no stations left still shows one empty row.
  EXPECT_EQ(w->data().importRows().grid().rows(), (Rows{{"", ""}}));
  EXPECT_EQ(*platform::readWholeFile(dir_.file("Expedice.del")),
            "JO70GQ;OK1NEW\r\nJO70PO;OK2KOZ\r\n");

  EXPECT_TRUE(w->close());
  // On saving, the old row's call sign is written in the same mixed case, "Ok1xyz Jana", and the
  // list is written in locator order.
  EXPECT_EQ(*platform::readWholeFile(files_.pvk),
            "JO70FR;Ok1xyz Jana;24.6.2026\r\nJO70GQ;Ok1new (LIBEREC);24.6.2026\r\n");
  EXPECT_EQ(*platform::readWholeFile(files_.zr4),
            "JO70GQ;Ještěd (LIBEREC)\r\nJO70PO;Kozákov (SEMILY)\r\n");
  // Closing asks for the Vol index to be rebuilt first, then Lok.
  EXPECT_EQ(reindexed_, (std::vector<IndexKind>{IndexKind::Vol, IndexKind::Lok}));
}

// A log another program wrote in UTF-8: the grid shows its call signs as
// written, not the UTF-8 bytes read as cp1250.
TEST_F(ImportWindowTest, AUtf8LogShowsItsCallSignsAsWritten) {
  const std::string utf8 = dir_.file("utf8.qvl");
  ASSERT_TRUE(platform::writeFileAtomic(
      utf8, platform::cp1250ToUtf8("JO70GQ;Expedice;;;;;;;;\r\nJO70GQ;1;10:00;59;OK1ŽÁK Šárka;59;"
                                   "JO70GQ;0;;\r\n")));
  chosen_ = utf8;
  TForm6* w = open();
  QTest::mouseClick(w->findChild<QPushButton*>("BitBtn3"), Qt::LeftButton);
  const QAbstractItemModel* m = w->StringGrid1()->model();
  EXPECT_EQ(m->data(m->index(0, 1)).toString(), platform::toQString("OK1ŽÁK Šárka"));
  // No at the closing question, so this test writes no lists.
  answer_ = platform::Answer::No;
  EXPECT_TRUE(w->close());
}

// Nothing can be edited before a file is chosen: the closing questions
// come only once one was loaded.
TEST_F(ImportWindowTest, TheGridsAppearOnlyOnceAFileIsLoaded) {
  TForm6* w = open();
  // Before any file is loaded all three grids are hidden.
  for (ListView* g : {w->StringGrid1(), w->StringGrid2(), w->StringGrid3()})
    EXPECT_FALSE(g->isVisibleTo(w)) << g->objectName().toStdString();
  QTest::mouseClick(w->findChild<QPushButton*>("BitBtn3"), Qt::LeftButton);
  for (ListView* g : {w->StringGrid1(), w->StringGrid2(), w->StringGrid3()})
    EXPECT_TRUE(g->isVisibleTo(w)) << g->objectName().toStdString();
  answer_ = platform::Answer::No;
  EXPECT_TRUE(w->close());
}

// After a move the call sign stands in the list's cell editor; the Enter
// that ends it is the one that returns to the import grid and looks up its
// next row.
TEST_F(ImportWindowTest, OneEnterAfterAMoveReturnsToTheImport) {
  TForm6* w = open();
  // The test reads QApplication::focusWidget, which follows only an active window, so it waits for
  // activation first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  QTest::mouseClick(w->findChild<QPushButton*>("BitBtn3"), Qt::LeftButton);
  const QPoint first = w->StringGrid1()->visualRect(w->StringGrid1()->model()->index(0, 0)).center();
  QTest::mouseClick(w->StringGrid1()->viewport(), Qt::LeftButton, {}, first);
  // The click gave focus to StringGrid1, so INS is sent to whichever widget holds focus.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
  QWidget* editor = QApplication::focusWidget();
  // After the move the focus lies in a cell editor inside the list grid.
  ASSERT_TRUE(editor && w->StringGrid2()->isAncestorOf(editor));

  // End puts the cursor after the moved call sign, so " Petr" is appended to it.
  QTest::keyClick(editor, Qt::Key_End);
  QTest::keyClicks(editor, QStringLiteral(" Petr"));
  QTest::keyClick(editor, Qt::Key_Return);
  // Lets the queued focus change back to the import grid take effect before it is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), w->StringGrid1());
  EXPECT_EQ(w->data().list().grid().cell(1, 1), "Ok1new (LIBEREC) Petr");
  // rfind with start 0 is a prefix test: the status must begin with the next station, JO70PO -
  // OK2KOZ.
  EXPECT_EQ(platform::fromQString(w->statusLabel()->text()).rfind("Vybrán řádek : [JO70PO - OK2KOZ]", 0),
            0u)
      << platform::fromQString(w->statusLabel()->text());
  answer_ = platform::Answer::No;
  EXPECT_TRUE(w->close());
}

// An empty or missing list shows one empty row; the first station takes
// its place, and no empty record reaches the file.
TEST_F(ImportWindowTest, AnEmptyListGetsNoEmptyRecord) {
  // Each case gives whether an empty list file exists, whether one station is moved, and the exact
  // list text expected after closing with Yes.
  struct Case {
    const char* note;
    bool fileThere;
    bool move;
    std::string written;
  } cases[] = {
      {"empty list, one station moved", true, true, "JO70GQ;Ok1new (LIBEREC);24.6.2026\r\n"},
      {"missing list, one station moved", false, true, "JO70GQ;Ok1new (LIBEREC);24.6.2026\r\n"},
      {"empty list, nothing moved", true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Files from the previous pass are removed so its save and its .del entries cannot leak into
    // this one.
    std::filesystem::remove(platform::fsPath(files_.pvk));
    std::filesystem::remove(platform::fsPath(dir_.file("Expedice.del")));
    if (c.fileThere) {
      ASSERT_TRUE(platform::writeFileAtomic(files_.pvk, ""));
    }
    TForm6* w = open();
    QTest::mouseClick(w->findChild<QPushButton*>("BitBtn3"), Qt::LeftButton);
    if (c.move) {
      const QPoint first = w->StringGrid1()->visualRect(w->StringGrid1()->model()->index(0, 0)).center();
      QTest::mouseClick(w->StringGrid1()->viewport(), Qt::LeftButton, {}, first);
      w->StringGrid1()->setFocus();
      QTest::keyClick(w->StringGrid1(), Qt::Key_Insert);
    }
    answer_ = platform::Answer::Yes;
    EXPECT_TRUE(w->close());
    // Runs pending deferred deletes, so the closed window is gone before the next pass opens
    // another.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // In the third case the list file is still there but empty, so no record was written for the
    // empty row.
    EXPECT_EQ(platform::readWholeFile(files_.pvk), c.written);
  }
}

// A station whose locator has no town, and whose call sign begins like no
// list row, finds nothing: nothing stays selected from the station before,
// so the move gives it no district of another town and F7 replaces no row.
TEST_F(ImportWindowTest, ALookupThatFindsNothingLeavesNothingSelected) {
  // DL1ABC sits at JN99AA, a locator with no town, and its call sign begins like no list row.
  ASSERT_TRUE(platform::writeFileAtomic(log_, "JO70GQ;Expedice;;;;;;;;\r\n"
                                              "JO70GQ;1;10:00;59;OK1NEW;59;JO70GQ;0;;\r\n"
                                              "JO70GQ;2;10:05;59;DL1ABC;59;JN99AA;300;;\r\n"));
  // The same lookup checks run once for INS and once for F7.
  for (Qt::Key key : {Qt::Key_Insert, Qt::Key_F7}) {
    SCOPED_TRACE(key == Qt::Key_F7 ? "F7" : "INS");
    std::filesystem::remove(platform::fsPath(dir_.file("Expedice.del")));
    TForm6* w = open();
    QTest::mouseClick(w->findChild<QPushButton*>("BitBtn3"), Qt::LeftButton);
    ListView* imp = w->StringGrid1();
    // JN99AA sorts before JO70GQ, so DL1ABC takes row 0.
    ASSERT_EQ(w->data().importRows().grid().rows(), (Rows{{"JN99AA", "DL1ABC"}, {"JO70GQ", "OK1NEW"}}));
    auto click = [&](int row) {
      QTest::mouseClick(imp->viewport(), Qt::LeftButton, {},
                        imp->visualRect(imp->model()->index(row, 0)).center());
    };
    click(1);  // OK1NEW: its town and the list row OK1XYZ are found
    ASSERT_TRUE(w->StringGrid3()->currentIndex().isValid());
    ASSERT_TRUE(w->StringGrid2()->currentIndex().isValid());
    // Both grids must lose their current index and selection, not keep OK1NEW's.
    click(0);  // DL1ABC: nothing
    EXPECT_FALSE(w->StringGrid3()->currentIndex().isValid());
    EXPECT_FALSE(w->StringGrid2()->currentIndex().isValid());
    EXPECT_TRUE(w->StringGrid3()->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_TRUE(w->StringGrid2()->selectionModel()->selectedIndexes().isEmpty());

    imp->setFocus();
    // Either key adds DL1ABC with the placeholder district and leaves the OK1XYZ row and its old
    // date untouched.
    QTest::keyClick(imp, key);
    Rows list = w->data().list().grid().rows();
    // Sorting first makes the check ignore where the new row was placed.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (Rows{{"JN99AA", "Dl1abc (_OKRES_?_)", "24.6.2026"},
                          {"JO70FR", "OK1XYZ Jana", "1.1.2000"}}));
    answer_ = platform::Answer::No;
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Each grid's sort shows its own row count in the caption, pass by pass.
TEST_F(ImportWindowTest, ASortCaptionCountsTheRowsOfTheGridItSorts) {
  // Four towns without districts give the towns grid four rows to sort.
  ASSERT_TRUE(platform::writeFileAtomic(
      files_.zr4, "JO70PO;Kozákov\r\nJO70GQ;Ještěd\r\nJO70FC;Praha\r\nJO60LJ;Klínovec\r\n"));
  TForm6* w = open();
  // nactidata loads the log directly, with no file dialog.
  ASSERT_TRUE(w->nactidata(log_));
  struct Case {
    const char* grid;
    // A reference, so each case sorts the window's own table.
    ListTable& table;
    const char* firstPass;
  } cases[] = {
      {"import", w->data().importRows(), "2 Volaček, třídím : [2]"},
      {"call signs", w->data().list(), "1 Volaček, třídím : [1]"},
      {"towns", w->data().towns(), "4 Volaček, třídím : [4]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    const QString before = w->windowTitle();
    std::vector<std::string> captions;
    // Captures every title set during the sort; it is disconnected before the next case.
    const auto seen = QObject::connect(w, &QWidget::windowTitleChanged, [&](const QString& t) {
      captions.push_back(platform::fromQString(t));
    });
    c.table.sort(1);
    QObject::disconnect(seen);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), c.firstPass);
    // Once sorting ends, the title is back to what it was.
    EXPECT_EQ(w->windowTitle(), before);
  }
  answer_ = platform::Answer::No;
  EXPECT_TRUE(w->close());
}

TEST_F(ImportWindowTest, AFileThatCannotBeReadLeavesBothGrids) {
  TForm6* w = open();
  ASSERT_TRUE(w->nactidata(log_));
  const Rows imported = w->data().importRows().grid().rows();
  const Rows list = w->data().list().grid().rows();
  // This path does not exist, so the next load must fail.
  chosen_ = dir_.file("chybi.qvl");
  QTest::mouseClick(w->findChild<QPushButton*>("BitBtn3"), Qt::LeftButton);
  EXPECT_EQ(messages_.back(), "Soubor " + dir_.file("chybi.qvl") + " nebyl nalezen !");
  // The failed load leaves both grids as they were before it.
  EXPECT_EQ(w->data().importRows().grid().rows(), imported);
  EXPECT_EQ(w->data().list().grid().rows(), list);
  // nullopt stands for a cancelled dialog, which only sets the status text.
  chosen_.reset();
  QTest::mouseClick(w->findChild<QPushButton*>("BitBtn3"), Qt::LeftButton);
  EXPECT_EQ(platform::fromQString(w->statusLabel()->text()),
            "Nebyl vybrán žádný deník - soubor *.qvl !");
  answer_ = platform::Answer::No;
  EXPECT_TRUE(w->close());
}

TEST_F(ImportWindowTest, DoubleClicksOpenTheMapForEachGridAndToggleTheDate) {
  TForm6* w = open();
  ASSERT_TRUE(w->nactidata(log_));
  // A single click first selects the cell, then the double-click acts on it.
  auto dclick = [&](ListView* v, int row, int col) {
    const QPoint at = v->visualRect(v->model()->index(row, col)).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
  };
  dclick(w->StringGrid2(), 0, 0);
  dclick(w->StringGrid1(), 1, 0);
  dclick(w->StringGrid3(), 1, 0);
  // Each grid sends its own code with the locator: the list row JO70FR with 3, import row 1
  // (JO70PO) with 4, and towns row 1 (JO70PO, after JO70GQ) with 5.
  EXPECT_EQ(maps_, (std::vector<std::pair<std::string, int>>{
                       {"JO70FR", 3}, {"JO70PO", 4}, {"JO70PO", 5}}));
  // A locator chosen on the map for code 4 is written into the import grid's row 1.
  w->mapLocatorChosen(4, "JO70PP");
  EXPECT_EQ(w->data().importRows().grid().cell(1, 0), "JO70PP");
  // Double-clicking the date column toggles between "Nezjištěno" and the chosen date.
  dclick(w->StringGrid2(), 0, 2);
  EXPECT_EQ(w->data().list().grid().cell(0, 2), "Nezjištěno");
  dclick(w->StringGrid2(), 0, 2);
  EXPECT_EQ(w->data().list().grid().cell(0, 2), "24.6.2026");
  answer_ = platform::Answer::No;
  EXPECT_TRUE(w->close());
}

}  // namespace
}  // namespace vektrano
