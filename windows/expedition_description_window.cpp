/*
 * Builds the frameless, always-on-top expedition description window: a grid with a bold red label
 * and a DescriptionEdit for each field, the start and end fields tinted and filled with the
 * current date and time on a double click, plus buttons to take the times from the log and to
 * confirm. FormCreate fills the edits and keeps that state in puvodni_, against which Escape
 * decides whether to ask about saving. Each text change goes through upravaPole, which may rewrite
 * the field. Confirming hands the fields to potvrdPopis; once they are stored, memo1 goes to the
 * main window's callback and the window closes.
 */
#include "windows/expedition_description_window.h"

#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/cp1250.h"
#include "platform/datetime.h"
#include "platform/message.h"
#include "platform/paths.h"

namespace vektrano {

using platform::fromQString;
using platform::toQString;

// Passed to openToolWindow, which makes or reuses the window; as a QPointer it becomes null once
// the window is destroyed.
QPointer<TForm11> Form11;

namespace {

// Label texts indexed like the edits and the Popis fields; the trailing spaces are part of the
// text shown.
const char* const kPopisky[kPopisFields] = {
    "Název expedice",       "QTH (název místa)",    "Lokátor",
    "Nadmořská výška",      "Datum a čas začátku ", "Datum a čas ukončení",
    "Volačky operátorů",    "Volačky zapisovatelů", "TRX",
    "Antény",               "Druh vysílání",        "Rozsah frekvencí",
    "Poznámka "};

const QColor kSkyBlue(166, 202, 240);
const QColor kLightYellow(255, 255, 204);

WindowPlacement defaultPlacement() {
  WindowPlacement p;
  p.top = 1;
  p.left = 1;
  return p;
}

}  // namespace

void DescriptionEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  // The base class runs first, so its word selection is already made when doubleClicked is sent;
  // EditDblClick copies that selection before it replaces the text.
  QLineEdit::mouseDoubleClickEvent(event);
  emit doubleClicked();
}

TForm11::TForm11(LogDocument& log, std::string dataFolder, Form11Changed changed, QWidget* parent)
    : ToolWindow(11, PlacementValues::PositionOnly, defaultPlacement(), parent,
                 Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      log_(log),
      dataFolder_(std::move(dataFolder)),
      changed_(std::move(changed)) {
  setWindowTitle(toQString("Deník ZR4 - údaje o expedici"));
  // Without autoFillBackground the palette's Window colour set below would not be painted.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kSkyBlue);
  setPalette(pal);

  auto* grid = new QGridLayout;
  for (int i = 0; i < kPopisFields; ++i) {
    auto* label = new QLabel(toQString(kPopisky[i]), this);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    QPalette lp = label->palette();
    lp.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(lp);
    auto* e = new DescriptionEdit(this);
    e->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    e->setMinimumWidth(420);
    label->setBuddy(e);
    edits_[static_cast<size_t>(i)] = e;
    grid->addWidget(label, i, 0);
    grid->addWidget(e, i, 1);
    // The index is captured, so EditChange knows which field's rules apply.
    connect(e, &QLineEdit::textChanged, this, [this, i] { EditChange(i); });
  }
  // Only the start and end fields get the tint, the tooltip and the double-click fill.
  for (int i : {kPopisZacatek, kPopisKonec}) {
    DescriptionEdit* e = edit(i);
    QPalette ep = e->palette();
    ep.setColor(QPalette::Base, kLightYellow);
    e->setPalette(ep);
    e->setToolTip(
        toQString("Dvojklik na tento řádek provede vložení aktuálního datunu a času ..."));
    connect(e, &DescriptionEdit::doubleClicked, this, [this, i] { EditDblClick(i); });
  }

  BitBtn2 = new QPushButton(toQString("&Hotovo"), this);
  BitBtn1 = new QPushButton(toQString("Doplnit čas začátku a konce vysílání z deníku"), this);
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn1);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn2);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->addWidget(new QLabel(toQString(
      "Upozornění: znak středník bude nahrazen čárkou, dvojklik na žlutých polích doplní "
      "aktuální datum a čas ...")));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->addWidget(StatusBar1);

  // FormCreate runs only once all edits and buttons exist, since it writes into them; the size is
  // then fixed to the layout's hint.
  FormCreate();
  setFixedSize(sizeHint());
}

void TForm11::FormCreate() {
  const Popis p =
      naplnPopis(log_, predavaciSoubor(platform::programFolder()), platform::now());
  for (int i = 0; i < kPopisFields; ++i) edit(i)->setText(toQString(p[static_cast<size_t>(i)]));
  // Taken after the setText calls, which already ran EditChange, so the baseline holds the texts
  // as rewritten.
  puvodni_ = pole();
  // Taking the times from the log needs at least one contact.
  BitBtn1->setEnabled(log_.contactCount() > 0);
}

Popis TForm11::pole() const {
  Popis p;
  for (int i = 0; i < kPopisFields; ++i)
    p[static_cast<size_t>(i)] = fromQString(edits_[static_cast<size_t>(i)]->text());
  return p;
}

void TForm11::EditChange(int index) {
  DescriptionEdit* e = edit(index);
  // upravaPole returns a text only when the field must change, e.g. a semicolon turned into a
  // comma as the status bar warns; log_.klavesnice takes part.
  if (const auto changed = upravaPole(index, fromQString(e->text()), log_.klavesnice)) {
    e->setText(toQString(*changed));  // runs this handler once more, without a change
    e->setCursorPosition(e->text().size());
  }
}

void TForm11::EditDblClick(int index) {
  DescriptionEdit* e = edit(index);
  // A selected word is copied to the clipboard before the field is overwritten, so the double
  // click does not lose it.
  if (e->hasSelectedText())
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(e->selectedText());
  e->setText(toQString(aktualniDatumCas(platform::now())));
}

void TForm11::BitBtn1Click() {
  std::string zacatek = fromQString(edit(kPopisZacatek)->text());
  std::string konec = fromQString(edit(kPopisKonec)->text());
  // doplnCasyZdeniku works on copies; when it returns false both edits stay as they were.
  if (!doplnCasyZdeniku(log_, zacatek, konec)) return;
  edit(kPopisZacatek)->setText(toQString(zacatek));
  edit(kPopisKonec)->setText(toQString(konec));
}

void TForm11::BitBtn2Click() {
  const VysledekPotvrzeni v = potvrdPopis(log_, pole(), dataFolder_);
  switch (v.vysledek) {
    case Potvrzeni::Chybi:
      // The message box took the activation; its return must not move the
      // focus back to the first edit.
      pendingFocus_ = v.fokus;
      focusEdit(v.fokus);
      return;
    case Potvrzeni::ChybaZapisu:
      return;  // the writer's message was shown; the description can be mended
    case Potvrzeni::Ulozeno:
      // memo1 goes to the main window only after a successful store, and before the window closes.
      if (changed_) changed_(v.memo1);
      close();
      return;
  }
}

void TForm11::focusEdit(int index) {
  DescriptionEdit* e = edit(index);
  e->setFocus();
  // The caret goes to the end, so typing continues the text already there.
  e->setCursorPosition(e->text().size());
}

void TForm11::keyPressEvent(QKeyEvent* event) {
  // Without a frame there is no other way out; what was typed is not
  // thrown away without a question (Yes confirms as "Hotovo" does).
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // Only a field differing from puvodni_ raises the question; No, or no change, closes without
    // storing, while Yes goes through BitBtn2Click, which keeps the window open when the confirm
    // is refused.
    if (pole() != puvodni_ && platform::askYesNo("Uložit změny údajů o expedici ?", true)) {
      BitBtn2Click();
      return;
    }
    close();
    return;
  }
  ToolWindow::keyPressEvent(event);
}

void TForm11::changeEvent(QEvent* event) {
  ToolWindow::changeEvent(event);
  // Only the window becoming active counts; the edits_[0] test keeps this from running before the
  // edits exist.
  if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !edits_[0]) return;
  // The field a refused confirm pointed at wins once over the first field and is then cleared.
  if (pendingFocus_ >= 0) {
    focusEdit(pendingFocus_);
    pendingFocus_ = -1;
  } else {
    edit(0)->setFocus();
  }
}

TForm11* openForm11(LogDocument& log, const std::string& dataFolder, Form11Changed changed,
                    QWidget* parent) {
  return openToolWindow(Form11, log, dataFolder, std::move(changed), parent);
}

}  // namespace vektrano
