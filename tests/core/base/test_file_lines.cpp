#include "core/base/file_lines.h"

#include <gtest/gtest.h>

namespace vektrano {
namespace {

// CR LF, LF and CR alone each end one line, whichever a file mixes.
TEST(FileLines, EveryLineEndEndsOneLine) {
  const struct {
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"\r\n", {""}},
      {"\r", {""}},
      {"a\r\r\nb", {"a", "", "b"}},  // CR, then CR LF
      {"a\n\rb", {"a", "", "b"}},    // LF, then CR
      {"a\r\n\r\n", {"a", ""}},
      {"x;y\r", {"x;y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(splitFileLines(c.content), c.lines);
    std::vector<std::string> views;
    for (std::string_view v : fileLineViews(c.content)) views.emplace_back(v);
    EXPECT_EQ(views, c.lines);
  }
}

TEST(FileLines, AReaderMayStopEarly) {
  std::vector<std::string> seen;
  forEachFileLine("a\rb\rc\r", [&](std::string_view line) {
    seen.emplace_back(line);
    return line != "b";
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace vektrano
