/*
 * Turns text measured at a fine fixed resolution into wrapped lines and whole-pixel character
 * advances for a device canvas, so wrapping and widths come out the same whatever device draws
 * them. A TextMeasurer gives widths and heights in units of resolution_ pixels per inch. Dividing
 * by that gives inches, and multiplying by a canvas font's pixelsPerInch gives device pixels.
 * breakLines wraps by a per-font table of single-byte widths, and BoxLines and WrappedTextHeight
 * measure with it. DrawBoxLines, WrapText and DrawMappedText draw through MappedAdvances, whose
 * fractional pixels ComputeAdvances turns into whole ones; FontMapper makes one shared mapper on
 * first use.
 */
#include "preview/font_mapper.h"

#include <cmath>
#include <mutex>

#include "preview/units.h"

namespace vektrano::preview {

// 3600 units per inch for the two names given, 7200 for any other.
int MeasureResolutionFor(std::string_view name) {
  return (name == "Windows 98" || name == "Windows 95") ? 3600 : 7200;
}

// Taken once, at static initialisation, as the resolution of every mapper that FontMapper or
// SetFontMapperMeasurer creates.
int MeasureResolution = MeasureResolutionFor(WindowsVersionName());

// Each advance is its width truncated toward zero; the dropped fractions add up, and once the sum
// is above one its whole part goes onto the current advance. For 2.6, 2.6, 2.6 the advances are 2,
// 3 (error 1.2, carry 1) and 2, with 0.8 still owed.
std::vector<int> ComputeAdvances(const std::vector<Extended>& widths) {
  std::vector<int> adv;
  adv.reserve(widths.size());
  Extended error = 0;
  for (Extended w : widths) {
    const long long whole = truncToward0(w);
    long long a = whole;
    error += w - whole;
    if (error > 1.0L) {
      // Pay out the whole pixels carried and keep the rest: what is added is
      // what is taken off, so no pixel is lost over a long caption.
      const long long carry = truncToward0(error);
      a += carry;
      error -= carry;
    }
    adv.push_back(static_cast<int>(a));
  }
  return adv;
}

TPvFontMapper::TPvFontMapper(std::unique_ptr<TextMeasurer> measurer, int measureResolution)
    : measurer_(std::move(measurer)), measureResolution_(measureResolution), resolution_(measureResolution) {}

// A copy of canvasFont for the measurer, with pixelsPerInch set to resolution_ before assignFrom
// takes the rest over.
CanvasFont TPvFontMapper::measuringFont(const CanvasFont& canvasFont) const {
  CanvasFont f;
  f.pixelsPerInch = resolution_;
  f.assignFrom(canvasFont);
  return f;
}

// Width and height in inches: measurer units divided by the units per inch they were measured at.
TPvFontMapper::Extent TPvFontMapper::MeasureText(const CanvasFont& canvasFont, std::string_view text) {
  const CanvasFont f = measuringFont(canvasFont);
  return {static_cast<Extended>(measurer_->textWidth(f, text)) / resolution_,
          static_cast<Extended>(measurer_->textHeight(f)) / resolution_};
}

Extended TPvFontMapper::MappedTextWidth(const CanvasFont& font, std::string_view text) {
  const CanvasFont f = measuringFont(font);
  return static_cast<Extended>(measurer_->textWidth(f, text)) / resolution_;
}

Extended TPvFontMapper::MappedTextHeight(const CanvasFont& font, std::string_view) {
  const CanvasFont f = measuringFont(font);
  return static_cast<Extended>(measurer_->textHeight(f)) / resolution_;
}

// Widths of all 256 byte values, each measured alone, so pairs of characters never kern. Up to 16
// fonts are kept and searched in order; a 17th clears them all first.
const std::array<int, 256>& TPvFontMapper::charWidths(const CanvasFont& measuring) {
  // A grid switches between its cells' font and its title font row by row.
  for (const auto& [font, widths] : widths_)
    if (font == measuring) return widths;
  if (widths_.size() >= 16) widths_.clear();
  std::array<int, 256> widths{};
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    widths[static_cast<size_t>(c)] = measurer_->textWidth(measuring, std::string_view(&ch, 1));
  }
  widths_.emplace_back(measuring, widths);
  return widths_.back().second;
}

namespace {

bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string withoutTrailingBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// A line may end after a blank, or after a hyphen or slash inside a word
// ("QSL-přes-OK1ABC", "OK1ABC/P"): what follows such a mark is a new piece.
bool breaksAfter(std::string_view s, size_t i) {
  const char c = s[i];
  if (c == ' ') return true;
  if (c != '-' && c != '/') return false;
  // A mark at the end of the text or before a blank is no break, so "A- B" breaks only at the
  // space.
  return i + 1 < s.size() && !isBlank(s[i + 1]);
}

}  // namespace

// Returns no line for empty text, and one trimmed line, newlines and all, when WordWrap is off;
// width is in the measuring units of measuring.
std::vector<std::string> TPvFontMapper::breakLines(const CanvasFont& measuring, long long width,
                                                   std::string_view text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  if (!WordWrap) {
    lines.emplace_back(withoutTrailingBlanks(text));
    return lines;
  }
  const std::array<int, 256>& w = charWidths(measuring);
  auto widthOf = [&](std::string_view s) {
    long long sum = 0;
    for (unsigned char c : s) sum += w[c];
    return sum;
  };
  // Width as drawn: trailing blanks are not drawn.
  auto drawnWidth = [&](std::string_view s) {
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return widthOf(s);
  };

  // Paragraphs end at a carriage return, a line feed or both; a break at the
  // very end of the text starts no further line.
  std::vector<std::string_view> paragraphs;
  // "a\r\nb" gives "a" and "b", "a\n\nb" keeps an empty paragraph between them, and "a\n" gives
  // "a" alone.
  for (size_t at = 0;;) {
    const size_t cut = text.find_first_of("\r\n", at);
    if (cut == std::string_view::npos) {
      if (at < text.size() || paragraphs.empty()) paragraphs.push_back(text.substr(at));
      break;
    }
    paragraphs.push_back(text.substr(at, cut - at));
    at = cut + (text[cut] == '\r' && cut + 1 < text.size() && text[cut + 1] == '\n' ? 2 : 1);
    if (at >= text.size()) break;
  }

  for (std::string_view para : paragraphs) {
    // The usual cell fits whole. A box with no room inside (a hidden
    // column) shows nothing, and its text takes no more lines for it.
    if (width <= 0 || drawnWidth(para) <= width) {
      lines.emplace_back(withoutTrailingBlanks(para));
      continue;
    }
    std::string_view line;  // a part of para, from lineStart
    size_t lineStart = 0, pos = 0;
    auto flush = [&] {
      lines.emplace_back(withoutTrailingBlanks(line));
      line = {};
    };
    // Pieces are added while the line from lineStart still fits; drawnWidth ignores trailing
    // blanks, so a blank that overflows stays on the line it ends.
    while (pos < para.size()) {
      size_t end = pos;
      while (end < para.size() && !breaksAfter(para, end)) ++end;
      if (end < para.size()) ++end;  // the mark stays with its piece
      const std::string_view piece = para.substr(pos, end - pos);
      if (line.empty()) lineStart = pos;
      const std::string_view joined = para.substr(lineStart, end - lineStart);
      if (drawnWidth(joined) <= width) {
        line = joined;
        pos = end;
        continue;
      }
      // The piece starts the next line; blanks alone end no line.
      if (drawnWidth(line) > 0) flush();
      line = {};
      lineStart = pos;
      if (drawnWidth(piece) <= width) {
        line = piece;
        pos = end;
        continue;
      }
      // Wider than the whole width: as many characters as fit on each line,
      // at least one, so no part of it is drawn outside the box.
      size_t from = pos;
      // With width 10 and every character 4 wide, "ABCDEFG" gives "AB", "CD" and "EF", and "G"
      // stays as the line the next piece may join.
      while (from < end && drawnWidth(para.substr(from, end - from)) > width) {
        size_t n = 1;
        long long sum = w[static_cast<unsigned char>(para[from])];
        while (from + n < end && sum + w[static_cast<unsigned char>(para[from + n])] <= width)
          sum += w[static_cast<unsigned char>(para[from + n++])];
        line = para.substr(from, n);
        flush();
        from += n;
      }
      lineStart = from;
      line = para.substr(from, end - from);
      pos = end;
    }
    if (!line.empty()) flush();
  }
  return lines;
}

// Resets resolution_ to the measuring resolution. The rect's width is taken as measuring units,
// and the result is the line count times the line height, also in measuring units.
Extended TPvFontMapper::WrappedTextHeight(const CanvasFont& font, const IntRect& rect, std::string_view text) {
  resolution_ = measureResolution_;
  const CanvasFont measuring = measuringFont(font);
  const auto lines = breakLines(measuring, rect.right - rect.left, text);
  return static_cast<Extended>(measurer_->textHeight(measuring)) * static_cast<Extended>(lines.size());
}

std::vector<std::string> TPvFontMapper::BoxLines(const CanvasFont& font, Extended innerWidth, std::string_view text) {
  resolution_ = measureResolution_;
  // Inches to measuring units: 1.5 inches at 7200 units per inch give 10800.
  const long long units = static_cast<long long>(roundHalfEven(innerWidth * measureResolution_));
  return breakLines(measuringFont(font), units, text);
}

Extended TPvFontMapper::LineHeight(const CanvasFont& font) {
  resolution_ = measureResolution_;
  return static_cast<Extended>(measurer_->textHeight(measuringFont(font))) / measureResolution_;
}

void TPvFontMapper::DrawBoxLines(DeviceCanvas& canvas, const std::vector<std::string>& lines, const IntRect& inner,
                                 int alignment, const IntRect& clip) {
  resolution_ = measureResolution_;
  // A canvas font with no resolution of its own is drawn at 96 pixels per inch.
  const int target = canvas.font().pixelsPerInch > 0 ? canvas.font().pixelsPerInch : 96;
  const Extended lineHeight = LineHeight(canvas.font());
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& s = lines[n];
    // An empty line draws nothing but still takes its row, since y is counted from n.
    if (s.empty()) continue;
    const std::vector<int> adv = MappedAdvances(canvas.font(), target, s);
    long long w = 0;
    for (int a : adv) w += a;
    int x = inner.left;
    // Alignment 1 is right, 2 is centred and any other value is left; the line's width is the sum
    // of the advances it is drawn with.
    if (alignment == 1) x = inner.right - static_cast<int>(w);
    else if (alignment == 2) x = inner.left + static_cast<int>((inner.right - inner.left - w) / 2);
    const int y = inner.top + static_cast<int>(roundHalfEven(lineHeight * static_cast<Extended>(n) * target));
    canvas.textOut(x, y, s, adv, &clip);
  }
}

Extended TPvFontMapper::WrapText(DeviceCanvas& canvas, const IntRect& rect, std::string_view text, int alignment,
                                 bool screen) {
  // setScreen runs before measuringFont and the width conversion below read resolution_.
  setScreen(screen);
  const CanvasFont font = canvas.font();
  const int target = font.pixelsPerInch > 0 ? font.pixelsPerInch : 96;
  const CanvasFont measuring = measuringFont(font);
  // Device pixels to measuring units: 192 pixels at 96 ppi and 7200 units per inch give 14400.
  const long long units = static_cast<long long>(
      roundHalfEven(static_cast<Extended>(rect.right - rect.left) / target * resolution_));
  const std::vector<std::string> lines = breakLines(measuring, units, text);
  const Extended lineHeight = static_cast<Extended>(measurer_->textHeight(measuring)) / resolution_;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& s = lines[n];
    const int w = static_cast<int>(roundHalfEven(MappedTextWidth(font, s) * target));
    int x = rect.left;
    if (alignment == 1) x = rect.left + (rect.right - rect.left - w);
    else if (alignment == 2) x = rect.left + (rect.right - rect.left - w) / 2;
    const int y = rect.top + static_cast<int>(roundHalfEven(lineHeight * static_cast<Extended>(n) * target));
    DrawMappedText(canvas, x, y, s, &rect, screen);
  }
  // The height drawn, in device pixels.
  return lineHeight * static_cast<Extended>(lines.size()) * target;
}

std::vector<int> TPvFontMapper::MappedAdvances(const CanvasFont& canvasFont, int target, std::string_view text) {
  const CanvasFont f = measuringFont(canvasFont);
  std::vector<Extended> widths;
  widths.reserve(text.size());
  const std::array<int, 256>& w = charWidths(f);
  // Each byte's width becomes fractional device pixels: 500 units at 7200 per inch on a 96 ppi
  // canvas is about 6.67.
  for (unsigned char c : text) widths.push_back(static_cast<Extended>(w[c]) / resolution_ * target);
  return ComputeAdvances(widths);
}

void TPvFontMapper::DrawMappedText(DeviceCanvas& canvas, int x, int y, std::string_view text, const IntRect* clip,
                                   bool screen) {
  setScreen(screen);
  const int target = canvas.font().pixelsPerInch > 0 ? canvas.font().pixelsPerInch : 96;
  std::vector<int> adv = MappedAdvances(canvas.font(), target, text);
  canvas.textOut(x, y, text, adv, clip);
}

namespace {

std::mutex& mapperLock() {
  static std::mutex m;
  return m;
}
std::unique_ptr<TPvFontMapper>& mapperSlot() {
  static std::unique_ptr<TPvFontMapper> slot;
  return slot;
}

}  // namespace

// The mapper is made on the first call, under the lock, with the Qt measurer at MeasureResolution;
// later calls return the same mapper.
TPvFontMapper& FontMapper() {
  std::lock_guard guard(mapperLock());
  auto& slot = mapperSlot();
  if (!slot) slot = std::make_unique<TPvFontMapper>(makeQtMeasurer(), MeasureResolution);
  return *slot;
}

// Before any mapper exists this makes one with the given measurer; afterwards it hands the
// measurer to the existing mapper.
void SetFontMapperMeasurer(std::unique_ptr<TextMeasurer> measurer) {
  std::lock_guard guard(mapperLock());
  auto& slot = mapperSlot();
  if (!slot) slot = std::make_unique<TPvFontMapper>(std::move(measurer), MeasureResolution);
  else slot->setMeasurer(std::move(measurer));
}

}  // namespace vektrano::preview
