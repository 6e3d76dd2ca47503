#include "platform/gui/key_holder.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QTimer>

namespace vektrano::platform {

namespace {

bool isKey(const QEvent* e) {
  return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease ||
         e->type() == QEvent::ShortcutOverride;
}

// The time of the last key anywhere in the program.
class KeyboardWatch : public QObject {
 public:
  static KeyboardWatch& instance() {
    static KeyboardWatch* w = [] {
      auto* watch = new KeyboardWatch(qApp);
      qApp->installEventFilter(watch);
      return watch;
    }();
    return *w;
  }
  bool idleFor(int ms) const { return !last_.isValid() || last_.elapsed() >= ms; }
  int idleMs = 2000;
  std::function<bool()> check;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) last_.start();
    return false;
  }

 private:
  using QObject::QObject;
  QElapsedTimer last_;
};

// Holders at work: a box shown now would take the keys typed for the line.
int busyHolders = 0;

bool idleNow() {
  KeyboardWatch& w = KeyboardWatch::instance();
  return busyHolders == 0 && w.idleFor(w.idleMs) && unaskedBoxMayShow();
}

}  // namespace

KeyHolder::KeyHolder(QWidget* window) : window_(window) {}

KeyHolder::~KeyHolder() {
  if (filtering_) qApp->removeEventFilter(this);
  if (cursor_) QApplication::restoreOverrideCursor();
  if (depth_ > 0) --busyHolders;
}

void KeyHolder::begin() {
  if (depth_++ > 0) return;
  ++busyHolders;
  if (!cursor_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursor_ = true;
  }
  // Installed last, so it sees the keys before any other filter (the main
  // window's key preview among them).
  qApp->installEventFilter(this);
  filtering_ = true;
}

void KeyHolder::end() {
  if (depth_ == 0 || --depth_ > 0) return;
  --busyHolders;
  if (cursor_) {
    QApplication::restoreOverrideCursor();
    cursor_ = false;
  }
  if (held_.empty() && !releasing_) return stopHolding();
  // From the event loop: the work may have ended inside a control's own
  // key handling (the first letter of a search starts a sort), which must
  // finish before the next key comes. Keys typed until then queue behind.
  releasing_ = true;
  QTimer::singleShot(0, this, [this] { release(); });
}

void KeyHolder::release() {
  if (depth_ > 0 || handingOn_) return;  // busy again, or handing on already
  while (!held_.empty() && depth_ == 0) {
    std::unique_ptr<QKeyEvent> key = std::move(held_.front());
    held_.pop_front();
    // A menu opened by a key handed on takes the keys after it, as it
    // would have taken them typed later.
    QWidget* to = QApplication::activePopupWidget();
    if (!to && opensMenu(*key)) continue;
    if (!to) to = window_ ? window_->focusWidget() : nullptr;
    if (!to) to = window_;
    if (!to) continue;
    handingOn_ = key.get();
    QApplication::sendEvent(to, key.get());
    handingOn_ = nullptr;
  }
  if (depth_ > 0) return;
  releasing_ = false;
  stopHolding();
}

// A key handed on never passes the shortcuts, so a menu letter (Alt and the
// letter of a menu of the window's menu bar) opens its menu here.
bool KeyHolder::opensMenu(const QKeyEvent& key) {
  if (key.type() != QEvent::KeyPress || !window_) return false;
  const Qt::KeyboardModifiers mods =
      key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (mods != Qt::AltModifier) return false;
  const QKeySequence chord(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key.key())));
  for (QMenuBar* bar : window_->findChildren<QMenuBar*>()) {
    if (bar->window() != window_ || !bar->isVisible()) continue;
    for (QAction* a : bar->actions()) {
      if (!a->menu() || !a->isVisible() || !a->isEnabled()) continue;
      if (QKeySequence::mnemonic(a->text()) != chord) continue;
      bar->setActiveAction(a);
      return true;
    }
  }
  return false;
}

void KeyHolder::stopHolding() {
  if (!filtering_) return;
  qApp->removeEventFilter(this);
  filtering_ = false;
}

bool KeyHolder::eventFilter(QObject* watched, QEvent* event) {
  if (!isKey(event) || event == handingOn_ || !window_) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  // The native window passes its keys on to the focus control, where they
  // are held; another window (a box shown meanwhile) keeps its keys.
  if (!w || w->window() != window_) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    // No shortcut acts meanwhile: the key comes as a press, held below.
    event->accept();
    return true;
  }
  held_.push_back(std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(event->clone())));
  held_.back()->setAccepted(false);
  return true;
}

void deliverKey(QWidget* to, const QKeyEvent& key) {
  if (!to) return;
  std::unique_ptr<QKeyEvent> copy(static_cast<QKeyEvent*>(key.clone()));
  copy->setAccepted(false);
  QApplication::sendEvent(to, copy.get());
}

void whenKeyboardIdle(QObject* context, std::function<void()> fn) {
  KeyboardWatch::instance();
  if (idleNow()) return fn();
  auto* poll = new QTimer(context);
  poll->setInterval(100);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, fn = std::move(fn)] {
    if (!idleNow()) return;
    poll->stop();
    poll->deleteLater();
    fn();
  });
  poll->start();
}

int keyboardIdleMs() { return KeyboardWatch::instance().idleMs; }
void setKeyboardIdleMs(int ms) { KeyboardWatch::instance().idleMs = ms; }

void setUnaskedBoxCheck(std::function<bool()> ready) {
  KeyboardWatch::instance().check = std::move(ready);
}

bool unaskedBoxMayShow() {
  const auto& check = KeyboardWatch::instance().check;
  return !check || check();
}

}  // namespace vektrano::platform
