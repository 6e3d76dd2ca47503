#pragma once
// Room for a window's caption: the title bar the window manager draws takes
// the caption in its own bold font and keeps a part of its width for the
// window's buttons, so a small dialog may cut a caption its contents would
// not.
#include <QString>
#include <memory>

class QInputDialog;
class QWidget;

namespace vektrano::platform {

// The outer width a title bar over w needs to show caption whole: as the
// style lays a title bar out with w's buttons, with room to spare for a
// window manager's own bar.
int widthForCaption(const QWidget* w, const QString& caption);

// An input box with a caption, a prompt and a proposed text, not yet shown,
// at least as wide as its caption needs (widthForCaption).
std::unique_ptr<QInputDialog> inputBoxWhole(QWidget* parent, const QString& caption,
                                            const QString& prompt, const QString& value);
// QInputDialog::getText through such a box; ok tells whether it was confirmed.
QString getTextWhole(QWidget* parent, const QString& caption, const QString& prompt,
                     const QString& value, bool* ok);

}  // namespace vektrano::platform
