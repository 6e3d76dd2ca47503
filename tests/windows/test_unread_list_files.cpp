// A list file a window could not read (missing, or not readable by this user)
// is never written over with the empty list the window shows instead: closed
// with "Ano" to every question, each list window, the report table and the
// direction list leave the file as it was; only a change the operator made and
// a question naming the file, answered "Ano", replace it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "core/reference/name_days.h"
#include "platform/files.h"
#include "platform/message.h"
#include "tests/support/file_faults.h"
#include "tests/support/temp_dir.h"
#include "windows/call_sign_list_window.h"
#include "windows/direction_finding_window.h"
#include "windows/exception_words_window.h"
#include "windows/familiar_names_window.h"
#include "windows/name_days_window.h"
#include "windows/report_table_window.h"
#include "windows/town_database_window.h"

namespace vektrano {
namespace {

using platform::FileStep;

// The bytes put in a file that is made unreadable; the tests compare the file to them whole, so
// any rewrite, even one with the same rows, shows up as a difference.
const std::string kOriginal = "JO70PO;Kozákov;1.1.2000\r\nsoubor, který okno nepřečetlo\r\n";
// Opening a window must produce exactly one message equal to this text followed by the full path
// of its file.
const std::string kReadError = "Chyba I/O při čtení souboru : ";
// Any question whose text contains this counts as the replace question; the handler answers it
// with replaceAnswer_ and answers every other question with Yes.
const std::string kReplace = "Nahradit soubor ?";

// One window under test, as the loops below drive it: how to open it on a folder, an edit made
// through its own grid, and its save. edited is searched for as a substring of the saved file, not
// compared whole.
struct ListFile {
  const char* what;
  std::string name;    // in the program folder
  std::string edited;  // what the edit leaves in the saved file
  std::function<QWidget*(const std::string& folder)> open;
  std::function<void()> edit;
  std::function<bool()> save;  // the window's save button; empty: none
};

// The edit and save lambdas reach their window through Form2, Form3 and the others rather than
// through the widget that open returns. Each must therefore run after its own open and before that
// window is deleted.
std::vector<ListFile> listFiles() {
  const KeyboardOptions cz{true, false};
  auto keyboard = [cz] { return cz; };
  return {
      {"towns", "vektrano.zr4", "JO70PO;Kozákov",
       [keyboard](const std::string& f) {
         return openForm2(platform::joinPath(f, "vektrano.zr4"), keyboard, [] {});
       },
       [] {
         Form2->table().grid().setCell(0, 0, "JO70PO");
         Form2->table().grid().setCell(0, 1, "Kozákov");
       },
       [] { return Form2->saveList(); }},
      {"call signs", "vektrano.pvk", "JO70AA;Ok1abc;1.1.2000",  // as the save tidies it
       [keyboard](const std::string& f) {
         TForm3::Hooks h;
         h.keyboard = keyboard;
         // A fixed date, so the call-sign window's result does not depend on the day the test
         // runs.
         h.chosenDate = [] { return std::string("24.6.2026"); };
         return openForm3(platform::joinPath(f, "vektrano.pvk"), f, h);
       },
       [] {
         Form3->table().grid().setCell(0, 0, "JO70AA");
         Form3->table().grid().setCell(0, 1, "OK1ABC");
         Form3->table().grid().setCell(0, 2, "1.1.2000");
       },
       [] { return Form3->saveList(); }},
      {"name days", "vektrano.jmn", "0804;Ema",
       [cz](const std::string& f) { return openForm4(f, cz, [] {}); },
       [] {
         Form4->table().grid().setCell(0, 0, "0804");
         Form4->table().grid().setCell(0, 1, "Ema");
       },
       [] { return Form4->saveList(); }},
      {"familiar names", "vektrano.syn", "Jan;Jenda",
       [](const std::string& f) {
         // Only vektrano.syn is made missing or unreadable; the calendar file it works with is
         // written readable before the window opens.
         EXPECT_TRUE(platform::writeFileAtomic(nameDaysPath(f), "2401;Jan\r\n"));  // its calendar
         return openForm16(f, [] {}, [](const TabulkaSynonym&) {});
       },
       [] {
         Form16->table().grid().setCell(0, 0, "Jan");
         Form16->table().grid().setCell(0, 1, "Jenda");
       },
       [] { return Form16->saveList(); }},
      {"words never taken for a locator", "vektrano.dup", "Sněžka",
       [keyboard](const std::string& f) {
         return openForm12(platform::joinPath(f, "vektrano.dup"), keyboard);
       },
       [] { Form12->table().grid().setCell(0, 0, "Sněžka"); }, [] { return Form12->saveList(); }},
      {"report table", "vektrano.rep", "500;77;",
       [](const std::string& f) { return openForm8(platform::joinPath(f, "vektrano.rep")); },
       [] {
         Form8->grid().setCell(1, 0, "500");
         Form8->grid().setCell(1, 1, "77");
       },
       [] { return Form8->ulozdata(); }},
      {"direction list", "vektrano.hb9", "Nova;JO70PO;210",
       [](const std::string& f) {
         Form20Hooks h;
         h.soubor = platform::joinPath(f, "vektrano.hb9");
         h.obrys = platform::joinPath(f, "vektrano.v4m");
         return openForm20(h);
       },
       [] {
         // The direction list has no save, so a change can reach its file only through closing the
         // window.
         Form20->tabulka()->item(1, 0)->setText(QStringLiteral("Nova"));
         Form20->tabulka()->item(1, 1)->setText(QStringLiteral("JO70PO"));
         Form20->tabulka()->item(1, 2)->setText(QStringLiteral("210"));
       },
       {}},
  };
}

// Missing leaves no file at all. NotReadable writes kOriginal and then makes opening that file
// fail.
enum class Unread { Missing, NotReadable };

class UnreadListFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
    std::filesystem::create_directories(dir_.file("config"));
    // Every message text is recorded. Notices get Ok, and questions get Yes, except the replace
    // question while replaceAnswer_ is false. Replace questions are also counted, so a test can
    // require none or exactly one.
    previous_ = platform::setMessageHandler([this](const platform::Message& m) {
      messages_.push_back(m.text);
      if (m.kind != platform::MessageKind::Question) return platform::Answer::Ok;
      const bool replace = m.text.find(kReplace) != std::string::npos;
      if (replace) ++replaceQuestions_;
      return replace && !replaceAnswer_ ? platform::Answer::No : platform::Answer::Yes;
    });
  }
  void TearDown() override { platform::setMessageHandler(previous_); }

  // The window opened over a file in the given state (NotReadable: the open
  // fails with EACCES, as for root's file of mode 600), after checking that
  // it said so.
  QPointer<QWidget> open(const ListFile& l, Unread state) {
    if (state == Unread::NotReadable) {
      EXPECT_TRUE(platform::writeFileAtomic(dir_.file(l.name), kOriginal));
      // Only the open step of this one file fails, so other files the window touches are read
      // normally.
      faults_.fail(FileStep::Open, EACCES, l.name);
    }
    messages_.clear();
    QPointer<QWidget> w = l.open(dir_.path());
    faults_.clear();  // the window reads only when it opens
    // Exactly one such message shows that the window both noticed the failed read and reported it
    // once.
    EXPECT_TRUE(std::count(messages_.begin(), messages_.end(), kReadError + dir_.file(l.name)) == 1);
    // Cleared so the checks that follow see only the messages and questions caused by closing,
    // editing or saving.
    messages_.clear();
    replaceQuestions_ = 0;
    return w;
  }
  // The QPointer is null if the window already deleted itself on close; only a window still alive
  // is deleted here.
  static void closeAll(QPointer<QWidget> w) {
    if (w) delete w.data();
  }
  std::optional<std::string> file(const ListFile& l) const {
    return platform::readWholeFile(dir_.file(l.name));
  }
  // A file that is absent or cannot be read holds nothing, so the check fails instead of passing
  // on an empty optional.
  static bool holds(const std::optional<std::string>& content, const std::string& text) {
    return content && content->find(text) != std::string::npos;
  }
  // Each case must start with no fault and no file, because the Missing state relies on the file
  // not being there.
  void reset(const ListFile& l) {
    faults_.clear();
    std::filesystem::remove(platform::fsPath(dir_.file(l.name)));
  }

  test::TempDir dir_;
  test::FileFaults faults_;
  std::vector<std::string> messages_;
  bool replaceAnswer_ = true;
  int replaceQuestions_ = 0;
  platform::MessageHandler previous_;
};

TEST_F(UnreadListFiles, ClosedUnchangedWithAnoTheFileKeepsItsBytes) {
  for (const ListFile& l : listFiles())
    for (const Unread state : {Unread::Missing, Unread::NotReadable}) {
      SCOPED_TRACE(std::string(l.what) + (state == Unread::Missing ? " missing" : " not readable"));
      QPointer<QWidget> w = open(l, state);
      ASSERT_TRUE(w);
      EXPECT_TRUE(w->close());
      // Delivers pending deferred deletions, so the QPointer turns null if closing scheduled the
      // window's deletion.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_FALSE(w);
      if (state == Unread::Missing)
        EXPECT_FALSE(platform::fileExists(dir_.file(l.name)));
      else
        EXPECT_EQ(file(l), kOriginal);
      // Closing an unchanged list must not even ask whether to replace the file.
      EXPECT_EQ(replaceQuestions_, 0);
      closeAll(w);
      reset(l);
    }
}

TEST_F(UnreadListFiles, TheSaveButtonOfAnUnchangedListSaysTheFileStaysAsItWas) {
  for (const ListFile& l : listFiles()) {
    if (!l.save) continue;
    SCOPED_TRACE(l.what);
    QPointer<QWidget> w = open(l, Unread::NotReadable);
    // Saving an unchanged list over an unread file reports failure, leaves kOriginal in place, and
    // shows a single notice.
    EXPECT_FALSE(l.save());
    EXPECT_EQ(file(l), kOriginal);
    ASSERT_EQ(messages_.size(), 1u);
    // 9 is the length of "Soubor : ", so this compares the prefix up to the end of the path.
    EXPECT_EQ(messages_[0].substr(0, 9 + dir_.file(l.name).size()), "Soubor : " + dir_.file(l.name));
    EXPECT_NE(messages_[0].find("soubor nebyl uložen"), std::string::npos);
    closeAll(w);
    reset(l);
  }
}

TEST_F(UnreadListFiles, AChangeReplacesAnUnreadFileOnlyAfterTheQuestionNamingIt) {
  for (const ListFile& l : listFiles())
    for (const bool replace : {false, true}) {
      SCOPED_TRACE(std::string(l.what) + (replace ? " replaced" : " kept"));
      replaceAnswer_ = replace;
      QPointer<QWidget> w = open(l, Unread::NotReadable);
      l.edit();
      w->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      // Closing an edited list asks exactly once, whatever the answer.
      EXPECT_EQ(replaceQuestions_, 1);
      const auto asked = std::find_if(messages_.begin(), messages_.end(), [](const std::string& m) {
        return m.find(kReplace) != std::string::npos;
      });
      ASSERT_NE(asked, messages_.end());
      // rfind with position 0 returns 0 only if the text starts with this prefix, which names the
      // file on its first line.
      EXPECT_EQ(asked->rfind("Soubor : " + dir_.file(l.name) + "\r\n", 0), 0u);
      if (replace) {
        // Answered Yes, the window closes and is deleted. Answered No, its state is left
        // unchecked, and closeAll deletes it if it is still alive.
        EXPECT_FALSE(w);
        EXPECT_TRUE(holds(file(l), l.edited)) << file(l).value_or("");
      } else {
        EXPECT_EQ(file(l), kOriginal);
      }
      closeAll(w);
      reset(l);
    }
}

TEST_F(UnreadListFiles, AMissingFileIsCreatedFromAChangeWithoutTheQuestion) {
  for (const ListFile& l : listFiles()) {
    SCOPED_TRACE(l.what);
    QPointer<QWidget> w = open(l, Unread::Missing);
    l.edit();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(replaceQuestions_, 0);
    // A missing file has nothing to lose, so the change is written without the replace question.
    EXPECT_TRUE(holds(file(l), l.edited)) << file(l).value_or("");
    closeAll(w);
    reset(l);
  }
}

}  // namespace
}  // namespace vektrano
