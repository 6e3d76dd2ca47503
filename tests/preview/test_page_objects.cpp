/*
 * Checks the page objects (lines, rectangles and text boxes): the device pixels they draw at two
 * resolutions, how they pick pens, brushes and fonts from a shared resource table by index, how
 * they convert units, and how they save to value lists and streams and load back. Drawing goes
 * through a recording canvas, and each recorded command is flattened to one string, so a case
 * compares whole commands. A fixed-width measurer is installed before each drawing, so text
 * figures are the same on every machine. Objects built with a null table draw with the canvas's
 * own pen, brush and font.
 */
#include "preview/page_objects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "preview/font_mapper.h"

namespace vektrano::preview {
namespace {

// "op x,y x,y ..." of one recorded command, and its text when it has one.
std::string geometry(const RecordingCanvas::Command& c) {
  // The device points follow the op name; the quoted text is added only when present, so a shape's
  // string ends with its last point.
  std::string s = c.op;
  for (const auto& p : c.points) s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  if (!c.text.empty()) s += " \"" + c.text + "\"";
  return s;
}

// Each call installs a fresh measurer and a new screen canvas with ppi on both axes, so one object
// can be drawn at 96 and at 600 and both results compared; page and pages feed the device info
// that page tokens read.
std::vector<std::string> drawnAt(TPvBaseObject& o, int ppi, int page = 1, int pages = 1) {
  SetFontMapperMeasurer(std::make_unique<FixedWidthMeasurer>());  // text boxes measure their lines
  RecordingCanvas canvas(CanvasKind::Screen, ppi, ppi);
  TPvDeviceInfo info;
  info.PixelsPerInchX = info.PixelsPerInchY = ppi;
  info.PageNumber = page;
  info.PageCount = pages;
  o.DrawOn(canvas, info);
  std::vector<std::string> out;
  for (const auto& c : canvas.commands()) out.push_back(geometry(c));
  return out;
}

// An unowned box from 1 to 3 inches across and 1 to 2 down, with padding 0.1 and the text "Ahoj";
// the text height is set directly, and vertical placement in the drawing cases follows from it.
std::unique_ptr<TPvTextBoxObject> textBox(TPvVertAlignment va, Extended textHeight, int align = pvAlignLeft,
                                          bool wordBreak = true) {
  auto t = std::make_unique<TPvTextBoxObject>(nullptr);
  t->SetRect({1, 1, 3, 2});
  t->SetPadding(0.1);
  t->SetTextHeight(textHeight);
  t->SetVertAlignment(va);
  t->SetAlignment(align);
  t->SetWordBreak(wordBreak);
  t->SetText("Ahoj");
  return t;
}

// Text boxes measure their lines: with fixed-width text, the same figures on
// every machine.
class PageObjectDrawing : public ::testing::Test {
 protected:
  void SetUp() override { SetFontMapperMeasurer(std::make_unique<FixedWidthMeasurer>()); }
};

struct DrawCase {
  const char* name;
  std::function<std::unique_ptr<TPvBaseObject>()> make;
  std::vector<std::string> at96, at600;
};

TEST_F(PageObjectDrawing, DeviceCoordinatesAtTwoResolutions) {
  // Vertical placement adds half of the box height less the text height to the padded top; at 96
  // dpi the box is 96 px and the padded top 106, so middle with 0.5 in (48 px) gives 106 + 24 =
  // 130, bottom gives 106 + 48 = 154, and 1.3 in (125 px) gives 106 - 14 = 92.
  const DrawCase cases[] = {
      {"line",
       [] {
         auto l = std::make_unique<TPvLineObject>(nullptr);
         // 1.005 in is 96.48 px at 96 dpi, drawn as 96, but exactly 603 at 600, so only one
         // resolution shows the rounding.
         l->SetRect({0.5, 0.25, 2.0, 1.005});
         return l;
       },
       {"line 48,24 192,96"},
       {"line 300,150 1200,603"}},
      {"line drawn backwards keeps its direction",
       [] {
         auto l = std::make_unique<TPvLineObject>(nullptr);
         // The rectangle runs right to left and bottom to top, and the drawn line still starts at
         // (2, 1): a line's rectangle is not put in order.
         l->SetRect({2.0, 1.0, 0.5, 0.25});
         return l;
       },
       {"line 192,96 48,24"},
       {"line 1200,600 300,150"}},
      {"rectangle as six-point polygon",
       [] {
         // Drawn as a polygon of the four corners clockwise from the top left, then the first two
         // again.
         auto r = std::make_unique<TPvRectangleShape>(nullptr);
         r->SetRect({1, 0.5, 2.5, 1.25});
         return r;
       },
       {"polygon 96,48 240,48 240,120 96,120 96,48 240,48"},
       {"polygon 600,300 1500,300 1500,750 600,750 600,300 1500,300"}},
      // The box is filled whole; the text rectangle is moved and padded.
      {"text box top", [] { return textBox(pvTop, 0.5); },
       {"polygon 96,96 288,96 288,192 96,192 96,96 288,96", "text 106,106 \"Ahoj\""},
       {"polygon 600,600 1800,600 1800,1200 600,1200 600,600 1800,600", "text 660,660 \"Ahoj\""}},
      {"text box middle", [] { return textBox(pvMiddle, 0.5); },
       {"polygon 96,96 288,96 288,192 96,192 96,96 288,96", "text 106,130 \"Ahoj\""},
       {"polygon 600,600 1800,600 1800,1200 600,1200 600,600 1800,600", "text 660,810 \"Ahoj\""}},
      // 96 - 29 = 67: the half is 33, not 34.
      {"text box middle, odd remainder", [] { return textBox(pvMiddle, 0.3); },
       {"polygon 96,96 288,96 288,192 96,192 96,96 288,96", "text 106,139 \"Ahoj\""},
       {"polygon 600,600 1800,600 1800,1200 600,1200 600,600 1800,600", "text 660,870 \"Ahoj\""}},
      // Text taller than the box: -14.5 goes to -14 (toward zero), not -15.
      {"text box middle, text taller than box", [] { return textBox(pvMiddle, 1.3); },
       {"polygon 96,96 288,96 288,192 96,192 96,96 288,96", "text 106,92 \"Ahoj\""},
       {"polygon 600,600 1800,600 1800,1200 600,1200 600,600 1800,600", "text 660,570 \"Ahoj\""}},
      {"text box bottom", [] { return textBox(pvBottom, 0.5); },
       {"polygon 96,96 288,96 288,192 96,192 96,96 288,96", "text 106,154 \"Ahoj\""},
       {"polygon 600,600 1800,600 1800,1200 600,1200 600,600 1800,600", "text 660,960 \"Ahoj\""}},
  };
  // Each case is drawn twice from the same object; SCOPED_TRACE names the case in any failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = c.make();
    EXPECT_EQ(drawnAt(*o, 96), c.at96);
    EXPECT_EQ(drawnAt(*o, 600), c.at600);
  }
}

// Fixed-width text: "Ahoj svete" at 8 pt is 10 characters of 4 pt, 0.556
// inch, in a box of 1.8 inch inside its padding (96 dpi: x 106 to 278).
TEST_F(PageObjectDrawing, AlignmentAndWordBreakPlaceTheLines) {
  struct Case {
    int align;
    bool wordBreak;
    Extended width;  // of the box
    std::vector<std::string> lines;
  } cases[] = {
      {pvAlignLeft, true, 2, {"text 106,106 \"Ahoj svete\""}},
      {pvAlignRight, true, 2, {"text 225,106 \"Ahoj svete\""}},
      {pvAlignCenter, true, 2, {"text 165,106 \"Ahoj svete\""}},
      {7, true, 2, {"text 106,106 \"Ahoj svete\""}},  // unknown alignment draws left
      // Narrower than the text: two lines, or one cut at the box without
      // word break.
      {pvAlignLeft, true, 0.6, {"text 106,106 \"Ahoj\"", "text 106,118 \"svete\""}},
      {pvAlignLeft, false, 0.6, {"text 106,106 \"Ahoj svete\""}},
  };
  // Right alignment at 96 dpi: the text is 53 px wide and the padded right edge 278, so it starts
  // at 225; centred, (172 - 53) / 2 = 59 gives 165. At width 0.6 the inner 0.4 in holds "Ahoj" but
  // not both words, and the second line sits one 8 pt line (12 px) lower, at 118.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.align) + (c.wordBreak ? " wrap" : "") + " " + std::to_string(double(c.width)));
    auto t = textBox(pvTop, 0.5, c.align, c.wordBreak);
    // Only the width changes; the left edge stays at 1 inch.
    t->SetRect({1, 1, 1 + c.width, 2});
    t->SetText("Ahoj svete");
    auto drawn = drawnAt(*t, 96);
    // The first command is the box polygon, so only the text lines are compared.
    drawn.erase(drawn.begin());  // the box
    EXPECT_EQ(drawn, c.lines);
  }
}

// The same object drawn for page 3 and then page 4 shows different numbers, so the tokens are
// replaced at each drawing from the device info.
TEST_F(PageObjectDrawing, TokensTakeThePageOfTheDevice) {
  auto t = textBox(pvTop, 0.5);
  t->SetText("Strana {PAGE} z {NUMPAGES}");
  EXPECT_EQ(drawnAt(*t, 96, 3, 7).back(), "text 106,106 \"Strana 3 z 7\"");
  EXPECT_EQ(drawnAt(*t, 96, 4, 7).back(), "text 106,106 \"Strana 4 z 7\"");
}

TEST_F(PageObjectDrawing, SelectsStoredResourcesOrLeavesTheCanvasOnes) {
  TPvResourceTable table;
  TPvPen pen;
  pen.Width = 12;  // quarter points: 1/24 inch, 25 px at 600
  pen.Color = clRed;
  table.Pens.FindOrAdd(pen);
  TPvBrush brush;
  brush.Color = clBlue;
  brush.Style = bsSolid;
  table.Brushes.FindOrAdd(brush);
  TPvFont font;
  font.Name = "Courier New";
  font.Size = 12;
  table.Fonts.FindOrAdd(font);

  RecordingCanvas canvas(CanvasKind::Screen, 600, 600);
  // Set before any drawing, so a line with no pen of its own records exactly these values.
  canvas.pen().color = 0x123456;
  canvas.pen().width = 7;
  TPvDeviceInfo info;
  info.PixelsPerInchX = info.PixelsPerInchY = 600;

  TPvLineObject plain(&table);  // no pen: the canvas pen draws
  plain.SetRect({0, 0, 1, 1});
  plain.DrawOn(canvas, info);
  ASSERT_EQ(canvas.commands().size(), 1u);
  EXPECT_EQ(canvas.commands()[0].pen.color, 0x123456);
  EXPECT_EQ(canvas.commands()[0].pen.width, 7);

  TPvTextBoxObject box(&table);
  box.SetRect({0, 0, 1, 1});
  // Index 0 is the only entry in each list of the table.
  box.SetPenIndex(0);
  box.SetBrushIndex(0);
  box.SetFontIndex(0);
  box.SetText("x");
  box.DrawOn(canvas, info);
  const auto& poly = canvas.commands()[1];
  EXPECT_EQ(poly.pen.color, clRed);
  EXPECT_EQ(poly.pen.width, 25);
  EXPECT_EQ(poly.brush.color, clBlue);
  const auto& text = canvas.commands()[2];
  EXPECT_EQ(text.font.name, "Courier New");
  EXPECT_EQ(text.font.height, -100);  // 12 pt at 600 dpi

  // An index the table lacks draws like none.
  TPvLineObject stale(&table);
  stale.SetPenIndex(5);
  // The canvas pen changes just before the draw, so the recorded color shows that the canvas's
  // current pen was used.
  canvas.pen().color = 0x654321;
  stale.DrawOn(canvas, info);
  EXPECT_EQ(canvas.commands().back().pen.color, 0x654321);
}

// Objects refer to their resources by index; when an entry leaves the table
// the indexes behind it move with it, so every object keeps its own record.
TEST(PageObjectResources, IndexesFollowTheTableAcrossRelease) {
  TPvResourceTable table;
  TPvPen pens[3];
  TPvPen* stored[3];
  // The three pens differ only in color (0x10, 0x20, 0x30); the stored pointers are kept so that
  // one can be released and the others compared after the shift.
  for (int i = 0; i < 3; ++i) {
    pens[i].Color = 0x10 * (i + 1);
    pens[i].Width = 4;
    stored[i] = table.Pens.FindOrAdd(pens[i]);
  }
  TPvBrush brush;
  brush.Color = clRed;
  table.Brushes.FindOrAdd(brush);
  TPvFont font;
  font.Name = "Arial";
  table.Fonts.FindOrAdd(font);

  // Each object built on the table counts as one of its users, which is why UserCount is 4 after
  // Clear.
  TPvLineObject first(&table), second(&table), third(&table);
  first.SetPenIndex(0);
  second.SetPenIndex(1);
  third.SetPenIndex(2);
  TPvTextBoxObject box(&table);
  box.SetPenIndex(2);
  box.SetBrushIndex(0);
  box.SetFontIndex(0);

  // Releasing the first pen moves every later pen index down by one: second 1 to 0, third and box
  // 2 to 1, while first drops to -1.
  table.Pens.Release(stored[0]);
  EXPECT_EQ(first.PenIndex(), -1);  // its record is gone: the canvas pen draws
  EXPECT_EQ(second.PenIndex(), 0);
  EXPECT_EQ(third.PenIndex(), 1);
  EXPECT_EQ(second.Pen(), stored[1]);
  EXPECT_EQ(third.Pen(), stored[2]);
  EXPECT_EQ(box.Pen(), stored[2]);
  EXPECT_EQ(box.BrushIndex(), 0);  // other kinds are not touched
  EXPECT_EQ(box.FontIndex(), 0);

  RecordingCanvas canvas(CanvasKind::Printer, 600, 600);
  TPvDeviceInfo info{1, 600, 600, 1, false};
  second.SetRect({0, 0, 1, 1});
  second.DrawOn(canvas, info);
  // 0x20 is the color of the pen stored second, now reached through index 0.
  EXPECT_EQ(canvas.commands().back().pen.color, 0x20);

  // Clear resets every index of every kind to -1, but the objects stay registered as users.
  table.Clear();
  EXPECT_EQ(box.PenIndex(), -1);
  EXPECT_EQ(box.BrushIndex(), -1);
  EXPECT_EQ(box.FontIndex(), -1);
  EXPECT_EQ(table.UserCount(), 4);
}

TEST(PageObjectResources, ObjectsAndTablesMayEndInEitherOrder) {
  auto table = std::make_unique<TPvResourceTable>();
  auto early = std::make_unique<TPvLineObject>(table.get());
  auto late = std::make_unique<TPvLineObject>(table.get());
  EXPECT_EQ(table->UserCount(), 2);
  // Destroying an object removes it from its table's users.
  early.reset();
  EXPECT_EQ(table->UserCount(), 1);
  // Destroying the table detaches its remaining users, so their owner and pen become null rather
  // than pointing into freed memory.
  table.reset();  // the object outlives its table
  EXPECT_EQ(late->Owner(), nullptr);
  EXPECT_EQ(late->Pen(), nullptr);
}

TEST(PageObjectGeometry, UnitsOffsetAndScreenBounds) {
  TPvRectangleShape r(nullptr);
  int changes = 0;
  r.OnChange = [&](TPvBaseObject&) { ++changes; };
  // 25.4 mm, 5.08 cm and 4320 twips (1440 per inch) are 1, 2 and 3 inches; each setter that
  // changes a value notifies once.
  r.SetLeft(pvMillimeters, 25.4);
  r.SetTop(pvInches, 2);
  r.SetRight(pvCentimeters, 5.08);
  r.SetBottom(pvTwips, 4320);
  EXPECT_EQ(changes, 4);
  r.SetTop(pvInches, 2);  // unchanged: no notification
  EXPECT_EQ(changes, 4);
  EXPECT_NEAR(static_cast<double>(r.Rect().Left), 1.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(r.Rect().Right), 2.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(r.Rect().Bottom), 3.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(r.Bottom(pvMillimeters)), 76.2, 1e-9);

  // Moves 0.5 in right and 1 in up, to 1.5, 1, 2.5, 2, which is 144, 96, 240, 192 at 96 dpi; the
  // move counts as one change.
  r.OffsetBy(pvMillimeters, 12.7, -25.4);
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(r.DeviceRect(96, 96), (IntRect{144, 96, 240, 192}));

  TPvLineObject l(nullptr);
  l.SetRect({2.0, 1.0, 1.0, 1.0});  // horizontal, drawn right to left
  // At 96 dpi the ends lie at x 192 and 96 and y 96; the bounds put them in order and widen each
  // side by 3 px.
  EXPECT_EQ(l.ScreenBounds(), (IntRect{93, 93, 195, 99}));
  EXPECT_EQ(l.BoundingBox(), l.ScreenBounds());
}

TEST(PageObjectValues, SavedKeys) {
  TPvTextBoxObject t(nullptr);
  t.SetRect({0.5, 1.25, 3, 2});
  t.SetText("Deník");
  TPvValueList v;
  // Coordinates are saved in thousandths of an inch (0.5 to 500, 1.25 to 1250); a text box saves
  // its corners as XY and XY2, with padding and text height to three decimals.
  t.SaveToValueList(v);
  // Defaults: no alignments, no flags, no pen or brush.
  EXPECT_EQ(v.Text(),
            "ID=14\r\nUI=-1\r\nT=Deník\r\nCR=0,0,0,0\r\nXY=500,1250\r\nF=-1\r\nXY2=3000,2000\r\nTP=0.000\r\n"
            "TH=0.000\r\n");

  t.SetWordBreak(false);
  t.SetCT(false);
  t.SetAlignment(pvAlignCenter);
  t.SetVertAlignment(pvBottom);
  t.SetPenIndex(2);
  t.SetBrushIndex(0);
  v.Clear();
  // The keys WB, CT, TA, VA, P and B appear only once their values leave the defaults; the
  // fallback 9 tells a missing key from a saved 0.
  t.SaveToValueList(v);
  EXPECT_EQ(v.GetInteger("WB", 9), 0);
  EXPECT_EQ(v.GetInteger("CT", 9), 0);
  EXPECT_EQ(v.GetInteger("TA", 9), 2);
  EXPECT_EQ(v.GetInteger("VA", 9), 2);
  EXPECT_EQ(v.GetInteger("P", 9), 2);
  EXPECT_EQ(v.GetInteger("B", 9), 0);

  TPvLineObject l(nullptr);
  l.SetRect({0, 0, 1, 1});
  v.Clear();
  l.SaveToValueList(v);
  // A line keeps both corners in one XY key with four numbers.
  EXPECT_EQ(v.Text(), "ID=1\r\nUI=-1\r\nXY=0,0,1000,1000\r\n");
}

TEST(PageObjectValues, LoadingFillsDefaults) {
  TPvValueList v;
  // A minimal record: every key it lacks takes its default.
  v.SetText("ID=14\r\nT=x\r\nXY=100,200\r\nXY2=300,400\r\n");
  TPvTextBoxObject t(nullptr);
  int changes = 0;
  t.OnChange = [&](TPvBaseObject&) { ++changes; };
  ASSERT_TRUE(t.LoadFromValueList(v));
  EXPECT_EQ(changes, 0);  // loading is not an edit
  EXPECT_EQ(t.FontIndex(), -1);
  EXPECT_EQ(t.PenIndex(), -1);
  EXPECT_EQ(t.BrushIndex(), -1);
  EXPECT_TRUE(t.CT());
  EXPECT_TRUE(t.WordBreak());
  EXPECT_EQ(t.Alignment(), 0);
  EXPECT_EQ(t.VertAlignment(), pvTop);
  // At 1000 px per inch the device rectangle gives back the saved thousandths unchanged.
  EXPECT_EQ(t.DeviceRect(1000, 1000), (IntRect{100, 200, 300, 400}));

  // A list holding only VA still loads; the value 9 is outside the alignments and falls back to
  // top.
  v.SetText("VA=9\r\n");  // out of range: top
  ASSERT_TRUE(t.LoadFromValueList(v));
  EXPECT_EQ(t.VertAlignment(), pvTop);
}

TEST(PageObjectValues, StreamRoundTrips) {
  std::vector<std::unique_ptr<TPvBaseObject>> objects;
  {
    auto l = std::make_unique<TPvLineObject>(nullptr);
    l->SetRect({0.1, 0.2, 0.3, 0.4});
    l->SetPenIndex(1);
    objects.push_back(std::move(l));
    auto r = std::make_unique<TPvRectangleShape>(nullptr);
    r->SetRect({1, 2, 3, 4});
    r->SetBrushIndex(3);
    r->UserIndex = 17;
    objects.push_back(std::move(r));
    auto t = textBox(pvMiddle, 0.25, pvAlignRight, false);
    // Line breaks, a tab, a page token and non-ASCII letters must all survive the stream.
    t->SetText("Řádek 1\r\nŘádek 2\t{PAGE}");
    t->SetClipRect({0.5, 0.5, 1.5, 1.5});
    t->SetCT(false);
    t->SetFontIndex(4);
    objects.push_back(std::move(t));
    objects.push_back(textBox(pvTop, 0.5));  // every default
  }
  PvStream stream;
  // All records are written back to back into one stream and read again in order; LoadPageObject
  // makes each object's kind from its saved type id.
  for (const auto& o : objects) o->SaveToStream(stream);
  stream.seek(0);
  for (const auto& o : objects) {
    SCOPED_TRACE(o->TypeId());
    auto back = LoadPageObject(stream, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->TypeId(), o->TypeId());
    TPvValueList a, b;
    o->SaveToValueList(a);
    back->SaveToValueList(b);
    // Equal value-list lines and equal drawings at 600 dpi show the loaded object matches the
    // saved one.
    EXPECT_EQ(b.Lines(), a.Lines());
    EXPECT_EQ(drawnAt(*back, 600), drawnAt(*o, 600));
  }
  // Nothing left over: each load reads exactly to the end of its record.
  EXPECT_EQ(stream.remaining(), 0);
}

TEST(PageObjectValues, DamagedOrUnknownRecordsLoadNothing) {
  PvStream whole;
  TPvLineObject l(nullptr);
  l.SetRect({0, 0, 1, 1});
  l.SaveToStream(whole);

  // Dropping the last three bytes leaves a record that cannot be read.
  PvStream cut(whole.bytes().substr(0, whole.bytes().size() - 3));
  EXPECT_EQ(LoadPageObject(cut, nullptr), nullptr);

  // A record of an unknown kind is passed over whole: the next one loads.
  PvStream unknown;
  // A record built from an integer type id that matches no object, followed by a value list, with
  // a saved line after it.
  TPvWriter(unknown).WriteInteger(99);
  TPvValueList foreign;
  foreign.SetText("XY=1,2,3,4\r\nT=x");
  foreign.SaveToStream(unknown);
  l.SaveToStream(unknown);
  unknown.seek(0);
  EXPECT_EQ(LoadPageObject(unknown, nullptr), nullptr);
  auto next = LoadPageObject(unknown, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->TypeId(), kPvLineObjectId);
  EXPECT_EQ(unknown.remaining(), 0);

  // After a damaged record the stream is back at its start.
  cut.seek(0);
  EXPECT_EQ(LoadPageObject(cut, nullptr), nullptr);
  // A failed load leaves the stream at the position where the record began.
  EXPECT_EQ(cut.position(), 0);

  PvStream empty;
  EXPECT_EQ(LoadPageObject(empty, nullptr), nullptr);
  // Type ids 1, 2 and 14 make a line, a rectangle and a text box.
  EXPECT_EQ(CreatePageObject(1, nullptr)->TypeId(), kPvLineObjectId);
  EXPECT_EQ(CreatePageObject(2, nullptr)->TypeId(), kPvRectangleShapeId);
  EXPECT_EQ(CreatePageObject(14, nullptr)->TypeId(), kPvTextBoxObjectId);
}

}  // namespace
}  // namespace vektrano::preview
