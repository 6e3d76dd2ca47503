#pragma once
// What the keyboard alone must reach in a window, read from the built
// widgets: every Alt letter names one control of the window (and one item
// of a menu), and Tab and Shift+Tab lead out of every grid to the window's
// other controls. For the tests of windows (Qt Widgets).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <map>
#include <string>
#include <vector>

namespace vektrano::test {

// The letter after a single "&" in lower case; none for "&&" or no "&".
inline QChar pismenoZkratky(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return {};
}

inline std::vector<std::string> sdilena(const std::map<QChar, QStringList>& pismena) {
  std::vector<std::string> out;
  for (const auto& [c, texty] : pismena)
    if (texty.size() > 1) out.push_back(QString(c).toStdString() + ": " + texty.join(" | ").toStdString());
  return out;
}

// The letters shared by controls shown together in window: buttons, labels
// that lead to a control, group boxes and the menus of its menu bars.
inline std::vector<std::string> sdilenaPismena(QWidget* window) {
  std::map<QChar, QStringList> pismena;
  const auto pridej = [&](const QString& text) {
    const QChar c = pismenoZkratky(text);
    if (!c.isNull()) pismena[c] << text;
  };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window || !w->isVisibleTo(window)) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) pridej(b->text());
    if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) pridej(l->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) pridej(g->title());
    if (auto* bar = qobject_cast<QMenuBar*>(w))
      for (QAction* a : bar->actions())
        if (a->isVisible()) pridej(a->text());
  }
  return sdilena(pismena);
}

// The letters shared by the items a menu shows at once.
inline std::vector<std::string> sdilenaPismena(QMenu* menu) {
  std::map<QChar, QStringList> pismena;
  for (QAction* a : menu->actions())
    if (a->isVisible() && !a->isSeparator())
      if (const QChar c = pismenoZkratky(a->text()); !c.isNull()) pismena[c] << a->text();
  return sdilena(pismena);
}

// Tab, Shift+Tab and Ctrl+Tab pressed on every grid shown in window (which
// must be active): what did not reach another control of the window.
inline std::vector<std::string> tabNeopoustiMrizku(QWidget* window) {
  std::vector<std::string> chyby;
  for (QTableView* v : window->findChildren<QTableView*>()) {
    if (v->window() != window || !v->isVisibleTo(window)) continue;
    const std::string jmeno = std::string(window->metaObject()->className()) + "/" + v->objectName().toStdString();
    // A window whose grid is its only control keeps the focus there.
    bool jinyPrvek = false;
    for (QWidget* w : window->findChildren<QWidget*>())
      jinyPrvek |= w != v && !v->isAncestorOf(w) && w->window() == window && w->isVisibleTo(window) &&
                   w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    if (!jinyPrvek) continue;
    struct Klavesa {
      Qt::Key key;
      Qt::KeyboardModifiers mods;
      const char* text;
    };
    for (const Klavesa k : {Klavesa{Qt::Key_Tab, Qt::NoModifier, ": Tab"},
                            Klavesa{Qt::Key_Backtab, Qt::ShiftModifier, ": Shift+Tab"},
                            Klavesa{Qt::Key_Tab, Qt::ControlModifier, ": Ctrl+Tab"}}) {
      v->setFocus(Qt::OtherFocusReason);
      if (QApplication::focusWidget() != v) {
        chyby.push_back(jmeno + ": takes no focus");
        break;
      }
      if (!v->currentIndex().isValid() && v->model() && v->model()->rowCount() > 0)
        v->setCurrentIndex(v->model()->index(0, 0));
      QTest::keyClick(v, k.key, k.mods);
      QWidget* f = QApplication::focusWidget();
      if (!f || f == v || v->isAncestorOf(f) || f->window() != window)
        chyby.push_back(jmeno + k.text + " stays in the grid");
    }
  }
  return chyby;
}

}  // namespace vektrano::test
