/*
 * Implements drawing, resource tracking and value-list storage for the preview page's lines,
 * rectangles and text boxes, plus creating and loading them from a stream by type id. Shapes hold
 * pens, brushes and fonts only as indices into their owner's resource tables, and each subclass's
 * Draw and ResourceRemoved call the base class first, so outline, fill and font settings are in
 * place before a figure is drawn. Geometry is kept in inches and converted to device pixels on
 * each draw. Setters call Changed only on a real change. Load and Save chain to the base class
 * first, and many keys are written only when they differ from the default that Load uses.
 */
#include "preview/page_objects.h"

#include <algorithm>

#include "preview/font_mapper.h"

namespace vektrano::preview {

namespace {

// Converts inches to device pixels: 1.5 inches at 96 pixels per inch is 144. The product is
// rounded by roundHalfEven before the integer cast.
int toDevice(Extended inches, int ppi) { return static_cast<int>(roundHalfEven(inches * ppi)); }

// An index into a list after the entry at removed left it (-1: all left).
void followRemoval(int& index, int removed) {
  // -1 means no resource and stays -1. Example: for index 5, removing entry 2 gives 4, removing
  // entry 5 gives -1, removing entry 7 leaves 5, and removed -1 gives -1.
  if (index < 0) return;
  if (removed < 0 || index == removed) index = -1;
  else if (index > removed) --index;
}

// Assigns the value and calls Changed only when it differs, so setting a value the field already
// has sends no notification.
template <class T>
void setField(TPvBaseObject& o, T& field, const T& value) {
  if (field == value) return;
  field = value;
  o.Changed();
}

}  // namespace

// ---- outline and solid shapes

void TPvOutlineShape::SetPenIndex(int index) { setField(*this, pen_, index); }

// Without an owner there is no resource table, so the pen is null and Draw applies nothing.
// Otherwise the owner's pen table resolves the stored index.
TPvPen* TPvOutlineShape::Pen() const { return Owner() ? Owner()->Pens.Items(pen_) : nullptr; }

// Only pen removals concern this class. Subclasses call this first and then handle their own
// kinds, so one notification updates every index an object holds.
void TPvOutlineShape::ResourceRemoved(TPvResourceKind kind, int index) {
  if (kind == TPvResourceKind::Pen) followRemoval(pen_, index);
}

void TPvOutlineShape::Draw(DeviceCanvas& canvas, const TPvDeviceInfo& info) {
  // The pen is scaled by the horizontal pixels per inch of the device being drawn for.
  if (TPvPen* p = Pen()) p->ApplyTo(canvas, info.PixelsPerInchX);
}

bool TPvOutlineShape::LoadFromValueList(const TPvValueList& v) {
  if (!TPvVisibleObject::LoadFromValueList(v)) return false;
  // A missing P key reads as -1 (no pen), which matches Save leaving the key out for -1.
  pen_ = v.GetInteger("P", -1);
  return true;
}

void TPvOutlineShape::SaveToValueList(TPvValueList& v) const {
  TPvVisibleObject::SaveToValueList(v);
  if (pen_ != -1) v.SetInteger("P", pen_);
}

void TPvSolidShape::SetBrushIndex(int index) { setField(*this, brush_, index); }

TPvBrush* TPvSolidShape::Brush() const { return Owner() ? Owner()->Brushes.Items(brush_) : nullptr; }

// Pens are handled through the base class, and then the brush index is updated.
void TPvSolidShape::ResourceRemoved(TPvResourceKind kind, int index) {
  TPvOutlineShape::ResourceRemoved(kind, index);
  if (kind == TPvResourceKind::Brush) followRemoval(brush_, index);
}

// The pen is applied before the brush. Both only set up the canvas; subclasses draw the figure
// afterwards.
void TPvSolidShape::Draw(DeviceCanvas& canvas, const TPvDeviceInfo& info) {
  TPvOutlineShape::Draw(canvas, info);
  if (TPvBrush* b = Brush()) b->ApplyTo(canvas);
}

bool TPvSolidShape::LoadFromValueList(const TPvValueList& v) {
  if (!TPvOutlineShape::LoadFromValueList(v)) return false;
  // A missing B key reads as -1, the value that Save omits.
  brush_ = v.GetInteger("B", -1);
  return true;
}

void TPvSolidShape::SaveToValueList(TPvValueList& v) const {
  TPvOutlineShape::SaveToValueList(v);
  if (brush_ != -1) v.SetInteger("B", brush_);
}

// ---- rectangle-placed shapes

void TPvBaseSolidShape::SetRect(const TPvRectExt& inches) { setField(*this, rect_, inches); }

// Each edge setter converts from the given unit to inches, the unit rect_ is kept in, so the
// stored rectangle does not depend on the unit the caller used.
void TPvBaseSolidShape::SetLeft(TPvMeasurement m, Extended v) {
  setField(*this, rect_.Left, ConvertValue(v, m, pvInches));
}
void TPvBaseSolidShape::SetTop(TPvMeasurement m, Extended v) {
  setField(*this, rect_.Top, ConvertValue(v, m, pvInches));
}
void TPvBaseSolidShape::SetRight(TPvMeasurement m, Extended v) {
  setField(*this, rect_.Right, ConvertValue(v, m, pvInches));
}
void TPvBaseSolidShape::SetBottom(TPvMeasurement m, Extended v) {
  setField(*this, rect_.Bottom, ConvertValue(v, m, pvInches));
}

// Moves all four edges by the same converted amounts. Unlike the setters, it calls Changed even
// when both offsets are zero.
void TPvBaseSolidShape::OffsetBy(TPvMeasurement m, Extended dx, Extended dy) {
  rect_ = OffsetRectExt(rect_, ConvertValue(dx, m, pvInches), ConvertValue(dy, m, pvInches));
  Changed();
}

// Each edge is rounded on its own, so the device width can differ by a pixel from the width in
// inches times ppi.
IntRect TPvBaseSolidShape::DeviceRect(int ppiX, int ppiY) const {
  return {toDevice(rect_.Left, ppiX), toDevice(rect_.Top, ppiY), toDevice(rect_.Right, ppiX),
          toDevice(rect_.Bottom, ppiY)};
}

bool TPvSimpleSolidShape::LoadFromValueList(const TPvValueList& v) {
  if (!TPvBaseSolidShape::LoadFromValueList(v)) return false;
  // A missing XY key loads an empty rectangle.
  LoadRect(v.GetRect("XY", {}));
  return true;
}

void TPvSimpleSolidShape::SaveToValueList(TPvValueList& v) const {
  TPvBaseSolidShape::SaveToValueList(v);
  v.SetRect("XY", Rect());
}

// Pen and brush are applied first. The line then runs from the rectangle's left/top corner to its
// right/bottom corner, so the rectangle holds two end points, not a normalised box.
void TPvLineObject::Draw(DeviceCanvas& canvas, const TPvDeviceInfo& info) {
  TPvSimpleSolidShape::Draw(canvas, info);
  const IntRect r = DeviceRect(info.PixelsPerInchX, info.PixelsPerInchY);
  canvas.line(r.left, r.top, r.right, r.bottom);
}

// Bounds use a fixed 96 pixels per inch with a 3-pixel margin. Example: a line from (0.5, 1) to
// (0.25, 0.5) inches gives device points (48, 96) and (24, 48), and the box (21, 45, 51, 99).
IntRect TPvLineObject::ScreenBounds() const {
  const IntRect r = DeviceRect(96, 96);
  // A line may run right to left or upwards; the box is of its extent.
  return {std::min(r.left, r.right) - 3, std::min(r.top, r.bottom) - 3, std::max(r.left, r.right) + 3,
          std::max(r.top, r.bottom) + 3};
}

void TPvRectangleShape::Draw(DeviceCanvas& canvas, const TPvDeviceInfo& info) {
  TPvSimpleSolidShape::Draw(canvas, info);
  // The polygon is drawn with the pen and brush that the base Draw just applied.
  DrawRectPolygon(canvas, DeviceRect(info.PixelsPerInchX, info.PixelsPerInchY));
}

// ---- text

void TPvBaseTextObject::SetText(const std::string& text) { setField(*this, text_, text); }
void TPvBaseTextObject::SetClipRect(const TPvRectExt& inches) { setField(*this, clip_, inches); }
void TPvBaseTextObject::SetFontIndex(int index) { setField(*this, font_, index); }

// Resolved the same way as the pen: null without an owner, otherwise looked up in the owner's font
// table.
TPvFont* TPvBaseTextObject::Font() const { return Owner() ? Owner()->Fonts.Items(font_) : nullptr; }

// One call covers pens, brushes and fonts: the base class handles the first two, this class the
// font.
void TPvBaseTextObject::ResourceRemoved(TPvResourceKind kind, int index) {
  TPvBaseSolidShape::ResourceRemoved(kind, index);
  if (kind == TPvResourceKind::Font) followRemoval(font_, index);
}

void TPvBaseTextObject::Draw(DeviceCanvas& canvas, const TPvDeviceInfo& info) {
  TPvBaseSolidShape::Draw(canvas, info);
  if (TPvFont* f = Font()) {
    // The point size is kept; the pixel height follows the device drawn for.
    canvas.font().pixelsPerInch = info.PixelsPerInchY;
    f->ApplyTo(canvas);
  }
}

// For text, XY holds only the top-left corner. Right and bottom keep the rectangle's current
// values, which lets a text box set them from XY2 afterwards.
bool TPvBaseTextObject::LoadFromValueList(const TPvValueList& v) {
  if (!TPvBaseSolidShape::LoadFromValueList(v)) return false;
  text_ = v.GetString("T");
  clip_ = v.GetRect("CR", {});
  const TPvPointExt p = v.GetPoint("XY", {});
  TPvRectExt r = Rect();
  r.Left = p.X;
  r.Top = p.Y;
  LoadRect(r);
  // A missing F key reads as -1, no font.
  font_ = v.GetInteger("F", -1);
  return true;
}

void TPvBaseTextObject::SaveToValueList(TPvValueList& v) const {
  TPvBaseSolidShape::SaveToValueList(v);
  v.SetString("T", text_);
  v.SetRect("CR", clip_);
  v.SetPoint("XY", {Rect().Left, Rect().Top});
  v.SetInteger("F", font_);
}

void TPvTextBoxObject::SetPadding(Extended inches) { setField(*this, padding_, inches); }
void TPvTextBoxObject::SetTextHeight(Extended inches) { setField(*this, textHeight_, inches); }
void TPvTextBoxObject::SetAlignment(int a) { setField(*this, align_, a); }
void TPvTextBoxObject::SetVertAlignment(TPvVertAlignment a) { setField(*this, valign_, a); }
void TPvTextBoxObject::SetCT(bool v) { setField(*this, ct_, v); }
void TPvTextBoxObject::SetWordBreak(bool v) { setField(*this, wordBreak_, v); }

// Tokens are replaced with this page's number and the page count before measuring, so line breaks
// are those of the replaced text.
void TPvTextBoxObject::Draw(DeviceCanvas& canvas, const TPvDeviceInfo& info) {
  TPvBaseTextObject::Draw(canvas, info);
  const std::string text = ReplaceTokens(Text(), info.PageNumber, info.PageCount);
  const IntRect box = DeviceRect(info.PixelsPerInchX, info.PixelsPerInchY);
  // Example of vertical placement: for a box from 96 to 192 pixels and a text height of 0.5 inch
  // at 96 ppi (48 pixels), the text starts at 120 for middle and at 144 for bottom. Top keeps 96.
  const int th = toDevice(textHeight_, info.PixelsPerInchY);
  IntRect r = box;
  if (valign_ == pvMiddle)
    r.top += (RectHeight(box) - th) / 2;
  else if (valign_ == pvBottom)
    r.top = r.bottom - th;
  DrawRectPolygon(canvas, box);
  // Padding is converted separately for each axis and shrinks the text rectangle on all four sides
  // after the vertical placement. The frame still uses the full box.
  const int px = toDevice(padding_, info.PixelsPerInchX);
  const int py = toDevice(padding_, info.PixelsPerInchY);
  r.left += px;
  r.right -= px;
  r.top += py;
  r.bottom -= py;
  // Broken into lines as TPvCanvas::TextBoxHeight measured them: from the
  // box's width in inches, not from its rounded device width.
  TPvFontMapper& mapper = FontMapper();
  // The font mapper is shared, so its word-wrap setting is set on every draw, just before the
  // lines are measured.
  mapper.WordWrap = wordBreak_;
  const std::vector<std::string> lines =
      mapper.BoxLines(canvas.font(), Rect().Right - Rect().Left - 2 * padding_, text);
  // Right maps to 1, centre to 2, and any other alignment value to 0.
  const int alignment = align_ == pvAlignRight ? 1 : align_ == pvAlignCenter ? 2 : 0;
  // The unpadded box is passed along with the padded text rectangle.
  mapper.DrawBoxLines(canvas, lines, r, alignment, box);
}

bool TPvTextBoxObject::LoadFromValueList(const TPvValueList& v) {
  if (!TPvBaseTextObject::LoadFromValueList(v)) return false;
  // The bottom-right corner comes from XY2, after the base class has set the top-left corner from
  // XY.
  const TPvPointExt p2 = v.GetPoint("XY2", {});
  TPvRectExt r = Rect();
  r.Right = p2.X;
  r.Bottom = p2.Y;
  LoadRect(r);
  padding_ = v.GetExtended("TP", 0);
  textHeight_ = v.GetExtended("TH", 0);
  align_ = v.GetInteger("TA", 0);
  const int va = v.GetInteger("VA", 0);
  // Only the middle and bottom values are taken from the stream. Any other number, including one
  // outside the enum, becomes pvTop.
  valign_ = va == pvMiddle || va == pvBottom ? static_cast<TPvVertAlignment>(va) : pvTop;
  ct_ = v.GetBoolean("CT", true);
  wordBreak_ = v.GetBoolean("WB", true);
  return true;
}

void TPvTextBoxObject::SaveToValueList(TPvValueList& v) const {
  TPvBaseTextObject::SaveToValueList(v);
  v.SetPoint("XY2", {Rect().Right, Rect().Bottom});
  v.SetExtended("TP", padding_);
  v.SetExtended("TH", textHeight_);
  v.SetString("T", Text());
  // Alignment, vertical alignment and the two flags are written only when they differ from Load's
  // defaults (0, pvTop, true, true), so a saved default reads back unchanged.
  if (align_ != 0) v.SetInteger("TA", align_);
  if (valign_ != pvTop) v.SetInteger("VA", valign_);
  if (!ct_) v.SetBoolean("CT", false);
  if (!wordBreak_) v.SetBoolean("WB", false);
  v.SetInteger("F", FontIndex());
}

// ---- stream records

std::unique_ptr<TPvBaseObject> CreatePageObject(int typeId, TPvResourceTable* owner) {
  // Only three type ids have objects. Any other id gives null.
  switch (typeId) {
    case kPvLineObjectId:
      return std::make_unique<TPvLineObject>(owner);
    case kPvRectangleShapeId:
      return std::make_unique<TPvRectangleShape>(owner);
    case kPvTextBoxObjectId:
      return std::make_unique<TPvTextBoxObject>(owner);
    default:
      return nullptr;
  }
}

std::unique_ptr<TPvBaseObject> LoadPageObject(PvStream& stream, TPvResourceTable* owner) {
  // The start position lets each failure leave the stream where this record began.
  const std::int64_t start = stream.position();
  TPvReader reader(stream);
  std::int32_t id = 0;
  if (!reader.ReadInteger(id)) {
    stream.seek(start);
    return nullptr;
  }
  auto o = CreatePageObject(id, owner);
  if (!o) {
    // An unknown type's block is read and dropped, moving the stream past the record so the next
    // one can be read. If that read fails, the stream is rewound instead.
    std::string skipped;
    if (!reader.ReadBlock(skipped)) stream.seek(start);
    return nullptr;
  }
  // A known type that fails to load is discarded, and the stream is rewound.
  if (!o->LoadFromStream(stream)) {
    stream.seek(start);
    return nullptr;
  }
  return o;
}

}  // namespace vektrano::preview
