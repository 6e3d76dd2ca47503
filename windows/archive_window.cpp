/*
 * Runs the archive window. It holds a combo of archives from store_, a catalogue grid of the logs
 * filed in the chosen archive (portejbly_), and a grid of one log's contacts (denik_). The shown
 * log's path and catalogue record are kept in shownPath_ and shownZaznam_, so a log is reloaded
 * only when its entry changes. Filing a log is a stepwise mode driven by zarazovani_: a calendar
 * serves the first two steps and a text field the rest, shown or hidden by setRezimZarazeni. A
 * search runs inside ButHledejClick while processEvents keeps the window responsive; searching_
 * blocks archive and catalogue changes and stops selection changes from loading logs until the
 * search ends.
 */
#include "windows/archive_window.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTimer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include "core/log/log_file.h"
#include "core/session/startup.h"
#include "platform/cp1250.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/gui/caption_width.h"
#include "platform/gui/key_holder.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "windows/base/grid_keys.h"
#include "windows/base/grid_table_model.h"

namespace vektrano {

using platform::fromQString;
using platform::toQString;

// Guarded pointer to the open window; QPointer turns null when that window is destroyed, and
// openArchiveWindow hands it to openToolWindow.
QPointer<TForm14> Form14;

namespace {

// Confirmation asked both before removing an archive and before removing a filed log.
constexpr const char* kSmazat = "Nevratná operace - Opravdu smazat ?";

// A function-local static, so setShellOpen can replace the opener. By default it opens the file
// with the desktop's handler for its type; an empty replacement makes ukazPomucku skip the
// opening.
std::function<void(const std::string&)>& shellOpen() {
  static std::function<void(const std::string&)> open = [](const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(platform::fsPath(path).string())));
  };
  return open;
}

// The shown log: "poř.", "RV", "RP" and "Lokátor" centred, "km" to the
// right, the rest from the left.
class DenikDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    // Only the alignment is overridden; text, font and colours come from the base call first.
    QStyledItemDelegate::initStyleOption(option, index);
    switch (index.column()) {
      case 0: case 2: case 4: case 5: option->displayAlignment = Qt::AlignCenter; break;
      case 6: option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter; break;
      default: option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter; break;
    }
  }
};

QTableView* makeView(QWidget* parent, GridTableModel* model, const char* name) {
  auto* v = new QTableView(parent);
  v->setObjectName(name);
  v->setModel(model);
  // Whole rows, one at a time, never edited; the row height follows the font with 4 px of room.
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->verticalHeader()->hide();
  v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 4);
  tabOpoustiMrizku(v);
  return v;
}

// The width column c of v needs for the longest word of its cells, with the
// room the delegate keeps around a text: its texts wrap between words.
int nejdelsiSlovo(const QTableView* v, int c) {
  const QFontMetrics fm = v->fontMetrics();
  int nejvic = 0;
  for (int r = 0; r < v->model()->rowCount(); ++r) {
    const QModelIndex i = v->model()->index(r, c);
    const QString text = i.data().toString();
    if (text.isEmpty()) continue;
    // okraj is the room the delegate adds around a text: the size hint minus the text's own width,
    // at least 8 px. E.g. a hint of 130 for a 110 px text gives 20, so a 60 px word needs 80.
    const int okraj = std::max(v->sizeHintForIndex(i).width() - fm.horizontalAdvance(text), 8);
    for (const QString& slovo : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      nejvic = std::max(nejvic, fm.horizontalAdvance(slovo) + okraj);
  }
  // One more pixel for the grid line; a column with only empty cells gives 0 or 1.
  return nejvic + (v->showGrid() ? 1 : 0);
}

// `OpenDialog1FolderChange`: old csv logs of a folder get the extension
// ".qvl"; one that cannot is named in a message.
void prejmenujStareDeniky(const std::string& folder) {
  // The callback is given the old and new name of each log that could not be renamed.
  CSVprejmenujQVL(folder, [](const std::string& from, const std::string& to) {
    platform::showMessage(zpravaPrejmenovani(from, to), platform::MessageKind::Error);
  });
}

QPushButton* button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(toQString(text), parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

// The opener is static state, so the replacement holds for every window opened later.
void TForm14::setShellOpen(std::function<void(const std::string&)> open) { shellOpen() = std::move(open); }

// Builds the grids' title rows before their models, lays out the widgets and wires the signals.
// Only then does it load the archives and reselect the one remembered in the registry, so that
// selecting it finds every widget in place.
TForm14::TForm14(std::string archiveRoot, std::string dataFolder, KeyboardOptions keyboard, QWidget* parent)
    : ToolWindow(14, PlacementValues::Full, WindowPlacement{10, 10, 400, 600, false}, parent),
      store_(std::move(archiveRoot)),
      dataFolder_(std::move(dataFolder)),
      keyboard_(keyboard) {
  setObjectName("Form14");
  setWindowTitle(toQString("Archiv deníků"));
  // Row 0 of each grid is its fixed title row; catalogue entry i sits in grid row i + 1.
  portejbly_.setRow(0, {"od", "do", "Lokátor", "Název"});
  portejbly_.setFixedRows(1);
  denik_.setRow(0, tituleZobrazeni());
  denik_.setFixedRows(1);

  ComboArchivy = new QComboBox(this);
  ComboArchivy->setObjectName("ComboArchivy");
  LabelArchiv = new QLabel(this);
  LabelArchiv->setObjectName("LabelArchiv");
  ButPridat = button(this, "ButPridat", "Nový");
  ButOpravit = button(this, "ButOpravit", "Přejmenovat");
  ButtSmazat = button(this, "ButtSmazat", "Smazat");
  portejblyModel_ = new GridTableModel(portejbly_, true, this);
  GridPortejblu = makeView(this, portejblyModel_, "GridPortejblu");
  ButAddDenik = button(this, "ButAddDenik", "Zařadit deník");
  BitBtn4 = button(this, "BitBtn4", "Vyřadit");
  BitBtn5 = button(this, "BitBtn5", "Opravit");
  MonthCalendar1 = new QCalendarWidget(this);
  MonthCalendar1->setObjectName("MonthCalendar1");
  LabelZarazeniDeniku1 = new QLabel(this);
  LabelZarazeniDeniku1->setObjectName("LabelZarazeniDeniku1");
  LabelZarazeniDeniku1->setWordWrap(true);
  BitBtn1 = button(this, "BitBtn1", "< Zpět");
  BitBtn2 = button(this, "BitBtn2", "Dále >");
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  FindLok = new QLineEdit(this);
  FindLok->setObjectName("FindLok");
  FindLok->setPlaceholderText(toQString("lokátor"));
  FindVol = new QLineEdit(this);
  FindVol->setObjectName("FindVol");
  FindVol->setPlaceholderText(toQString("volačka"));
  ButHledej = button(this, "ButHledej", "Hledej");
  denikModel_ = new GridTableModel(denik_, true, this);
  StringGrid1 = makeView(this, denikModel_, "StringGrid1");
  // The delegate is parented to the view and is destroyed with it.
  StringGrid1->setItemDelegate(new DenikDelegate(StringGrid1));
  // Colours for the contact-summary hints shown over this grid.
  StringGrid1->setStyleSheet("QToolTip { background-color: rgb(249, 237, 168); color: black; }");
  ComboVysledku = new QComboBox(this);
  ComboVysledku->setObjectName("ComboVysledku");
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);

  auto* top = new QHBoxLayout;
  top->addWidget(ComboArchivy, 1);
  top->addWidget(ButPridat);
  top->addWidget(ButOpravit);
  top->addWidget(ButtSmazat);
  auto* steps = new QHBoxLayout;
  steps->addWidget(BitBtn1);
  steps->addWidget(BitBtn2);
  auto* entries = new QHBoxLayout;
  entries->addWidget(ButAddDenik);
  entries->addWidget(BitBtn4);
  entries->addWidget(BitBtn5);
  auto* left = new QVBoxLayout;
  left->addWidget(LabelArchiv);
  left->addWidget(GridPortejblu, 1);
  left->addLayout(entries);
  left->addWidget(LabelZarazeniDeniku1);
  left->addWidget(MonthCalendar1);
  left->addWidget(Edit1);
  left->addLayout(steps);
  auto* search = new QHBoxLayout;
  search->addWidget(FindLok);
  search->addWidget(FindVol);
  search->addWidget(ButHledej);
  auto* right = new QVBoxLayout;
  right->addLayout(search);
  right->addWidget(ComboVysledku);
  right->addWidget(StringGrid1, 1);
  auto* middle = new QHBoxLayout;
  middle->addLayout(left, 2);
  middle->addLayout(right, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle, 1);
  layout->addWidget(StatusBar1);

  // activated comes only from the user, so the program's own setCurrentIndex on the combo does not
  // loop back here.
  connect(ComboArchivy, &QComboBox::activated, this, [this](int i) { ProvedComboArchivyChange(i); });
  connect(ButPridat, &QPushButton::clicked, this, [this] { ButPridatClick(); });
  connect(ButOpravit, &QPushButton::clicked, this, [this] { ButOpravitClick(); });
  connect(ButtSmazat, &QPushButton::clicked, this, [this] { ButtSmazatClick(); });
  connect(ButAddDenik, &QPushButton::clicked, this, [this] { ButAddDenikClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  connect(ButHledej, &QPushButton::clicked, this, [this] { ButHledejClick(); });
  connect(FindLok, &QLineEdit::textChanged, this, [this] { updateHledej(); });
  connect(FindVol, &QLineEdit::textChanged, this, [this] { updateHledej(); });
  connect(ComboVysledku, &QComboBox::activated, this, [this](int i) { ComboVysledkuClick(i); });
  // A hit chosen by the keys shows itself as one chosen by the mouse.
  connect(ComboVysledku, &QComboBox::currentIndexChanged, this, [this](int i) {
    // During a search every added hit changes the index, and loading is left until the search
    // ends; clear() gives -1, which ComboVysledkuClick ignores.
    if (!searching_) ComboVysledkuClick(i);
  });
  connect(GridPortejblu, &QTableView::clicked, this,
          [this](const QModelIndex& i) { vyberDenik(portejblyModel_->gridRow(i.row()) - 1); });
  // The catalogue row moved by the keys (or chosen by the program) shows its
  // log, as a click on it does; a search moves it without loading.
  connect(GridPortejblu->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] {
            // ukazVybrany reloads only when the selected entry differs from the log shown.
            if (!searching_) ukazVybrany();
          });
  connect(StringGrid1, &QTableView::pressed, this, [this](const QModelIndex& i) {
    // The hint names the pressed contact; an empty summary gives no hint, as eventFilter shows
    // only non-empty ones.
    StringGrid1->setToolTip(toQString(souhrn(denikModel_->gridRow(i.row()))));
  });
  // A contact row reached by the keys gets its summary as the hint, as a
  // pressed one does.
  connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& i) {
            // The focus check keeps a row chosen by the program, such as a search hit, from
            // changing the hint.
            if (StringGrid1->hasFocus() && i.isValid())
              StringGrid1->setToolTip(toQString(souhrn(denikModel_->gridRow(i.row()))));
          });
  connect(StringGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    // A double-click shows the contact's summary in a box and opens it as a text file.
    ukazPomucku(souhrn(denikModel_->gridRow(i.row())));
  });
  // The status bar's filter catches its double-click. The application-wide filter lets eventFilter
  // see key presses on the catalogue and hit list, resizes of the grid viewports and tooltip
  // events of this window's widgets.
  StatusBar1->installEventFilter(this);
  qApp->installEventFilter(this);

  // A search loads log after log: the columns follow once it pauses.
  sirky_ = new QTimer(this);
  // Each reset, insertion or data change restarts the 50 ms wait, so a burst of changes gives a
  // single recomputation after the last one.
  sirky_->setSingleShot(true);
  sirky_->setInterval(50);
  connect(sirky_, &QTimer::timeout, this, [this] { SirkySloupcu(); });
  for (GridTableModel* m : {portejblyModel_, denikModel_}) {
    connect(m, &QAbstractItemModel::modelReset, sirky_, qOverload<>(&QTimer::start));
    connect(m, &QAbstractItemModel::rowsInserted, sirky_, qOverload<>(&QTimer::start));
    connect(m, &QAbstractItemModel::dataChanged, sirky_, qOverload<>(&QTimer::start));
  }

  // Starts outside filing mode, with the search button matched to the empty search fields.
  setRezimZarazeni(false);
  updateHledej();

  store_.nactiArchivy();
  NakrmComboBox();
  int posled = 0;
  if (auto key = platform::RegistryKey::open(settingsKey(), false)) {
    try {
      // A missing value throws RegistryValueMissing and skips the ones after it, so Posled is
      // taken only when Top, Left, Height, Width and Maximized all exist; otherwise posled stays
      // 0.
      key->readInteger("Top");
      key->readInteger("Left");
      key->readInteger("Height");
      key->readInteger("Width");
      key->readBool("Maximized");
      posled = key->readInteger("Posled");
    } catch (const platform::RegistryValueMissing&) {
    }
  }
  // With no archives nothing is selected, and both grids keep only their title rows.
  if (!store_.archivy().empty()) ProvedComboArchivyChange(posled);
}

// The models are children and would outlive the grids they listen to.
TForm14::~TForm14() {
  delete portejblyModel_;
  delete denikModel_;
}

void TForm14::SirkySloupcu() {
  // zalomit: the rest column keeps the room the others leave (at least its
  // title) and a longer text wraps within it, its row growing, so that a
  // long name neither runs out of view nor takes its title with it.
  const auto rozloz = [](QTableView* v, int zbytek, bool zalomit) {
    // sizeHintForColumn is reached through the public QAbstractItemView declaration; the virtual
    // call still lands on the table view's own version.
    const auto* view = static_cast<const QAbstractItemView*>(v);
    int ostatni = 0;
    std::vector<int> potreba(static_cast<size_t>(v->model()->columnCount()));
    for (int c = 0; c < v->model()->columnCount(); ++c) {
      // Each column needs the wider of its content and its header; for the wrapping column only
      // its longest word counts, since the rest of its text may wrap.
      potreba[static_cast<size_t>(c)] =
          zalomit && c == zbytek
              ? std::max(nejdelsiSlovo(v, c), v->horizontalHeader()->sectionSizeHint(c))
              : std::max(view->sizeHintForColumn(c), v->horizontalHeader()->sectionSizeHint(c));
      if (c != zbytek) ostatni += potreba[static_cast<size_t>(c)];
    }
    for (int c = 0; c < v->model()->columnCount(); ++c) {
      const int p = potreba[static_cast<size_t>(c)];
      // The rest column takes what the viewport leaves, never less than it needs. A 500 px
      // viewport with 320 px of other columns gives it 180; with 480 px of others it keeps its own
      // 90 and the grid scrolls sideways.
      v->setColumnWidth(c, c == zbytek ? std::max(p, v->viewport()->width() - ostatni) : p);
    }
    // Rows grow to their wrapped height only after all widths are set.
    if (zalomit) v->resizeRowsToContents();
  };
  // Column 3 wraps in the catalogue; in the log grid it only takes the remaining room.
  rozloz(GridPortejblu, 3, true);
  rozloz(StringGrid1, 3, false);
}

QString TForm14::statusText() const { return StatusBar1->currentMessage(); }
QString TForm14::archivLabel() const { return LabelArchiv->text(); }
QString TForm14::krokLabel() const { return LabelZarazeniDeniku1->text(); }

// -1 when no catalogue row is current; otherwise an index into store_.deniky().
int TForm14::vybranyDenik() const {
  const QModelIndex i = GridPortejblu->currentIndex();
  return i.isValid() ? portejblyModel_->gridRow(i.row()) - 1 : -1;
}

// The grid row of the current contact, with the title row counted as 0, or -1 when there is none.
int TForm14::aktualniSpojeni() const {
  const QModelIndex i = StringGrid1->currentIndex();
  return i.isValid() ? denikModel_->gridRow(i.row()) : -1;
}

void TForm14::setStatus(const std::string& text) { StatusBar1->showMessage(toQString(text)); }

void TForm14::NakrmComboBox() {
  // Refilled from the store; the current item is set afterwards by ProvedComboArchivyChange.
  ComboArchivy->clear();
  for (const Archiv& a : store_.archivy()) ComboArchivy->addItem(toQString(a.nazev));
}

void TForm14::ProvedComboArchivyChange(int index) {
  // Ignored during a search, which runs over the archive chosen when it started.
  if (searching_) return;
  store_.vyber(index);
  const Archiv* a = store_.vybranyArchiv();
  // Hits are dropped once an archive with another folder is chosen; reselecting the searched
  // archive keeps them.
  if (!a || a->slozka != nalezySlozka_) zrusNalezy();
  // The combo follows store_.vybrany() rather than index.
  ComboArchivy->setCurrentIndex(store_.vybrany());
  // Remembered as Posled for the next start, which the constructor reads back.
  if (auto key = platform::RegistryKey::open(settingsKey(), true)) {
    key->writeInteger("Posled", store_.vybrany());
    key->flush();
  }
  LabelArchiv->setText(a ? toQString(jmenoArchivu(*a)) : QString());
  // The catalogue is refilled with its first entry current.
  NakrmGridPortejblu(0);
  setStatus(a ? platform::pathText(a->slozka) : std::string());
}

void TForm14::NakrmGridPortejblu(int select) {
  // Keeps only the title row before refilling.
  portejbly_.setRowCount(1);
  for (const ZarazenyDenik& d : store_.deniky()) portejbly_.appendRow({d.od, d.do_, d.lokator, d.nazev});
  // An index outside the catalogue, such as -1 or any index in an empty archive, leaves no row
  // current.
  if (select >= 0 && select < static_cast<int>(store_.deniky().size()))
    GridPortejblu->setCurrentIndex(portejblyModel_->index(select, 0));
  else
    GridPortejblu->setCurrentIndex({});
  // The shown log follows the catalogue: a removed entry or another archive
  // never leaves the previous log on the screen.
  if (!searching_) ukazVybrany();
}

void TForm14::ukazVybrany() {
  const int row = vybranyDenik();
  if (row < 0 || row >= static_cast<int>(store_.deniky().size())) {
    // Already empty, so no reset is sent.
    if (shownPath_.empty() && denik_.rowCount() == 1) return;
    denik_.setRowCount(1);
    denik_.notifyReset();
    shownPath_.clear();
    shownZaznam_.reset();
    return;
  }
  const ZarazenyDenik& d = store_.deniky()[static_cast<size_t>(row)];
  // Reloads when the path or any part of the entry differs, so an edited entry of the shown log
  // loads again and its summaries use the new record.
  if (d.cesta != shownPath_ || !shownZaznam_ || !(*shownZaznam_ == d)) ukazDenik(d.cesta, d);
}

void TForm14::pridejArchiv(const std::string& jmeno) {
  if (searching_) return;
  const auto index = store_.pridejArchiv(jmeno);
  // Without an index the store did not add the archive, and nothing is refreshed.
  if (!index) return;
  NakrmComboBox();
  ProvedComboArchivyChange(*index);
}

void TForm14::opravArchiv(const std::string& jmeno) {
  if (searching_) return;
  const int index = store_.vybrany();
  // Refreshes when the rename succeeded or when platneJmenoArchivu accepts the name; it stops only
  // when both fail.
  if (!store_.prejmenujArchiv(index, jmeno) && !platneJmenoArchivu(jmeno)) return;
  NakrmComboBox();
  ProvedComboArchivyChange(index);
}

void TForm14::smazArchiv() {
  if (searching_) return;
  const int index = store_.vybrany();
  // -1 means no archive is selected.
  if (index < 0) return;
  store_.smazArchiv(index);
  NakrmComboBox();
  // With no archive left, the hits, label, catalogue, log grid and status are cleared; otherwise
  // the store's new choice is shown as if picked in the combo.
  if (store_.archivy().empty()) {
    zrusNalezy();
    LabelArchiv->clear();
    NakrmGridPortejblu(-1);
    setStatus({});
  } else {
    ProvedComboArchivyChange(store_.vybrany());
  }
}

void TForm14::ButPridatClick() {
  // At kMaxArchivu no name is asked for.
  if (store_.archivy().size() >= static_cast<std::size_t>(kMaxArchivu)) {
    store_.pridejArchiv({});  // reports the limit
    return;
  }
  bool ok = false;
  // The proposed name carries today's date.
  const QString text = platform::getTextWhole(
      this, toQString("Vstup názvu archivu : "), toQString("Název může být dlouhý 8 až 100 znaků"),
      toQString("Expedice ... (založ.: " + platform::formatDate(platform::now()) + ")"), &ok);
  // A cancelled dialog leaves ok false and adds nothing.
  if (ok) pridejArchiv(fromQString(text));
}

void TForm14::ButOpravitClick() {
  const Archiv* a = store_.vybranyArchiv();
  if (!a) return;
  bool ok = false;
  const QString text =
      platform::getTextWhole(this, toQString("Oprava názvu archivu : "),
                            toQString("Název může být dlouhý 8 až 100 znaků"),
                            toQString(jmenoArchivu(*a)), &ok);
  if (ok) opravArchiv(fromQString(text));
}

void TForm14::ButtSmazatClick() {
  if (store_.archivy().empty()) return;
  if (platform::askYesNo(kSmazat)) smazArchiv();
}

void TForm14::setRezimZarazeni(bool on) {
  // filing_ gates the step buttons; while a log is being filed, the catalogue and search controls
  // are hidden.
  filing_ = on;
  for (QWidget* w : std::initializer_list<QWidget*>{ComboArchivy, ButPridat, ButOpravit, ButtSmazat,
                                                    GridPortejblu, ButAddDenik, BitBtn4, BitBtn5, FindLok,
                                                    FindVol, ButHledej, ComboVysledku})
    w->setVisible(!on);
  for (QWidget* w : std::initializer_list<QWidget*>{LabelZarazeniDeniku1, BitBtn1, BitBtn2})
    w->setVisible(on);
  // Steps 0 and 1 take a date from the calendar; steps from 2 on take a text from Edit1.
  MonthCalendar1->setVisible(on && zarazovani_.krok() < 2);
  Edit1->setVisible(on && zarazovani_.krok() >= 2);
}

void TForm14::ButAddDenikClick() {
  if (!store_.vybranyArchiv()) return;
  // Opens in the data folder and accepts one existing *.qvl file.
  QFileDialog dialog(this, QString(), platform::pathToQString(dataFolder_), toQString("Deník (*.qvl)"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Old logs of a folder get their extension the moment the dialog enters it.
  connect(&dialog, &QFileDialog::directoryEntered, &dialog,
          [](const QString& dir) { prejmenujStareDeniky(platform::pathFromQString(dir)); });
  // The starting folder is renamed before the dialog lists it; directoryEntered covers each folder
  // entered later.
  prejmenujStareDeniky(dataFolder_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // Only the first selected file is used.
  zacniZarazeni(platform::pathFromQString(dialog.selectedFiles().front()));
}

void TForm14::zacniZarazeni(const std::string& logPath) {
  if (searching_) return;
  // Needs a chosen archive and an existing file; the proposal is built from the log and the
  // current time.
  if (!store_.vybranyArchiv() || !platform::fileExists(logPath)) return;
  zarazovani_ = Zarazovani(logPath, navrhniZarazeni(logPath, platform::now()));
  setRezimZarazeni(true);
  ukazKrok();
}

void TForm14::ukazKrok() {
  const int krok = zarazovani_.krok();
  MonthCalendar1->setVisible(filing_ && krok < 2);
  Edit1->setVisible(filing_ && krok >= 2);
  // There is no step before 0.
  BitBtn1->setEnabled(krok > 0);
  if (krok < 2) {
    // A value that does not parse as a date leaves the calendar's date as it was.
    if (const auto d = platform::parseDate(zarazovani_.hodnotaKroku()))
      MonthCalendar1->setSelectedDate(QDate(d->year, d->month, d->day));
  } else {
    // Step 2 allows 100 characters, later steps 250.
    Edit1->setMaxLength(krok == 2 ? 100 : 250);
    Edit1->setText(toQString(zarazovani_.hodnotaKroku()));
  }
  VypisStav();
  // The field of this step, never the step button: a blank typed into the
  // title would press "Dále >". The proposed text is taken over by typing.
  if (!filing_) return;
  if (krok < 2) {
    MonthCalendar1->setFocus();
  } else {
    Edit1->setFocus();
    Edit1->selectAll();
  }
}

void TForm14::VypisStav() {
  const std::string s = zarazovani_.stav();
  LabelZarazeniDeniku1->setText(toQString(s));
  setStatus(s);
}

void TForm14::BitBtn2Click() {
  if (!filing_) return;
  std::string value;
  if (zarazovani_.krok() < 2) {
    const QDate d = MonthCalendar1->selectedDate();
    // Only the first ten characters of the formatted date are kept as the step's value.
    value = platform::formatDate({d.year(), d.month(), d.day()}).substr(0, 10);
  } else {
    value = fromQString(Edit1->text());
  }
  // While vpred returns false the filing goes on, and ukazKrok shows whichever step zarazovani_ is
  // now at.
  if (!zarazovani_.vpred(value)) {
    ukazKrok();
    return;
  }
  VypisStav();
  // The store files the log; without a row back, the first catalogue entry is made current.
  const auto row = store_.zaradDenik(zarazovani_.denik(), zarazovani_.logPath());
  setRezimZarazeni(false);
  NakrmGridPortejblu(row ? *row : 0);
  // The filed log's row; the focus would otherwise fall on the search box.
  GridPortejblu->setFocus();
  if (const Archiv* a = store_.vybranyArchiv()) setStatus(platform::pathText(a->slozka));
}

void TForm14::BitBtn1Click() {
  if (!filing_) return;
  // Steps back; ukazKrok then shows the step zarazovani_ reports.
  zarazovani_.zpet();
  ukazKrok();
}

void TForm14::vyberDenik(int row) {
  // Out-of-range rows are ignored, including -1 when nothing is selected.
  if (row < 0 || row >= static_cast<int>(store_.deniky().size())) return;
  GridPortejblu->setCurrentIndex(portejblyModel_->index(row, 0));
  // Loads unconditionally, unlike ukazVybrany, so Enter, Space or a click re-reads the log even
  // when it is already shown.
  ukazDenik(store_.deniky()[row].cesta, store_.deniky()[row]);
}

void TForm14::ukazDenik(const std::string& path) {
  std::optional<ZarazenyDenik> zaznam;
  // The first catalogue entry with this path supplies the record; a path outside the catalogue is
  // shown with no record, and souhrn then returns nothing.
  for (const ZarazenyDenik& d : store_.deniky())
    if (d.cesta == path) {
      zaznam = d;
      break;
    }
  ukazDenik(path, zaznam);
}

void TForm14::ukazDenik(const std::string& path, std::optional<ZarazenyDenik> zaznam) {
  // The grid is replaced whole, and the views learn of it through a reset.
  ZobrazenyDenik z = nactiarchivdenik(path);
  denik_ = z.grid;
  denik_.notifyReset();
  // A failed load forgets the shown log, so the next selection of the same entry tries again.
  shownPath_ = z.ok ? path : std::string();
  shownZaznam_ = z.ok ? std::move(zaznam) : std::nullopt;
  // The status shows nactiarchivdenik's text whether or not the load succeeded.
  setStatus(z.stav);
}

void TForm14::BitBtn4Click() {
  if (searching_) return;
  const int row = vybranyDenik();
  if (row < 0 || !platform::askYesNo(kSmazat)) return;
  store_.smazDenik(row);
  zrusNalezy();  // the rows after the removed one moved up
  // Selects the entry now at the same place, or the new last one: removing entry 4 of 5 selects
  // entry 3, and removing the only one gives -1, no selection.
  NakrmGridPortejblu(std::min(row, static_cast<int>(store_.deniky().size()) - 1));
}

// A part left as nullopt is not changed; the catalogue is refilled with the same row current.
void TForm14::opravDenik(const std::optional<std::string>& nazev, const std::optional<std::string>& popis) {
  if (searching_) return;
  const int row = vybranyDenik();
  if (row < 0) return;
  if (nazev) store_.opravNazev(row, *nazev);
  if (popis) store_.opravPopis(row, *popis);
  NakrmGridPortejblu(row);
}

void TForm14::BitBtn5Click() {
  const int row = vybranyDenik();
  if (row < 0) return;
  const ZarazenyDenik& d = store_.deniky()[row];
  std::optional<std::string> nazev, popis;
  bool ok = false;
  // Each dialog stands alone: cancelling the name still asks for the description.
  QString text = platform::getTextWhole(this, toQString("Oprava názvu portejblu : "),
                                       toQString("Název může být dlouhý 5 až 20 znaků"),
                                       toQString(d.nazev), &ok);
  if (ok) nazev = fromQString(text);
  text = platform::getTextWhole(this, toQString("Oprava dlouhého popisu portejblu : "),
                               toQString("Název může být dlouhý 5 až 250 znaků"),
                               toQString(store_.deniky()[row].popis), &ok);
  if (ok) popis = fromQString(text);
  opravDenik(nazev, popis);
}

void TForm14::updateHledej() {
  // Disabled during a search and whenever lzeHledat rejects the two texts.
  ButHledej->setEnabled(!searching_ &&
                        lzeHledat(fromQString(FindLok->text()), fromQString(FindVol->text())));
}

void TForm14::ButHledejClick() {
  // The enabled check makes a click that arrives with invalid texts do nothing.
  if (searching_ || !ButHledej->isEnabled()) return;
  setSearching(true);
  stopSearch_ = false;
  // Old hits go first; nalezySlozka_ records the searched folder, so a later archive change can
  // tell whether the hits still belong.
  zrusNalezy();
  if (const Archiv* a = store_.vybranyArchiv()) nalezySlozka_ = a->slozka;
  setStatus(" Hledání započalo ...");
  // The search runs inside this call. The first callback lets the window handle its events between
  // steps and stops the search once queryClose sets stopSearch_; the second is called for each
  // hit.
  const VysledekHledani v = store_.hledej(
      fromQString(FindLok->text()), fromQString(FindVol->text()), keyboard_,
      [this] {
        QCoreApplication::processEvents();
        return !stopSearch_;
      },
      [this](const Nalez& n) {
        // Moves the catalogue to the hit's log without loading it, since searching_ is set.
        GridPortejblu->setCurrentIndex(portejblyModel_->index(n.denik, 0));
        ComboVysledku->addItem(toQString(n.text));
        // The newest hit becomes the current one.
        ComboVysledku->setCurrentIndex(ComboVysledku->count() - 1);
        // Reported once, when the combo reaches kMaxNalezu entries.
        if (ComboVysledku->count() == kMaxNalezu) setStatus("Zobrazeno pouze prvních 1000 výsledků !!!");
      });
  // nalezy_ is filled only after the search returns; ComboVysledkuClick reads a hit from it by the
  // combo's index.
  nalezy_ = v.nalezy;
  setSearching(false);
  // An interrupted search ends with no closing message and no hit loaded.
  if (v.preruseno) return;
  // The hit listed last is the one chosen: its log loaded, its row selected.
  if (!nalezy_.empty()) ComboVysledkuClick(ComboVysledku->currentIndex());
  // A long search may end while the operator types a contact in the main
  // window: then its closing box waits until the typing there rests. An
  // operator still in this window waited for it.
  std::string zprava;
  if (v.celkem == 0) {
    setStatus(" Nic nenalezeno, konec hledání.");
    zprava = "Nebyl nalezen žádný záznam ...";
  } else {
    setStatus(" Seznam výsledků hledání.");
    zprava = "Celkem nalezeno : " + std::to_string(v.celkem) + " položek";
  }
  if (isActiveWindow())
    platform::showMessage(zprava);
  else
    platform::whenKeyboardIdle(this, [zprava] { platform::showMessage(zprava); });
}

void TForm14::zrusNalezy() {
  nalezy_.clear();
  nalezySlozka_.clear();
  ComboVysledku->clear();
}

void TForm14::setSearching(bool on) {
  searching_ = on;
  // Archive and catalogue changes are disabled; the grids and the hit list stay usable.
  for (QWidget* w : std::initializer_list<QWidget*>{ComboArchivy, ButPridat, ButOpravit, ButtSmazat,
                                                    ButAddDenik, BitBtn4, BitBtn5})
    w->setEnabled(!on);
  updateHledej();
}

void TForm14::ComboVysledkuClick(int item) {
  // Out-of-range items, such as -1 after clear(), are ignored.
  if (item < 0 || item >= static_cast<int>(nalezy_.size())) return;
  const Nalez& n = nalezy_[item];
  // A hit whose log is no longer in the catalogue is ignored.
  if (n.denik >= static_cast<int>(store_.deniky().size())) return;
  GridPortejblu->setCurrentIndex(portejblyModel_->index(n.denik, 0));
  const ZarazenyDenik& d = store_.deniky()[n.denik];
  // Loads only when another log is shown, then puts the hit's contact at the top of the view.
  if (d.cesta != shownPath_ || !shownZaznam_ || !(*shownZaznam_ == d)) ukazDenik(d.cesta, d);
  selectContact(n.spojeni, true);
}

void TForm14::selectContact(int gridRow, bool toTop) {
  // Grid row 0 is the title; rows past the log's end are ignored, e.g. for a hit in a log that
  // failed to load.
  if (gridRow < 1 || gridRow >= denik_.rowCount()) return;
  // modelRow maps the grid row back to the view's row.
  const QModelIndex i = denikModel_->index(denikModel_->modelRow(gridRow), 0);
  StringGrid1->setCurrentIndex(i);
  StringGrid1->scrollTo(i, toTop ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
}

std::string TForm14::souhrn(int gridRow) const {
  // The catalogue row selected now may belong to another log (a search or a
  // change of archive moves it): the summary names the log shown.
  if (!shownZaznam_ || gridRow < 1 || gridRow >= denik_.rowCount()) return {};
  return souhrnSpojeni(*shownZaznam_, denik_.row(gridRow));
}

void TForm14::ukazPomucku(const std::string& text) {
  // An empty text, such as an empty status, shows nothing.
  if (text.empty()) return;
  platform::showMessage(text + "\r\n\r\nPomocí CTRL+C si obsah uložíš do schránky.", platform::MessageKind::Info,
                        "Pomůcka (OK = otevření v text. editoru)");
  // The text is also written to a file in the program folder and, when the write succeeds, handed
  // to the shell opener.
  const std::string path = platform::dataFile(platform::programFolder(), ".txt");
  if (!platform::writeFileAtomic(path, text)) {
    platform::showMessage("Chyba I/O při ukládání souboru : " + platform::pathText(path),
                          platform::MessageKind::Error);
    return;
  }
  if (shellOpen()) shellOpen()(path);
}

bool TForm14::queryClose() {
  // A running search ends first; the window closes at the next request.
  if (searching_) {
    // The search sees stopSearch_ in its next callback and returns.
    stopSearch_ = true;
    return false;
  }
  return true;
}

bool TForm14::eventFilter(QObject* watched, QEvent* event) {
  // Enter or Space on the catalogue shows the log of the row (the arrows do
  // it by moving the row); Enter in the hit list shows the chosen hit.
  if (event->type() == QEvent::KeyPress && (watched == GridPortejblu || watched == ComboVysledku)) {
    const auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (k->modifiers() == Qt::NoModifier && watched == GridPortejblu &&
        (enter || k->key() == Qt::Key_Space)) {
      // vyberDenik reloads the row's log even when it is the one shown.
      vyberDenik(vybranyDenik());
      return true;
    }
    if (k->modifiers() == Qt::NoModifier && watched == ComboVysledku && enter &&
        !ComboVysledku->view()->isVisible()) {
      ComboVysledkuClick(ComboVysledku->currentIndex());
      return true;
    }
  }
  // A grid gets its size only once it is shown, after the window's.
  if (event->type() == QEvent::Resize && sirky_ &&
      (watched == GridPortejblu->viewport() || watched == StringGrid1->viewport()))
    sirky_->start();
  if (watched == StatusBar1 && event->type() == QEvent::MouseButtonDblClick) {
    // Double-clicking the status bar shows its message as a summary box.
    ukazPomucku(fromQString(statusText()));
    return true;
  }
  // Hints are on while this window is open, whatever the main window's
  // option: its own hints are shown here before any filter can drop them.
  if (event->type() == QEvent::ToolTip) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->window() == this) {
      // The grid's hint is set on the grid itself, but the tooltip event arrives at its viewport.
      QWidget* tipOwner = w == StringGrid1->viewport() ? StringGrid1 : w;
      if (!tipOwner->toolTip().isEmpty()) {
        // Shown and consumed here so that no later filter can drop it; a widget without a hint
        // passes the event on.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tipOwner->toolTip(), tipOwner);
        return true;
      }
    }
  }
  // Every other event goes through ToolWindow's filter.
  return ToolWindow::eventFilter(watched, event);
}

TForm14* openArchiveWindow(const std::string& archiveRoot, const std::string& dataFolder,
                           const KeyboardOptions& keyboard, QWidget* parent) {
  return openToolWindow(Form14, archiveRoot, dataFolder, keyboard, parent);
}

}  // namespace vektrano
