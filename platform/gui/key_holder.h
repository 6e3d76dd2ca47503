#pragma once
// Keys typed while a window is busy (an index rebuild, a sort that pumps
// events between its passes) would reach whatever control Qt left the focus
// on, or none. The holder keeps them instead, in their order, and hands them
// to the window's focus control once the work has ended, as if they were
// typed then. The window shows a busy cursor meanwhile.
//
// Boxes nobody asked for (a reminder, the end of a long search) wait with
// `whenKeyboardIdle` until the operator has stopped typing, so that a key
// typed for a line never answers them.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>

class QKeyEvent;

namespace vektrano::platform {

class KeyHolder : public QObject {
 public:
  explicit KeyHolder(QWidget* window);
  ~KeyHolder() override;
  KeyHolder(const KeyHolder&) = delete;
  KeyHolder& operator=(const KeyHolder&) = delete;

  // Nested work counts: keys are held from the outermost begin and handed
  // on, from the event loop, after the outermost end.
  void begin();
  void end();
  bool busy() const { return depth_ > 0; }
  // Keys held and not yet handed on.
  int held() const { return static_cast<int>(held_.size()); }

  class Scope {
   public:
    explicit Scope(KeyHolder& h) : h_(h) { h_.begin(); }
    ~Scope() { h_.end(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    KeyHolder& h_;
  };

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void release();
  bool opensMenu(const QKeyEvent& key);
  void stopHolding();

  QPointer<QWidget> window_;
  int depth_ = 0;
  bool filtering_ = false;
  bool releasing_ = false;
  bool cursor_ = false;
  std::deque<std::unique_ptr<QKeyEvent>> held_;
  const QEvent* handingOn_ = nullptr;
};

// Delivers a copy of a key event to a control, as if it had been typed there.
void deliverKey(QWidget* to, const QKeyEvent& key);

// Runs fn once, on the main thread, when no key has been pressed for a
// moment, no holder is at work and the unasked-box check says yes; at once
// when that holds now.
// Nothing runs once context is gone.
void whenKeyboardIdle(QObject* context, std::function<void()> fn);
// What "a moment" is, in milliseconds; tests shorten it.
int keyboardIdleMs();
void setKeyboardIdleMs(int ms);
// The check every unasked box waits for besides the idle keyboard (the
// main window: its entry line is empty); empty removes it.
void setUnaskedBoxCheck(std::function<bool()> ready);
bool unaskedBoxMayShow();

}  // namespace vektrano::platform
