/*
 * Holds the report table of km limits and report texts: a built-in default, its "km;report;" CR LF
 * file form, parsing and reading of that form, and GenerujReport, which picks a report for a
 * distance. limitKm turns a limit into a number, and rows whose limit it cannot read are passed
 * over.
 */
#include "core/reference/report_table.h"

#include <charconv>

#include "core/base/file_lines.h"
#include "platform/files.h"
#include "platform/message.h"

namespace vektrano {

const TabulkaReportu& vychoziTabulkaReportu() {
  static const TabulkaReportu t = {{
      {"0", "59"},   {"50", "59"},  {"90", "58"},  {"120", "57"}, {"150", "46"}, {"190", "47"},
      {"210", "45"}, {"230", "45"}, {"250", "44"}, {"270", "44"}, {"290", "34"}, {"320", "34"},
      {"350", "33"}, {"380", "32"}, {"400", "22"}, {"430", "11"}, {"450", "01"},
  }};
  return t;
}

std::string formatTabulkaReportu(const TabulkaReportu& tabulka) {
  std::string out;
  for (const auto& r : tabulka) out += r.km + ";" + r.report + ";\r\n";
  return out;
}

TabulkaReportu parseTabulkaReportu(std::string_view data) {
  TabulkaReportu t{};
  size_t start = 0;
  // At most kRadkuReportu rows are filled; rows the data does not reach stay empty.
  for (int i = 0; i < kRadkuReportu && start < data.size(); ++i) {
    const FileLineEnd e = fileLineEnd(data, start);
    std::string line(data.substr(start, e.end - start));
    start = e.next;

    const size_t semi = line.find(';');
    // A line without ";" leaves km empty and becomes the report whole.
    if (semi != std::string::npos) {
      t[static_cast<size_t>(i)].km = line.substr(0, semi);
      line.erase(0, semi + 1);
    }
    const size_t next = line.find(';');
    // Only the first ";" after the report goes: "59;" gives "59".
    if (next != std::string::npos) line.erase(next, 1);
    t[static_cast<size_t>(i)].report = line;
  }
  return t;
}

std::optional<TabulkaReportu> nactiTabulkuReportu(const std::string& path) {
  const auto data = platform::readWholeFile(path);
  if (!data) {
    platform::showMessage("Chyba I/O při čtení souboru : " + platform::pathText(path),
                          platform::MessageKind::Error);
    return std::nullopt;
  }
  return parseTabulkaReportu(*data);
}

std::optional<int> limitKm(const RadekReportu& radek) {
  std::string_view s = radek.km;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // One leading "+" is allowed: " +50 " gives 50, and "5x" gives nothing.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::string GenerujReport(const TabulkaReportu& tabulka, int km) {
  std::string report = "--";
  for (const auto& r : tabulka) {
    const auto limit = limitKm(r);
    // The last row whose limit is below km wins, whatever the row order: with the default table
    // and km 100 that is the row of 90, giving "58". km 0 gives "--".
    if (limit && *limit < km) report = r.report;
  }
  return report;
}

}  // namespace vektrano
