/*
 * Holds the data side of a list window: byte-order text comparison, the "field;field" line format,
 * ListTable, which sorts its grid in place and builds its deletes, duplicate stepping and search
 * on that sort, and UnreadFile, which guards a save after a failed read. sort records sortKey_, so
 * ensureSorted sorts again only when the key changes, and read forgets it. deleteRows marks rows,
 * sorts on mainKey and lets removeMarked erase them from the back. read and write report to
 * unread_, which mayWrite consults.
 */
#include "core/reference/list_data.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"
#include "platform/message.h"

namespace vektrano {

// The common prefix decides first, then the shorter text sorts first: "ab" against "abc" returns
// -1. memcmp is skipped when a text is empty, because an empty view's data pointer may be null.
int compareListText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  // memcmp compares as unsigned char, which is the order wanted here.
  const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// "A;B;C" with cols 2 gives "A" and "B;C"; "A" with cols 3 gives "A", "", "". A cols of 0 or less
// gives an empty row.
Grid::Row splitListLine(std::string_view line, int cols) {
  Grid::Row row(std::max(cols, 0));
  if (cols <= 0) return row;
  std::string_view rest = line;
  bool more = true;
  for (int c = 0; c < cols - 1 && more; ++c) {
    const size_t at = rest.find(';');
    if (at == std::string_view::npos) {
      row[c] = std::string(rest);
      more = false;
    } else {
      row[c] = std::string(rest.substr(0, at));
      rest.remove_prefix(at + 1);
    }
  }
  // The rest lands in the last cell only when every earlier cell found its ";"; otherwise it
  // already went into an earlier cell. With cols 1 the loop is skipped and the whole line lands
  // here.
  if (more) row[cols - 1] = std::string(rest);
  return row;
}

std::string listCellForFile(std::string_view cell) {
  std::string out(cell);
  for (char& ch : out) {
    if (ch == ';') ch = ',';
    else if (ch == '\r' || ch == '\n') ch = ' ';
  }
  return out;
}

ListTable::ListTable(int cols) : grid_(cols, 1) {}

void ListTable::setRowCount(int n) { grid_.setRowCount(std::max(n, 1)); }

// An out-of-range column gives an empty key, which sorts before every non-empty one.
ListTable::Key ListTable::cellKey(int col) {
  return [col](const Grid::Row& row) {
    return col >= 0 && col < static_cast<int>(row.size()) ? row[col] : std::string();
  };
}

std::string ListTable::keyOf(int key, const Grid::Row& row) const {
  // An unknown key number or an empty key function gives every row the same empty key, and the
  // sort then moves no row.
  if (key < 0 || key >= keyCount() || !keys_[key]) return {};
  return keys_[key](row);
}

void ListTable::sort(int key) {
  // progress_ may let events run; a sort asked for from there returns at once instead of
  // reordering rows under the running one.
  if (sorting_) return;
  sorting_ = true;
  if (sortObserver_) sortObserver_(true);
  auto& rows = grid_.rows();
  const int n = static_cast<int>(rows.size());
  // Keys are pure functions of their rows, so they are computed once and
  // moved with the rows instead of afresh for every comparison.
  std::vector<std::string> keys(n);
  for (int i = 0; i < n; ++i) keys[i] = keyOf(key, rows[i]);
  // Gaps halve from n down to 1: 5 rows take passes 5, 2, 1, and the first pass moves nothing
  // since i starts at n. With no rows no pass and no progress call runs.
  for (int gap = n; gap >= 1; gap /= 2) {
    for (int i = gap; i < n; ++i) {
      Grid::Row kept = std::move(rows[i]);
      std::string k = std::move(keys[i]);
      int j = i - gap;
      while (j >= 0 && compareListText(keys[j], k) > 0) {
        rows[j + gap] = std::move(rows[j]);
        keys[j + gap] = std::move(keys[j]);
        j -= gap;
      }
      rows[j + gap] = std::move(kept);
      keys[j + gap] = std::move(k);
    }
    if (progress_) progress_(gap);
  }
  sortKey_ = key;
  sorting_ = false;
  grid_.notifyReset();
  if (sortObserver_) sortObserver_(false);
}

void ListTable::ensureSorted(int key) {
  if (sortKey_ != key) sort(key);
}

int ListTable::addRow() {
  grid_.setRowCount(grid_.rowCount() + 1);
  return grid_.rowCount() - 1;
}

int ListTable::removeMarked(int count, const std::vector<int>& markCols, const std::string& mark) {
  // The marked rows stand at the end after the sort; they are looked for
  // rather than assumed, so that an ordinary row is never dropped.
  auto& rows = grid_.rows();
  int removed = 0;
  for (int r = static_cast<int>(rows.size()) - 1; r >= 0 && removed < count; --r) {
    // A row counts as marked only when every one of markCols holds mark; an empty markCols would
    // match every row, which deleteRows rules out first.
    const bool marked = std::all_of(markCols.begin(), markCols.end(), [&](int c) {
      return c >= 0 && c < grid_.colCount() && rows[r][c] == mark;
    });
    if (!marked) continue;
    rows.erase(rows.begin() + r);
    ++removed;
  }
  if (rows.empty()) rows.emplace_back(grid_.colCount());
  grid_.notifyReset();
  return removed;
}

int ListTable::deleteRow(int row, const std::vector<int>& markCols, const std::string& mark,
                         int mainKey) {
  const int n = rowCount();
  // An index outside the list deletes nothing and comes back clamped into range as the selection.
  if (row < 0 || row >= n) return std::clamp(row, 0, n - 1);
  // The last row needs no sort: it is cleared and the count cut, leaving the sort key as it was.
  if (row == n - 1) {
    grid_.clearRow(row);
    setRowCount(n - 1);
    return rowCount() - 1;
  }
  deleteRows({row}, markCols, mark, mainKey);
  return std::min(row, rowCount() - 1);
}

int ListTable::deleteRows(const std::vector<int>& rows, const std::vector<int>& markCols,
                          const std::string& mark, int mainKey) {
  // While a sort runs, sort() would return at once and leave marked rows in place, so nothing is
  // marked then.
  if (sorting_ || markCols.empty()) return 0;
  int marked = 0;
  for (int r : rows) {
    if (r < 0 || r >= rowCount()) continue;
    for (int c : markCols)
      if (c >= 0 && c < grid_.colCount()) grid_.rows()[r][c] = mark;
    ++marked;
  }
  if (marked == 0) return 0;
  sort(mainKey);
  return removeMarked(marked, markCols, mark);
}

ListTable::DuplicateStep ListTable::nextDuplicate(int key, const DuplicateTest& test) {
  ensureSorted(key);
  const auto& rows = grid_.rows();
  const int n = rowCount();
  // The cursor stays on the second row of the pair found, so that row can pair with the next: with
  // only rows 2, 3 and 4 alike, calls from cursor 0 return 2, then 3, then {false, -1} with the
  // cursor back at 0.
  int k = std::max(dupCursor_, 0);
  while (k < n - 1 && !test(rows[k], rows[k + 1])) ++k;
  if (k < n - 1) {
    dupCursor_ = k + 1;
    return {true, k};
  }
  dupCursor_ = 0;
  return {};
}

int ListTable::find(int key, int col, const std::string& text, Match match) {
  ensureSorted(key);
  if (text.empty()) return 0;
  const int n = rowCount();
  for (int r = 0; r < n; ++r) {
    const std::string& cell = grid_.cell(r, col);
    const bool hit = match == Match::Contains ? cell.find(text) != std::string::npos
                                              : cell.compare(0, text.size(), text) == 0;
    if (hit) return r;
  }
  return n - 1;
}

bool ListTable::read(const std::string& path, const FieldRule& rule) {
  const auto content = platform::readWholeFile(path);
  if (!content) {
    // The grid stays as it was, and its content as a save would write it is kept, so a later save
    // can tell whether anything changed since.
    unread_.noteRead(false, fileContent());
    return false;
  }
  const int cols = grid_.colCount();
  std::vector<Grid::Row> rows;
  for (const std::string& line : splitFileLines(*content)) {
    if (rule) {
      Grid::Row row(cols);
      // The rule gets cols empty cells; the resize restores that width whatever the rule did to
      // the row.
      rule(line, row);
      row.resize(cols);
      rows.push_back(std::move(row));
    } else {
      rows.push_back(splitListLine(line, cols));
    }
  }
  if (rows.empty()) rows.emplace_back(cols);
  grid_.rows() = std::move(rows);
  // The rows are now in file order, so the old sort and duplicate cursor no longer hold.
  sortKey_ = kNoKey;
  dupCursor_ = 0;
  grid_.notifyReset();
  unread_.noteRead(true, {});
  return true;
}

std::string ListTable::fileContent(const RecordRule& rule) const {
  std::string out;
  for (const Grid::Row& row : grid_.rows()) {
    std::optional<std::vector<std::string>> fields;
    if (rule) fields = rule(row);
    else fields = row;
    if (!fields) continue;
    for (size_t i = 0; i < fields->size(); ++i) {
      if (i) out += ';';
      out += listCellForFile((*fields)[i]);
    }
    out += "\r\n";
  }
  return out;
}

bool ListTable::write(const std::string& path, const RecordRule& rule,
                      const std::string& backupPath) {
  if (!platform::writeFileAtomic(path, fileContent(rule), backupPath)) return false;
  unread_.noteWritten();
  return true;
}

UnreadFile::Verdict ListTable::mayWrite(const std::string& path) const {
  // The default fileContent() is the same form noteRead was given, so the comparison is like for
  // like.
  return unread_.failed() ? unread_.check(path, fileContent()) : UnreadFile::Verdict::Write;
}

void UnreadFile::noteRead(bool ok, std::string shown) {
  failed_ = !ok;
  shown_ = ok ? std::string() : std::move(shown);
}

void UnreadFile::noteWritten() {
  failed_ = false;
  shown_.clear();
}

UnreadFile::Verdict UnreadFile::check(const std::string& path, const std::string& content) const {
  if (!failed_) return Verdict::Write;
  if (content == shown_) return Verdict::Unchanged;
  // A file missing when read and still missing: nothing to lose.
  if (!platform::fileExists(path) && !platform::dirExists(path)) return Verdict::Write;
  return platform::askYesNo(replaceQuestion(path), false, {}, platform::QuestionIcon::Warning)
             ? Verdict::Write
             : Verdict::Declined;
}

std::string UnreadFile::replaceQuestion(const std::string& path) {
  return "Soubor : " + platform::pathText(path) +
         "\r\n\r\nse nepodařilo přečíst, okno proto neukazuje jeho obsah. Uložením bude soubor "
         "nahrazen tím, co je nyní v okně, a to, co v něm stojí, se ztratí.\r\n\r\n"
         "Nahradit soubor ?";
}

std::string UnreadFile::unchangedMessage(const std::string& path) {
  return "Soubor : " + platform::pathText(path) +
         "\r\n\r\nse nepodařilo přečíst a v okně není nic změněno : soubor nebyl uložen a "
         "zůstává, jak byl.";
}

}  // namespace vektrano
