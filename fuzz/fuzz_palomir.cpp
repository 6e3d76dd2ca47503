// Palomir's reader: a log file as the viewer shows it (grid, description,
// statistics, duplicates), and the same bytes as an old description file.
// The same bytes are also judged as the readers of logs judge them: a log
// taken for UTF-8 is converted without a character lost.
#include "fuzz/fuzz_support.h"
#include "platform/cp1250.h"
#include "viewer/duplicates.h"
#include "viewer/log_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vektrano::palomir;
  const std::string_view content = vektrano::fuzz::bytes(data, size);
  const LogView view = parseLog(content);
  if (view.contacts != std::max(0, view.lines - 1) || view.grid.rowCount() < 1)
    vektrano::fuzz::fail("contact count and lines disagree");
  statusLine(view);
  if (const auto list = HledejDuply(view.grid, std::min(view.contacts, view.grid.rowCount() - 1)))
    for (const DuplicateItem& item : list->items) {
      const int row = duplicateTargetRow(item);
      if (row < 1 || row >= view.grid.rowCount()) vektrano::fuzz::fail("a duplicate leads to no row");
    }
  for (int r = 0; r < view.grid.rowCount(); ++r) vyrobradek(view.grid.rows()[static_cast<size_t>(r)]);
  expDescription(content);

  const vektrano::platform::DetectedText text = vektrano::platform::detectTextEncoding(content);
  if (text.encoding == vektrano::platform::TextEncoding::Utf8) {
    const std::string_view utf8 = content.substr(content.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
    if (vektrano::platform::cp1250ToUtf8(text.cp1250) != utf8)
      vektrano::fuzz::fail("a log taken for UTF-8 lost characters in the conversion");
    parseLog(text.cp1250);
  } else if (text.encoding == vektrano::platform::TextEncoding::Utf8Beyond && text.line < 1) {
    vektrano::fuzz::fail("UTF-8 beyond cp1250 without the line of its character");
  }
  return 0;
}
