/*
 * Turns the text of a ";"-separated log into a LogView. parseLog splits it into lines and fills
 * one grid row per line from fields 1..8. It takes field 0 as the own locator, collects the title
 * line's fields 9..21 as labelled description lines, and sums km and missing locators over the
 * contact lines. nactidata is the entry point: it reads the file, refuses or converts UTF-8
 * through the platform encoding check, parses, and then lets an old ".exp" description file beside
 * the log replace the description. The path helpers share extensionStart, so an extension is only
 * what follows a dot in the last path component.
 */
#include "viewer/log_view.h"

#include <array>
#include <climits>

#include "core/base/file_lines.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/message.h"

namespace vektrano::palomir {
namespace {

// Labels of the header's thirteen description fields ...
const std::array<const char*, 13> kHeaderLabels = {
    "Expedice  : ", "QTH       : ", "Lokátor   : ", "Nad mořem : ", "Od        : ",
    "Do        : ", "Operátoři : ", "Zápis     : ", "TRX       : ", "ANT       : ",
    "Druh      : ", "Freq      : ", "Poznámka  : "};

// ... and of the first twelve lines of an old description file.
const std::array<const char*, 12> kExpLabels = {
    "Exp       : ", "QTH       : ", "Loc       : ", "Nad mořem : ", "Od        : ",
    "Do        : ", "Operátoři : ", "Tým       : ", "TRX       : ", "ANT       : ",
    "DRUH      : ", "Freq      : "};

constexpr int kFirstDescriptionField = 9;
constexpr int kLastDescriptionField = 21;

// The position of the last dot of the file name, or npos when the name has none; a dot inside a
// folder name does not count, e.g. "C:\a.b\log" gives npos while "C:\a.b\log.qvl" gives 10.
std::string::size_type extensionStart(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto sep = path.find_last_of("/\\");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return std::string::npos;
  return dot;
}

}  // namespace

const std::vector<std::string>& gridTitles() {
  // A function-local static, built on the first call and returned by reference afterwards.
  static const std::vector<std::string> titles = {"poř.", "čas", "RV",  "Volačka",
                                                  "RP",   "Lokátor", "km", "pozn."};
  return titles;
}

LogView::LogView() = default;

std::optional<int> wholeNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Blanks alone or a sign alone give nothing; a trailing blank or any other character after the
  // digits also gives nothing.
  if (i == text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Stops before long long can overflow. INT_MAX + 1 is kept as the largest magnitude so that
    // "-2147483648" reaches INT_MIN, while "2147483648" passes here and is refused by the range
    // check below.
    if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT_MAX || value < INT_MIN) return std::nullopt;
  return static_cast<int>(value);
}

std::vector<std::string_view> splitLines(std::string_view content) {
  return fileLineViews(content);
}

LogView parseLog(std::string_view content) {
  LogView view;
  const auto lines = splitLines(content);
  // The first line is the title line, so three lines give two contacts; an empty content gives
  // zero lines and zero contacts.
  view.lines = static_cast<int>(lines.size());
  view.contacts = lines.empty() ? 0 : view.lines - 1;
  auto& rows = view.grid.rows();
  // At least one row, so the fixed title row exists even for an empty file; every row has all
  // kColumns cells, so a short line leaves the rest empty.
  rows.assign(lines.empty() ? 1 : lines.size(), Grid::Row(kColumns));

  for (size_t r = 0; r < lines.size(); ++r) {
    const std::string_view line = lines[r];
    Grid::Row& row = rows[r];
    size_t pos = 0;
    // Only fields closed by a ";" are taken: text after the last ";" of a line is ignored, and a
    // line without any ";" leaves its row empty.
    for (int field = 0;; ++field) {
      const size_t semi = line.find(';', pos);
      if (semi == std::string_view::npos) break;
      const std::string_view value = line.substr(pos, semi - pos);
      const size_t restLength = line.size() - pos;  // this field and its ";" on
      pos = semi + 1;
      if (field == 0) {
        // Overwritten by every line that has a field 0, so the last such line decides.
        view.ownLocator = std::string(value);
      } else if (field <= kColumns) {
        // Field n goes to column n - 1, e.g. field 6 lands in column 5 (kColLokator).
        row[field - 1] = std::string(value);
      } else if (r == 0 && field >= kFirstDescriptionField && field <= kLastDescriptionField) {
        // An empty last field is not shown, an empty one in the middle is.
        if (restLength > 1) {
          // restLength is 1 only when the field is empty and its ";" is the line's last character.
          // Field 9 takes label 0 ("Expedice") and field 21 takes label 12 ("Poznámka").
          view.description.push_back(kHeaderLabels[field - kFirstDescriptionField] +
                                     std::string(value));
          view.descriptionFound = true;
        }
      } else if (field > kLastDescriptionField) {
        // Nothing beyond field 21 is read from any line; fields 9..21 of contact lines are passed
        // over.
        break;
      }
    }
    // The title line adds nothing to the statistics.
    if (r == 0) continue;
    if (!row[kColKm].empty()) {
      // A km cell that is not a whole number counts like an empty one.
      if (const auto km = wholeNumber(row[kColKm])) {
        view.kmSum += *km;
        // longest starts at 0, so a negative distance never becomes the longest, though it still
        // lowers kmSum.
        if (*km > view.longest) view.longest = *km;
      }
    }
    // Counts bytes, which equal characters because the text is cp1250 by now: an empty or
    // four-character locator counts as missing.
    if (row[kColLokator].size() != 6) ++view.missingLocators;
  }
  view.grid.setFixedRows(1);
  // The placeholder leaves descriptionFound false.
  if (view.description.empty()) view.description.push_back("Popis deníku nebyl nalezen...");
  return view;
}

std::string statusLine(const LogView& view) {
  // Integer division truncates: 1000 km over 3 contacts shows 333.
  const long long average = view.contacts > 0 ? view.kmSum / view.contacts : 0;
  return " " + std::to_string(view.contacts) + " spoj. [Prům:" + std::to_string(average) +
         " km] [Lok.chybí:" + std::to_string(view.missingLocators) + "x] [Nej:" +
         std::to_string(view.longest) + " km]";
}

// Lines after the twelfth are ignored; a shorter file gives fewer description lines.
std::vector<std::string> expDescription(std::string_view content) {
  std::vector<std::string> out;
  const auto lines = splitLines(content);
  for (size_t i = 0; i < lines.size() && i < kExpLabels.size(); ++i)
    out.push_back(kExpLabels[i] + std::string(lines[i]));
  return out;
}

std::string expPath(const std::string& logPath) {
  const auto dot = extensionStart(logPath);
  // E.g. "log.qvl" gives "log.exp" and "data/log" gives "data/log.exp".
  return (dot == std::string::npos ? logPath : logPath.substr(0, dot)) + ".exp";
}

bool hasLogExtension(const std::string& path) {
  const auto dot = extensionStart(path);
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot);
  // Only ASCII letters are raised, so ".qVl" matches while "log.qvl.bak" does not.
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ext == ".QVL";
}

std::string fileNameOnly(const std::string& path) {
  const auto sep = path.find_last_of("/\\");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string unreadableLogMessage(const std::string& path, const std::string& reason) {
  return "Soubor " + platform::pathText(path) + " nelze načíst :\r\n\r\n" + reason;
}

std::string utf8LogMessage(const std::string& path) {
  return "Soubor " + platform::pathText(path) +
         " je zapsán v kódování UTF-8 (jiným programem), zobrazuje se převedený do kódu 1250.";
}

std::optional<LogView> nactidata(const std::string& path, std::string* error) {
  std::string reason;
  const auto content = platform::readWholeFile(path, reason);
  if (!content) {
    if (error) *error = reason;
    return std::nullopt;
  }
  const platform::DetectedText text = platform::detectTextEncoding(*content);
  // A UTF-8 log whose characters all fit cp1250 is parsed from the converted text; one that does
  // not is refused, naming the line the check reports.
  if (text.encoding == platform::TextEncoding::Utf8Beyond) {
    if (error)
      *error = "Soubor je zapsán v kódování UTF-8 a na řádku " + std::to_string(text.line) +
               " obsahuje znaky, které kód 1250 nemá.";
    return std::nullopt;
  }
  const bool fromUtf8 = text.encoding == platform::TextEncoding::Utf8;
  LogView view = parseLog(fromUtf8 ? text.cp1250 : *content);
  view.fromUtf8 = fromUtf8;

  const std::string exp = expPath(path);
  // An existing description file replaces the log's own description and marks it found even when
  // it cannot be read; the list then stays empty and the failure goes to a message box, not to
  // error.
  if (platform::fileExists(exp)) {
    view.descriptionFound = true;
    view.description.clear();
    std::string expReason;
    if (const auto text = platform::readWholeFile(exp, expReason))
      view.description = expDescription(*text);
    else
      platform::showMessage(platform::unreadFileMessage(exp, expReason),
                            platform::MessageKind::Error);
  }
  return view;
}

}  // namespace vektrano::palomir
