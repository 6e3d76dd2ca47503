#include "platform/gui/caption_width.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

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
  return QFontMetrics(font).horizontalAdvance(caption) + (kProbe - label.width());
}

}  // namespace vektrano::platform
