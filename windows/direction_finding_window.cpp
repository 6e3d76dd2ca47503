/*
 * Builds the direction-finding window: a station table of kRadkuSmeru rows and three columns
 * filled from the direction list file, a fixed-size map picture, a locator label and buttons to
 * draw and save. The picture obrazek_ is the state the drawing steps share: vycisti resets it to
 * the base map, nakreslimapu adds the outline, and BitBtn1Click adds the bearings read from
 * seznam(), each step handing the result to the view. A mouse move over the map shows the cell's
 * locator in Label1, and a click passes that text to the main window's hook. On close the table is
 * written back only when the UnreadFile record allows it.
 */
#include "windows/direction_finding_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/message.h"
#include "windows/base/grid_keys.h"
#include "windows/map_pictures.h"

namespace vektrano {

using platform::fromQString;
using platform::toQString;

// Passed to openToolWindow, which makes or reuses the window; as a QPointer it becomes null once
// the window is destroyed.
QPointer<TForm20> Form20;

namespace {

// Only top and left are set, both to 1; the other fields keep what WindowPlacement declares.
WindowPlacement defaults() {
  WindowPlacement p;
  p.top = 1;
  p.left = 1;
  return p;
}

constexpr TColor kZelena = 0x008000;

}  // namespace

// Does nothing unless a cell editor is open; otherwise it writes the editor's text into its item
// and closes the editor, so seznam() and the save on close read what the operator typed and not
// the item's older text.
void SmeryTabulka::commitEditing() {
  if (state() != QAbstractItemView::EditingState) return;
  if (QWidget* editor = indexWidget(currentIndex())) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

TForm20::TForm20(Form20Hooks hooks, QWidget* parent)
    // Not kept above the main window: the operator works both side by side.
    : ToolWindow(20, PlacementValues::PositionOnly, defaults(), parent, Qt::Window),
      hooks_(std::move(hooks)) {
  FormCreate();
}

TForm20::~TForm20() = default;

void TForm20::FormCreate() {
  setWindowTitle(toQString("Zaměřování stanice"));

  StringGrid1 = new SmeryTabulka(kRadkuSmeru, 3, this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  tabOpoustiMrizku(StringGrid1);
  // Every cell gets an item before any text is set, because the reading below, seznam() and the
  // title formatting call item(r, c) and use it directly.
  for (int r = 0; r < kRadkuSmeru; ++r)
    for (int c = 0; c < 3; ++c) StringGrid1->setItem(r, c, new QTableWidgetItem);

  mapa_ = new PictureView(this);
  mapa_->setObjectName(QStringLiteral("mapa"));
  mapa_->setFixedSize(kSirkaMapy, kVyskaMapy);
  connect(mapa_, &PictureView::mouseMoved, this, [this](QPoint p) { mapaMouseMove(p); });
  connect(mapa_, &PictureView::clicked, this, [this] { mapaClick(); });

  Label1 = new QLabel(toQString("JN88UU"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(arialPisma(14, true));
  auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(toQString(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, none of the buttons becomes the default button that Enter would press.
    b->setAutoDefault(false);
    return b;
  };
  BitBtn1 = button("BitBtn1", "&Hledej !");
  BitBtn2 = button("BitBtn2", "Ulož *.BMP");
  BitBtn3 = button("BitBtn3", "Ulož *.JPG");
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

  auto* vlevo = new QVBoxLayout;
  vlevo->addWidget(StringGrid1, 1);
  vlevo->addWidget(Label1);
  vlevo->addWidget(BitBtn1);
  vlevo->addWidget(BitBtn2);
  vlevo->addWidget(BitBtn3);
  auto* horni = new QHBoxLayout;
  horni->addLayout(vlevo);
  horni->addWidget(mapa_, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 0);
  layout->addLayout(horni, 1);
  layout->addWidget(StatusBar1);

  // The direction list into the rows; a file that cannot be read is
  // written over at closing only when the rows changed and the operator
  // agrees.
  const auto data = platform::readWholeFile(hooks_.soubor);
  // On a read failure the rows and dalsiRadky_ stay empty; the title formatting and the outline
  // below still run.
  if (!data) {
    platform::showMessage("Chyba I/O při čtení souboru : " + platform::pathText(hooks_.soubor),
                          platform::MessageKind::Error);
  } else {
    const SeznamSmeru s = nactiSeznamSmeru(*data);
    for (int r = 0; r < kRadkuSmeru; ++r)
      for (int c = 0; c < 3; ++c)
        StringGrid1->item(r, c)->setText(toQString(s.radky[static_cast<size_t>(r)][static_cast<size_t>(c)]));
    // nactiSeznamSmeru gives the fixed rows of three texts; the lines beyond them are kept here so
    // that the close can write them back unchanged.
    dalsiRadky_ = s.dalsiRadky;
  }
  // Row 0's three title cells are locked against editing and drawn bold on the button colour,
  // whether or not the file was read.
  for (int c = 0; c < 3; ++c) {
    QTableWidgetItem* title = StringGrid1->item(0, c);
    title->setFlags(title->flags() & ~Qt::ItemIsEditable);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    title->setBackground(palette().color(QPalette::Button));
  }

  // Records whether the file was read, together with the table's text as it stands now; closeEvent
  // later hands the current text to check() on this record.
  neprecteno_.noteRead(data.has_value(), textSeznamuSmeru(seznam()));

  SirkySloupcu();
  // A changed cell text may need a wider column, so the widths are worked out again.
  connect(StringGrid1, &QTableWidget::itemChanged, this, [this] { SirkySloupcu(); });

  // The outline is read once and kept in obrys_ for every redraw.
  obrys_ = nactiObrys(hooks_.obrys);
  vycisti();
  nakreslimapu();
}

void TForm20::SirkySloupcu() {
  // 80, 70 and 50 pixels, as the table was drawn, or what the titles and
  // the rows need in this platform's fonts.
  const int navrh[3] = {80, 70, 50};
  // Called through the QAbstractItemView base, where sizeHintForColumn is public; the virtual call
  // still reaches the table's own measure.
  const auto* view = static_cast<const QAbstractItemView*>(StringGrid1);
  // The width starts with both frame edges and each column adds the larger of its proposed width
  // and its content hint, e.g. hints 60, 90 and 40 give columns 80, 90 and 50, i.e. 220 plus the
  // frames; the table is then fixed to that width.
  int sirka = 2 * StringGrid1->frameWidth();
  for (int c = 0; c < 3; ++c) {
    StringGrid1->setColumnWidth(c, std::max(navrh[c], view->sizeHintForColumn(c)));
    sirka += StringGrid1->columnWidth(c);
  }
  StringGrid1->setFixedWidth(sirka);
}

QPushButton* TForm20::tlacitko(int n) const {
  QPushButton* all[] = {BitBtn1, BitBtn2, BitBtn3};
  // Any n outside 1..3 gives nullptr.
  return n >= 1 && n <= 3 ? all[n - 1] : nullptr;
}

const QImage& TForm20::obrazek() const { return obrazek_; }

// Reads every cell, titles in row 0 included, and appends the extra lines untouched, so
// textSeznamuSmeru can rebuild the whole file.
SeznamSmeru TForm20::seznam() const {
  SeznamSmeru s;
  for (int r = 0; r < kRadkuSmeru; ++r)
    for (int c = 0; c < 3; ++c)
      s.radky[static_cast<size_t>(r)][static_cast<size_t>(c)] = fromQString(StringGrid1->item(r, c)->text());
  s.dalsiRadky = dalsiRadky_;
  return s;
}

void TForm20::vycisti() {
  // A fixed background, whatever happens to lie in the picture's corner.
  obrazek_ = zakladniMapa();
  mapa_->setImage(obrazek_);
}

void TForm20::nakreslimapu() {
  // Draws onto whatever obrazek_ holds now, a line width of 2 in kZelena, so it is called after
  // vycisti to get the outline on a fresh base.
  nakresli(obrazek_, kresbaObrysu(obrys_, kZelena, 2));
  mapa_->setImage(obrazek_);
}

void TForm20::BitBtn1Click() {
  // The open editor is committed first, or the bearing typed last would be missing from seznam();
  // the picture is rebuilt from the base so that bearings of an earlier search do not stay.
  StringGrid1->commitEditing();
  vycisti();
  nakreslimapu();
  nakresli(obrazek_, kresbaSmeru(seznam()));
  mapa_->setImage(obrazek_);
}

void TForm20::BitBtn2Click() { ulozit(false); }
void TForm20::BitBtn3Click() { ulozit(true); }

void TForm20::ulozit(bool jpeg) {
  DialogUlozeni d;
  // Without a data-folder hook the dialog gets an empty folder.
  d.slozka = hooks_.dataFolder ? hooks_.dataFolder() : "";
  d.nazev = "Mapa_smery";
  d.pripona = jpeg ? "jpg" : "bmp";
  d.filtr = jpeg ? "JPG|*.jpg" : "BMP|*.bmp";
  const auto path = zvolUlozeni(this, d);
  // The saved file is opened only when a path was chosen and the picture was written; a cancelled
  // dialog does nothing.
  if (path && ulozObrazek(obrazek_, *path, jpeg ? FormatObrazku::Jpeg : FormatObrazku::Bmp))
    otevriSoubor(*path);
}

void TForm20::mapaMouseMove(QPoint p) {
  Label1->setText(toQString(lokatorBunky(bunkaPodMysi(p.x(), p.y()))));
}

void TForm20::mapaClick() {
  // The label holds the locator of the last mouse move; it is handed over only when the main
  // window set the hook.
  if (hooks_.predejDoVstupu) hooks_.predejDoVstupu(fromQString(Label1->text()));
  // A second later the table gets the focus back, without holding up the
  // look-ups the entry line has just started.
  QTimer::singleShot(1000, this, [this] {
    activateWindow();
    StringGrid1->setFocus();
  });
}

void TForm20::resizeEvent(QResizeEvent* event) {
  ToolWindow::resizeEvent(event);
  // The column widths are worked out again after the base class has handled the resize.
  SirkySloupcu();
}

void TForm20::closeEvent(QCloseEvent* event) {
  StringGrid1->commitEditing();
  const std::string text = textSeznamuSmeru(seznam());
  // Only a Write verdict writes; a failed atomic write shows a message with the path, and the
  // window closes anyway.
  if (neprecteno_.check(hooks_.soubor, text) == UnreadFile::Verdict::Write &&
      !platform::writeFileAtomic(hooks_.soubor, text))
    platform::showMessage("Chyba I/O při ukládání souboru : " + platform::pathText(hooks_.soubor),
                          platform::MessageKind::Error);
  ToolWindow::closeEvent(event);
}

TForm20* openForm20(Form20Hooks hooks, QWidget* parent) {
  return openToolWindow(Form20, std::move(hooks), parent);
}

}  // namespace vektrano
