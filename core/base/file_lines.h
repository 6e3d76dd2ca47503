#pragma once
// The lines of a text file as every reader of a file from outside takes them
// (the reference lists, the log, the description, the update and archive
// lists): CR LF, LF alone and CR alone each end a line, as editors of every
// platform write them. A last line without its end counts; the empty text
// after a final line end does not, and an empty content has no line.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vektrano {

// Where the line that begins at start ends, and where the next one begins
// (content.size() after the last).
struct FileLineEnd {
  std::size_t end;
  std::size_t next;
};
FileLineEnd fileLineEnd(std::string_view content, std::size_t start);

// Calls fn with each line (a view into content, valid during the call); fn
// may return bool, false ending the reading there.
template <class Fn>
void forEachFileLine(std::string_view content, Fn&& fn) {
  std::size_t start = 0;
  while (start < content.size()) {
    const FileLineEnd e = fileLineEnd(content, start);
    const std::string_view line = content.substr(start, e.end - start);
    if constexpr (std::is_same_v<std::invoke_result_t<Fn&, std::string_view>, bool>) {
      if (!fn(line)) return;
    } else {
      fn(line);
    }
    start = e.next;
  }
}

std::vector<std::string> splitFileLines(std::string_view content);
// The same as views into content.
std::vector<std::string_view> fileLineViews(std::string_view content);

}  // namespace vektrano
