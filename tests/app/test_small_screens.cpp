// Small screens (a netbook's 800 x 600, a wide 1024 x 600): the main window
// restored from settings larger than the screen, and the call-sign import at
// its first opening, lie whole within the screen's available area, frame
// included. Each screen size is a child process of this test on the
// offscreen platform configured to that one screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <fstream>
#include <string>

#include "app/main_window.h"
#include "core/session/main_window_settings.h"
#include "platform/gui/screen_placement.h"
#include "tests/support/program_folder_test.h"
#include "tests/support/temp_dir.h"
#include "windows/base/tool_window.h"

namespace vektrano {
namespace {

constexpr const char* kScreenVariable = "VEKTRANO_TEST_SCREEN";

QRect frameOf(const QWidget* w) {
  const QWindow* h = w->windowHandle();
  return h ? h->frameGeometry() : w->frameGeometry();
}

TEST(SmallScreens, WindowsFitTheScreen) {
  for (const QSize size : {QSize(800, 600), QSize(1024, 600)}) {
    const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(name);
    test::TempDir dir;
    const std::string config = dir.file("screen.json");
    std::ofstream(config) << R"({"screens":[{"name":"small","x":0,"y":0,"width":)" << size.width()
                          << R"(,"height":)" << size.height() << R"(,"logicalDpi":96,"dpr":1}]})";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", QString::fromStdString("offscreen:configfile=" + config));
    env.insert(kScreenVariable, QString::fromStdString(name));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=SmallScreen.DISABLED_OnThisScreen"});
    ASSERT_TRUE(child.waitForFinished(180000));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  }
}

class SmallScreen : public test::ProgramFolderTest {};

// Run by the test above, in a process whose only screen is the small one.
TEST_F(SmallScreen, DISABLED_OnThisScreen) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_TRUE(screen);
  const QRect available = screen->availableGeometry();
  ASSERT_EQ(std::to_string(screen->geometry().width()) + "x" +
                std::to_string(screen->geometry().height()),
            qEnvironmentVariable(kScreenVariable).toStdString());
  platform::keepWindowsOnScreen();  // as both programs do at start

  // Settings stored on a larger screen.
  provideRequired();
  MainWindowSettings stored;
  stored.Top = 20;
  stored.Left = 10;
  stored.Width = 1200;
  stored.Height = 900;
  stored.Maximized = false;
  ASSERT_TRUE(writeMainWindowSettings(stored, home(), kMainWindowKey, home()));

  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::qWait(200);  // the frame's check runs again after the show
  EXPECT_TRUE(available.contains(frameOf(&form)))
      << "main window " << frameOf(&form).width() << "x" << frameOf(&form).height() << " at "
      << frameOf(&form).x() << "," << frameOf(&form).y();

  // The import of call signs, opened for the first time (no placement kept).
  form.menuItem("ZaazovnvolaekzDenkudoseznamuVolaek1")->trigger();
  QWidget* import = nullptr;
  for (QWidget* w : openToolWindows())
    if (std::string(w->metaObject()->className()).find("TForm6") != std::string::npos) import = w;
  ASSERT_TRUE(import);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(import));
  QTest::qWait(200);
  EXPECT_TRUE(available.contains(frameOf(import)))
      << "import window " << frameOf(import).width() << "x" << frameOf(import).height() << " at "
      << frameOf(import).x() << "," << frameOf(import).y();
  for (QWidget* w : openToolWindows()) w->close();
  for (QWidget* w : openToolWindows()) delete w;
}

}  // namespace
}  // namespace vektrano
