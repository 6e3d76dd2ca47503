/*
 * Shows the map picture for a six-character locator in a tool window, with neighbour stepping, a
 * list of photos for the locator and a way to hand the shown locator back to the code that opened
 * the window. otevrimapu stores the caller code and hand-back target in a function-static state
 * that outlives the window, opens the window and calls ZobrazMapu. ZobrazMapu loads the map or
 * draws a placeholder, optionally paints the locator onto it, puts the locator into Edit1 and
 * refreshes the neighbours and photo list through zjisti. Typing six characters, Button7, the
 * arrow buttons and the arrow keys all lead back to ZobrazMapu, and Enter or Button5 hands the
 * locator back through ProvedVysledek before closing. The check boxes are read from the registry
 * when the window is built and written back when a close is accepted.
 */
#include "windows/locator_map_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/log/log_statistics.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/registry.h"
#include "windows/map_pictures.h"

namespace vektrano {

using platform::fromQString;
using platform::toQString;

// The one window, held by QPointer so it turns null when the window is destroyed; otevrimapu
// passes it to openToolWindow.
QPointer<TForm13> Form13;

namespace {

const WindowPlacement kDefaults{1, 1, 520, 760, false};

// What outlives the window: the caller code of the last showing, its
// hand-back target and the neighbours of the locator shown last.
struct StavMapy {
  int kod = kVolaNikdo;
  int kodCile = -1;  // the caller code cil belongs to
  // Set only by otevrimapu. ProvedVysledek calls its prevezmi only when kodCile equals the caller
  // code it is given and vlastnik is set.
  CilPredani cil;
  // Empty until the first zjisti; while it is empty, ukazSouseda moves nowhere.
  std::optional<Sousede> sousede;
};

// A function-local static: it is built on first use, is shared by otevrimapu before any window
// exists, and keeps its values after the window is destroyed.
StavMapy& stav() {
  static StavMapy s;
  return s;
}

// Registry value names, in the same order as the boxes arrays in FormCreate and closeEvent;
// reordering one without the others swaps the saved settings between boxes.
const char* const kNazvyVoleb[] = {"CheckBox1", "CheckBox2", "CheckBox3", "BoxPopis"};

}  // namespace

// Placeholder of 500x400 pixels: the locator in large red letters and, below it, the path of the
// map file that was not found.
QImage zastupnyObrazek(const std::string& locator, const std::string& path) {
  QImage img(500, 400, QImage::Format_RGB32);
  img.fill(QColor(255, 251, 240));
  QPainter p(&img);
  p.setPen(Qt::red);
  p.setFont(arialPisma(77, true));
  pisText(p, 10, 100, toQString(locator));
  p.setFont(arialPisma(20, true));
  pisText(p, 10, 350, toQString("Neexistuje soubor : "));
  p.setFont(arialPisma(10, true));
  pisText(p, 10, 380, platform::pathToQString(path));
  return img;
}

// hooks_ is moved in before the body runs, because FormCreate already reads hooks_.ownLocator for
// Label2.
TForm13::TForm13(Form13Hooks hooks, QWidget* parent)
    : ToolWindow(13, PlacementValues::Full, kDefaults, parent, Qt::WindowStaysOnTopHint),
      hooks_(std::move(hooks)) {
  FormCreate();
}

TForm13::~TForm13() = default;

void TForm13::FormCreate() {
  setWindowTitle(toQString("Mapa příslušející danému lokátoru"));
  setMinimumSize(600, 455);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kNebeskaModra);
  setPalette(pal);

  Image1 = new PictureView(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // A click on the picture gives the focus back to Edit1, so typing and the keys filtered there
  // keep working.
  connect(Image1, &PictureView::clicked, this, [this] { Edit1->setFocus(); });
  // The picture also gets the filter, because F12 can leave the focus on it and its keys must
  // still act.
  Image1->installEventFilter(this);

  // The starting text is set before textChanged is connected, so it does not call Edit1Change or
  // load a map.
  Edit1 = new QLineEdit(toQString("KN09WW"), this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setFont(arialPisma(12, true));
  Edit1->installEventFilter(this);
  connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });

  auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(toQString(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    // A focused button must not take Enter as a default-button press; Enter is handled on its
    // release in eventFilter.
    b->setAutoDefault(false);
    return b;
  };
  Button7 = button("Button7", "Zobrazit !");
  Button1 = button("Button1", "<");
  Button2 = button("Button2", ">");
  Button3 = button("Button3", "^");
  Button4 = button("Button4", "v");
  Button5 = button("Button5", "Použít lokátor");
  Button6 = button("Button6", "Zavřít (F12)");
  // The four arrow buttons share the 150-pixel panel as a cross in the grid built below.
  for (QPushButton* b : {Button1, Button2, Button3, Button4}) b->setFixedWidth(32);

  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  // The label ends with the operator's own locator, or with nothing when the hook is unset.
  Label2->setText(toQString("Vzdálenost\nz lokátoru :\n " + (hooks_.ownLocator ? hooks_.ownLocator() : "")));
  Label1 = new QLabel(toQString(":-)"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(arialPisma(14, true));
  QPalette lp = Label1->palette();
  lp.setColor(QPalette::WindowText, Qt::red);
  Label1->setPalette(lp);

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  // A photo chosen by the arrows shows as one clicked (a refill shows none).
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });

  auto check = [this](const char* name, const char* caption, const char* hint, bool on) {
    auto* c = new QCheckBox(toQString(caption), this);
    c->setObjectName(QString::fromLatin1(name));
    c->setToolTip(toQString(hint));
    c->setChecked(on);
    return c;
  };
  CheckBox1 = check("CheckBox1", "Proporcionál.",
                    "Proporcionální zobrazení mapy - v odpovídajícím měřítku je vždy zobrazena celá mapa",
                    false);
  CheckBox2 = check("CheckBox2", "Centrovat", "Centrování mapy na střed", false);
  BoxPopis = check("BoxPopis", "Piš Lokátor", "Zobrazování lokátoru na mapě  [ ALT+X ]", true);
  CheckBox3 = check("CheckBox3", "Tučně", "Tloušťka písma lokátoru", true);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);

  // The cross layout: ^ at the top middle, < left, > right and v at the bottom middle.
  auto* sipky = new QGridLayout;
  sipky->addWidget(Button3, 0, 1);
  sipky->addWidget(Button1, 1, 0);
  sipky->addWidget(Button2, 1, 2);
  sipky->addWidget(Button4, 2, 1);
  auto* vpravo = new QVBoxLayout;
  vpravo->addWidget(Edit1);
  vpravo->addWidget(Button7);
  vpravo->addWidget(Label2);
  vpravo->addWidget(Label1);
  vpravo->addLayout(sipky);
  // Stretch 1 gives the photo list all spare height in the panel.
  vpravo->addWidget(ListBox1, 1);
  for (QCheckBox* c : {CheckBox1, CheckBox2, BoxPopis, CheckBox3}) vpravo->addWidget(c);
  vpravo->addWidget(Button5);
  vpravo->addWidget(Button6);
  auto* panel = new QWidget(this);
  panel->setLayout(vpravo);
  // The panel has a fixed width of 150 pixels; the picture, at stretch 1, takes the rest of the
  // width.
  panel->setFixedWidth(150);
  auto* horni = new QHBoxLayout;
  horni->addWidget(Image1, 1);
  horni->addWidget(panel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(horni, 1);
  layout->addWidget(StatusBar1);

  connect(Button7, &QPushButton::clicked, this, [this] {
    znovu();
    Edit1->setFocus();
  });
  connect(Button1, &QPushButton::clicked, this, [this] { ukazSouseda(&Sousede::zapad); });
  connect(Button2, &QPushButton::clicked, this, [this] { ukazSouseda(&Sousede::vychod); });
  connect(Button3, &QPushButton::clicked, this, [this] { ukazSouseda(&Sousede::sever); });
  connect(Button4, &QPushButton::clicked, this, [this] { ukazSouseda(&Sousede::jih); });
  // Hands back under the caller code of the last showing and then closes the window.
  connect(Button5, &QPushButton::clicked, this, [this] {
    ProvedVysledek(stav().kod);
    close();
  });
  connect(Button6, &QPushButton::clicked, this, [this] { close(); });
  connect(CheckBox1, &QCheckBox::toggled, Image1, &PictureView::setProportional);
  connect(CheckBox2, &QCheckBox::toggled, Image1, &PictureView::setCentered);
  // The locator text is painted into the image itself, so turning it off or changing its weight
  // means reloading the map through znovu. While the window is hidden, for example while the
  // registry is being read, only the enabled state of CheckBox3 changes.
  auto popis = [this] {
    CheckBox3->setEnabled(BoxPopis->isChecked());
    if (isVisible()) {
      znovu();
      Edit1->setFocus();
    }
  };
  connect(BoxPopis, &QCheckBox::toggled, this, popis);
  connect(CheckBox3, &QCheckBox::toggled, this, popis);

  // The check boxes in their order; the first one missing ends the reading.
  if (auto key = platform::RegistryKey::open(settingsKey(), false)) {
    QCheckBox* boxes[] = {CheckBox1, CheckBox2, CheckBox3, BoxPopis};
    try {
      for (int i = 0; i < 4; ++i) boxes[i]->setChecked(key->readBool(kNazvyVoleb[i]));
    } catch (const platform::RegistryValueMissing&) {
    }
  }
  // setChecked with an unchanged value emits no toggled signal, so the enabled state of CheckBox3
  // is set here directly.
  CheckBox3->setEnabled(BoxPopis->isChecked());
}

// Maps 1 to 7 onto Button1 to Button7 (for example 7 gives Button7, "Zobrazit !"); any other
// number gives nullptr.
QPushButton* TForm13::tlacitko(int n) const {
  QPushButton* all[] = {Button1, Button2, Button3, Button4, Button5, Button6, Button7};
  return n >= 1 && n <= 7 ? all[n - 1] : nullptr;
}

std::string TForm13::status() const { return fromQString(StatusBar1->currentMessage()); }

// Both folders are empty strings when their hook is unset.
std::string TForm13::mapFolder() const { return hooks_.mapFolder ? hooks_.mapFolder() : ""; }
std::string TForm13::photoFolder() const { return hooks_.photoFolder ? hooks_.photoFolder() : ""; }

// The caller code is read from the shared state, so it is still known after the window has closed.
int TForm13::kodVolajiciho() { return stav().kod; }

// The caller code and the distance label are updated before the length check. A locator that is
// not six characters long only brings a message; the picture, Edit1 and the photo list stay as
// they were.
void TForm13::ZobrazMapu(const std::string& locator, int caller) {
  stav().kod = caller;
  Button5->setVisible(caller >= 1);
  // The title is reset because ListBox1Click changes it to the photo title.
  setWindowTitle(toQString("Mapa příslušející danému lokátoru"));
  Label1->setText(toQString(textVzdalenosti(hooks_.ownLocator ? hooks_.ownLocator() : "", locator)));
  if (locator.size() != 6) {
    platform::showMessage("Lokátor musí být dlouhý 6 znaků ");
    return;
  }
  // The expected path is used only by the placeholder, and only when no map file was found.
  const std::string path = cestaMapy(mapFolder(), locator);
  const std::optional<std::string> found = najdiMapu(mapFolder(), locator);
  std::optional<QImage> mapa;
  if (found) {
    mapa = nactiJpeg(*found);
    if (!mapa)
      platform::showMessage("Chyba I/O při čtení souboru : " + platform::pathText(*found),
                            platform::MessageKind::Error);
  }
  if (mapa) {
    StatusBar1->showMessage(platform::pathToQString(*found));
    Image1->setImage(*mapa);
    // The locator is painted only onto a map that loaded, never onto the placeholder.
    if (BoxPopis->isChecked()) DoplnPopis(locator);
  } else {
    StatusBar1->showMessage(toQString("   Obrázek lokátoru chybí  ...."));
    Image1->setImage(zastupnyObrazek(locator, found.value_or(path)));
  }
  // Shown, not typed: Edit1Change must not show it a second time.
  zobrazuji_ = true;
  Edit1->setText(toQString(locator));
  // Puts the cursor after the last character without selecting anything.
  Edit1->end(false);
  zobrazuji_ = false;
  Edit1->setFocus();
  zjisti(locator);
}

// The conversion to RGB32 gives QPainter a format it can draw on. The text starts 90 pixels left
// of the centre and 20 pixels above it; on a 640x480 map it starts at (230, 220).
void TForm13::DoplnPopis(const std::string& locator) {
  // A copy of the shown picture; the clipboard is none of this window's business.
  QImage copy = Image1->image().convertToFormat(QImage::Format_RGB32);
  if (BoxPopis->isChecked()) {
    QPainter p(&copy);
    p.setPen(Qt::red);
    p.setFont(arialPisma(40, CheckBox3->isChecked()));
    pisText(p, copy.width() / 2 - 90, copy.height() / 2 - 20, toQString(locator));
  }
  Image1->setImage(copy);
}

// The neighbours go into the shared state for the arrows. The signal blocker stops clear and
// addItem from emitting currentRowChanged, which would show a photo in place of the map.
void TForm13::zjisti(const std::string& locator) {
  stav().sousede = zjistiSousedy(locator);
  const QSignalBlocker plneni(ListBox1);
  ListBox1->clear();
  for (const Fotografie& f : seznamFotografii(photoFolder(), locator))
    ListBox1->addItem(toQString(f.polozka));
}

// kVolaVstup rewrites the input field text through vymenlokator and focuses the field. Codes above
// kVolaVstup up to kVolaVolacky go to the stored target. Every other code does nothing, although
// the window is still closed by the callers.
void TForm13::ProvedVysledek(int caller) {
  const std::string shown = fromQString(Edit1->text());
  if (caller == kVolaVstup) {
    if (!hooks_.vstup) return;
    hooks_.vstup->setText(toQString(vymenlokator(fromQString(hooks_.vstup->text()),
                                                 hooks_.typedLocator ? hooks_.typedLocator() : "",
                                                 shown)));
    doVstupu();
  } else if (caller > kVolaVstup && caller <= kVolaVolacky) {
    // Only the target given with this caller code, and only while its window lives.
    StavMapy& s = stav();
    if (s.kodCile == caller && s.cil.vlastnik && s.cil.prevezmi) s.cil.prevezmi(shown);
  }
}

// Text put into Edit1 by ZobrazMapu is ignored. Typed text acts only at exactly six characters; it
// passes through prevod with the keyboard options, or with default options when the hook is unset,
// and keeps the current caller code.
void TForm13::Edit1Change() {
  if (zobrazuji_) return;
  const std::string text = fromQString(Edit1->text());
  if (text.size() != 6) return;
  ZobrazMapu(prevod(text, hooks_.keyboard ? hooks_.keyboard() : KeyboardOptions{}), stav().kod);
}

// Runs on both item clicks and arrow moves. With no current item nothing happens. A photo wider
// than the picture view switches on proportional and centred display, and those boxes pass the
// change straight to PictureView.
void TForm13::ListBox1Click() {
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return;
  setWindowTitle(toQString("Fotografie a obrázky příslušející danému lokátoru"));
  const auto path = najdiFotografii(photoFolder(), fromQString(item->text()));
  if (!path) return;
  const auto foto = nactiJpeg(*path);
  if (!foto) {
    platform::showMessage("Chyba I/O při čtení souboru : " + platform::pathText(*path),
                          platform::MessageKind::Error);
    return;
  }
  Image1->setImage(*foto);
  StatusBar1->showMessage(
      platform::pathToQString(*path) +
      toQString("    [ " + std::to_string(fsize(*path) / 1024) + " Kb. ]"));
  if (foto->width() > Image1->width()) {
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(true);
  }
  Edit1->setFocus();
}

// The member pointer picks one neighbour from the stored Sousede. The new map keeps the current
// caller code.
void TForm13::ukazSouseda(const std::string Sousede::*which) {
  if (stav().sousede) ZobrazMapu((*stav().sousede).*which, stav().kod);
  Edit1->setFocus();
}

void TForm13::znovu() { ZobrazMapu(fromQString(Edit1->text()), stav().kod); }

// Gives the focus back to the input field's window with the cursor at the end; nothing happens
// when no input field was given.
void TForm13::doVstupu() {
  if (!hooks_.vstup) return;
  hooks_.vstup->window()->activateWindow();
  hooks_.vstup->setFocus();
  hooks_.vstup->end(false);
}

bool TForm13::eventFilter(QObject* watched, QEvent* event) {
  // The locator box and the picture (where F12 puts the focus) share the
  // window's keys.
  const bool keys = watched == Edit1 || watched == Image1;
  if (keys && event->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(event);
    // Alt chords are the window's shortcuts (Alt+X, Alt+C), acted on at
    // their release: their letter never goes into the locator. Ctrl+Alt is
    // how some layouts type a character, and goes on.
    const Qt::KeyboardModifiers mods = k->modifiers();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !k->text().isEmpty())
      return true;
    // These three characters typed into the locator box return to the input field and close the
    // window without handing the locator back.
    const QString t = k->text();
    if (watched == Edit1 &&
        (t == QLatin1String("-") || t == QLatin1String("/") || t == QLatin1String(";"))) {
      doVstupu();
      close();
      return true;
    }
  } else if (keys && event->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Holding a key sends auto-repeated press and release pairs; only the final real release acts,
    // so holding an arrow moves one step.
    if (k->isAutoRepeat()) return ToolWindow::eventFilter(watched, event);
    // The release of the F12 or Enter that opened the window must neither
    // close it nor hand its locator back.
    if (!keyPressedIn(this, k->key())) return ToolWindow::eventFilter(watched, event);
    const bool alt = k->modifiers() & Qt::AltModifier;
    switch (k->key()) {
      case Qt::Key_Up: ukazSouseda(&Sousede::sever); return true;
      case Qt::Key_Down: ukazSouseda(&Sousede::jih); return true;
      case Qt::Key_Left: ukazSouseda(&Sousede::zapad); return true;
      case Qt::Key_Right: ukazSouseda(&Sousede::vychod); return true;
      case Qt::Key_X:
        if (!alt) break;
        BoxPopis->setChecked(!BoxPopis->isChecked());  // shows the locator again
        return true;
      case Qt::Key_C:
        if (!alt) break;
        Edit1->setFocus();
        return true;
      // Enter hands the locator back before closing, while Escape and F12 only return to the input
      // field.
      case Qt::Key_Return:
      case Qt::Key_Enter:
        ProvedVysledek(stav().kod);
        close();
        return true;
      case Qt::Key_Escape:
      case Qt::Key_F12:
        doVstupu();
        close();
        return true;
      default: break;
    }
  }
  return ToolWindow::eventFilter(watched, event);
}

// The base class decides first; only an accepted close saves the boxes and gives key preview back
// to the hook that otevrimapu switched off.
void TForm13::closeEvent(QCloseEvent* event) {
  ToolWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  if (auto key = platform::RegistryKey::open(settingsKey(), true)) {
    const QCheckBox* boxes[] = {CheckBox1, CheckBox2, CheckBox3, BoxPopis};
    for (int i = 0; i < 4; ++i) key->writeBool(kNazvyVoleb[i], boxes[i]->isChecked());
    key->flush();
  }
  if (hooks_.keyPreview) hooks_.keyPreview(true);
}

// Key preview is switched off while the map is open. The target and its caller code are stored
// before the window is opened, so a later showing under another caller code cannot hand back to
// this target.
TForm13* otevrimapu(const std::string& locator, int caller, const Form13Hooks& hooks,
                    CilPredani cil, QWidget* parent) {
  if (hooks.keyPreview) hooks.keyPreview(false);
  StavMapy& s = stav();
  s.cil = std::move(cil);
  s.kodCile = caller;
  TForm13* w = openToolWindow(Form13, hooks, parent);
  w->ZobrazMapu(locator, caller);
  w->edit()->setFocus();
  return w;
}

}  // namespace vektrano
