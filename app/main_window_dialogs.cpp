/*
 * Fills the main window's replaceable dialog functions with real Qt dialogs and desktop calls.
 * Each dialog lambda asks for the window in front at the moment it opens and uses it as the
 * parent. File dialogs go through one helper that turns the pipe-separated filter into Qt name
 * filters and uses Qt's own dialog, with an icon provider that judges files by their names alone.
 * Strings reach Qt through the platform's text conversions, and paths through its path
 * conversions.
 */
#include "app/main_window_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QInputDialog>
#include <QMimeDatabase>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "app/log_file_dialogs.h"
#include "app/log_grid_delegate.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/gui/application.h"
#include "platform/gui/caption_width.h"
#include "preview/gui/printer_setup.h"
#include "windows/base/tool_window.h"
#include "windows/folder_picker_window.h"

namespace vektrano {

std::unique_ptr<QInputDialog> inputBox(QWidget* parent, const std::string& caption,
                                       const std::string& prompt, const std::string& value) {
  // Only builds the box; the caller owns it and runs exec itself.
  return platform::inputBoxWhole(parent, platform::toQString(caption), platform::toQString(prompt),
                                 platform::toQString(value));
}

namespace {

using platform::fromQString;
using platform::toQString;

// "Popis|*.htm|Jiný|*.x" as Qt's "Popis (*.htm);;Jiný (*.x)".
QStringList nameFilters(const std::string& filter) {
  QStringList out;
  const QStringList parts = toQString(filter).split('|');
  // Parts are taken in pairs: "Popis|*.htm|Jiný|*.x" gives two filters. An odd last part has no
  // mask and is dropped. An empty string splits into one part, so the list stays empty.
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i] + " (" + parts[i + 1] + ")";
  return out;
}

// Names files by their extension alone. The desktop's provider reads a file
// to tell its type when its name does not, and reading a special file (such
// as those under /proc) can wait for ever, with the dialog behind it.
class ExtensionIconProvider : public QFileIconProvider {
 public:
  // Both icons are fetched once by icon type, so asking for a file's icon never reads the file.
  ExtensionIconProvider() : folder_(icon(Folder)), file_(icon(File)) {}
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override { return info.isDir() ? folder_ : file_; }
  QString type(const QFileInfo& info) const override {
    // Folders and other non-files keep the base provider's wording.
    if (!info.isFile()) return QFileIconProvider::type(info);
    // MatchExtension looks only at the name, never at the file's contents.
    const QMimeType mime = mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    // A type with no readable comment shows its MIME name instead.
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
  }

 private:
  QIcon folder_, file_;
  QMimeDatabase mimes_;
};

std::optional<std::string> fileDialog(QWidget* parent, bool save, const std::string& title,
                                      const std::string& folder, const std::string& proposed,
                                      const std::string& extension, const std::string& filter) {
  ExtensionIconProvider icons;  // outlives the dialog, which only borrows it
  QFileDialog d(parent, toQString(title));
  // Qt's own dialog is needed because the icon provider set next does not reach a native one.
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  d.setIconProvider(&icons);
  d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  d.setNameFilters(nameFilters(filter));
  // The suffix is added to a typed name that has none.
  if (!extension.empty()) d.setDefaultSuffix(toQString(extension));
  if (!folder.empty()) d.setDirectory(platform::pathToQString(folder));
  if (!proposed.empty()) d.selectFile(platform::pathToQString(proposed));
  // Cancelling, or accepting with nothing selected, gives no result.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  // Only the first selected file is returned, converted back to a program path.
  return platform::pathFromQString(d.selectedFiles().front());
}

}  // namespace

Form1Dialogs defaultDialogs(QWidget* mainWindow) {
  // Every dialog stands over the window in front, asked when it opens: a
  // tool window that stays on top of the main window (the print window)
  // would hide a dialog of the main window itself, and the program would
  // look hung behind it.
  const auto front = [mainWindow] { return windowInFront(mainWindow); };
  Form1Dialogs d;
  d.saveFile = [front](const std::string& title, const std::string& folder,
                       const std::string& proposed, const std::string& extension,
                       const std::string& filter) {
    return fileDialog(front(), true, title, folder, proposed, extension, filter);
  };
  d.saveFileOver = [front](QWidget* over, const std::string& title, const std::string& folder,
                            const std::string& proposed, const std::string& extension,
                            const std::string& filter) {
    // A window passed in takes precedence over the window in front.
    return fileDialog(over ? over : front(), true, title, folder, proposed, extension, filter);
  };
  d.openFile = [front](const std::string& title, const std::string& folder,
                       const std::string& proposed, const std::string& extension,
                       const std::string& filter) {
    return fileDialog(front(), false, title, folder, proposed, extension, filter);
  };
  d.saveLog = [front](const std::string& title, const std::string& folder,
                      const std::string& current) {
    return zvolUlozeniDeniku(front(), title, folder, current);
  };
  d.openLog = [front](const std::string& folder, const std::string& current) {
    return zvolOtevreniDeniku(front(), folder, current);
  };
  d.inputText = [front](const std::string& caption, const std::string& prompt,
                        const std::string& value) -> std::optional<std::string> {
    // The box is destroyed when this lambda returns, after its text has been read.
    const std::unique_ptr<QInputDialog> box = inputBox(front(), caption, prompt, value);
    if (box->exec() != QDialog::Accepted) return std::nullopt;
    return fromQString(box->textValue());
  };
  d.chooseFolder = [front](const std::string& initial) -> std::optional<std::string> {
    TKRULBrowseDirectory picker(front());
    picker.InitialFolder = initial;
    if (!picker.Execute()) return std::nullopt;
    return picker.ChosenFolder;
  };
  d.chooseColour = [front](unsigned current) -> std::optional<unsigned> {
    // The colour travels as unsigned through this struct and as TColor through the colour dialog;
    // an empty result means cancelled.
    const auto c = ColorDialog1(front(), static_cast<TColor>(current));
    if (!c) return std::nullopt;
    return static_cast<unsigned>(*c);
  };
  d.printerSetup = [front](QWidget* over) { return preview::ShowPrinterSetup(over ? over : front()); };
  d.openDocument = [](const std::string& path) {
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(platform::pathToQString(platform::fromFsPath(platform::fsPath(path)))));
  };
  d.openUrl = [](const std::string& url) { QDesktopServices::openUrl(QUrl(toQString(url))); };
  d.startProgram = [](const std::string& program, const std::string& arguments) {
    // The arguments are split by Qt's command-line quoting rules, and the program runs detached,
    // not waited for.
    QProcess::startDetached(platform::pathToQString(program),
                            QProcess::splitCommand(toQString(arguments)));
  };
  d.help = [](int topic) { platform::openHelp(topic); };
  return d;
}

}  // namespace vektrano
