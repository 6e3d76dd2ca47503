/*
 * Drives the archive window TForm14 through its public steps: filing a log in five steps, showing
 * a filed log and its summary, searching filed logs, and creating, renaming and deleting archives.
 * Each test gets a temporary program folder holding archive "001", recorded in archiv.zr4 with an
 * empty deniky.pbl catalogue, plus a two-contact log to file. Messages are recorded, questions are
 * answered Yes, and shell opens are recorded instead of run. The window is reached through Form14.
 * close() checks that the window deletes itself once the deferred delete is delivered, and
 * TearDown deletes whatever a test left open.
 */
#include "windows/archive_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <functional>

#include "core/session/startup.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/gui/key_holder.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace vektrano {
namespace {

using platform::fromQString;
using platform::toQString;

class ArchiveWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings go into the temporary folder, so a choice stored on close is read back by the next
    // open() within the same test.
    setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
    std::filesystem::create_directories(dir_.file("config"));
    std::filesystem::create_directories(dir_.file("root/001"));
    // The program folder is the temporary folder, which is why the summary file appears there as
    // vektrano.txt.
    platform::setProgramFolder(dir_.path());
    root_ = dir_.file("root");
    ASSERT_TRUE(platform::writeFileAtomic(root_ + "/archiv.zr4",
                                          zaznamArchivu(1, "001 - Hlavní archív EXPEDICE", root_ + "/001")));
    ASSERT_TRUE(platform::writeFileAtomic(root_ + "/001/deniky.pbl", {}));
    log_ = dir_.file("log.qvl");
    // Both contacts carry "[14.7.26]" in their time field, and the first filing step proposes
    // 14.7.2026. The km give an average of (120 + 80) / 2 = 100 and a maximum of 120.
    ASSERT_TRUE(platform::writeFileAtomic(
        log_, "JO70GQ;poř.;čas;RV;Volačka;RP;Lokátor;km;pozn;;;;;;;;;;;;;;\r\n"
              "JO70GQ;1;[14.7.26] 10:00;59;OK1ABC;59;JN79AB;120;;\r\n"
              "JO70GQ;2;[14.7.26] 10:05;57;OK1XYZ;55;JO60AA;80;pozn;\r\n"));
    previous_ = platform::setMessageHandler([this](const platform::Message& m) {
      messages_.push_back(m.text);
      // Yes lets every confirmation through, such as a deletion; other boxes take their own
      // default answer.
      return m.kind == platform::MessageKind::Question ? platform::Answer::Yes : m.defaultAnswer;
    });
    // The opener is set on the class, not on a window, so each SetUp replaces it for the windows
    // of that test.
    TForm14::setShellOpen([this](const std::string& path) { opened_.push_back(path); });
  }
  void TearDown() override {
    platform::setMessageHandler(previous_);
    // Deletes a window left open when a test stopped before close().
    delete Form14.data();
  }
  TForm14* open() { return openArchiveWindow(root_, dir_.path(), {}); }
  // Closing schedules the window's deletion. Delivering DeferredDelete performs it, and an empty
  // Form14 then shows the window released itself.
  void close(TForm14* w) {
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Form14);
  }
  // The five steps: two clicks accept the proposed start and end dates, then the title and the
  // long description are entered. An ASSERT failing here returns only from this helper.
  void file(TForm14* w, const std::string& title) {
    w->zacniZarazeni(log_);
    ASSERT_TRUE(w->filing());
    w->BitBtn2Click();
    w->BitBtn2Click();
    w->edit1()->setText(toQString(title));
    w->BitBtn2Click();
    w->edit1()->setText(toQString("Dlouhý popis"));
    w->BitBtn2Click();
  }

  test::TempDir dir_;
  std::string root_, log_;
  std::vector<std::string> messages_;
  std::vector<std::string> opened_;
  platform::MessageHandler previous_;
};

TEST_F(ArchiveWindowTest, FilesALogInFiveStepsAndShowsIt) {
  TForm14* w = open();
  EXPECT_EQ(w->comboArchivy()->count(), 1);
  EXPECT_EQ(fromQString(w->archivLabel()), "Hlavní archív EXPEDICE");
  EXPECT_EQ(fromQString(w->statusText()), root_ + "/001");

  w->zacniZarazeni(log_);
  EXPECT_EQ(fromQString(w->krokLabel()).rfind("krok 1 : Zvol datum ZAČÁTKU portejblu ...", 0), 0u);
  EXPECT_EQ(w->calendar()->selectedDate(), QDate(2026, 7, 14));
  // The start date is moved one day before the date proposed from the log.
  w->calendar()->setSelectedDate(QDate(2026, 7, 13));
  w->BitBtn2Click();
  EXPECT_EQ(fromQString(w->krokLabel()).rfind("krok 2 : ", 0), 0u);
  // Step 3 hides the calendar. BitBtn1 steps back to step 2, which shows the end date taken from
  // the log.
  w->BitBtn2Click();
  EXPECT_FALSE(w->calendar()->isVisibleTo(w));
  w->BitBtn1Click();
  EXPECT_EQ(w->calendar()->selectedDate(), QDate(2026, 7, 14));
  w->BitBtn2Click();
  w->edit1()->setText(toQString("Sněžka"));
  w->BitBtn2Click();
  w->edit1()->setText(toQString("Dlouhý popis"));
  w->BitBtn2Click();
  EXPECT_FALSE(w->filing());

  ASSERT_EQ(w->store().deniky().size(), 1u);
  const ZarazenyDenik& d = w->store().deniky()[0];
  EXPECT_EQ(d.od, "13.7.2026");
  EXPECT_EQ(d.do_, "14.7.2026");
  EXPECT_EQ(d.nazev, "Sněžka");
  // Row 0 of the catalogue grid holds the titles, so the first filed log is row 1.
  EXPECT_EQ(w->gridPortejblu().row(1), (Grid::Row{"13.7.2026", "14.7.2026", "JO70GQ", "Sněžka"}));
  // The filed copy holds the same bytes as the source log.
  EXPECT_EQ(platform::readWholeFile(d.cesta), platform::readWholeFile(log_));

  w->vyberDenik(0);
  // Three rows are the title row plus two contacts. The status line repeats the 100 km average and
  // the 120 km maximum.
  EXPECT_EQ(w->stringGrid1().rowCount(), 3);
  EXPECT_EQ(fromQString(w->statusText()), "2 spoj. [Prům:100 km] [Lok.chybí:0x] [Nej:120 km]");
  EXPECT_EQ(w->souhrn(2).rfind("Tvoje : (13.7.2026-14.7.2026 [JO70GQ] Sněžka)", 0), 0u);

  // The summary goes beside the program and is opened there.
  w->ukazPomucku(w->souhrn(2));
  const std::string txt = dir_.file("vektrano.txt");
  EXPECT_EQ(platform::readWholeFile(txt), w->souhrn(2));
  EXPECT_EQ(opened_, std::vector<std::string>{txt});
  close(w);
}

// Filing as the operator does it: "Dále >" clicked, then the next value
// typed. Each step leaves the focus on the field it asks for, so the blanks
// of a title never press the button, and at the end on the filed log.
TEST_F(ArchiveWindowTest, AfterEachStepTheKeysGoToTheFieldOfTheNextStep) {
  TForm14* w = open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  auto* dale = w->findChild<QPushButton*>("BitBtn2");
  // Each character goes to whatever widget has the focus at that moment, so wrong focus would send
  // the keys elsewhere, and a blank could press the focused button.
  auto typed = [](const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
  };
  auto inCalendar = [w] {
    QWidget* f = QApplication::focusWidget();
    return f && (f == w->calendar() || w->calendar()->isAncestorOf(f));
  };
  w->zacniZarazeni(log_);
  EXPECT_TRUE(inCalendar());
  QTest::mouseClick(dale, Qt::LeftButton);
  EXPECT_TRUE(inCalendar());
  QTest::mouseClick(dale, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), w->edit1());
  typed("Hora Kozakov");
  QTest::mouseClick(dale, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), w->edit1());
  typed("Tri dny na kopci");
  QTest::mouseClick(dale, Qt::LeftButton);
  ASSERT_FALSE(w->filing());

  ASSERT_EQ(w->store().deniky().size(), 1u);
  EXPECT_EQ(w->store().deniky()[0].nazev, "Hora Kozakov");
  EXPECT_EQ(w->store().deniky()[0].popis, "Tri dny na kopci");
  // Filing ends on the catalogue grid with the FindLok filter cleared.
  EXPECT_EQ(QApplication::focusWidget(), w->findChild<QTableView*>("GridPortejblu"));
  EXPECT_TRUE(w->findChild<QLineEdit*>("FindLok")->text().isEmpty());
  close(w);
}

// A search that ends while the operator types a contact in another window:
// its closing box waits until that line is empty and the typing rests, so
// that no key typed there answers it.
TEST_F(ArchiveWindowTest, TheClosingBoxOfASearchWaitsForTheTypingElsewhere) {
  TForm14* w = open();
  file(w, "První");
  file(w, "Druhý");
  // Both filed logs hold OK1XYZ, so the search finds two hits.
  w->findVol()->setText("ok1x");
  QLineEdit line;
  line.show();
  line.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&line));
  // Typing counts as resting after 300 ms without a key. The box check holds any unasked box while
  // the other line still has text, so waiting 600 ms, twice the rest time, must still show
  // nothing.
  platform::setKeyboardIdleMs(300);
  platform::setUnaskedBoxCheck([&line] { return line.text().isEmpty(); });
  messages_.clear();
  QTest::keyClicks(&line, "59 57 ok1abc");
  w->ButHledejClick();
  EXPECT_TRUE(messages_.empty());
  QTest::qWait(600);
  EXPECT_TRUE(messages_.empty()) << "shown over a line still being typed";
  line.clear();
  EXPECT_TRUE(test::waitUntil([this] { return !messages_.empty(); }, 2000))
      << "no box once the other line was cleared";
  EXPECT_EQ(messages_, std::vector<std::string>{"Celkem nalezeno : 2 položek"});
  // Both settings apply to the whole process, so they are reset before the window closes.
  platform::setUnaskedBoxCheck({});
  platform::setKeyboardIdleMs(2000);
  close(w);
}

TEST_F(ArchiveWindowTest, SearchListsHitsAndAHitShowsItsContact) {
  TForm14* w = open();
  file(w, "První");
  file(w, "Druhý");
  // Two characters leave the search button disabled, and four enable it. The lower-case query
  // still finds OK1XYZ below.
  w->findVol()->setText("OK");
  EXPECT_FALSE(w->butHledej()->isEnabled());
  w->findVol()->setText("ok1x");
  EXPECT_TRUE(w->butHledej()->isEnabled());
  messages_.clear();
  w->ButHledejClick();
  EXPECT_EQ(messages_, std::vector<std::string>{"Celkem nalezeno : 2 položek"});
  EXPECT_EQ(fromQString(w->statusText()), " Seznam výsledků hledání.");
  ASSERT_EQ(w->comboVysledku()->count(), 2);
  // A hit reads: contact number, the log's dates, own locator and the contact's locator, then the
  // call.
  EXPECT_EQ(fromQString(w->comboVysledku()->itemText(1)), "2/  14.7.2026-14.7.2026 [JO70GQ - JO60AA] OK1XYZ");

  // The search ends on the hit listed last: its log loaded, its row chosen.
  EXPECT_EQ(w->comboVysledku()->currentIndex(), 1);
  // The last hit is in the second log (index 1) at contact 2.
  EXPECT_EQ(w->vybranyDenik(), 1);
  EXPECT_EQ(w->aktualniSpojeni(), 2);
  EXPECT_EQ(w->souhrn(2).rfind("Tvoje : (14.7.2026-14.7.2026 [JO70GQ] Druhý)", 0), 0u);
  EXPECT_NE(w->souhrn(2).find("OK1XYZ"), std::string::npos);

  // A key in the hit list shows the hit it chooses.
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  w->comboVysledku()->setFocus();
  // Up moves the hit list to hit 0, which is the same contact in the first log.
  QTest::keyClick(w->comboVysledku(), Qt::Key_Up);
  EXPECT_EQ(w->vybranyDenik(), 0);
  EXPECT_EQ(w->aktualniSpojeni(), 2);
  EXPECT_EQ(w->souhrn(2).rfind("Tvoje : (14.7.2026-14.7.2026 [JO70GQ] První)", 0), 0u);
  // The catalogue is moved to log 1 first, so Return must show the hit again instead of keeping
  // the catalogue's choice.
  w->vyberDenik(1);
  QTest::keyClick(w->comboVysledku(), Qt::Key_Return);
  EXPECT_EQ(w->vybranyDenik(), 0);
  EXPECT_EQ(w->souhrn(2).rfind("Tvoje : (14.7.2026-14.7.2026 [JO70GQ] První)", 0), 0u);

  w->ComboVysledkuClick(1);
  EXPECT_EQ(w->vybranyDenik(), 1);
  EXPECT_EQ(w->aktualniSpojeni(), 2);

  w->findVol()->setText("NIKDO");
  messages_.clear();
  w->ButHledejClick();
  EXPECT_EQ(messages_, std::vector<std::string>{"Nebyl nalezen žádný záznam ..."});
  EXPECT_EQ(w->comboVysledku()->count(), 0);
  close(w);
}

// The right-hand grid shows the log of the chosen catalogue row: chosen by
// the arrows, Enter or Space as by a click; after a removal or another
// archive it never keeps a log that is no longer chosen.
TEST_F(ArchiveWindowTest, TheShownLogFollowsTheCatalogueAlsoFromTheKeys) {
  TForm14* w = open();
  file(w, "První");
  file(w, "Druhý");
  // True when the summary opens with the entry of the log titled nazev, which is how the tests
  // tell which log the grid shows.
  auto shows = [w](const char* nazev) {
    return w->souhrn(2).rfind(std::string("Tvoje : (14.7.2026-14.7.2026 [JO70GQ] ") + nazev + ")", 0) == 0;
  };
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  auto* grid = w->findChild<QTableView*>("GridPortejblu");
  grid->setFocus();
  w->vyberDenik(0);
  EXPECT_TRUE(shows("První"));
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(w->vybranyDenik(), 1);
  EXPECT_TRUE(shows("Druhý"));
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_TRUE(shows("První"));
  // Each round first shows log 1 directly while the grid's current row stays 0. The key must then
  // load row 0's log again.
  for (Qt::Key k : {Qt::Key_Return, Qt::Key_Space}) {
    w->ukazDenik(w->store().deniky()[1].cesta);
    ASSERT_TRUE(shows("Druhý"));
    QTest::keyClick(grid, k);
    EXPECT_TRUE(shows("První")) << k;
  }

  // The entry shown removed: the next one is shown; the last removed, none.
  w->BitBtn4Click();
  ASSERT_EQ(w->store().deniky().size(), 1u);
  EXPECT_TRUE(shows("Druhý"));
  w->BitBtn4Click();
  ASSERT_TRUE(w->store().deniky().empty());
  EXPECT_EQ(w->stringGrid1().rowCount(), 1);
  EXPECT_EQ(w->souhrn(1), "");
  opened_.clear();
  w->ukazPomucku(w->souhrn(1));  // a double click: nothing to write
  EXPECT_TRUE(opened_.empty());

  // Another archive opened: its first log, or nothing in an empty one.
  file(w, "Třetí");
  EXPECT_TRUE(shows("Třetí"));
  // A new archive is empty, so the log grid is cleared. Switching back to archive 0 shows its log
  // again.
  w->pridejArchiv("Druhý archiv");
  EXPECT_EQ(w->stringGrid1().rowCount(), 1);
  EXPECT_EQ(w->souhrn(2), "");
  w->ProvedComboArchivyChange(0);
  EXPECT_TRUE(shows("Třetí"));
  close(w);
}

// The hits index the catalogue they were found in: once it changes, no old
// hit may open whatever log now stands at its row.
TEST_F(ArchiveWindowTest, AChangedCatalogueDropsTheSearchHits) {
  struct Case {
    const char* note;
    int searchIn;  // archive searched
    std::function<void(TForm14*)> change;
  } cases[] = {
      {"a log removed", 0, [](TForm14* w) { w->vyberDenik(0); w->BitBtn4Click(); }},
      {"another archive chosen", 0, [](TForm14* w) { w->ProvedComboArchivyChange(1); }},
      {"the archive deleted", 1, [](TForm14* w) { w->smazArchiv(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Each case builds its own root and reassigns root_ so open() uses it, because the earlier
    // cases changed or deleted the previous catalogue.
    test::TempDir root;
    root_ = root.file("archiv");
    std::filesystem::create_directories(root_ + "/001");
    ASSERT_TRUE(platform::writeFileAtomic(root_ + "/archiv.zr4",
                                          zaznamArchivu(1, "001 - Hlavní archív EXPEDICE", root_ + "/001")));
    ASSERT_TRUE(platform::writeFileAtomic(root_ + "/001/deniky.pbl", {}));
    TForm14* w = open();
    w->ProvedComboArchivyChange(0);
    file(w, "První");
    file(w, "Druhý");
    file(w, "Třetí");
    w->pridejArchiv("Druhý archiv");
    file(w, "Cizí");
    w->ProvedComboArchivyChange(c.searchIn);
    w->findVol()->setText("ok1x");
    w->ButHledejClick();
    ASSERT_GT(w->comboVysledku()->count(), 0);
    const int hits = w->comboVysledku()->count();

    c.change(w);
    EXPECT_EQ(w->comboVysledku()->count(), 0);
    const std::string shown = w->souhrn(2);
    // Every old hit index is clicked, and none may change what is shown.
    for (int i = 0; i < hits; ++i) {
      w->ComboVysledkuClick(i);
      EXPECT_EQ(w->souhrn(2), shown) << "hit " << i;
    }
    close(w);
  }
}

TEST_F(ArchiveWindowTest, ArchivesAreCreatedDeletedAndTheLastChoiceIsKept) {
  TForm14* w = open();
  w->pridejArchiv("Druhý archiv");
  ASSERT_EQ(w->comboArchivy()->count(), 2);
  EXPECT_EQ(w->comboArchivy()->currentIndex(), 1);
  EXPECT_EQ(fromQString(w->comboArchivy()->currentText()), "002 - Druhý archiv");
  w->opravArchiv("Jiný název");
  EXPECT_EQ(fromQString(w->archivLabel()), "Jiný název");
  close(w);

  w = open();
  // The reopened window picks archive 1 again from the settings stored on close.
  EXPECT_EQ(w->comboArchivy()->currentIndex(), 1);
  w->smazArchiv();
  EXPECT_EQ(w->comboArchivy()->count(), 1);
  EXPECT_EQ(w->store().vybrany(), 0);
  w->smazArchiv();
  EXPECT_EQ(w->comboArchivy()->count(), 0);
  // With no archive left, filing does not start.
  w->zacniZarazeni(log_);
  EXPECT_FALSE(w->filing());
  close(w);
}

TEST_F(ArchiveWindowTest, WhileASearchRunsTheArchiveAndItsLogsStayAsTheSearchFoundThem) {
  TForm14* w = open();
  file(w, "První");
  file(w, "Druhý");
  w->pridejArchiv("Druhý archiv");
  file(w, "Třetí");
  w->ProvedComboArchivyChange(0);
  w->findVol()->setText("ok1");

  // What the operator tries while the search pumps its events: choose the
  // other archive, delete a log, delete the archive.
  std::vector<bool> enabled;
  // A queued call runs only when the event loop turns, so the lambda fires while ButHledejClick
  // pumps events during the search. It records whether five controls are enabled, then tries to
  // change the archive, remove a log and delete the archive.
  QMetaObject::invokeMethod(
      w,
      [&] {
        EXPECT_TRUE(w->searching());
        for (QWidget* c : std::initializer_list<QWidget*>{
                 w->comboArchivy(), w->findChild<QPushButton*>("ButtSmazat"),
                 w->findChild<QPushButton*>("BitBtn4"), w->findChild<QPushButton*>("ButAddDenik"),
                 w->butHledej()})
          enabled.push_back(c->isEnabled());
        w->ProvedComboArchivyChange(1);
        w->BitBtn4Click();
        w->smazArchiv();
      },
      Qt::QueuedConnection);
  messages_.clear();
  w->ButHledejClick();
  // All five controls are disabled during the search, and none of the attempts takes effect. Both
  // archives remain, archive 0 stays chosen with its two logs, and the 4 hits are the two contacts
  // in each of them matching "ok1".
  EXPECT_EQ(enabled, std::vector<bool>(5, false));
  EXPECT_EQ(messages_, std::vector<std::string>{"Celkem nalezeno : 4 položek"});
  EXPECT_EQ(w->store().archivy().size(), 2u);
  EXPECT_EQ(w->store().vybrany(), 0);
  ASSERT_EQ(w->store().deniky().size(), 2u);
  EXPECT_TRUE(w->comboArchivy()->isEnabled());

  // A hit shows its log; the summary names that log, also once another
  // archive is chosen and its first log selected.
  w->ComboVysledkuClick(3);
  // Hit 3, the last, lies in the log titled "Druhý".
  EXPECT_EQ(w->souhrn(2).rfind("Tvoje : (14.7.2026-14.7.2026 [JO70GQ] Druhý)", 0), 0u);
  // Another archive chosen shows its first log.
  w->ProvedComboArchivyChange(1);
  EXPECT_EQ(w->vybranyDenik(), 0);
  EXPECT_EQ(w->souhrn(2).rfind("Tvoje : (14.7.2026-14.7.2026 [JO70GQ] Třetí)", 0), 0u);
  close(w);
}

}  // namespace
}  // namespace vektrano
