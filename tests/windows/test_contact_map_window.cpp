// The contact map window: generation onto the base picture, legend,
// saving as BMP, JPEG and JPEG with the page, keys.
#include "windows/contact_map_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "platform/message.h"
#include "tests/support/file_faults.h"
#include "tests/support/temp_dir.h"

namespace vektrano {
namespace {

using platform::fromQString;
using platform::toQString;

// Replaces the message handler, the save dialog and the file opener with recorders, writes the
// outline file and fills the log with three contacts.
class ContactMapWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
    std::filesystem::create_directories(dir_.file("config"));
    std::filesystem::create_directories(dir_.file("data"));
    previous_ = platform::setMessageHandler([this](const platform::Message& m) {
      messages_.push_back(m.text);
      // A question gets answer_ when a test set one; every other message gets its own default
      // answer.
      return m.kind == platform::MessageKind::Question && answer_ ? *answer_ : m.defaultAnswer;
    });
    // Each save dialog is recorded and returns the next queued path, or nullopt, which stands for
    // Cancel, once the queue is empty.
    setVolbaUlozeni([this](QWidget*, const DialogUlozeni& d) -> std::optional<std::string> {
      dialogs_.push_back(d);
      if (answers_.empty()) return std::nullopt;
      std::string a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    });
    // Files the window would open are only recorded.
    setOtevreniSouboru([this](const std::string& p) { opened_.push_back(p); });
    // The outline: from JN99JM to JO70GQ.
    ASSERT_TRUE(platform::writeFileAtomic(outline(), "JO70GQ\r\n"));
    log_.Denik.appendRow({"1", "10:00", "59", "OK1AAA", "59", "JO80GQ", "", ""});
    log_.Denik.appendRow({"2", "10:05", "59", "OK2BBB", "59", "JN99JM", "", ""});
    // PETR has no locator, so it cannot be placed on the map.
    log_.Denik.appendRow({"3", "10:07", "59", "PETR", "59", "", "", ""});
    log_.PocetSpojeni = 3;
    // The entry line that F8 and Escape return to; the test checks that its cursor ends up after
    // the text.
    vstup_ = new QLineEdit;
    vstup_->setText(QStringLiteral("59 OK1X"));
  }
  void TearDown() override {
    delete Form10.data();
    delete vstup_;
    // The save and open hooks are reset to empty so they outlive no fixture.
    setVolbaUlozeni({});
    setOtevreniSouboru({});
    platform::setMessageHandler(previous_);
  }
  std::string outline() const { return dir_.file("vektrano.v4m"); }
  Form10Hooks hooks() {
    Form10Hooks h;
    h.log = &log_;
    h.dataFolder = [this] { return dir_.file("data"); };
    h.vychoziBod = [this] { return vychoziBod_; };
    h.vstup = vstup_;
    return h;
  }
  // Builds the map input from the fixture and records each flag passed to the recalculation
  // callback.
  TForm10* generate(bool spojnice) {
    VstupMapy v;
    v.vychoziBod = vychoziBod_;
    v.spojnice = spojnice;
    return Mapaspojen1Click(v, outline(), hooks(), [this](bool z) { recalculated_.push_back(z); });
  }
  // Runs deferred deletes so a closed window is gone and Form10 reads null.
  static void closed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  test::TempDir dir_;
  LogDocument log_;
  QLineEdit* vstup_ = nullptr;
  bool vychoziBod_ = true;
  std::vector<std::string> messages_, opened_, answers_;
  std::optional<platform::Answer> answer_;
  std::vector<DialogUlozeni> dialogs_;
  std::vector<bool> recalculated_;
  platform::MessageHandler previous_;
};

TEST_F(ContactMapWindow, GenerationDrawsTheContactsOnTheBasePicture) {
  TForm10* w = generate(true);
  ASSERT_TRUE(w);
  EXPECT_EQ(fromQString(w->windowTitle()), "Deník ZR-4   mapa");
  // Generation recalculates the log once, passing true.
  EXPECT_EQ(recalculated_, std::vector<bool>{true});
  // The recalculation fills the distance column of row 1 with 141.
  EXPECT_EQ(log_.Denik.cell(1, kColKm), "141");
  const QImage& img = w->obrazek();
  EXPECT_EQ(img.size(), QSize(576, 480));
  // Ring pixels are checked 2 pixels above a contact's centre; the centre itself is white.
  EXPECT_EQ(img.pixelColor(328, 240 - 2), QColor(Qt::red));    // the longest contact's ring
  EXPECT_EQ(img.pixelColor(220, 128 - 2), QColor(128, 0, 0));  // the other one's, maroon
  EXPECT_EQ(img.pixelColor(328, 240), QColor(Qt::white));      // rings are filled white
  // Grey marks a line from the station, drawn only when spojnice is true.
  EXPECT_EQ(img.pixelColor(172, 128), QColor(192, 192, 192));  // a line from the station
  EXPECT_EQ(w->status(), kNeplatneLokatory);                  // PETR has no locator
  EXPECT_EQ(w->MapaHtml().size(), 11u + 2u + 1u + 5u);
  EXPECT_TRUE(messages_.empty());

  // The next generation starts from the base picture: no lines this time.
  w = generate(false);
  // With no lines this time, the pixel equals the base map's, so the picture was rebuilt, not
  // drawn over.
  EXPECT_EQ(w->obrazek().pixelColor(172, 128), zakladniMapa().pixelColor(172, 128));
  EXPECT_EQ(w->obrazek().pixelColor(220, 128 - 2), QColor(128, 0, 0));
}

TEST_F(ContactMapWindow, TooFewContactsOpenNoWindow) {
  log_.Denik.setRowCount(2);
  // With the log cut to two rows no window opens and the one message is shown.
  EXPECT_EQ(generate(true), nullptr);
  EXPECT_EQ(messages_, std::vector<std::string>{"V deníku je třeba mít alespoň 2 spojení !"});
}

TEST_F(ContactMapWindow, LegendOncePerWindowWithFreshStatistics) {
  TForm10* w = generate(false);
  const QImage before = w->obrazek();
  // The legend button works once per window: it becomes disabled and hidden and clears the status.
  w->tlacitko(3)->click();
  EXPECT_FALSE(w->tlacitko(3)->isEnabled());
  EXPECT_TRUE(w->tlacitko(3)->isHidden());
  EXPECT_EQ(w->status(), " ");
  // The statistics are computed afresh; the longest contact is 329 km.
  EXPECT_EQ(log_.NejdelsiKm, 329);
  // More than 300 changed pixels in the legend area show that something was drawn there.
  int changed = 0;
  for (int y = 85; y < 175; ++y)
    for (int x = 280; x < 576; ++x) changed += w->obrazek().pixel(x, y) != before.pixel(x, y);
  EXPECT_GT(changed, 300);
  // A new generation offers it again.
  w = generate(false);
  EXPECT_TRUE(w->tlacitko(3)->isEnabled());
}

TEST_F(ContactMapWindow, SavedPicturesDecodeAtTheirSizeAndAreOpenedAfterwards) {
  TForm10* w = generate(true);
  // The first answer has no extension; 459 shows .bmp was added before saving and opening.
  answers_ = {dir_.file("data/mapa"), dir_.file("data/mapa.jpg")};
  w->tlacitko(1)->click();
  w->tlacitko(2)->click();
  ASSERT_EQ(dialogs_.size(), 2u);
  // The dialog opens in the data folder with a name built from the outline's locator.
  EXPECT_EQ(dialogs_[0].slozka, dir_.file("data"));
  EXPECT_EQ(dialogs_[0].nazev, "Mapa_JO70GQ");
  EXPECT_EQ(dialogs_[0].filtr, "BitMap|*.bmp");
  EXPECT_EQ(dialogs_[1].filtr, "JPG obrázek|*.jpg");
  EXPECT_EQ(opened_, (std::vector<std::string>{dir_.file("data/mapa.bmp"), dir_.file("data/mapa.jpg")}));
  QImage bmp;
  ASSERT_TRUE(bmp.load(QString::fromStdString(dir_.file("data/mapa.bmp")), "BMP"));
  EXPECT_EQ(bmp.size(), QSize(576, 480));
  EXPECT_EQ(bmp.pixelColor(328, 238), QColor(Qt::red));
  const auto jpeg = platform::decodeJpeg(*platform::readWholeFile(dir_.file("data/mapa.jpg")));
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(std::make_pair(jpeg->width, jpeg->height), std::make_pair(576, 480));
}

TEST_F(ContactMapWindow, PictureWithItsPageNamesThePictureOfEachSave) {
  TForm10* w = generate(true);
  // One answer ends in .jpg and one has none; each page takes the stem of its picture.
  answers_ = {dir_.file("data/prvni.jpg"), dir_.file("data/druha")};
  w->tlacitko(4)->click();
  w->tlacitko(4)->click();
  EXPECT_EQ(opened_, (std::vector<std::string>{dir_.file("data/prvni.htm"), dir_.file("data/druha.htm")}));
  EXPECT_TRUE(platform::fileExists(dir_.file("data/druha.jpg")));
  const std::string first = *platform::readWholeFile(dir_.file("data/prvni.htm"));
  const std::string second = *platform::readWholeFile(dir_.file("data/druha.htm"));
  EXPECT_NE(first.find("<img border=\"0\" src=\"prvni.jpg\" usemap=\"#prvni.jpg\""), std::string::npos);
  EXPECT_NE(second.find("<img border=\"0\" src=\"druha.jpg\" usemap=\"#druha.jpg\""), std::string::npos);
  // The call signs as the recalculation tidied them.
  EXPECT_NE(second.find("<area href=\"#\" title=\"[JN99JM : 329 km] Ok2bbb\" shape=\"circle\" "
                        "coords=\"328,240, 3\">\r\n"),
            std::string::npos);
  // The extension is never added twice.
  EXPECT_EQ(second.find("jpg.jpg"), std::string::npos);
}

TEST_F(ContactMapWindow, AFailedSaveOpensNothing) {
  TForm10* w = generate(true);
  // The missing folder makes both writes fail.
  answers_ = {dir_.file("missing/mapa.bmp"), dir_.file("missing/mapa.jpg")};
  w->tlacitko(1)->click();
  w->tlacitko(4)->click();
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(messages_, (std::vector<std::string>{
                           "Chyba I/O při ukládání souboru : " + dir_.file("missing/mapa.bmp"),
                           "Chyba I/O při ukládání souboru : " + dir_.file("missing/mapa.jpg")}));
  // Cancelled: nothing at all.
  w->tlacitko(2)->click();
  EXPECT_EQ(messages_.size(), 2u);
}

// A page standing beside the chosen picture is asked about before either
// file is written: No leaves both as they stood, Ano writes both.
TEST_F(ContactMapWindow, AnExistingPageIsAskedAboutBeforeEitherFileIsWritten) {
  TForm10* w = generate(true);
  const std::string jpg = dir_.file("data/exp.jpg"), htm = dir_.file("data/exp.htm");
  ASSERT_TRUE(platform::writeFileAtomic(htm, "stará stránka"));
  const std::string question = "Soubor : " + htm + " již existuje.\r\n\r\nPřepsat jej stránkou mapy ?";
  answers_ = {jpg, jpg};
  // No at the question about the page leaves both files as they stood.
  answer_ = platform::Answer::No;
  w->tlacitko(4)->click();
  EXPECT_EQ(messages_, std::vector<std::string>{question});
  EXPECT_FALSE(platform::fileExists(jpg));
  EXPECT_EQ(platform::readWholeFile(htm), "stará stránka");
  EXPECT_TRUE(opened_.empty());

  messages_.clear();
  // Yes writes the picture, rewrites the page to point at it, and opens only the page.
  answer_ = platform::Answer::Yes;
  w->tlacitko(4)->click();
  EXPECT_EQ(messages_, std::vector<std::string>{question});
  EXPECT_TRUE(platform::fileExists(jpg));
  EXPECT_NE(platform::readWholeFile(htm).value_or("").find("src=\"exp.jpg\""), std::string::npos);
  EXPECT_EQ(opened_, std::vector<std::string>{htm});
}

// A full disk or a file that cannot be created while the picture and its
// page are saved: the message names the file that failed, the page that
// stood is kept whole, and nothing is opened.
TEST_F(ContactMapWindow, AFailedWriteOfThePictureOrItsPageKeepsThePageThatStood) {
  TForm10* w = generate(true);
  const std::string jpg = dir_.file("data/exp.jpg"), htm = dir_.file("data/exp.htm");
  answer_ = platform::Answer::Yes;
  // Running out of space while writing and refusal while creating are tried on each file.
  const std::pair<platform::FileStep, int> faults[] = {{platform::FileStep::Write, ENOSPC},
                                                       {platform::FileStep::Create, EACCES}};
  for (const std::string& failing : {jpg, htm})
    for (const auto& [step, err] : faults) {
      SCOPED_TRACE(failing + " " + std::to_string(err));
      // The old page is restored and the picture removed before each pass.
      ASSERT_TRUE(platform::writeFileAtomic(htm, "stará stránka"));
      std::filesystem::remove(platform::fsPath(jpg));
      messages_.clear();
      opened_.clear();
      answers_ = {jpg};
      {
        // The fault applies only inside this scope, to the file whose name matches.
        test::FileFaults f;
        f.fail(step, err, failing == jpg ? "exp.jpg" : "exp.htm");
        w->tlacitko(4)->click();
      }
      ASSERT_EQ(messages_.size(), 2u);  // the question about the page, then the error
      EXPECT_EQ(messages_[1], "Chyba I/O při ukládání souboru : " + failing);
      EXPECT_EQ(platform::readWholeFile(htm), "stará stránka");
      // The picture remains only when the page was the file that failed.
      EXPECT_EQ(platform::fileExists(jpg), failing == htm);
      EXPECT_TRUE(opened_.empty());
    }
}

TEST_F(ContactMapWindow, F8AndEscapeGoBackToTheEntryLine) {
  for (int key : {Qt::Key_F8, Qt::Key_Escape}) {
    // The window opens from keys even with empty input, and the status reports it is finished.
    TForm10* w = mapaSpojeniKlavesou({}, outline(), hooks());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->status(), " Hotovo ...");
    QTest::keyClick(w->tlacitko(1), static_cast<Qt::Key>(key));
    closed();
    // Both keys close the window, so after the deferred delete Form10 is null.
    EXPECT_FALSE(Form10) << key;
    EXPECT_EQ(vstup_->cursorPosition(), vstup_->text().size());
  }
  // F8 opens the window even when the log is too short to draw.
  log_.Denik.setRowCount(2);
  TForm10* w = mapaSpojeniKlavesou({}, outline(), hooks());
  ASSERT_TRUE(w);
  EXPECT_EQ(w->obrazek(), zakladniMapa());
}

TEST_F(ContactMapWindow, HintsFollowTheMouse) {
  TForm10* w = openForm10(hooks());
  QEvent enter(QEvent::Enter);
  // Entering a button shows its hint in the status.
  QApplication::sendEvent(w->tlacitko(4), &enter);
  EXPECT_EQ(w->status(), "  Nabídne uložení mapy ve formátu pro Internet.");
  QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  // Moving the mouse over the window itself clears the hint.
  QApplication::sendEvent(w, &move);
  EXPECT_EQ(w->status(), "  ");
}

}  // namespace
}  // namespace vektrano
