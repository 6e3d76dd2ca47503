#pragma once
// The high-resolution text measurer of the library. Text is measured at 3600
// or 7200 units per inch, broken into lines of a given width, and drawn with
// each character placed at the position that measurement gives, so that a
// caption has the same proportions on the screen and on any printer.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "preview/canvas.h"
#include "preview/measurer.h"

namespace vektrano::preview {

// 3600 on "Windows 95" and "Windows 98", 7200 on every other system.
int MeasureResolutionFor(std::string_view windowsVersionName);

// The measuring resolution the program's font mapper chose (7200 here).
extern int MeasureResolution;

// Whole-pixel advances of characters whose exact widths are given: each takes
// its truncated width, and the fractions carried over are paid out a pixel
// at a time once they exceed 1, so the line keeps its total width.
std::vector<int> ComputeAdvances(const std::vector<Extended>& widths);

class TPvFontMapper {
 public:
  TPvFontMapper(std::unique_ptr<TextMeasurer> measurer, int measureResolution);

  TextMeasurer& measurer() { return *measurer_; }
  void setMeasurer(std::unique_ptr<TextMeasurer> m) {
    measurer_ = std::move(m);
    widths_.clear();
  }
  // The resolution measuring is done at now: 96 after a screen call, else the
  // measuring resolution.
  int resolution() const { return resolution_; }
  int measureResolution() const { return measureResolution_; }

  // Breaks into lines only while on (the canvas sets it before each call).
  bool WordWrap = true;

  struct Extent {
    Extended width = 0, height = 0;  // inches
  };
  // The text in canvasFont's point size, measured at the current resolution.
  Extent MeasureText(const CanvasFont& canvasFont, std::string_view text);
  Extended MappedTextWidth(const CanvasFont& canvasFont, std::string_view text);
  Extended MappedTextHeight(const CanvasFont& canvasFont, std::string_view text);

  // Height of the text broken into lines of the rectangle's width, rectangle
  // and result in units of the measuring resolution; 0 for an empty text.
  Extended WrappedTextHeight(const CanvasFont& font, const IntRect& rect, std::string_view text);

  // The lines of a text box whose inner width (its width less twice its
  // padding) is innerWidth inches. The one routine that both the height of a
  // box (TPvCanvas::TextBoxHeight) and its drawing (TPvTextBoxObject) break
  // text with, at the measuring resolution, so a box is always as tall as the
  // lines drawn in it. Lines come without their trailing blanks.
  std::vector<std::string> BoxLines(const CanvasFont& font, Extended innerWidth, std::string_view text);
  // The height of one line of the font, inches.
  Extended LineHeight(const CanvasFont& font);
  // Draws box lines from the top-left of inner (device units of the canvas
  // font's resolution), a line's height apart, each character where the
  // measuring put it; nothing is drawn outside clip.
  void DrawBoxLines(DeviceCanvas& canvas, const std::vector<std::string>& lines, const IntRect& inner,
                    int alignment, const IntRect& clip);

  // Breaks the text into lines that fit the rectangle (device units of the
  // canvas font's resolution) and draws each: alignment 0 left, 1 right, 2
  // centred. Returns the height of the lines in the same device units.
  Extended WrapText(DeviceCanvas& canvas, const IntRect& rect, std::string_view text, int alignment,
                    bool screen);

  // One line at (x, y) with mapped character positions.
  void DrawMappedText(DeviceCanvas& canvas, int x, int y, std::string_view text, const IntRect* clip,
                      bool screen);

  // The advances DrawMappedText gives the text in canvasFont on a device of
  // targetPpi, at the current resolution.
  std::vector<int> MappedAdvances(const CanvasFont& canvasFont, int targetPpi, std::string_view text);

 private:
  // The text broken into lines no wider than width units of the current
  // resolution (see BoxLines): at blanks, after "-" and "/", at line breaks;
  // a piece wider than the whole width is split between characters. With
  // WordWrap off the text is one line.
  std::vector<std::string> breakLines(const CanvasFont& measuring, long long width, std::string_view text);
  // Widths of every character in the measuring font, units of its resolution.
  const std::array<int, 256>& charWidths(const CanvasFont& measuring);
  CanvasFont measuringFont(const CanvasFont& canvasFont) const;
  void setScreen(bool screen) { resolution_ = screen ? 96 : measureResolution_; }

  std::unique_ptr<TextMeasurer> measurer_;
  int measureResolution_;
  int resolution_;
  std::deque<std::pair<CanvasFont, std::array<int, 256>>> widths_;
};

// The one mapper of the program, created on first use with the Qt measurer
// and the resolution of the running system.
TPvFontMapper& FontMapper();
// Puts another measurer into the program's mapper (tests: the fixed one).
void SetFontMapperMeasurer(std::unique_ptr<TextMeasurer> measurer);

}  // namespace vektrano::preview
