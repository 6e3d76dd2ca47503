/*
 * Checks that frameWithin moves and shrinks a window frame to fit an available screen area, and
 * that once keepWindowsOnScreen is called, shown windows and dialogs land inside the primary
 * screen's available geometry. The first test is a table of frame, minimum size and expected
 * result. The second shows real widgets, waits until they are exposed and compares their frame
 * geometry, then checks that a later move is left alone.
 */
#include "platform/gui/screen_placement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace vektrano::platform {
namespace {

TEST(ScreenPlacement, FrameIsMovedAndShrunkWithinTheAvailableArea) {
  const QRect screen(0, 24, 1024, 720);  // a panel of 24 pixels on top
  struct Case {
    const char* what;
    QRect frame;
    // Empty means no minimum. A minimum wider than the screen beats the screen: width 1300 shrinks
    // only to 1100, and the frame overhangs the right edge.
    QSize smallest;
    QRect expected;
  } cases[] = {
      {"inside stays", {100, 100, 640, 480}, {}, {100, 100, 640, 480}},
      {"caption above the top", {10, -10, 640, 480}, {}, {10, 24, 640, 480}},
      {"under the panel", {10, 10, 640, 480}, {}, {10, 24, 640, 480}},
      {"beyond the right and the bottom", {900, 600, 300, 200}, {}, {724, 544, 300, 200}},
      {"left of the screen", {-40, 100, 300, 200}, {}, {0, 100, 300, 200}},
      {"taller than the screen", {50, 300, 300, 900}, {}, {50, 24, 300, 720}},
      {"wider and taller", {10, 20, 1300, 800}, {}, {0, 24, 1024, 720}},
      {"not below its minimum", {10, 20, 1300, 800}, {1100, 400}, {0, 24, 1100, 720}},
  };
  for (const Case& c : cases) EXPECT_EQ(frameWithin(c.frame, screen, c.smallest), c.expected) << c.what;
}

TEST(ScreenPlacement, ShownWindowsComeWithinTheScreen) {
  // Must be called before any window is shown, so that the window and dialog below are placed.
  keepWindowsOnScreen();
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget window;
  window.resize(300, 200);
  window.move(available.left() + 20, available.top() - 50);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(available.contains(window.frameGeometry())) << window.frameGeometry().y();

  QDialog dialog(&window);
  dialog.resize(200, 100);
  dialog.move(available.right() - 50, available.bottom() - 20);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_TRUE(available.contains(dialog.frameGeometry()));

  // Moved by the user afterwards: left where it is.
  QTest::qWait(3100);
  window.move(available.left() - 30, available.top() + 10);
  QApplication::processEvents();
  EXPECT_LT(window.frameGeometry().left(), available.left());
}

}  // namespace
}  // namespace vektrano::platform
