// The list windows whose search sorts the list on its first letter, each on
// a large generated list: the rest of the search text, typed while the sort
// runs (the boxes hidden meanwhile), reaches the box in its order once the
// sort ends, the grid goes to the match of the whole text as when the list
// had been sorted before, and no key edits a cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "core/reference/indexes.h"
#include "core/reference/name_days.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/message.h"
#include "tests/support/temp_dir.h"
#include "windows/call_sign_list_window.h"
#include "windows/name_days_window.h"
#include "windows/town_database_window.h"

namespace vektrano {
namespace {

using platform::fromQString;

// A locator of the row, spread so that no order of the file is the order
// of any search.
std::string locatorOf(unsigned n) {
  std::string l(6, 'A');
  unsigned h = n * 2654435761u;
  l[0] = static_cast<char>('A' + h % 18);
  l[1] = static_cast<char>('A' + (h >> 5) % 18);
  l[2] = static_cast<char>('0' + (h >> 10) % 10);
  l[3] = static_cast<char>('0' + (h >> 14) % 10);
  l[4] = static_cast<char>('A' + (h >> 18) % 24);
  l[5] = static_cast<char>('A' + (h >> 23) % 24);
  return l;
}

std::string callOf(unsigned n) {
  unsigned h = n * 40503u + 7;
  std::string c = "OK" + std::to_string(h % 10);
  for (int i = 0; i < 3; ++i, h /= 26) c += static_cast<char>('A' + (h >> 4) % 26);
  return c;
}

struct Case {
  const char* what;
  int box;           // the search box typed into
  const char* text;  // what the operator types
  bool selects;      // the match is selected; else scrolled to the top
  std::function<ListWindow*(const std::string& folder)> open;
  std::function<void()> close;
};

class ListWindowKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
    std::filesystem::create_directories(dir_.file("config"));
    previous_ = platform::setMessageHandler([](const platform::Message&) { return platform::Answer::No; });
  }
  void TearDown() override { platform::setMessageHandler(previous_); }

  test::TempDir dir_;
  platform::MessageHandler previous_;
};

TEST_F(ListWindowKeys, KeysTypedWhileTheFirstSearchSortsReachTheBoxInOrder) {
  const KeyboardOptions cz{true, false};
  const auto towns = [](const std::string& f) {
    std::string s;
    for (unsigned n = 0; n < 300000; ++n) s += locatorOf(n) + ";Obec " + callOf(n) + "\r\n";
    EXPECT_TRUE(platform::writeFileAtomic(f + "/towns.zr4", s));
    return openForm2(f + "/towns.zr4", [] { return KeyboardOptions{true, false}; }, [] {});
  };
  const auto calls = [](const std::string& f) {
    std::string s;
    for (unsigned n = 0; n < 100000; ++n) s += locatorOf(n) + ";" + callOf(n) + " Petr;1.1.2000\r\n";
    EXPECT_TRUE(platform::writeFileAtomic(f + "/calls.pvk", s));
    TForm3::Hooks hooks;
    hooks.keyboard = [] { return KeyboardOptions{true, false}; };
    return openForm3(f + "/calls.pvk", f, hooks);
  };
  const auto days = [cz](const std::string& f) {
    std::string s;
    for (unsigned n = 0; n < 100000; ++n) {
      const unsigned h = n * 2654435761u;
      char day[8];
      std::snprintf(day, sizeof day, "%02u%02u", 1 + h % 28, 1 + (h >> 8) % 12);
      std::string name = callOf(n).substr(3);
      for (size_t i = 1; i < name.size(); ++i) name[i] = static_cast<char>(name[i] - 'A' + 'a');
      s += std::string(day) + ";" + name + "ka\r\n";
    }
    EXPECT_TRUE(platform::writeFileAtomic(nameDaysPath(f), s));
    return openForm4(f, cz, [] {});
  };
  const Case cases[] = {
      {"towns by locator", 0, "JO70", true, towns, [] { delete Form2.data(); }},
      {"towns by name", 1, "obec ok1c", false, towns, [] { delete Form2.data(); }},
      {"call signs by locator", 0, "JO70", true, calls, [] { delete Form3.data(); }},
      {"call signs by call", 1, "OK1C", false, calls, [] { delete Form3.data(); }},
      {"name days by date", 0, "1203", true, days, [] { delete Form4.data(); }},
      {"name days by name", 1, "abc", false, days, [] { delete Form4.data(); }},
  };
  for (const Case& c : cases) {
    ListWindow* w = c.open(dir_.path());
    ASSERT_TRUE(w) << c.what;
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w)) << c.what;
    QLineEdit* box = w->searchBox(c.box);
    ASSERT_TRUE(box) << c.what;
    box->setFocus();
    const std::vector<Grid::Row> before = w->table().grid().rows();
    // The first letter starts the sort; the rest is typed while it runs,
    // each key to whatever has the focus then.
    bool sorting = false;
    QTimer::singleShot(0, w, [&] {
      sorting = w->sortRunning();
      for (const char* k = c.text + 1; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
    });
    QTest::keyClick(box, c.text[0]);
    ASSERT_TRUE(sorting) << c.what << ": the rest was not typed during the sort";
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->sortRunning(); }, 20000)) << c.what;
    QCoreApplication::processEvents();
    const QString typed = box->text();
    const int current = w->view()->currentIndex().row();
    const int top = w->view()->rowAt(0);
    EXPECT_EQ(QApplication::focusWidget(), box) << c.what;
    EXPECT_FALSE(w->view()->indexWidget(w->view()->currentIndex())) << c.what << ": a cell editor open";
    // No cell changed: the rows are those of the file, in another order.
    std::vector<Grid::Row> a = before, b = w->table().grid().rows();
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_TRUE(a == b) << c.what << ": a cell was edited";

    // The same text typed on the list sorted already.
    box->clear();
    QTest::keyClicks(box, QString::fromLatin1(c.text));
    EXPECT_EQ(fromQString(typed), fromQString(box->text())) << c.what;
    if (c.selects) {
      EXPECT_EQ(current, w->view()->currentIndex().row()) << c.what;
      EXPECT_GE(current, top) << c.what << ": the match is not in sight";
    } else {
      EXPECT_EQ(top, w->view()->rowAt(0)) << c.what;
    }
    c.close();
  }
}

}  // namespace
}  // namespace vektrano
