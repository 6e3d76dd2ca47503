#include "platform/gui/caption_width.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>
#include <algorithm>

namespace vektrano::platform {

int widthForCaption(const QWidget* w, const QString& caption) {
  QStyleOptionTitleBar bar;
  bar.initFrom(w);
  bar.titleBarFlags = w->windowFlags();
  bar.titleBarState = 0;
  bar.subControls = QStyle::SC_All;
  // What the buttons and margins take does not depend on the bar's width.
  constexpr int kProbe = 1000;
  bar.rect = QRect(0, 0, kProbe, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, w));
  const QRect label = w->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, w);
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  // A window manager draws a bar of its own: an icon and three buttons
  // beside the caption, in a font that is often a little larger (openbox:
  // about six bar heights and a tenth more text).
  const int buttons = std::max(kProbe - label.width(), 6 * bar.rect.height());
  return QFontMetrics(font).horizontalAdvance(caption) * 23 / 20 + buttons;
}

std::unique_ptr<QInputDialog> inputBoxWhole(QWidget* parent, const QString& caption,
                                            const QString& prompt, const QString& value) {
  auto box = std::make_unique<QInputDialog>(parent);
  box->setWindowTitle(caption);
  box->setLabelText(prompt);
  box->setTextValue(value);
  // The box sizes itself by its layout, which its line keeps as wide as the
  // caption needs.
  if (auto* line = box->findChild<QLineEdit*>()) {
    const QMargins m = box->layout() ? box->layout()->contentsMargins() : QMargins();
    line->setMinimumWidth(
        std::max(line->minimumWidth(), widthForCaption(box.get(), caption) - m.left() - m.right()));
  }
  return box;
}

QString getTextWhole(QWidget* parent, const QString& caption, const QString& prompt,
                     const QString& value, bool* ok) {
  const std::unique_ptr<QInputDialog> box = inputBoxWhole(parent, caption, prompt, value);
  const bool accepted = box->exec() == QDialog::Accepted;
  if (ok) *ok = accepted;
  return accepted ? box->textValue() : QString();
}

}  // namespace vektrano::platform
