/*
 * Tests for the expedition description window (TForm11) that drive its edits and buttons with
 * setText, clicks and hand-built key and mouse events, then check the messages, the log document,
 * the saved file and the stored settings. The fixture points the config folder and the program
 * folder at a temporary directory and swaps the message handler for one that records each text and
 * returns the message's default answer. open() passes the log, the data folder and a callback that
 * collects memo strings. Closing goes through deferred deletion, so tests flush DeferredDelete
 * events before expecting Form11 to be null.
 */
#include "windows/expedition_description_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <filesystem>

#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "tests/support/temp_dir.h"

namespace vektrano {
namespace {

using platform::fromQString;
using platform::toQString;

class Form11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before any window reads settings, so the stored window position lands in the temporary
    // config folder; the final 1 overwrites any inherited value.
    setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
    std::filesystem::create_directories(dir_.file("config"));
    std::filesystem::create_directories(dir_.file("data"));
    platform::setProgramFolder(dir_.path());
    // The handler answers without a user: each message is recorded and gets its default answer.
    // The old handler is kept for TearDown.
    previous_ = platform::setMessageHandler([this](const platform::Message& m) {
      messages_.push_back(m.text);
      return m.defaultAnswer;
    });
  }
  void TearDown() override {
    platform::setMessageHandler(previous_);
    platform::setProgramFolder({});
    // Deleting a null pointer does nothing, so this also holds when the test has already closed
    // the window.
    delete Form11.data();
  }

  TForm11* open() {
    return openForm11(log_, dir_.file("data"), [this](const std::string& memo) {
      memos_.push_back(memo);
    });
  }
  // Only a KeyPress is sent, and its text is the character the line edit inserts.
  static void type(QWidget* w, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
  }
  // Runs pending deleteLater requests at once, so a closed window is really gone before Form11 is
  // checked.
  static void deferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  test::TempDir dir_;
  LogDocument log_;
  std::vector<std::string> messages_;
  std::vector<std::string> memos_;
  platform::MessageHandler previous_;
};

TEST_F(Form11Test, ConfirmNamesAndSavesTheNewLogAndCloses) {
  TForm11* w = open();
  EXPECT_FALSE(w->doplnit()->isEnabled());       // no contacts yet
  EXPECT_FALSE(w->edit(kPopisZacatek)->text().isEmpty());  // the time now

  // Refused: the focus goes to the first missing field.
  w->edit(0)->setText(toQString("Hora 2008"));
  // With only the name filled, the click is refused. rfind(prefix, 0) == 0 checks that the message
  // starts with that text.
  w->hotovo()->click();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind("Je nutno vyplnit alespoň název expedice", 0), 0u);
  EXPECT_EQ(w->focusWidget(), w->edit(1));
  ASSERT_TRUE(Form11);

  w->edit(1)->setText(toQString("Kozákov"));
  w->edit(2)->setText(toQString("jo70po"));
  // The locator edit turns what is set into upper case.
  EXPECT_EQ(w->edit(2)->text(), "JO70PO");
  w->edit(3)->setText("520");
  w->edit(4)->setText("8.4.2008 14:05:33");
  w->edit(12)->setText(toQString("vítr"));
  // A typed semicolon goes in as a comma: "vítr", then ";" and "m", gives "vítr,m".
  type(w->edit(12), Qt::Key_Semicolon, ";");
  type(w->edit(12), Qt::Key_M, "m");
  EXPECT_EQ(fromQString(w->edit(12)->text()), "vítr,m");

  w->hotovo()->click();
  deferredDeletes();
  EXPECT_FALSE(Form11);
  // The file name joins the fields in upper case, without diacritics, with spaces, dots and colons
  // turned into underscores: "Hora 2008", "jo70po", "Kozákov" and "8.4.2008 14:05:33" give
  // HORA_2008_JO70PO_KOZAKOV_8_4_2008_14_05_33.qvl.
  const std::string path = dir_.file("data") + "/HORA_2008_JO70PO_KOZAKOV_8_4_2008_14_05_33.qvl";
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[1], "Nový deník se ukládá pod názvem :\r\n\r\n" + path);
  EXPECT_EQ(log_.SaveFileName, path);
  EXPECT_EQ(log_.lokportable, "JO70PO");
  EXPECT_EQ(log_.PopisExpedice[12], "vítr,m");
  EXPECT_EQ(memos_, std::vector<std::string>{"Hora 2008, Kozákov, 520, , "});
  const auto saved = platform::readWholeFile(path);
  ASSERT_TRUE(saved);
  // The saved log starts with the locator that was typed.
  EXPECT_EQ(saved->rfind("JO70PO;poř.;", 0), 0u);

  auto key = platform::RegistryKey::open("\\Software\\NOVR\\Vektrano\\Form11", false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->readInteger("Top"), 1);  // no key before: top 1, left 1
  EXPECT_EQ(key->readInteger("Left"), 1);
}

// Esc never throws typed fields away silently: unchanged fields close at
// once; changed ones are stored on Yes (as "Hotovo") and dropped on No.
TEST_F(Form11Test, EscAsksBeforeTypedFieldsAreDropped) {
  const std::string question = "Uložit změny údajů o expedici ?";
  struct Case {
    const char* note;
    bool typed;
    platform::Answer answer;
    bool questioned, stored;
  } cases[] = {
      {"nothing typed", false, platform::Answer::Yes, false, false},
      {"typed, kept", true, platform::Answer::Yes, true, true},
      {"typed, dropped", true, platform::Answer::No, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Each case starts from a fresh log, and the file is removed so that fileExists shows only
    // this case's save.
    log_ = LogDocument();
    log_.PopisExpedice[0] = "Sněžka";
    log_.SaveFileName = dir_.file("data") + "/snezka.qvl";
    std::filesystem::remove(log_.SaveFileName);
    memos_.clear();
    platform::setMessageHandler([this, &c](const platform::Message& m) {
      messages_.push_back(m.text);
      // Notices with a default of Ok get Ok; questions get the case's answer.
      return m.defaultAnswer == platform::Answer::Ok ? m.defaultAnswer : c.answer;
    });
    messages_.clear();
    TForm11* w = open();
    EXPECT_EQ(fromQString(w->edit(0)->text()), "Sněžka");
    if (c.typed) {
      w->edit(0)->setText("Jinak");
      w->edit(1)->setText("Pec");
      w->edit(2)->setText("JO70PO");
    }
    type(w->edit(0), Qt::Key_Escape, {});
    deferredDeletes();
    EXPECT_FALSE(Form11);
    EXPECT_EQ(!messages_.empty() && messages_[0] == question, c.questioned);
    EXPECT_EQ(log_.PopisExpedice[0], c.stored ? "Jinak" : "Sněžka");
    EXPECT_EQ(log_.PopisExpedice[1], c.stored ? "Pec" : "");
    EXPECT_EQ(memos_.size(), c.stored ? 1u : 0u);
    EXPECT_EQ(platform::fileExists(log_.SaveFileName), c.stored);
    // No-op when Esc has already closed the window; otherwise the next case gets a new one.
    delete Form11.data();
  }
}

TEST_F(Form11Test, DoubleClickCopiesTheSelectionAndPutsInTheTimeNow) {
  log_.Denik.appendRow({"1", "14:06", "59", "Pavel", "57", "", "", ""});
  TForm11* w = open();
  EXPECT_TRUE(w->doplnit()->isEnabled());
  QLineEdit* end = w->edit(kPopisKonec);
  end->setText("konec");
  QApplication::clipboard()->clear();
  // The double click lands 8 pixels in from the left edge, halfway down the edit.
  const QPointF at(end->rect().left() + 8, end->rect().center().y());
  QMouseEvent dbl(QEvent::MouseButtonDblClick, at, end->mapToGlobal(at), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(end, &dbl);
  EXPECT_EQ(QApplication::clipboard()->text(), "konec");
  EXPECT_NE(end->text(), "konec");
  // The new text is a time whose first colon sits six characters from the end, as in "14:05:33",
  // where it is at index 2 of 8.
  EXPECT_EQ(fromQString(end->text()).find(':'), fromQString(end->text()).size() - 6);  // H:mm:ss

  w->doplnit()->click();
  // Doplnit appends the time column "14:06" of the row added above.
  EXPECT_TRUE(fromQString(end->text()).ends_with(" { 14:06 }"));
}

}  // namespace
}  // namespace vektrano
