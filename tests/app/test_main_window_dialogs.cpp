// The main window's file dialogs (the PDF printer's file among them) tell a
// file's type by its name alone: a file is never read to choose its icon or
// type, so a folder of special files (/proc) cannot keep the dialog waiting.
#include "app/main_window_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
#include <QTimer>
#include <map>

#include "platform/cp1250.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace vektrano {
namespace {

QFileDialog* openDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

TEST(FileDialogs, FilesAreTypedByTheirNamesAlone) {
  test::TempDir dir;
  // A PDF by its contents but not by its name, and one by its name only.
  ASSERT_TRUE(platform::writeFileAtomic(dir.file("smlouva"), "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n"));
  ASSERT_TRUE(platform::writeFileAtomic(dir.file("denik.pdf"), "jen text"));

  QWidget parent;
  const Form1Dialogs dialogs = defaultDialogs(&parent);
  std::map<std::string, QString> types;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    QElapsedTimer clock;
    clock.start();
    QFileDialog* d = nullptr;
    while (!(d = openDialog()) && clock.elapsed() < 5000) QTest::qWait(20);
    if (!d) return;
    shown = true;
    const auto* model = d->findChild<QFileSystemModel*>();
    for (const char* name : {"smlouva", "denik.pdf"}) {
      const QModelIndex i = model ? model->index(platform::pathToQString(dir.file(name))) : QModelIndex();
      // The type comes from the model's gatherer thread.
      while (i.isValid() && model->type(i).isEmpty() && clock.elapsed() < 5000) QTest::qWait(20);
      types[name] = i.isValid() ? model->type(i) : QString();
    }
    d->reject();
  });
  EXPECT_FALSE(dialogs.saveFileOver(nullptr, "Tisk do souboru PDF", dir.path(), "Denik.pdf", "pdf",
                                    "Soubory|*"));
  ASSERT_TRUE(shown);
  EXPECT_TRUE(types["denik.pdf"].contains(QLatin1String("PDF"))) << types["denik.pdf"].toStdString();
  EXPECT_FALSE(types["smlouva"].isEmpty());
  EXPECT_FALSE(types["smlouva"].contains(QLatin1String("PDF"))) << types["smlouva"].toStdString();
}

}  // namespace
}  // namespace vektrano
