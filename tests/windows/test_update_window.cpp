// The update window against a server on 127.0.0.1: the check and the
// download through the button, toggles by double clicks on the grid, the
// way out of a running download; and the update zip commands
// through their dialogs.
#include "windows/update_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>

#include "platform/cp1250.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"
#include "tests/transfer/update_fixtures.h"
#include "windows/folder_picker_window.h"
#include "windows/update_zip_commands.h"

namespace vektrano {
namespace {

using platform::fromQString;
using namespace vektrano::test;

// A line of the served list: the file name, the text shown in the grid's third column, a folder,
// and the server path that SetUp routes with .zip appended (zr4 becomes /vektrano/data/zr4.zip).
const std::string kZr4Line = "vektrano.zr4;Databáze lokátorů;.\\;/vektrano/data/zr4";
const std::string kPvkLine = "vektrano.pvk;Volačky;.\\;/vektrano/data/pvk";

std::string cell(QTableWidget* g, int row, int column) {
  const QTableWidgetItem* item = g->item(row, column);
  return item ? fromQString(item->text()) : std::string("<none>");
}

// As a user's double click arrives: a click, then the second press as a
// double click.
void doubleClick(QTableWidget* g, const QPoint& at) {
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
}

class UpdateWindow : public ::testing::Test {
 protected:
  // The program folder gets the update records (.upc, .upq), an old locator database ("stará") and
  // a program file reporting 6.03. The server serves the portable list, the update list and one
  // stored zip for each listed file.
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    writeFile(prog + "/vektrano.upc", "x;x;x;x;x\r\n");
    writeFile(prog + "/vektrano.upq", ";seznam zakázaných souborů pro update\r\n");
    writeFile(prog + "/vektrano.zr4", "stará");
    writeFile(programFile, fakeProgram("6.03"));
    server.route("/vektrano/data/portable.txt", httpOk("OK1ABC\r\n"));
    server.route("/vektrano/vektrano.upd", httpOk(kZr4Line + "\r\n" + kPvkLine + "\r\n"));
    server.route("/vektrano/data/zr4.zip", httpOk(storedZip({{"vektrano.zr4", "nová"}})));
    server.route("/vektrano/data/pvk.zip", httpOk(storedZip({{"vektrano.pvk", "volačky"}})));
  }
  // A window that closed and freed itself has already turned the QPointer null and is skipped.
  void TearDown() override {
    if (window) {
      window->close();
      delete window.data();
    }
    ::unsetenv("XDG_CONFIG_HOME");
  }

  // The hooks only append their names to calls, so a test can check which of them ran and in what
  // order.
  TForm15* open() {
    transfer::UpdateSetup s;
    s.server = server.base();
    s.programFolder = prog;
    s.programFile = programFile;
    s.mapFolder = dir.file("mapy");
    s.photoFolder = dir.file("foto");
    s.replaceProgram = true;
    transfer::UpdateHooks h;
    h.ReIndexace = [this] { calls.push_back("ReIndexace"); };
    h.locIDX = [this] { calls.push_back("locIDX"); };
    h.volIDX = [this] { calls.push_back("volIDX"); };
    h.storeCheckDate = [this](const std::string&) { calls.push_back("datum"); };
    window = openToolWindow(Form15, s, h);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    return window;
  }
  // The button does whichever step it currently shows: first the check, then the download.
  void click() { QTest::mouseClick(window->Button1(), Qt::LeftButton); }

  TempDir dir;
  LoopbackServer server;
  const std::string prog = dir.file("prog");
  const std::string programFile = dir.file("bin/vektrano");
  std::vector<std::string> calls;
  QPointer<TForm15> window;
};

TEST_F(UpdateWindow, CheckToggleAndDownloadThroughTheControls) {
  MessageRecorder messages;
  TForm15* w = open();
  EXPECT_EQ(fromQString(w->windowTitle()), "VEKTRANO - Aktualizace pomocí internetu");
  EXPECT_EQ(fromQString(w->Button1()->text()), "Proveď kontrolu");
  EXPECT_EQ(fromQString(w->Label2()->text()), transfer::kLabel2Start);
  EXPECT_EQ(w->width(), 400);
  EXPECT_EQ(w->height(), 300);
  EXPECT_FALSE(w->ProgressBar1()->isVisible());

  // The check fills one row per line of the update list, with "#" marking a row to download and
  // the whole list line in column 3.
  click();
  QTableWidget* g = w->StringGrid1();
  ASSERT_EQ(g->rowCount(), 2);
  EXPECT_EQ(cell(g, 0, 0), "#");
  EXPECT_EQ(cell(g, 0, 1), "vektrano.zr4");
  EXPECT_EQ(cell(g, 0, 2), "Databáze lokátorů");
  EXPECT_EQ(cell(g, 0, 3), kZr4Line);
  EXPECT_EQ(fromQString(w->Button1()->text()), "Proveď stažení nových souborů v počtu : 2");
  EXPECT_TRUE(w->Button1()->isVisible());
  EXPECT_FALSE(w->ProgressBar1()->isVisible());
  EXPECT_EQ(fromQString(w->StatusBar1()->currentMessage()), "Staženo : " + server.base() + "/vektrano/data/portable.txt");
  EXPECT_EQ(g->columnWidth(1), 110);
  // Column 1 is fixed at 110 pixels and column 2 takes the window's width less 160 (240 of 400).
  EXPECT_EQ(g->columnWidth(2), w->width() - 160);

  // The header and the empty space below the rows toggle nothing.
  QTest::mouseDClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                     QPoint(g->columnViewportPosition(1) + 5, 5));
  // 20 pixels below the bottom of the last row, in the grid's empty space.
  doubleClick(g, QPoint(5, g->rowViewportPosition(1) + g->rowHeight(1) + 20));
  EXPECT_EQ(cell(g, 0, 0), "#");
  EXPECT_EQ(cell(g, 1, 0), "#");
  // The second row is turned off.
  doubleClick(g, QPoint(g->columnViewportPosition(1) + 5, g->rowViewportPosition(1) + 3));
  // A turned-off row shows "@", its description is replaced by kTextZakazano, and the count on the
  // button drops from 2 to 1.
  EXPECT_EQ(cell(g, 1, 0), "@");
  EXPECT_EQ(cell(g, 1, 2), transfer::kTextZakazano);
  EXPECT_EQ(fromQString(w->Button1()->text()), "Proveď stažení nových souborů v počtu : 1");

  click();
  EXPECT_EQ(readFile(prog + "/vektrano.zr4"), "nová");
  EXPECT_FALSE(platform::fileExists(prog + "/vektrano.pvk"));
  // The turned-off file is written to the forbidden list, replacing that file's comment line.
  EXPECT_EQ(readFile(prog + "/vektrano.upq"), "vektrano.pvk\r\n");
  // volIDX is missing from the calls because the call-sign file was not downloaded; only the
  // locator database was reindexed.
  EXPECT_EQ(calls, (std::vector<std::string>{"datum", "ReIndexace", "locIDX"}));
  EXPECT_TRUE(test::waitUntil([&] { return !window; })) << "the window was not closed and freed";
}

// A server that drips (Content-Length 100,000, a byte every 100 ms): closing
// the window or "Přerušit" ends the download at once, whatever the limits.
TEST_F(UpdateWindow, ClosingOrPrerusitStopsADripAtOnce) {
  for (const bool closeWindow : {false, true}) {
    SCOPED_TRACE(closeWindow ? "window closed" : "Přerušit");
    writeFile(prog + "/vektrano.zr4", "stará");
    server.route("/vektrano/vektrano.upd", httpOk(kZr4Line + "\r\n"));
    // The same dripping route is set again on each pass, so both ways out meet a download that
    // cannot finish on its own.
    server.route("/vektrano/data/zr4.zip", httpDrip(100000, 100));
    MessageRecorder messages;
    TForm15* w = open();
    click();
    ASSERT_EQ(fromQString(w->Button1()->text()), "Proveď stažení nových souborů v počtu : 1");
    bool abortShown = false, downloading = false;
    QElapsedTimer clock;
    // The second click() returns only after the download ends, so this timer fires 600 ms into the
    // drip, during that click. The clock therefore measures the time from the abort until the
    // click returns.
    QTimer::singleShot(600, w, [&] {
      downloading = w->aktualizace().downloading();
      abortShown = w->ButtonPrerusit()->isVisible();
      clock.start();
      if (closeWindow) w->close();
      else QTest::mouseClick(w->ButtonPrerusit(), Qt::LeftButton);
    });
    click();
    EXPECT_TRUE(downloading);
    EXPECT_TRUE(abortShown);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(readFile(prog + "/vektrano.zr4"), "stará");
    // No partly downloaded zip is left beside the database.
    EXPECT_FALSE(platform::fileExists(prog + "/vektrano.zr4.zip"));
    // Nothing was installed: the records stay as they were.
    EXPECT_EQ(readFile(prog + "/vektrano.upc"), "x;x;x;x;x\r\n");
    EXPECT_EQ(readFile(prog + "/vektrano.upq"), ";seznam zakázaných souborů pro update\r\n");
    if (closeWindow) {
      EXPECT_TRUE(test::waitUntil([&] { return !window; })) << "the window was not closed and freed";
      EXPECT_TRUE(messages.texts.empty());  // the operator closed it: nothing to tell
    } else {
      ASSERT_TRUE(window);
      EXPECT_TRUE(messages.saw("Aktualizace byla přerušena."));
      EXPECT_FALSE(messages.saw("Nezdařilo se"));
      EXPECT_TRUE(w->Button1()->isVisible());
      EXPECT_FALSE(w->ButtonPrerusit()->isVisible());
      EXPECT_EQ(fromQString(w->Button1()->text()), "Proveď stažení nových souborů v počtu : 1");
      w->close();
      EXPECT_TRUE(test::waitUntil([&] { return !window; })) << "the window was not closed and freed";
    }
  }
}

// The update zip commands through their dialogs; the program folder is a
// temporary one and the archive holds no program file, so the running test
// program is never touched.
TEST(UpdateZipCommands, ExportAndImportThroughTheDialogs) {
  TempDir dir;
  const std::string prog = dir.file("prog"), usb = dir.file("usb");
  writeFile(prog + "/vektrano.zr4", "databáze");
  std::filesystem::create_directories(usb);
  platform::setProgramFolder(prog);
  MessageRecorder messages;

  // A zero-delay timer runs once the modal folder dialog's event loop is turning, and picks the
  // USB folder in it.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<BrowseFolderDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->selectFolder(usb));
    d->accept();
  });
  ASSERT_TRUE(exportUpdateZip(nullptr));
  EXPECT_TRUE(platform::fileExists(usb + "/zr4export.qzx"));

  // Replaces the exported archive with one that holds only the locator database.
  writeFile(usb + "/zr4export.qzx", storedZip({{"vektrano.zr4", "nová databáze"}}));
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    EXPECT_EQ(fromQString(d->windowTitle()), "Vyber soubor exportu programu VEKTRANO");
    d->selectFile(platform::toQString(usb + "/zr4export.qzx"));
    static_cast<QDialog*>(d)->accept();
  });
  // With no program file in the archive the result is NoProgram, yet the database in it is still
  // installed.
  EXPECT_EQ(importUpdateZip(nullptr, {}), transfer::ImportResult::NoProgram);
  EXPECT_EQ(readFile(prog + "/vektrano.zr4"), "nová databáze");
  // Clears the program folder setting, so later tests do not use this temporary folder after it is
  // removed.
  platform::setProgramFolder("");
}

}  // namespace
}  // namespace vektrano
