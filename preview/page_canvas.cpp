/*
 * TPvCanvas records drawing calls as objects on a TPvPageList instead of painting them. Each call
 * converts its coordinates to inches and refers to its pen, brush and font by index into the page
 * list's shared resource lists, filled by FindOrAdd from the canvas's current settings. The object
 * is then handed to the pages through add. TextBox sizes a box with TextBoxHeight, which breaks
 * text through the shared font mapper.
 */
#include "preview/page_canvas.h"

#include "preview/font_mapper.h"
#include "preview/pages.h"

namespace vektrano::preview {

TPvCanvas::TPvCanvas(TPvPageList& pages) : pages_(pages) { Font.setSize(10); }

bool TPvCanvas::CompareGraphics() const { return pages_.Resources.Graphics.CompareGraphics; }
void TPvCanvas::SetCompareGraphics(bool v) { pages_.Resources.Graphics.CompareGraphics = v; }

// Equal pens share one entry, so objects store positions in the resource list rather than pen
// copies.
int TPvCanvas::penIndex() {
  TPvPen p;
  p.Assign(Pen);
  auto& list = pages_.Resources.Pens;
  return list.IndexOf(list.FindOrAdd(p));
}

int TPvCanvas::brushIndex() {
  TPvBrush b;
  b.Assign(Brush);
  auto& list = pages_.Resources.Brushes;
  return list.IndexOf(list.FindOrAdd(b));
}

int TPvCanvas::fontIndex() {
  TPvFont f;
  f.Assign(Font);
  auto& list = pages_.Resources.Fonts;
  return list.IndexOf(list.FindOrAdd(f));
}

// Ownership moves to the page list; the returned pointer and last_ stay valid only while the pages
// keep the object.
template <class T>
T* TPvCanvas::add(std::unique_ptr<T> o) {
  o->Visible = Visible;
  T* raw = o.get();
  pages_.AddObject(std::move(o));
  last_ = raw;
  return raw;
}

TPvLineObject* TPvCanvas::Line(TPvMeasurement m, Extended x1, Extended y1, Extended x2, Extended y2) {
  auto o = std::make_unique<TPvLineObject>(&pages_.Resources);
  o->SetPenIndex(penIndex());
  o->SetRect(ConvertRect({x1, y1, x2, y2}, m, pvInches));
  return add(std::move(o));
}

TPvRectangleShape* TPvCanvas::Rectangle(TPvMeasurement m, Extended left, Extended top, Extended right,
                                        Extended bottom) {
  auto o = std::make_unique<TPvRectangleShape>(&pages_.Resources);
  o->SetBrushIndex(brushIndex());
  o->SetPenIndex(penIndex());
  o->SetRect(ConvertRect({left, top, right, bottom}, m, pvInches));
  return add(std::move(o));
}

TPvTextBoxObject* TPvCanvas::TextBox(const std::string& text, int alignment, Extended left, Extended top,
                                     Extended right, Extended bottom, Extended padding, TPvVertAlignment va,
                                     TPvMeasurement m) {
  auto o = std::make_unique<TPvTextBoxObject>(&pages_.Resources);
  const Extended l = ConvertValue(left, m, pvInches), t = ConvertValue(top, m, pvInches);
  const Extended r = ConvertValue(right, m, pvInches);
  const Extended pad = ConvertValue(padding, m, pvInches);
  Extended b = ConvertValue(bottom, m, pvInches);
  Extended textHeight = b - t;
  // A bottom of 0 makes the box exactly as tall as its text; non-top alignments need the measured
  // text height to place lines, while top alignment with a given bottom uses the box height.
  if (bottom == 0 || va != pvTop) {
    const Extended h = TextBoxHeight(text, pvInches, r - l, pad);
    if (bottom == 0) b = t + h;
    textHeight = h;
  }
  o->SetRect({l, t, r, b});
  o->SetPadding(pad);
  o->SetTextHeight(textHeight);
  o->SetAlignment(alignment);
  o->SetVertAlignment(va);
  o->SetBrushIndex(brushIndex());
  o->SetFontIndex(fontIndex());
  o->SetPenIndex(penIndex());
  o->SetText(text);
  o->SetWordBreak(WordWrap);
  return add(std::move(o));
}

Extended TPvCanvas::TextBoxHeight(const std::string& text, TPvMeasurement m, Extended width, Extended padding) {
  TPvFontMapper& mapper = FontMapper();
  const Extended pad = ConvertValue(padding, m, pvInches);
  // The mapper is shared by the program, so this canvas's wrapping setting must be set before each
  // measurement.
  mapper.WordWrap = WordWrap;
  // The lines the box will draw (TPvTextBoxObject::Draw breaks the text the
  // same way, from the same inner width).
  const size_t lines = mapper.BoxLines(Font, ConvertValue(width, m, pvInches) - 2 * pad, text).size();
  // Example: 3 lines of 0.2 inch with 0.05 inch padding give 0.6 + 0.1 = 0.7 inch, converted back
  // to m.
  return ConvertValue(mapper.LineHeight(Font) * static_cast<Extended>(lines) + 2 * pad, pvInches, m);
}

}  // namespace vektrano::preview
