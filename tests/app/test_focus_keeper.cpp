// The rule behind the main window's commands that hide, disable or rebuild
// controls, on a small window: an entry line followed in the focus chain by a
// note, as in the main window. While a command runs, keys typed go neither
// into the note nor anywhere else; when it ends the line has the focus back
// with its caret and selection, unless the operator chose another control
// meanwhile, and the keys typed meanwhile follow there in their order.
#include "app/focus_keeper.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "tests/support/wait_until.h"

namespace vektrano {
namespace {

class FocusKeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window_);
    line_ = new QLineEdit(&window_);
    note_ = new QPlainTextEdit(&window_);
    sink_ = new QWidget(&window_);
    layout->addWidget(line_);
    layout->addWidget(note_);
    layout->addWidget(sink_);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    line_->setFocus();
    QTest::keyClicks(line_, QStringLiteral("59 57 ok1abc"));
  }
  static QWidget* focus() { return QApplication::focusWidget(); }

  QWidget window_;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* note_ = nullptr;
  QWidget* sink_ = nullptr;
};

TEST_F(FocusKeeperTest, KeysTypedDuringTheCommandFollowTheLineBack) {
  const struct {
    const char* what;
    std::function<void(QLineEdit*)> during, after;
  } commands[] = {
      {"hidden", [](QLineEdit* l) { l->hide(); }, [](QLineEdit* l) { l->show(); }},
      {"disabled", [](QLineEdit* l) { l->setEnabled(false); }, [](QLineEdit* l) { l->setEnabled(true); }},
  };
  for (const auto& c : commands) {
    FocusKeeper keeper(&window_, sink_, line_);
    line_->setSelection(6, -3);  // "57 " chosen from its end, the caret before it
    {
      FocusKeeper::Scope outer(keeper);
      c.during(line_);
      {
        FocusKeeper::Scope nested(keeper);  // an inner command gives nothing back yet
      }
      ASSERT_NE(focus(), nullptr) << c.what;
      EXPECT_NE(focus(), line_) << c.what << ": back before the outer command ended";
      QTest::keyClicks(focus(), QStringLiteral("xy"));
      EXPECT_TRUE(note_->toPlainText().isEmpty()) << c.what;
      c.after(line_);
    }
    EXPECT_EQ(focus(), line_) << c.what;
    EXPECT_EQ(line_->text(), QStringLiteral("59 57 ok1abc")) << c.what << ": keys before the end";
    EXPECT_EQ(line_->cursorPosition(), 3) << c.what;
    EXPECT_EQ(line_->selectedText(), QStringLiteral("57 ")) << c.what;
    // From the event loop, over the selection as the operator left it.
    EXPECT_TRUE(test::waitUntil([this] { return line_->text() != QStringLiteral("59 57 ok1abc"); }, 1000))
        << c.what << ": the keys typed meanwhile never arrived";
    EXPECT_EQ(line_->text(), QStringLiteral("59 xyok1abc")) << c.what;
    EXPECT_EQ(line_->cursorPosition(), 5) << c.what;
    EXPECT_TRUE(note_->toPlainText().isEmpty()) << c.what;
    line_->setText(QStringLiteral("59 57 ok1abc"));
  }
}

// Keys typed while the first command runs, and while a second one runs
// before the first one's keys were handed on, arrive in the order typed;
// a key typed in another window stays there.
TEST_F(FocusKeeperTest, KeysOfBackToBackCommandsKeepTheirOrder) {
  FocusKeeper keeper(&window_, sink_, line_);
  line_->end(false);
  QLineEdit other;
  {
    FocusKeeper::Scope scope(keeper);
    line_->hide();
    QTest::keyClicks(focus(), QStringLiteral(" jo"));
    QTest::keyClick(&other, 'q');
    line_->show();
  }
  {
    FocusKeeper::Scope scope(keeper);
    line_->setEnabled(false);
    QTest::keyClicks(focus(), QStringLiteral("70"));
    line_->setEnabled(true);
  }
  EXPECT_TRUE(test::waitUntil([this] { return line_->text().size() >= 17; }, 1000))
      << "the keys typed meanwhile never arrived";
  EXPECT_EQ(line_->text(), QStringLiteral("59 57 ok1abc jo70"));
  EXPECT_EQ(other.text(), QStringLiteral("q"));
  QTest::keyClick(focus(), 'p');
  EXPECT_EQ(line_->text(), QStringLiteral("59 57 ok1abc jo70p"));
}

// A menu letter typed while a command runs opens its menu once the command
// ends, and the letter typed after it chooses there, as if typed later: it
// never lands in the line.
TEST_F(FocusKeeperTest, AMenuLetterTypedMeanwhileOpensItsMenuAfterwards) {
  auto* bar = new QMenuBar(&window_);
  window_.layout()->setMenuBar(bar);
  QMenu* soubor = bar->addMenu(QStringLiteral("&Soubor"));
  bool konec = false;
  QObject::connect(soubor->addAction(QStringLiteral("&Konec")), &QAction::triggered,
                   [&konec] { konec = true; });
  FocusKeeper keeper(&window_, sink_, line_);
  {
    FocusKeeper::Scope scope(keeper);
    line_->hide();
    QTest::keyClick(focus(), Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(focus(), Qt::Key_K);
    line_->show();
  }
  EXPECT_TRUE(test::waitUntil([&konec] { return konec; }, 1000)) << "Alt+S, K chose nothing";
  EXPECT_EQ(line_->text(), QStringLiteral("59 57 ok1abc"));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A control the operator clicks while the command runs keeps the focus.
TEST_F(FocusKeeperTest, AControlChosenMeanwhileKeepsTheFocus) {
  FocusKeeper keeper(&window_, sink_, line_);
  {
    FocusKeeper::Scope scope(keeper);
    line_->hide();
    ASSERT_EQ(focus(), sink_);
    QTest::mouseClick(note_->viewport(), Qt::LeftButton);
    line_->show();
  }
  EXPECT_EQ(focus(), note_);
}

// Another window in front: the line is named for the next activation, the
// other window keeps its focus.
TEST_F(FocusKeeperTest, AnotherWindowInFrontKeepsItsFocus) {
  FocusKeeper keeper(&window_, sink_, line_);
  QLineEdit other;
  {
    FocusKeeper::Scope scope(keeper);
    line_->setEnabled(false);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    line_->setEnabled(true);
  }
  EXPECT_EQ(focus(), &other);
  EXPECT_EQ(window_.focusWidget(), line_);
}

}  // namespace
}  // namespace vektrano
