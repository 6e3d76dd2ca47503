/*
 * Reads, checks and writes the name-day and familiar-name lists. splitNameLine is the field rule
 * that turns a line into two cells, and nameDayRecord and familiarNameRecord are the record rules
 * that write rows back. calendarNames pulls the names field of each name-day line for
 * checkFamiliarNames, which checks the familiar-name rows against it and against each other.
 * synonymTableOf builds the synonym table from the rows, and textDnesSvatek picks one day's lines
 * from a name-day file.
 */
#include "core/reference/name_days.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "core/base/text.h"
#include "core/reference/list_data.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace vektrano {

std::string nameDaysPath(const std::string& programFolder) {
  return platform::dataFile(programFolder, ".jmn");
}

std::string familiarNamesPath(const std::string& programFolder) {
  return platform::dataFile(programFolder, ".syn");
}

// Cells are not cleared first: a line without ";" leaves whatever the row held, which is the empty
// cells ListTable::read hands in.
void splitNameLine(std::string_view line, Grid::Row& row) {
  row.resize(2);
  for (size_t at = line.find(';'); at != std::string_view::npos; at = line.find(';')) {
    row[0] = std::string(line.substr(0, at));
    line.remove_prefix(at + 1);
    row[1] = std::string(line);
  }
}

std::optional<std::vector<std::string>> nameDayRecord(const Grid::Row& row) {
  // row.at throws for a row of fewer than two cells.
  return std::vector<std::string>{row.at(0), upravvolacku(row.at(1))};
}

bool isBlankNameRow(const Grid::Row& row) {
  return upravvolacku(row.at(0)).empty() && upravvolacku(row.at(1)).empty();
}

std::optional<std::vector<std::string>> familiarNameRecord(const Grid::Row& row) {
  if (isBlankNameRow(row)) return std::nullopt;
  return std::vector<std::string>{row.at(0), upravvolacku(row.at(1))};
}

std::vector<std::string> calendarNames(std::string_view nameDayFile) {
  std::vector<std::string> out;
  for (const std::string& line : splitFileLines(nameDayFile)) {
    const size_t last = line.rfind(';');
    out.push_back(upravvolacku(last == std::string::npos ? line : line.substr(last + 1)));
  }
  return out;
}

bool noNameDays(const std::vector<std::string>& calendar) {
  return std::all_of(calendar.begin(), calendar.end(), [](const std::string& n) { return n.empty(); });
}

std::vector<NameCheckError> checkFamiliarNames(const std::vector<Grid::Row>& rows,
                                               const std::vector<std::string>& calendar) {
  const std::unordered_set<std::string> names(calendar.begin(), calendar.end());
  const bool judge = !noNameDays(calendar);
  std::vector<NameCheckError> errors;
  // Indexed by row; blank rows keep an empty entry but are left out of order below, so they never
  // form a pair.
  std::vector<std::string> familiar(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    if (isBlankNameRow(rows[i])) continue;
    const std::string left = upravvolacku(rows[i].at(0));
    familiar[i] = upravvolacku(rows[i].at(1));
    if (!judge) continue;
    const int r = static_cast<int>(i);
    // An empty calendar name would match an empty names field and give a
    // pair that replaces the familiar name by nothing.
    if (left.empty() || !names.count(left))
      errors.push_back({NameCheckError::Kind::NotInCalendar, r});
    if (names.count(familiar[i])) errors.push_back({NameCheckError::Kind::FamiliarInCalendar, r});
  }
  std::vector<size_t> order;
  for (size_t i = 0; i < rows.size(); ++i)
    if (!isBlankNameRow(rows[i])) order.push_back(i);
  // stable_sort keeps row order among equal names, so each pair comes out row before other: rows
  // 1, 4 and 6 named alike give (1,4), (1,6) and (4,6).
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return familiar[a] < familiar[b]; });
  std::vector<NameCheckError> repeats;
  for (size_t from = 0; from < order.size();) {
    size_t to = from + 1;
    while (to < order.size() && familiar[order[to]] == familiar[order[from]]) ++to;
    // Rows of one name stand in row order: every pair of them, row before other.
    for (size_t j = from; j < to; ++j)
      for (size_t k = j + 1; k < to; ++k)
        repeats.push_back(
            {NameCheckError::Kind::Repeated, static_cast<int>(order[j]), static_cast<int>(order[k])});
    from = to;
  }
  // The repeats are then reported by their first row, then by their later one.
  std::sort(repeats.begin(), repeats.end(), [](const NameCheckError& a, const NameCheckError& b) {
    return a.row != b.row ? a.row < b.row : a.other < b.other;
  });
  errors.insert(errors.end(), repeats.begin(), repeats.end());
  return errors;
}

int familiarPairCount(const std::vector<Grid::Row>& rows) {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                        [](const Grid::Row& r) { return !isBlankNameRow(r); }));
}

std::optional<TabulkaSynonym> synonymTableOf(const std::vector<Grid::Row>& rows) {
  TabulkaSynonym t;
  for (const Grid::Row& row : rows) {
    if (isBlankNameRow(row)) continue;
    // The first pair the table refuses gives nothing at all, not a partial table.
    if (!t.add(row.at(0), row.at(1))) return std::nullopt;
  }
  return t;
}

}  // namespace vektrano

namespace vektrano {

std::string textDnesSvatek(const std::optional<std::string>& nameDayFile, const std::string& path,
                           int day, int month) {
  std::string text = "Dnes má svátek :\r\n\r\n";
  if (!nameDayFile) return text + platform::pathText(path) + " nenalezen.";
  char key[8];
  // The %100 keeps each number to two digits and a sign, so the key fits key; find looks for it
  // anywhere in the line, not only at its start.
  std::snprintf(key, sizeof key, "%02d%02d;", day % 100, month % 100);
  for (std::string line : splitFileLines(*nameDayFile)) {
    if (line.find(key) == std::string::npos) continue;
    // 0112;Jan -> 01.12-Jan
    if (line.size() > 4) line.erase(4, 1);
    // The "-" goes in before the ".", so position 4 still counts in the text without the dot.
    line.insert(std::min<size_t>(4, line.size()), "-");
    line.insert(std::min<size_t>(2, line.size()), ".");
    text += line + "\r\n";
  }
  return text;
}

}  // namespace vektrano
