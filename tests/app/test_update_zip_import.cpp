// "IMPORT aktualizace do NOTEBOOKU" with a list window left open: whatever
// the operator answers on the way, after the program ends every imported file
// holds the bytes of its entry in the zip. The real main window, the real
// list windows opened from the menu, their real close path and questions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "tests/support/program_folder_test.h"
#include "tests/transfer/update_fixtures.h"
#include "windows/base/list_window.h"
#include "windows/base/tool_window.h"

namespace vektrano {
namespace {

// The lists the export carries, with contents of the other computer.
const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"vektrano.zr4", "JN79AA;Brno\r\nJO70GQ;Praha\r\nJO80AA;Ostrava\r\n"},
    {"vektrano.pvk", "OK1ABC;Petr;JO70GQ\r\nOK2XYZ;Jana;JN89AA\r\n"},
    {"vektrano.jmn", "1903;Josef\r\n2406;Jan\r\n"},
    {"vektrano.syn", "Josef;Pepa\r\n"},
};

class ImportWithWindowOpen : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    provideRequired();
    put(platform::dataFile(home(), ".pvk"), "OK1NTB;Notebook;JO70AA\r\n");
    put(platform::dataFile(home(), ".jmn"), "2406;Jan\r\n");
    put(platform::dataFile(home(), ".syn"), "Jan;Honza\r\n");
    archive_ = home() + "/usb/zr4export.qzx";
    test::writeFile(archive_, test::storedZip(kEntries));
    // Every question is answered "Ano": the save questions of the windows too.
    platform::setMessageHandler([this](const platform::Message& m) {
      messages_.push_back(m.text);
      return m.kind == platform::MessageKind::Question ? platform::Answer::Yes : m.defaultAnswer;
    });
    form_ = std::make_unique<TForm1>();
    Form1Dialogs d;
    d.openFile = [this](const std::string&, const std::string&, const std::string&, const std::string&,
                        const std::string&) { return std::optional<std::string>(archive_); };
    form_->setDialogs(d);
    form_->show();
  }
  void TearDown() override {
    for (QWidget* w : openToolWindows()) w->close();
    form_.reset();
    ProgramFolderTest::TearDown();
  }

  std::unique_ptr<TForm1> form_;
  std::string archive_;
};

TEST_F(ImportWithWindowOpen, EveryImportedFileKeepsTheZipsBytes) {
  struct Case {
    const char* menuItem;  // opens the window
    bool edit;             // an unsaved edit in its grid
  };
  std::vector<Case> cases;
  for (const char* item : {"Sprvaseznamloktor1", "SeznamVOLAEK1", "Seznamsvtk1", "SeznamZdomcnlchjmen1",
                           "Seznamslovktersenepevdjnaloktor1"})
    for (const bool edit : {false, true}) cases.push_back({item, edit});
  cases.push_back({"abulkaprodoplovnreport1", false});
  cases.push_back({"Vpotyloktor1", false});

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.menuItem) + (c.edit ? ", edited" : ""));
    // The notebook's own lists before every round.
    put(platform::dataFile(home(), ".pvk"), "OK1NTB;Notebook;JO70AA\r\n");
    put(platform::dataFile(home(), ".jmn"), "2406;Jan\r\n");
    put(platform::dataFile(home(), ".syn"), "Jan;Honza\r\n");
    put(platform::dataFile(home(), ".zr4"), "JO70GQ;Praha\r\nJO60LJ;Klínovec\r\n");
    messages_.clear();

    form_->menuItem(c.menuItem)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(openToolWindows().size(), 1u);
    QWidget* window = openToolWindows().front();
    if (c.edit) {
      auto* list = qobject_cast<ListWindow*>(window);
      ASSERT_NE(list, nullptr);
      // The last column: the first may be a key the window checks on closing.
      const QModelIndex cell = list->model()->index(0, list->model()->columnCount() - 1);
      list->model()->setData(cell, list->model()->data(cell).toString() + QStringLiteral("x"), Qt::EditRole);
    }

    form_->menuItem("Import1")->trigger();
    QApplication::processEvents();
    // The operator closes what is open (its question answered "Ano") and,
    // when the import was refused, imports again.
    const QPointer<QWidget> still(window);
    if (still) window->close();
    QApplication::processEvents();
    bool refused = false;
    for (const std::string& m : messages_) refused = refused || m.rfind("IMPORT nelze provést.", 0) == 0;
    if (refused) {
      form_->menuItem("Import1")->trigger();
      QApplication::processEvents();
    }
    // The program ends (the archive holds no program: the operator closes it).
    form_->close();
    QApplication::processEvents();
    for (QWidget* w : openToolWindows()) w->close();
    QApplication::processEvents();
    for (const auto& [name, bytes] : kEntries)
      EXPECT_EQ(test::readFile(home() + "/" + name), bytes) << name;
    form_ = std::make_unique<TForm1>();
    Form1Dialogs d;
    d.openFile = [this](const std::string&, const std::string&, const std::string&, const std::string&,
                        const std::string&) { return std::optional<std::string>(archive_); };
    form_->setDialogs(d);
    form_->show();
  }
}

}  // namespace
}  // namespace vektrano
