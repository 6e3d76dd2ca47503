#include "windows/base/grid_keys.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace vektrano {

namespace {

constexpr const char* kTabOpousti = "vektranoTabOpoustiMrizku";

bool opoustiTabem(const QObject* o) {
  const auto* view = qobject_cast<const QAbstractItemView*>(o);
  return view && view->property(kTabOpousti).toBool();
}

// A plain Tab or Backtab to the grid itself: with its cell-to-cell Tab off,
// the grid hands the focus on as any widget does.
void dalsiPrvek(QAbstractItemView* view, bool zpet) {
  QKeyEvent tab(QEvent::KeyPress, zpet ? Qt::Key_Backtab : Qt::Key_Tab,
                zpet ? Qt::ShiftModifier : Qt::NoModifier);
  QApplication::sendEvent(view, &tab);
}

// The editor of a cell: a widget on the grid's viewport, or inside one.
QWidget* editorMrizky(QObject* o, QAbstractItemView*& view) {
  for (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow(); w = w->parentWidget()) {
    QWidget* viewport = w->parentWidget();
    QObject* grid = viewport ? viewport->parent() : nullptr;
    if (opoustiTabem(grid) && static_cast<QAbstractItemView*>(grid)->viewport() == viewport) {
      view = static_cast<QAbstractItemView*>(grid);
      return w;
    }
  }
  return nullptr;
}

// Application-wide, as it must come before the delegate's own filter on an
// editor, which would take Tab to the next cell.
class TabFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) return false;
    if (k->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return false;
    const bool zpet = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
    if (opoustiTabem(o)) {
      if (!(k->modifiers() & Qt::ControlModifier)) return false;
      dalsiPrvek(static_cast<QAbstractItemView*>(o), zpet);
      return true;
    }
    QAbstractItemView* view = nullptr;
    QWidget* editor = editorMrizky(o, view);
    if (!editor) return false;
    if (QAbstractItemDelegate* d = view->itemDelegateForIndex(view->currentIndex())) {
      emit d->commitData(editor);
      emit d->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    dalsiPrvek(view, zpet);
    return true;
  }
};

}  // namespace

void tabOpoustiMrizku(QAbstractItemView* view) {
  static QPointer<TabFilter> filter;
  if (!filter) {
    filter = new TabFilter(qApp);
    qApp->installEventFilter(filter);
  }
  view->setTabKeyNavigation(false);
  view->setProperty(kTabOpousti, true);
}

}  // namespace vektrano
