/*
 * Runs pdftotext on a PDF file and parses its -bbox output into page sizes and word boxes.
 * PdfWords calls PdfToText, then reads page and word tags in the order they appear, so each word
 * goes to the page read before it.
 */
#include "tests/support/pdf_words.h"

#include <QProcess>
#include <QRegularExpression>

namespace vektrano::test {

QString PdfToText(const std::string& pdf, const QStringList& options) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          options + QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"), QString::fromStdString(pdf),
                                QStringLiteral("-")});
  // A start that fails within 5 seconds, as when the program is not installed, gives an empty
  // result.
  if (!p.waitForStarted(5000)) return {};
  p.waitForFinished(120000);
  // A nonzero exit code drops whatever output was produced.
  return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

PdfLayout PdfWords(const std::string& pdf) {
  PdfLayout out;
  const QString html = PdfToText(pdf, {QStringLiteral("-bbox")});
  // Group 1 is set only by a page tag, which tells the two tag kinds apart.
  static const QRegularExpression tag(
      QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\"|<word xMin=\"([0-9.]+)\" "
                     "yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (!m.captured(1).isEmpty()) {
      out.pages.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
      continue;
    }
    QString text = m.captured(7);
    // Undoes the entity escaping pdftotext writes into the words.
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // The page is the index of the last page tag seen, counting from 0.
    out.words.push_back({static_cast<int>(out.pages.size()) - 1, m.captured(3).toDouble(), m.captured(4).toDouble(),
                         m.captured(5).toDouble(), m.captured(6).toDouble(), text});
  }
  return out;
}

}  // namespace vektrano::test
