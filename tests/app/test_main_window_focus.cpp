// The operator's keys land where the operator is typing: after each path
// that hides, disables or rebuilds the main window's controls, or takes the
// focus into another window and gives it back, the next keys typed go into
// the entry line, whose text and caret are as the operator left them, and
// Enter stores the contact with its locator and distance; the note memo and
// the own locator keep their texts. Every key goes to whichever widget has
// the focus at that moment.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "core/base/geometry.h"
#include "core/log/log.h"
#include "core/session/main_window_settings.h"
#include "platform/cp1250.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/gui/key_holder.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "tests/support/wait_until.h"
#include "tests/support/program_folder_test.h"
#include "windows/base/tool_window.h"
#include "windows/expedition_description_window.h"
#include "windows/locator_map_window.h"
#include "windows/map_pictures.h"

namespace vektrano {
namespace {

using platform::fromQString;
using platform::toQString;

class FocusTest : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    put(platform::dataFile(home(), ".zr4"), "JO70GQ;Praha\r\nJO70PO;Kozákov\r\n");
    put(platform::dataFile(home(), ".pvk"), "JO70PO;OK1ABC Petr;1.1.2000\r\n");
    put(platform::dataFile(home(), ".wav"), "RIFF");
    start();
  }
  // The program started on the folder as it is, its window shown and
  // active, a contact being typed.
  void start(const std::function<void()>& onShow = {}) {
    form_ = std::make_unique<TForm1>();
    // Every dialog cancelled: a second database is chosen as none, a new
    // log has no name.
    Form1Dialogs d;
    d.openFile = [](const std::string&, const std::string&, const std::string&,
                    const std::string&, const std::string&) { return std::optional<std::string>(); };
    d.saveLog = [](const std::string&, const std::string&, const std::string&) {
      return std::optional<std::string>();
    };
    form_->setDialogs(d);
    form_->show();
    // The first timer after the showing runs within the start-up's work
    // that the showing starts.
    if (onShow) QTimer::singleShot(0, form_.get(), onShow);
    form_->activateWindow();
    ASSERT_TRUE(test::waitUntil([this] { return QApplication::activeWindow() == form_.get(); }))
        << "the main window did not become active";
    form_->log().lokportable = "JO70GQ";
    // A named log: the description window has no reason to open.
    form_->log().SaveFileName = home() + "/denik.qvl";
    form_->Memo1->setPlainText(QStringLiteral("Kopec, parta"));
    form_->vstup->setFocus();
    messages_.clear();
  }
  void TearDown() override {
    for (QWidget* w : openToolWindows()) delete w;
    form_.reset();
    ProgramFolderTest::TearDown();
  }

  static QWidget* focus() { return QApplication::focusWidget(); }
  // Typed key by key, each to the widget that has the focus then.
  static void typed(const char* text) {
    for (const char* c = text; *c; ++c) {
      ASSERT_NE(focus(), nullptr);
      QTest::keyClick(focus(), *c);
    }
  }
  static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    ASSERT_NE(focus(), nullptr);
    QTest::keyPress(focus(), k, mods);
    // A key that closed its window is released to none.
    if (focus()) QTest::keyRelease(focus(), k, mods);
  }
  // The contact's first words typed, the caret moved back among them.
  void startContact() {
    typed("59 57 ok1abc jo70po");
    form_->vstup->setCursorPosition(6);
    line_ = form_->vstup->text();
  }
  // Where the operator left the line: the rest typed at the caret, Enter.
  void finishContact() {
    key(Qt::Key_End);
    typed(" petr");
    key(Qt::Key_Return);
  }
  // The line as the operator left it, the focus on it, the note untouched.
  void expectLineKept(const std::string& what) {
    EXPECT_EQ(focus(), form_->vstup) << what;
    EXPECT_EQ(form_->vstup->text(), line_) << what;
    EXPECT_EQ(form_->vstup->cursorPosition(), 6) << what;
  }
  // The last contact of the log, its note and the own locator untouched.
  void expectStored(int count, const std::string& what) {
    const LogDocument& log = form_->log();
    ASSERT_EQ(log.contactCount(), count) << what;
    EXPECT_EQ(log.Denik.cell(count, kColLokator), "JO70PO") << what;
    EXPECT_EQ(log.Denik.cell(count, kColKm), std::to_string(vypocet("JO70GQ", "JO70PO"))) << what;
    EXPECT_NE(log.Denik.cell(count, kColVolacka).find("Petr"), std::string::npos) << what;
    EXPECT_EQ(form_->Memo1->toPlainText(), QStringLiteral("Kopec, parta")) << what;
    EXPECT_EQ(fromQString(form_->lokportable->text()), "JO70GQ") << what;
    EXPECT_TRUE(form_->vstup->text().isEmpty()) << what;
  }

  // The call, locator and km of the last contact.
  std::vector<std::string> lastStored() const {
    const LogDocument& log = form_->log();
    const int n = log.contactCount();
    if (n == 0) return {};
    return {log.Denik.cell(n, kColVolacka), log.Denik.cell(n, kColLokator), log.Denik.cell(n, kColKm)};
  }
  // A locator database of many places: its rebuild runs long enough to be
  // typed into.
  void largeTownDatabase() const {
    std::string s;
    for (int n = 0; n < 20000; ++n) {
      const unsigned h = static_cast<unsigned>(n) * 2654435761u;
      std::string l = "JO70AA";
      l[2] = static_cast<char>('0' + h % 10);
      l[4] = static_cast<char>('A' + (h >> 8) % 24);
      l[5] = static_cast<char>('A' + (h >> 16) % 24);
      s += l + ";Obec " + std::to_string(n) + " (OKRES)\r\n";
    }
    put(platform::dataFile(home(), ".zr4"), s + "JO70PO;Kozákov\r\n");
  }

  std::unique_ptr<TForm1> form_;
  QString line_;  // the entry line as the operator left it
};

const char kContact[] = "59 57 ok1x jo70po";

// A chord pressed between the words of a contact, its window or menu left
// again, changes nothing of what is stored: the keys after it go on in the
// entry line.
TEST_F(FocusTest, AChordBetweenTheWordsChangesNothingStored) {
  auto press = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // A menu open takes the keys, as the keyboard grab gives them to it.
    QWidget* to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : focus();
    ASSERT_NE(to, nullptr);
    QTest::keyPress(to, k, mods);
    to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : focus();
    if (to) QTest::keyRelease(to, k, mods);
  };
  const struct {
    const char* what;
    std::function<void()> chord;
  } chords[] = {
      {"no chord", [] {}},
      {"Ctrl+R",
       [&] {
         QTest::keyPress(focus(), Qt::Key_Control, Qt::ControlModifier);
         press(Qt::Key_R, Qt::ControlModifier);
         QTest::keyRelease(focus(), Qt::Key_Control, Qt::NoModifier);
         // The list of announced stations, in front and focused.
         EXPECT_TRUE(form_->novrportable->isVisible());
         EXPECT_EQ(focus(), form_->novrportable);
       }},
      {"Alt+S, Esc, Esc",
       [&] {
         press(Qt::Key_S, Qt::AltModifier);
         press(Qt::Key_Escape);
         press(Qt::Key_Escape);
       }},
      {"F2, F5", [&] { press(Qt::Key_F2); press(Qt::Key_F5); }},
      {"F3, F6", [&] { press(Qt::Key_F3); press(Qt::Key_F6); }},
      {"F4, F5", [&] { press(Qt::Key_F4); press(Qt::Key_F5); }},
  };
  std::vector<std::string> wanted;
  for (const auto& c : chords) {
    form_->vstup->setFocus();
    typed(kContact);
    c.chord();
    typed(" karel");
    key(Qt::Key_Return);
    const std::vector<std::string> stored = lastStored();
    ASSERT_EQ(stored.size(), 3u) << c.what;
    if (wanted.empty()) {
      wanted = stored;
      EXPECT_EQ(stored[0].substr(0, 10), "Ok1x Karel");
      EXPECT_EQ(stored[1], "JO70PO");
      EXPECT_EQ(stored[2], std::to_string(vypocet("JO70GQ", "JO70PO")));
    }
    EXPECT_EQ(stored, wanted) << c.what;
    EXPECT_FALSE(form_->novrportable->isVisible()) << c.what;
    EXPECT_EQ(focus(), form_->vstup) << c.what;
  }
}

// A contact typed, Enter included, while the index rebuild of a large
// place database runs: the window shows it is busy, and once the rebuild
// ends the keys reach the entry line in their order and store the contact.
TEST_F(FocusTest, AContactTypedDuringARebuildIsStoredAfterIt) {
  largeTownDatabase();
  for (const char* item : {"ReindexovatDatabziLOKTOR1", "ReindexovatVECHNYDatabze1"}) {
    const int before = form_->log().contactCount();
    bool busy = false;
    QTimer::singleShot(0, form_.get(), [&] {
      busy = form_->Pbar->isVisible() && QApplication::overrideCursor() &&
             QApplication::overrideCursor()->shape() == Qt::WaitCursor;
      typed(kContact);
      typed(" karel");
      key(Qt::Key_Return);
    });
    form_->menuItem(item)->trigger();
    EXPECT_TRUE(busy) << item;
    EXPECT_TRUE(test::waitUntil([&] { return form_->log().contactCount() > before; }))
        << item << ": the contact typed during the rebuild was not stored";
    ASSERT_EQ(form_->log().contactCount(), before + 1) << item;
    const std::vector<std::string> stored = lastStored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].substr(0, 10), "Ok1x Karel") << item;
    EXPECT_EQ(stored[1], "JO70PO") << item;
    EXPECT_EQ(stored[2], std::to_string(vypocet("JO70GQ", "JO70PO"))) << item;
    EXPECT_EQ(focus(), form_->vstup) << item;
    EXPECT_FALSE(QApplication::overrideCursor()) << item;
  }
}

// Started on a large place database without its index folder: the indexes
// are built once the window shows, with the entry line hidden; a contact
// typed at once reaches the entry line when it comes back.
TEST_F(FocusTest, AContactTypedWhileTheStartBuildsTheIndexesIsKept) {
  form_.reset();
  largeTownDatabase();
  std::filesystem::remove_all(home() + "/idx");
  bool building = false;
  start([&] {
    building = form_->Pbar->isVisible() && form_->vstup->isHidden();
    // To the window's focus control: the window may not be active yet.
    for (const char* c = kContact; *c; ++c) {
      QWidget* to = focus() ? focus() : form_->focusWidget() ? form_->focusWidget() : form_.get();
      QTest::keyClick(to, *c);
    }
  });
  EXPECT_TRUE(building);
  EXPECT_TRUE(QTest::qWaitFor(
      [this] { return form_->vstup->isVisible() && form_->vstup->text().size() >= 17; }, 5000))
      << fromQString(form_->vstup->text());
  EXPECT_EQ(focus(), form_->vstup);
  typed(" karel");
  key(Qt::Key_Return);
  const std::vector<std::string> stored = lastStored();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].substr(0, 10), "Ok1x Karel");
  EXPECT_EQ(stored[1], "JO70PO");
}

// The weekly reminder falls due while a contact is typed: the question
// waits until the contact is stored and the keyboard rests, so that no key
// is taken for its answer.
TEST_F(FocusTest, TheUpdateReminderWaitsForAnIdleKeyboard) {
  form_.reset();
  MainWindowSettings s;
  s.datumupdate = platform::formatDate(platform::addDays(platform::now(), -8));
  ASSERT_TRUE(writeMainWindowSettings(s, home()));
  put(home() + "/vektrano.hlp", "help");  // the hints are on: no box for a missing help
  platform::setKeyboardIdleMs(800);
  struct Asked {
    std::string text;
    QString line;
    int stored;
  };
  std::vector<Asked> asked;
  const platform::MessageHandler recorder = platform::setMessageHandler([&](const platform::Message& m) {
    asked.push_back({m.text, form_ ? form_->vstup->text() : QString(), form_ ? form_->log().contactCount() : -1});
    return platform::Answer::No;
  });
  struct Back {
    platform::MessageHandler handler;
    ~Back() {
      platform::setMessageHandler(handler);
      platform::setKeyboardIdleMs(2000);
    }
  } back{recorder};
  // A key every 300 ms from the showing of the window: the reminder falls
  // due (5 s after the start) amid the typing.
  const std::string stream = std::string(kContact) + " karel";
  size_t next = 0;
  QTimer typing;
  typing.setInterval(300);
  QObject::connect(&typing, &QTimer::timeout, [&] {
    QWidget* to = focus() ? focus() : form_->focusWidget();
    if (!to) return;
    if (next < stream.size()) {
      QTest::keyClick(to, stream[next++]);
      return;
    }
    typing.stop();
    QTest::keyClick(to, Qt::Key_Return);
  });
  start([&] { typing.start(); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !typing.isActive(); }, 15000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return asked.size() >= 2; }, 5000));
  ASSERT_GE(asked.size(), 2u);  // the question, answered No, and its "next week"
  EXPECT_NE(asked[0].text.find("aktualizace"), std::string::npos);
  for (const Asked& a : asked) {
    EXPECT_TRUE(a.line.isEmpty()) << a.text;
    EXPECT_EQ(a.stored, 1) << a.text;
  }
  EXPECT_EQ(lastStored()[1], "JO70PO");
}

// The midnight rebuild on the window's own 950 ms timer, read from a clock
// that says it is one second past midnight of a new day; in file mode and in
// memory mode (whose rebuild hides the entry line behind the progress bar).
TEST_F(FocusTest, TheMidnightRebuildGivesTheLineBack) {
  for (bool pamet : {false, true}) {
    const std::string what = pamet ? "memory mode" : "file mode";
    if (pamet) form_->menuItem("MenuRam")->trigger();
    ASSERT_EQ(form_->ticked("MenuRam"), pamet);
    form_->vstup->setFocus();
    startContact();
    const platform::DateTime now = platform::now();
    form_->setClock([now, pamet] {
      platform::DateTime t = now;
      t.year += pamet ? 2 : 1;
      t.hour = 0;
      t.minute = 0;
      t.second = 1;
      return t;
    });
    // The rebuild reports in panel 2.
    form_->StatusBar1[2]->setText(QStringLiteral("-"));
    const QString report = toQString(pamet ? "Načteno : " : "Počty souborů");
    EXPECT_TRUE(test::waitUntil([&] { return form_->StatusBar1[2]->text().startsWith(report); }, 3000))
        << what << ": panel 2 shows " << form_->StatusBar1[2]->text().toStdString();
    form_->setClock([] { return platform::now(); });
    expectLineKept(what);
    finishContact();
    expectStored(pamet ? 2 : 1, what);
  }
}

// The options and items that rebuild the indexes, each from a half-typed
// line.
TEST_F(FocusTest, MenuRebuildsGiveTheLineBack) {
  const char* items[] = {"MenuRam",
                         "MenuRam",
                         "pouzevolacky2",
                         "volackyoboje",
                         "pouzevolacky1",
                         "pouzelok2",
                         "lokatoboje",
                         "pouzelok1",
                         "Zvolitdruhoudatabzivolaek1",
                         "Zvolitdruhoudatabzivolaek2",
                         "ReindexovatDatabziLOKTOR1",
                         "ReIndexovatdatabziVOLAEK1",
                         "ReindexovatDatabziSVTK1",
                         "ReindexovatVECHNYDatabze1"};
  int stored = 0;
  for (const char* item : items) {
    form_->vstup->setFocus();
    startContact();
    form_->menuItem(item)->trigger();
    expectLineKept(item);
    finishContact();
    expectStored(++stored, item);
  }
}

// A log without a file name warns at its first contact and offers the
// description once; the later contacts are typed on in the entry line and
// kept in the crash backup. A new log without a name is told again.
TEST_F(FocusTest, AnUnnamedLogOffersItsDescriptionOnce) {
  // The description put aside with Esc; the desktop gives the main window back.
  auto putAside = [this] {
    ASSERT_TRUE(Form11);
    ASSERT_TRUE(test::waitUntil([] { return QApplication::activeWindow() == Form11.data(); }))
        << "the description window did not become active";
    ASSERT_TRUE(test::waitUntil([this] { return focus() && focus()->window() == Form11; }))
        << "the focus is not in the description window";
    key(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Form11);
    form_->activateWindow();
    ASSERT_TRUE(test::waitUntil([this] { return QApplication::activeWindow() == form_.get(); }))
        << "the main window did not become active again";
  };
  form_->log().SaveFileName.clear();
  startContact();
  finishContact();
  expectStored(1, "first");
  ASSERT_EQ(messages_.size(), 1u);
  putAside();
  for (int n = 2; n <= 3; ++n) {
    startContact();
    finishContact();
    EXPECT_FALSE(Form11) << n;
    EXPECT_EQ(focus(), form_->vstup) << n;
    expectStored(n, "contact " + std::to_string(n));
  }
  EXPECT_EQ(messages_.size(), 1u);
  const auto backup = platform::readWholeFile(home() + "/zaloha.qvl");
  ASSERT_TRUE(backup);
  EXPECT_EQ(std::count(backup->begin(), backup->end(), '\n'), 4);

  // Ctrl+N, its name dialog cancelled: the old log goes to a safety copy,
  // the new one is described or told at its first contact.
  key(Qt::Key_N, Qt::ControlModifier);
  putAside();
  // The new log starts without an own locator and a note: given again.
  form_->log().lokportable = "JO70GQ";
  form_->lokportable->setText(QStringLiteral("JO70GQ"));
  form_->Memo1->setPlainText(QStringLiteral("Kopec, parta"));
  const size_t told = messages_.size();
  startContact();
  finishContact();
  expectStored(1, "first of the new log");
  ASSERT_EQ(messages_.size(), told + 1);
  EXPECT_NE(messages_.back().find("Popiš prosím expedici"), std::string::npos);
  EXPECT_TRUE(Form11);
}

// Ctrl+R as the keyboard sends it: Ctrl pressed first, then R. A second
// Ctrl+R closes the list again and the typing goes on in the entry line.
TEST_F(FocusTest, CtrlRShowsTheAnnouncedStationsAndASecondOneClosesThem) {
  auto ctrlR = [] {
    QTest::keyPress(focus(), Qt::Key_Control, Qt::ControlModifier);
    key(Qt::Key_R, Qt::ControlModifier);
    QTest::keyRelease(focus(), Qt::Key_Control, Qt::NoModifier);
  };
  ctrlR();
  EXPECT_TRUE(form_->novrportable->isVisible());
  EXPECT_EQ(focus(), form_->novrportable);
  EXPECT_TRUE(form_->ticked("Zobrazseznamavizovanchportejbl1"));
  ctrlR();
  EXPECT_FALSE(form_->novrportable->isVisible());
  EXPECT_FALSE(form_->ticked("Zobrazseznamavizovanchportejbl1"));
  EXPECT_EQ(focus(), form_->vstup);
  startContact();
  finishContact();
  expectStored(1, "after Ctrl+R");
}

// After the first contact the automatic switching gives the settings menu
// the caption "Nastavení  [Seznam Volaček]"; Alt+N still opens that menu
// (Esc closes it) and never types "n" into the line, nor does an Alt chord
// that names no menu: the contact is stored as if the chord had not come.
TEST_F(FocusTest, AltChordsTypeNothingIntoTheLine) {
  startContact();
  finishContact();
  expectStored(1, "the first contact");
  QMenu* nastaveni = form_->findChild<QMenu*>("Nastaven1");
  ASSERT_NE(nastaveni, nullptr);
  EXPECT_EQ(QString(nastaveni->title()).remove('&'), toQString("Nastavení  [Seznam Volaček]"));
  EXPECT_TRUE(nastaveni->title().startsWith('&'));

  for (const Qt::Key chord : {Qt::Key_N, Qt::Key_K}) {
    typed("59 57 ok1x jo70po");
    const QString before = form_->vstup->text();
    key(chord, Qt::AltModifier);
    if (chord == Qt::Key_N) {
      EXPECT_TRUE(nastaveni->isVisible());
    }
    // Esc closes the menu, a second one leaves the menu bar.
    for (int i = 0; i < 2 && focus() != form_->vstup; ++i) {
      QWidget* to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : focus();
      ASSERT_NE(to, nullptr);
      QTest::keyClick(to, Qt::Key_Escape);
    }
    EXPECT_FALSE(nastaveni->isVisible());
    ASSERT_EQ(focus(), form_->vstup);
    EXPECT_EQ(form_->vstup->text(), before) << chord;
    typed(" karel");
    key(Qt::Key_Return);
    const LogDocument& log = form_->log();
    const int n = log.contactCount();
    EXPECT_EQ(log.Denik.cell(n, kColVolacka), "Ok1x Karel") << chord;
    EXPECT_EQ(log.Denik.cell(n, kColLokator), "JO70PO") << chord;
    EXPECT_EQ(log.Denik.cell(n, kColKm), "54") << chord;
  }
}

// F12 opens the map of the typed locator with its picture focused; Alt+C
// takes the locator box, Alt+X switches the written locator, and neither
// types a letter into it: Enter hands the locator back unchanged and the
// contact keeps its locator and distance.
TEST_F(FocusTest, TheMapsShortcutsKeepTheLocatorOfTheContact) {
  startContact();
  key(Qt::Key_F12);
  ASSERT_TRUE(Form13);
  ASSERT_TRUE(test::waitUntil([] { return QApplication::activeWindow() == Form13.data(); }))
      << "the map window did not become active";
  EXPECT_EQ(focus(), Form13->obrazek());
  typed("ok");  // typed on by habit: no locator changes
  key(Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ(focus(), Form13->edit());
  const bool popis = Form13->pisLokator()->isChecked();
  key(Qt::Key_X, Qt::AltModifier);
  EXPECT_NE(Form13->pisLokator()->isChecked(), popis);
  EXPECT_EQ(fromQString(Form13->edit()->text()), "JO70PO");
  key(Qt::Key_Return);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(Form13);
  ASSERT_TRUE(test::waitUntil([this] { return QApplication::activeWindow() == form_.get(); }))
      << "the main window did not become active again";
  EXPECT_EQ(focus(), form_->vstup);
  EXPECT_EQ(form_->vstup->text(), line_);
  finishContact();
  expectStored(1, "after the map");
}

// The date panel stands in place of the entry line while the dates are
// changed; a rebuild meanwhile leaves the panel and its focus as they were,
// and the panel's button gives the line back.
TEST_F(FocusTest, ARebuildLeavesTheDatePanelInPlace) {
  startContact();
  finishContact();
  form_->menuItem("Doplnitdatumydodenku1")->trigger();
  ASSERT_EQ(focus(), form_->Edit1);
  for (const char* item : {"MenuRam", "MenuRam", "ReindexovatDatabziLOKTOR1"}) {
    form_->menuItem(item)->trigger();
    EXPECT_TRUE(form_->vstup->isHidden()) << item;
    EXPECT_FALSE(form_->Edit1->isHidden()) << item;
    EXPECT_EQ(focus(), form_->Edit1) << item;
  }
  QTest::mouseClick(form_->datumuj, Qt::LeftButton);
  EXPECT_FALSE(form_->vstup->isHidden());
  EXPECT_EQ(focus(), form_->vstup);
  startContact();
  finishContact();
  expectStored(2, "after the date panel");
}

}  // namespace
}  // namespace vektrano
