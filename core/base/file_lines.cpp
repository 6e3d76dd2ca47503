/*
 * Finds where a line ends, whether by CR, LF or CRLF, and gathers the lines forEachFileLine
 * passes, as copied strings or as views.
 */
#include "core/base/file_lines.h"

namespace vektrano {

// Gives where the line's text stops and where the next line starts: in "ab\r\ncd" from 0 that is
// {2, 4}; with no end left, both are the content's size.
FileLineEnd fileLineEnd(std::string_view content, std::size_t start) {
  const std::size_t end = content.find_first_of("\r\n", start);
  if (end == std::string_view::npos) return {content.size(), content.size()};
  const bool crlf = content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n';
  return {end, end + (crlf ? 2 : 1)};
}

std::vector<std::string> splitFileLines(std::string_view content) {
  std::vector<std::string> lines;
  forEachFileLine(content, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::vector<std::string_view> fileLineViews(std::string_view content) {
  std::vector<std::string_view> lines;
  forEachFileLine(content, [&](std::string_view line) { lines.push_back(line); });
  return lines;
}

}  // namespace vektrano
