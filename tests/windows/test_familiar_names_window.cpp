/*
 * Tests for the familiar-names window (TForm16), whose grid pairs calendar names on the left with
 * familiar names on the right. The fixture writes a small name-days calendar and records every
 * message; questions get answer_ and all other messages get Ok. open() writes the list file when
 * given content, records the reindex and synonyms callbacks in calls_ in the order they fire, and
 * keeps the last synonym table. It also swaps the blink wait for a hook that records the
 * highlighted cell instead of sleeping. Tests then run the check, saveList and close, and compare
 * messages, blinks, the file and the callbacks.
 */
#include "windows/familiar_names_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>

#include "core/reference/name_days.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/message.h"
#include "tests/support/temp_dir.h"

namespace vektrano {
namespace {

using platform::fromQString;

// The calendar the check compares the left column against. Ema is in it, so Ema on the right is a
// fault; Honza is not, so Honza on the left is one.
const char* const kNameDays =
    "2809;Václav\r\n0401;Karel\r\n2805;Emil a Vilém\r\n2906;Petr\r\n0811;Ema\r\n";
// Expected message texts, compared whole: left name not in the calendar, right name in the
// calendar, repeated familiar name, check failed, and save refused.
const std::string kLeftMissing =
    "Vysvícený řádek v levém sloupci neobsahuje jméno ze seznamu Svátků, ale jiná zde být nesmí "
    "!!!";
const std::string kRightInCalendar =
    "Vysvícený řádek v pravém sloupci obsahuje jméno ze seznamu Svátků, sem mají přijít jen "
    "jména Zdomácnělá !!!";
const std::string kRepeated = "Vysvícené řádky - Ve sloupci se toto jméno opakuje !!!";
const std::string kCheckFailed =
    "Při kontrole byly nalezeny chyby !!! \r\nPo jejich odstranění proveď kontrolu kliknutím na "
    "nejdelší tlačítko ...";
const std::string kSaveRefused = "CHYBA !!! Proveď kontrolu kliknutím na nejdelší tlačítko ...";

class Form16Test : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
    std::filesystem::create_directories(dir_.file("config"));
    path_ = familiarNamesPath(dir_.path());
    ASSERT_TRUE(platform::writeFileAtomic(nameDaysPath(dir_.path()), kNameDays));
    previous_ = platform::setMessageHandler([this](const platform::Message& m) {
      messages_.push_back(m.text);
      // Only questions use answer_, so a test can switch between Yes and No before a close or a
      // save.
      return m.kind == platform::MessageKind::Question ? answer_ : platform::Answer::Ok;
    });
  }
  void TearDown() override {
    platform::setMessageHandler(previous_);
    delete Form16.data();
  }
  // content: the familiar-name file, none when empty.
  TForm16* open(const std::string& content) {
    // With empty content no file is written, so the window reads whatever is at path_, or nothing.
    if (!content.empty()) {
      EXPECT_TRUE(platform::writeFileAtomic(path_, content));
    }
    TForm16* w = openForm16(
        dir_.path(), [this] { calls_.push_back("reindex"); },
        [this](const TabulkaSynonym& t) {
          calls_.push_back("synonyms");
          table_ = t;
        });
    // Each wait is 100 ms and records the current cell. lockedWhileBlinking_ stays true only if,
    // at every blink, both buttons are disabled and close() is refused.
    w->setBlinkWait([this, w](int ms) {
      EXPECT_EQ(ms, 100);
      const QModelIndex i = w->view()->currentIndex();
      blinks_.emplace_back(i.row(), i.column());
      lockedWhileBlinking_ = lockedWhileBlinking_ && !w->addButton()->isEnabled() &&
                             !w->checkButton()->isEnabled() && !w->close();
    });
    return w;
  }
  // One fault blinks five times between its two cells, so it gives ten entries: a, b, a, b and so
  // on.
  std::vector<std::pair<int, int>> blinksOf(std::pair<int, int> a, std::pair<int, int> b) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < 5; ++i) out.insert(out.end(), {a, b});
    return out;
  }

  test::TempDir dir_;
  std::string path_;
  std::vector<std::string> messages_, calls_;
  std::vector<std::pair<int, int>> blinks_;
  bool lockedWhileBlinking_ = true;
  TabulkaSynonym table_;
  platform::Answer answer_ = platform::Answer::No;
  platform::MessageHandler previous_;
};

TEST_F(Form16Test, ASoundListIsSavedAndRefillsTheTableBeforeTheReindex) {
  // The content mixes CRLF and bare LF endings, and Václav appears twice; the title counts the 4
  // pairs.
  TForm16* w = open("Václav;Vašek\r\nKarel;Karlík\r\nPetr;péťa\nVáclav;Venca\r\n");
  EXPECT_EQ(fromQString(w->windowTitle()),
            "Správa seznamu Zdomácnělých jmen : [4] Vlevo jména z Kalendáře, vpravo Zdomácnělá");
  EXPECT_EQ(w->table().grid().row(0), (Grid::Row{"Karel", "Karlík"}));  // sorted on opening
  EXPECT_EQ(w->table().grid().row(1), (Grid::Row{"Petr", "péťa"}));
  EXPECT_TRUE(w->duplicatesButton()->isHidden());
  // On top of the main window; it opens 450 wide and 280 high.
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  w->show();
  EXPECT_EQ(w->size(), QSize(450, 280));

  w->checkButton()->click();
  EXPECT_EQ(messages_, std::vector<std::string>{"Kontrola proběhla úspěšně ... "});
  EXPECT_TRUE(blinks_.empty());

  ASSERT_TRUE(w->saveList());
  // The save writes every line with CRLF in sorted order and capitalises the familiar name: "péťa"
  // becomes "Péťa".
  EXPECT_EQ(*platform::readWholeFile(path_),
            "Karel;Karlík\r\nPetr;Péťa\r\nVáclav;Vašek\r\nVáclav;Venca\r\n");
  // The synonym table is refilled before the reindex runs, so the reindex sees the new pairs.
  EXPECT_EQ(calls_, (std::vector<std::string>{"synonyms", "reindex"}));
  ASSERT_EQ(table_.PocetSynonym(), 4);
  EXPECT_EQ(table_.pary()[1].kanonicke, "Petr");
  // Familiar names are stored in upper case without diacritics, and Synonymuj maps "Venca" to the
  // calendar name "VACLAV".
  EXPECT_EQ(table_.pary()[1].domacke, "PETA");
  EXPECT_EQ(Synonymuj("Venca", table_), "VACLAV");
  // A successful save adds no message to the one from the check.
  EXPECT_EQ(messages_.size(), 1u);
  QCoreApplication::processEvents();
  // After the save and the queued events, there is nothing left to save.
  EXPECT_FALSE(w->saveButton()->isEnabled());
}

TEST_F(Form16Test, EachFaultIsShownAndBlinksAndTheSaveIsRefused) {
  const std::string content = "Karel;Karlík\r\nHonza;Jenda\r\nPetr;Ema\r\nVáclav;karlík\r\n";
  TForm16* w = open(content);
  // Sorted: Honza/Jenda, Karel/Karlík, Petr/Ema, Václav/karlík.
  w->checkButton()->click();
  EXPECT_EQ(messages_,
            (std::vector<std::string>{kLeftMissing, kRightInCalendar, kRepeated, kCheckFailed}));
  // One fault blinks in each order: Honza on row 0 (right cell, then left), Ema on row 2 (left,
  // then right), and the repeat of "Karlík" and "karlík" (row 3, then row 1). The repeat matches
  // despite the different case.
  auto expected = blinksOf({0, 1}, {0, 0});
  for (auto part : {blinksOf({2, 0}, {2, 1}), blinksOf({3, 1}, {1, 1})})
    expected.insert(expected.end(), part.begin(), part.end());
  EXPECT_EQ(blinks_, expected);
  EXPECT_TRUE(lockedWhileBlinking_);
  // The buttons are enabled again once the blinking ends.
  EXPECT_TRUE(w->addButton()->isEnabled());
  EXPECT_TRUE(w->checkButton()->isEnabled());

  messages_.clear();
  // saveList runs the same check and ends with the refusal message; the file and the callbacks
  // stay untouched.
  EXPECT_FALSE(w->saveList());
  EXPECT_EQ(messages_,
            (std::vector<std::string>{kLeftMissing, kRightInCalendar, kRepeated, kSaveRefused}));
  EXPECT_EQ(*platform::readWholeFile(path_), content);
  EXPECT_TRUE(calls_.empty());

  // Yes cannot save a faulty list: the window stays with its rows; No closes.
  answer_ = platform::Answer::Yes;
  // Yes tries to save, the save fails, and the close is refused; No closes without saving.
  EXPECT_FALSE(w->close());
  answer_ = platform::Answer::No;
  EXPECT_TRUE(w->close());
  EXPECT_EQ(*platform::readWholeFile(path_), content);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(Form16Test, AnEmptyListPassesAndSavesNoPairs) {
  // A pair preset in table_ shows that the save hands over an empty table rather than leaving the
  // old one.
  table_.add("Jan", "Honza");
  TForm16* w = open("\r\n");
  ASSERT_TRUE(w->saveList());
  EXPECT_EQ(*platform::readWholeFile(path_), "");
  EXPECT_EQ(table_.PocetSynonym(), 0);
  EXPECT_EQ(calls_, (std::vector<std::string>{"synonyms", "reindex"}));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Form16Test, AListLongerThanTheTableIsNotSaved) {
  std::string content;
  // kMax + 1 rows, one over the limit; the refusal message carries "200".
  for (int i = 0; i <= TabulkaSynonym::kMax; ++i) content += "Václav;Venca" + std::to_string(i) + "\r\n";
  TForm16* w = open(content);
  EXPECT_FALSE(w->saveList());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("200"), std::string::npos);
  EXPECT_EQ(*platform::readWholeFile(path_), content);
  EXPECT_TRUE(calls_.empty());
}

// Far over the table's 200 pairs: both the check and the save say so at
// once, before any sort or comparison, and the file stays.
TEST_F(Form16Test, AListFarOverTheLimitIsRefusedAtOnce) {
  std::string content;
  // Fifty thousand rows are loaded in full. The check and the save each report the limit and the
  // count at once, with no blinks.
  for (int i = 0; i < 50000; ++i) content += "Václav;Venca" + std::to_string(i) + "\r\n";
  TForm16* w = open(content);
  ASSERT_EQ(w->table().grid().rowCount(), 50000);
  w->checkButton()->click();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("nejvýše 200"), std::string::npos);
  EXPECT_NE(messages_[0].find("50000"), std::string::npos);
  EXPECT_NE(messages_[0].find("kontrola nebyla provedena"), std::string::npos);
  messages_.clear();
  EXPECT_FALSE(w->saveList());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("nic nebylo uloženo"), std::string::npos);
  EXPECT_TRUE(blinks_.empty());
  EXPECT_EQ(*platform::readWholeFile(path_), content);
  EXPECT_TRUE(calls_.empty());
}

// A full list with repeats: every pair of rows with one familiar name is
// shown once, row before other, each blinking between its two rows.
TEST_F(Form16Test, RepeatsOfAFullListAreFoundPairByPair) {
  std::string content;
  // Names V0..V98 twice, V99 once, V0 a third time: 98 + 3 pairs.
  for (int i = 0; i < 199; ++i) content += "Václav;V" + std::to_string(i / 2) + "\r\n";
  content += "Václav;V0\r\n";
  TForm16* w = open(content);
  w->checkButton()->click();
  ASSERT_EQ(messages_.size(), 102u);
  for (size_t i = 0; i + 1 < messages_.size(); ++i) EXPECT_EQ(messages_[i], kRepeated);
  EXPECT_EQ(messages_.back(), kCheckFailed);
  ASSERT_EQ(blinks_.size(), 101u * 10);
  const Grid& g = w->table().grid();
  std::vector<std::pair<int, int>> pairs;  // (row, later row) as reported
  for (size_t b = 0; b < blinks_.size(); b += 10) {
    // Each report blinks the later row first, then the earlier one.
    const int later = blinks_[b].first, row = blinks_[b + 1].first;
    EXPECT_LT(row, later);
    EXPECT_EQ(g.cell(row, 1), g.cell(later, 1));
    pairs.emplace_back(row, later);
  }
  // Reports come in ascending (row, later row) order, and none repeats.
  EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
  const std::set<std::pair<int, int>> distinct(pairs.begin(), pairs.end());
  EXPECT_EQ(distinct.size(), 101u);
}

// No name days to judge by (none ship): the check says so, looks only for
// repeated familiar names, and the save goes on. A list that exists but
// cannot be read is reported as well.
TEST_F(Form16Test, WithoutNameDaysTheCheckSaysSoAndTheSaveGoesOn) {
  const std::string kNoNameDays =
      "Seznam svátků neobsahuje žádná jména, jména vlevo proto nelze porovnat s kalendářem.\r\n"
      "\r\nKontrola opakování zdomácnělých jmen proběhla úspěšně ... ";
  const std::string readError = "Chyba I/O při čtení souboru : " + nameDaysPath(dir_.path());
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> nameDays;
    std::vector<std::string> check;  // the messages of the check button
  } cases[] = {
      {"missing", [](const std::string& p) { std::filesystem::remove(p); }, {kNoNameDays}},
      {"empty", [](const std::string& p) { platform::writeFileAtomic(p, ""); }, {kNoNameDays}},
      {"blank lines", [](const std::string& p) { platform::writeFileAtomic(p, "0101;\r\n\r\n"); },
       {kNoNameDays}},
      {"unreadable",
       [](const std::string& p) {
         std::filesystem::remove(p);
         std::filesystem::create_directories(p);
       },
       {readError, kNoNameDays}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all, because the previous case may have left a directory there.
    std::filesystem::remove_all(nameDaysPath(dir_.path()));
    c.nameDays(nameDaysPath(dir_.path()));
    TForm16* w = open("Václav;Vašek\r\nKarel;Karlík\r\n");
    messages_.clear();
    calls_.clear();
    w->checkButton()->click();
    EXPECT_EQ(messages_, c.check);
    EXPECT_TRUE(blinks_.empty());
    ASSERT_TRUE(w->saveList());
    EXPECT_EQ(*platform::readWholeFile(path_), "Karel;Karlík\r\nVáclav;Vašek\r\n");
    EXPECT_EQ(calls_, (std::vector<std::string>{"synonyms", "reindex"}));
    EXPECT_EQ(Synonymuj("Vašek", table_), "VACLAV");

    // A repeated familiar name is still an error.
    w->table().grid().setRow(1, {"Václav", "Karlík"});
    messages_.clear();
    EXPECT_FALSE(w->saveList());
    EXPECT_EQ(messages_.back(), kSaveRefused);
    // Each case opens its own window, so this one is deleted and its blinks are cleared.
    delete Form16.data();
    blinks_.clear();
  }
}

TEST_F(Form16Test, FileErrors) {
  // A familiar-name list that can neither be read nor written: the table
  // stays as the file is, the indexes are checked all the same.
  std::filesystem::remove(path_);
  // A directory at the list path makes both reading and writing it fail.
  std::filesystem::create_directories(path_);
  messages_.clear();
  TForm16* w = open({});
  EXPECT_EQ(messages_, std::vector<std::string>{"Chyba I/O při čtení souboru : " + path_});
  w->table().grid().setRow(0, {"Václav", "Vašek"});
  // Yes answers the question about replacing the file that could not be read.
  answer_ = platform::Answer::Yes;  // replace what could not be read
  EXPECT_FALSE(w->saveList());
  EXPECT_EQ(messages_.back(), "Chyba I/O při ukládání souboru : " + path_);
  // The failed write skips the synonym callback, but the reindex still runs.
  EXPECT_EQ(calls_, std::vector<std::string>{"reindex"});
  EXPECT_EQ(w->table().grid().row(0), (Grid::Row{"Václav", "Vašek"}));
}

}  // namespace
}  // namespace vektrano
