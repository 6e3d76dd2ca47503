// Printed grid cells, laid out with the real fonts: every word of every cell
// is drawn inside its cell, whole and in reading order, in the preview (the
// draw calls a page makes on a 96-dpi canvas) and on paper (the words
// pdftotext reads back from the PDF), and a row is as tall as the lines its
// cells draw. Texts that break only at hyphens or slashes, one long word, and
// texts within a hair of their column's width are the ones that lost lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <algorithm>
#include <random>

#include "platform/cp1250.h"
#include "preview/font_mapper.h"
#include "preview/grid_print.h"
#include "preview/gui/printer_qt.h"
#include "preview/page_objects.h"
#include "preview/qt_fonts.h"
#include "tests/preview/printed_cells.h"
#include "tests/support/pdf_words.h"
#include "tests/support/temp_dir.h"

namespace vektrano::preview {
namespace {

using platform::toQString;
using vektrano::test::pdfFaults;
using vektrano::test::previewFaults;

constexpr Extended kPad = 0.025L;  // the grid printer's inner padding

class Table : public TPvStringGrid {
 public:
  std::vector<std::vector<std::string>> rows;
  std::vector<Extended> inches;  // column widths
  int ColCount() const override { return static_cast<int>(inches.size()); }
  int RowCount() const override { return static_cast<int>(rows.size()); }
  int FixedCols() const override { return 0; }
  int FixedRows() const override { return 1; }
  std::string Cell(int col, int row) const override { return rows[row][col]; }
  int ColWidth(int col) const override { return static_cast<int>(inches[col] * 96); }
  int RowHeight(int) const override { return 18; }
};

CanvasFont arial(int points, bool bold = false) {
  CanvasFont f;
  f.setSize(points);
  if (bold) f.style = fsBold;
  return f;
}

// The width of a text in a font as Qt sets it at a large size, in inches:
// the test's own measure, not the layout's.
Extended qtWidth(const std::string& text, const CanvasFont& font) {
  CanvasFont big;
  big.pixelsPerInch = 7200;
  big.assignFrom(font);
  return QFontMetricsF(toQFont(big)).horizontalAdvance(toQString(text)) / 7200;
}

class PrintedCells : public ::testing::Test {
 protected:
  void SetUp() override { SetFontMapperMeasurer(makeQtMeasurer()); }

  // Lays the table out on a page list that prints to pdf.
  std::unique_ptr<TPvPageList> layOut(const Table& table, const CanvasFont& titleFont) {
    auto list = std::make_unique<TPvPageList>(QtPrintDevice::ForPdf(pdf_, 600));
    TPvGridPrint printer;
    printer.SetPreview(list.get());
    printer.SetFont(arial(8));
    printer.SetFixedCellFont(titleFont);
    printer.Monochrome = true;
    printer.WordWrap = true;
    printer.Grid = &table;
    printer.OnGetColWidth = [&](TPvAbstractGridPrint&, int col, TPvValue& w) { w.SetInches(table.inches[col]); };
    printer.PrintGridToPreview(pvInches, 0.5, 1.0, 0);
    return list;
  }

  vektrano::test::TempDir dir_;
  std::string pdf_ = dir_.file("cells.pdf");
};

// Each text in a column of its own between two others, three rows of it
// under a title, in the preview and on paper.
TEST_F(PrintedCells, EveryWordIsDrawnInsideItsCell) {
  const std::string czech = "Žluťoučký kůň úpěl ďábelské ódy";
  const Extended czechWidth = qtWidth(czech, arial(8));
  struct Case {
    const char* name;
    std::string text;
    Extended width;  // of the column, inches
    bool boldTitle = false;
  } cases[] = {
      {"only hyphens", ",QSL-přes-OK1ABC-direktně-a-také-přes-byro-č.1", 0.9L},
      {"only slashes", "OK1ABC/P/PORTABLE/MOBILE50", 0.7L},
      {"one long word", "OK1ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 0.5L},
      {"99 % of the inner width", czech, czechWidth / 0.99L + 2 * kPad},
      {"100 % of the inner width", czech, czechWidth + 2 * kPad},
      {"101 % of the inner width", czech, czechWidth / 1.01L + 2 * kPad},
      {"Czech diacritics", "Příliš žluťoučký kůň úpěl ďábelské ódy, šťastný Ďuričko z Ústí", 0.8L},
      {"bold title font", "Poznámka k/spojení s-protistanicí Ěščřžýáíé", 0.75L, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table t;
    t.inches = {0.4L, c.width, 0.6L};
    t.rows.push_back({"Č.", c.boldTitle ? c.text : "Poznámka", "Konec"});
    for (int i = 1; i <= 3; ++i) t.rows.push_back({std::to_string(i), c.text, "X" + std::to_string(i)});
    QFile::remove(QString::fromStdString(pdf_));
    auto list = layOut(t, arial(8, c.boldTitle));

    int drawn = 0;
    for (const std::string& f : previewFaults(*list, 96, &drawn)) ADD_FAILURE() << "preview: " << f;
    EXPECT_EQ(drawn, 12);

    ASSERT_TRUE(list->PrintPages(1, list->Count()));
    const vektrano::test::PdfLayout pdf = vektrano::test::PdfWords(pdf_);
    if (pdf.pages.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    for (const std::string& f : pdfFaults(pdf, *list)) ADD_FAILURE() << "PDF: " << f;
  }
}

// Generated logs of notes with blanks, hyphens and slashes in columns of
// several widths: every cell's box is at least as tall as what it draws, in
// the preview and at a printer's resolution, and nothing is lost.
TEST_F(PrintedCells, BoxesAreAsTallAsTheirDrawnLines) {
  std::mt19937 random(20261213);
  const std::vector<std::string> words = {"QSL", "přes", "OK1ABC", "direktně", "a", "také", "byro", "č.1", "P",
                                          "PORTABLE", "MOBILE50", "žluťoučký", "kůň", "JO70GQ", "spojení", "ÚPĚL",
                                          "OK2XYZ/P", "59", "hřeben", "Sněžka"};
  const char marks[] = {' ', ' ', ' ', '-', '/'};
  auto note = [&] {
    std::string s = ",";
    const int n = 1 + static_cast<int>(random() % 9);
    for (int i = 0; i < n; ++i) {
      if (i > 0) s += marks[random() % sizeof marks];
      s += words[random() % words.size()];
    }
    return s;
  };
  for (Extended width : {0.45L, 0.8L, 1.3L}) {
    SCOPED_TRACE(std::to_string(static_cast<double>(width)));
    Table t;
    t.inches = {0.4L, width, 1.1L, width + 0.2L};
    t.rows.push_back({"Č.", "Poznámka", "Volačka", "Další"});
    for (int i = 1; i <= 150; ++i) t.rows.push_back({std::to_string(i), note(), note(), note()});
    auto list = layOut(t, arial(8, true));
    for (int ppi : {96, 600}) {
      int drawn = 0;
      for (const std::string& f : previewFaults(*list, ppi, &drawn)) ADD_FAILURE() << ppi << " dpi: " << f;
      EXPECT_EQ(drawn, 4 * (150 + list->Count()));
    }
  }
}

}  // namespace
}  // namespace vektrano::preview
