#pragma once
// What pdftotext (poppler-utils) reads back from a PDF file: its words with
// their boxes, in points from the top left corner of their page. The tests
// of printing check the paper through it rather than through the layout's own
// figures.
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace vektrano::test {

struct PdfWord {
  int page;  // from 0
  double xMin, yMin, xMax, yMax;
  QString text;
};
struct PdfLayout {
  std::vector<QSizeF> pages;  // points
  std::vector<PdfWord> words;
};

// pdftotext's output with the given options; empty when it is not installed
// or fails.
QString PdfToText(const std::string& pdf, const QStringList& options);
// The words of every page; no pages when pdftotext is not installed.
PdfLayout PdfWords(const std::string& pdf);

}  // namespace vektrano::test
