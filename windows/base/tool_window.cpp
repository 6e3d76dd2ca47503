/*
 * Keeps two process-wide lists of tool windows. One is in creation order, for the main window's
 * shutdown check. The other orders windows by their last show or activation, so a main-window
 * dialog can find the stay-on-top window it must stand over. An application-wide event filter is
 * installed when the first tool window is built. It records the window in which each key was last
 * pressed. Each ToolWindow chooses its window flags before its QWidget is constructed, reads its
 * placement at construction and writes it back only once closing goes ahead. Its destructor
 * removes it from both lists.
 */
#include "windows/base/tool_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>

namespace vektrano {

namespace {

// Windows in creation order. Entries are QPointers, so a deleted window reads as null until
// openToolWindows prunes it.
std::vector<QPointer<QWidget>>& registry() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}

// Tool windows by when they were last shown or activated, the latest last.
std::vector<QPointer<QWidget>>& frontOrder() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}

// Drops w's old entry and any dead ones, then appends w, so each window appears once and the
// newest is at the back.
void moveToFront(QWidget* w) {
  auto& all = frontOrder();
  all.erase(std::remove_if(all.begin(), all.end(), [w](const QPointer<QWidget>& p) { return !p || p == w; }),
            all.end());
  all.emplace_back(w);
}

// The window each key was last pressed in, whoever took the press.
class KeyPresses : public QObject {
 public:
  // Only records and never consumes an event, since it always returns false. Auto-repeats are
  // skipped, so a held key keeps the window of its first press. window() maps the control that
  // took the press to its top-level window.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
      const auto* k = static_cast<QKeyEvent*>(event);
      if (!k->isAutoRepeat()) windows_[k->key()] = static_cast<QWidget*>(watched)->window();
    }
    return false;
  }
  // False when the key was never pressed, or when the window it was pressed in is not this one.
  bool pressedIn(const QWidget* window, int key) const {
    const auto it = windows_.find(key);
    return it != windows_.end() && it->data() == window;
  }

 private:
  QHash<int, QPointer<QWidget>> windows_;
};

// Built on the first call and parented to the application, so it is deleted with it. If no
// application exists yet, the filter is never installed and no presses are recorded.
KeyPresses* keyPresses() {
  static KeyPresses* presses = [] {
    auto* p = new KeyPresses;
    if (qApp) {
      p->setParent(qApp);
      qApp->installEventFilter(p);
    }
    return p;
  }();
  return presses;
}

Qt::WindowFlags toolWindowFlags(const QWidget* parent, PlacementValues values,
                                Qt::WindowFlags flags) {
  // A window type given explicitly in flags is kept exactly as passed.
  if (flags & Qt::WindowType_Mask) return flags;
  // A plain window has no owner for the window system: only a dialog is
  // kept above the window it belongs to.
  if (!parent || (flags & Qt::WindowStaysOnTopHint)) return Qt::Window | flags;
  // For example, a window with a parent, no flags and PositionOnly becomes a dialog with a title,
  // a system menu and a close button, but no min/max buttons.
  flags |= Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  // A window whose size is kept can be maximised, and minimised with it.
  if (values == PlacementValues::Full) flags |= Qt::WindowMinMaxButtonsHint;
  return flags;
}

}  // namespace

// Walks from the newest entry and skips windows that are deleted, hidden, minimised or not kept on
// top.
QWidget* windowInFront(QWidget* mainWindow) {
  const auto& all = frontOrder();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    QWidget* w = it->data();
    if (w && w->isVisible() && !w->isMinimized() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) return w;
  }
  return mainWindow;
}

bool keyPressedIn(const QWidget* w, int key) { return keyPresses()->pressedIn(w->window(), key); }

// Prunes dead entries first, so every returned pointer is non-null.
std::vector<QWidget*> openToolWindows() {
  auto& all = registry();
  all.erase(std::remove_if(all.begin(), all.end(), [](const QPointer<QWidget>& w) { return !w; }),
            all.end());
  std::vector<QWidget*> out;
  for (const auto& w : all) out.push_back(w.data());
  return out;
}

ToolWindow::ToolWindow(int formNumber, PlacementValues values, const WindowPlacement& defaults,
                       QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, toolWindowFlags(parent, values, flags)),
      formNumber_(formNumber),
      key_(windowSettingsKey(formNumber)),
      values_(values) {
  // Deleting on close is what empties the window's global QPointer after it closes.
  setAttribute(Qt::WA_DeleteOnClose);
  registry().emplace_back(this);
  // Makes sure the key filter exists from the first tool window on.
  keyPresses();
  // Falls back to 1024 x 768 when there is no primary screen.
  QSize screen(1024, 768);
  if (const QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry().size();
  applyPlacement(readPlacement(key_, defaults, values_, screen.width(), screen.height()));
}

ToolWindow::~ToolWindow() {
  // Cleans both lists, dropping dead entries along with this window.
  for (auto* list : {&registry(), &frontOrder()})
    list->erase(std::remove_if(list->begin(), list->end(),
                               [this](const QPointer<QWidget>& w) { return !w || w == this; }),
                list->end());
}

bool ToolWindow::event(QEvent* event) {
  // Both showing and activation move the window to the back of the front order, which is the
  // newest position.
  if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) moveToFront(this);
  return QWidget::event(event);
}

void ToolWindow::applyPlacement(const WindowPlacement& p) {
  // Client geometry both ways, so that a window manager's frame does not
  // make the window creep at every opening.
  if (values_ == PlacementValues::Full) {
    // Full restores the size and the maximised state. PositionOnly moves the window but keeps the
    // size it already has.
    setGeometry(p.left, p.top, p.width, p.height);
    setWindowState(p.maximized ? Qt::WindowMaximized : Qt::WindowNoState);
  } else {
    setGeometry(p.left, p.top, width(), height());
  }
}

WindowPlacement ToolWindow::currentPlacement() const {
  // Uses the normal geometry when it is valid, so a maximised window saves its restored rectangle
  // rather than the screen-filling one.
  const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
  WindowPlacement p;
  p.top = g.top();
  p.left = g.left();
  p.height = g.height();
  p.width = g.width();
  p.maximized = isMaximized();
  return p;
}

void ToolWindow::closeEvent(QCloseEvent* event) {
  // A refusal ignores the close event and writes no placement.
  if (!queryClose()) {
    event->ignore();
    return;
  }
  writePlacement(key_, currentPlacement(), values_);
  event->accept();
}

}  // namespace vektrano
