#pragma once
// The oracle of printed cells: every word of every text box of a page list is
// drawn inside its box, whole and in reading order. In the preview it reads
// the draw calls a page makes on a recording canvas; on paper, the words
// pdftotext reads back from the PDF. Each returns its failures, one line each.
#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/cp1250.h"
#include "preview/canvas.h"
#include "preview/page_objects.h"
#include "preview/pages.h"
#include "preview/qt_fonts.h"
#include "tests/support/pdf_words.h"

namespace vektrano::test {

inline std::string withoutBlanks(const QString& s) {
  QString out = s;
  out.remove(QLatin1Char(' '));
  return out.toStdString();
}

// A text box's cell as the page holds it, and its text.
struct CellBox {
  preview::TPvRectExt inches;
  std::string text;  // cp1250
};
inline std::vector<CellBox> cellsOn(const preview::TPvPage& page) {
  std::vector<CellBox> out;
  for (int i = 0; i < page.Objects().Count(); ++i)
    if (auto* t = dynamic_cast<const preview::TPvTextBoxObject*>(page.Objects().Items(i)))
      out.push_back({t->Rect(), t->Text()});
  return out;
}

// The preview: each page drawn on a recording canvas at ppi (the screen's
// 96, or a printer's). A text box draws its (invisible) box, then its lines:
// every line must lie inside that box, its height being what Qt gives the
// drawn font, each below the one before; the lines read together give the
// cell's text. drawnCells counts the boxes drawn.
inline std::vector<std::string> previewFaults(preview::TPvPageList& list, int ppi, int* drawnCells = nullptr) {
  std::vector<std::string> faults;
  for (int p = 0; p < list.Count(); ++p) {
    preview::RecordingCanvas canvas(preview::CanvasKind::Screen, ppi, ppi);
    preview::TPvPage* page = list.Items(p);
    const std::vector<CellBox> cells = cellsOn(*page);
    page->DrawPage(canvas, ppi, ppi, false);
    // Boxes come in object order; each box's lines follow its polygon.
    size_t cell = 0;
    preview::IntRect box{};
    bool inBox = false;
    QString read;
    int lastTop = 0;
    auto close = [&] {
      if (!inBox) return;
      const std::string want = withoutBlanks(platform::toQString(cells[cell - 1].text));
      if (read.toStdString() != want)
        faults.push_back("page " + std::to_string(p + 1) + ": \"" + want + "\" read as \"" + read.toStdString() + "\"");
      if (drawnCells) ++*drawnCells;
    };
    for (const auto& c : canvas.commands()) {
      if (c.op == "polygon") {
        // The band captions draw no boxes; every polygon here is a cell's.
        if (cell >= cells.size()) break;
        close();
        preview::IntRect b{c.points[0].x, c.points[0].y, c.points[0].x, c.points[0].y};
        for (const preview::IntPoint& q : c.points) {
          b.left = std::min(b.left, q.x), b.top = std::min(b.top, q.y);
          b.right = std::max(b.right, q.x), b.bottom = std::max(b.bottom, q.y);
        }
        box = b;
        ++cell;
        inBox = true;
        read.clear();
        lastTop = box.top - 1;
        continue;
      }
      if (c.op != "text" || !inBox) continue;
      const QFontMetricsF fm(preview::toQFont(c.font));
      const preview::IntPoint at = c.points[0];
      long long w = 0;
      for (int a : c.advances) w += a;
      const int bottom = at.y + static_cast<int>(std::ceil(fm.ascent() + fm.descent()));
      const bool inside = at.x >= box.left && at.x + w <= box.right && at.y >= box.top && bottom <= box.bottom;
      if (!inside || at.y <= lastTop)
        faults.push_back("page " + std::to_string(p + 1) + ": line \"" +
                         platform::toQString(c.text).toStdString() + "\" at " + std::to_string(at.x) + "," +
                         std::to_string(at.y) + " to " + std::to_string(at.x + w) + "," + std::to_string(bottom) +
                         " outside " + preview::describe(box));
      lastTop = at.y;
      read += QString::fromStdString(withoutBlanks(platform::toQString(c.text)));
    }
    close();
  }
  return faults;
}

// The paper: every word pdftotext reads lies inside the box of the cell its
// middle is in (within a tenth of a point), and the words of each cell, read
// line by line, give the cell's text.
inline std::vector<std::string> pdfFaults(const PdfLayout& pdf, preview::TPvPageList& list) {
  std::vector<std::string> faults;
  const double pt = 72.0;
  const double slack = 0.1;
  for (int p = 0; p < list.Count(); ++p) {
    const std::vector<CellBox> cells = cellsOn(*list.Items(p));
    std::vector<std::vector<const PdfWord*>> inCell(cells.size());
    for (const PdfWord& w : pdf.words) {
      if (w.page != p) continue;
      const double cx = (w.xMin + w.xMax) / 2, cy = (w.yMin + w.yMax) / 2;
      bool placed = false;
      for (size_t i = 0; i < cells.size() && !placed; ++i) {
        const preview::TPvRectExt& r = cells[i].inches;
        if (cx < r.Left * pt || cx > r.Right * pt || cy < r.Top * pt || cy > r.Bottom * pt) continue;
        placed = true;
        inCell[i].push_back(&w);
        if (w.xMin < r.Left * pt - slack || w.xMax > r.Right * pt + slack || w.yMin < r.Top * pt - slack ||
            w.yMax > r.Bottom * pt + slack)
          faults.push_back("page " + std::to_string(p + 1) + ": \"" + w.text.toStdString() + "\" crosses its cell");
      }
      // Between the grid's top and bottom (the header and footer lie
      // outside), a word belongs to a cell.
      if (!placed && !cells.empty() && cy > cells.front().inches.Top * pt && cy < cells.back().inches.Bottom * pt)
        faults.push_back("page " + std::to_string(p + 1) + ": \"" + w.text.toStdString() + "\" lies in no cell");
    }
    for (size_t i = 0; i < cells.size(); ++i) {
      auto& words = inCell[i];
      // Reading order: lines top to bottom (a line's words share their top
      // within a point), each from left to right.
      std::stable_sort(words.begin(), words.end(), [](const PdfWord* a, const PdfWord* b) {
        if (std::abs(a->yMin - b->yMin) > 1.0) return a->yMin < b->yMin;
        return a->xMin < b->xMin;
      });
      QString read;
      for (const PdfWord* w : words) read += w->text;
      const std::string want = withoutBlanks(platform::toQString(cells[i].text));
      if (read.toStdString() != want)
        faults.push_back("page " + std::to_string(p + 1) + ": \"" + want + "\" read as \"" + read.toStdString() + "\"");
    }
  }
  return faults;
}

}  // namespace vektrano::test
