// The name-day list that ships (data/vektrano.jmn), as the program reads it:
// one record a real day, written as the editor saves it, agreeing with the
// familiar names written at the first start, today's names on a fixed date,
// and a first name found by the name-day search in both modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/base/text.h"
#include "core/reference/indexes.h"
#include "core/reference/list_data.h"
#include "core/reference/name_days.h"
#include "core/search/searches.h"
#include "core/session/startup.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace vektrano {
namespace {

std::string shipped() {
  const auto data = platform::readWholeFile(std::string(VEKTRANO_SOURCE_DIR) + "/data/vektrano.jmn");
  return data.value_or("");
}

std::vector<Grid::Row> rowsOf(const std::string& file) {
  std::vector<Grid::Row> rows;
  forEachFileLine(file, [&](std::string_view line) {
    Grid::Row row;
    splitNameLine(line, row);
    rows.push_back(row);
  });
  return rows;
}

TEST(ShippedNameDays, EveryRecordIsARealDayAsTheEditorSavesIt) {
  const std::string file = shipped();
  ASSERT_FALSE(file.empty());
  // Code page 1250, every line ended by CR LF.
  for (size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && file[at - 1] == '\r') << "line end at byte " << at;
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");

  const std::vector<Grid::Row> rows = rowsOf(file);
  const int daysIn[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::set<std::string> keys;
  std::string written;
  for (const Grid::Row& row : rows) {
    const std::string& key = row.at(0);
    ASSERT_EQ(key.size(), 4u) << key;
    ASSERT_TRUE(std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) << key;
    const int day = std::stoi(key.substr(0, 2)), month = std::stoi(key.substr(2, 2));
    ASSERT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= daysIn[month - 1]) << key;
    EXPECT_FALSE(row.at(1).empty()) << key;
    EXPECT_EQ(row.at(1).find(' '), std::string::npos) << key << ": one name a record";
    keys.insert(key);
    const auto record = nameDayRecord(row);
    ASSERT_TRUE(record);
    written += (*record)[0] + ";" + (*record)[1] + "\r\n";
  }
  EXPECT_LE(keys.size(), 366u);
  EXPECT_GE(keys.size(), 350u);  // all but the few days of a holiday alone
  EXPECT_EQ(written, file) << "not as the editor writes it";
  // In the editor's order: by the names.
  for (size_t i = 1; i < rows.size(); ++i)
    EXPECT_LE(compareListText(rows[i - 1][1], rows[i][1]), 0) << rows[i][1];
}

// The five pairs a first start writes pass the familiar-names check against
// the list: each calendar name stands in it as a whole names field.
TEST(ShippedNameDays, TheDefaultFamiliarNamesPassTheCheck) {
  std::string syn;
  for (const VychoziSoubor& f : vychoziSoubory())
    if (f.pripona == ".syn") syn = f.obsah;
  const std::vector<Grid::Row> pairs = rowsOf(syn);
  ASSERT_EQ(pairs.size(), 5u);
  EXPECT_TRUE(checkFamiliarNames(pairs, calendarNames(shipped())).empty());
}

TEST(ShippedNameDays, TodaysNamesOnFixedDates) {
  const std::string file = shipped();
  struct Case {
    int day, month;
    std::string names;
  } cases[] = {
      {14, 3, "14.03-Matylda\r\n14.03-Rút\r\n"},
      {24, 12, "24.12-Adam\r\n24.12-Eva\r\n"},
      {29, 2, "29.02-Horymír\r\n"},
      {28, 9, "28.09-Václav\r\n"},
      {1, 1, ""},  // the New Year's holiday has no name
  };
  for (const Case& c : cases)
    EXPECT_EQ(textDnesSvatek(file, "vektrano.jmn", c.day, c.month),
              "Dnes má svátek :\r\n\r\n" + c.names)
        << c.day << "." << c.month;
}

TEST(ShippedNameDays, TheNameDaySearchFindsAFirstName) {
  test::TempDir dir;
  const DatabaseFiles files = DatabaseFiles::beside(dir.path());
  ASSERT_TRUE(platform::writeFileAtomic(files.jmn, shipped()));
  struct Quiet : IndexObserver {
    void setProcessPriority(platform::ProcessPriority) override {}
  } window;
  Indexes indexes(dir.path(), window);
  ASSERT_TRUE(indexes.jmnIDX(files));
  ReIndexaceOptions options;
  options.MenuRam = true;
  options.today = {2026, 12, 20};
  indexes.ReIndexace(files, options);
  for (bool memory : {false, true}) {
    SearchEnvironment env;
    env.MenuRam = memory;
    env.prefixes = indexes.prefixes();
    env.SGsvatky = indexes.SGsvatky.get();
    env.synonyms = std::make_shared<TabulkaSynonym>();
    std::vector<std::string> out;
    runSearch(makeSearchInput({SearchKind::Jmena, "Eva", ""}, env),
              [&](std::string_view l) { out.emplace_back(l); });
    bool found = false;
    for (const std::string& line : out) found |= line.rfind("24.12-Eva", 0) == 0;
    EXPECT_TRUE(found) << (memory ? "memory: " : "files: ") << testing::PrintToString(out);
  }
}

}  // namespace
}  // namespace vektrano
