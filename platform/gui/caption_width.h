#pragma once
// Room for a window's caption: the title bar the window manager draws takes
// the caption in its own bold font and keeps a part of its width for the
// window's buttons, so a small dialog may cut a caption its contents would
// not.
#include <QString>

class QWidget;

namespace vektrano::platform {

// The outer width a title bar over w needs to show caption whole, as the
// style lays a title bar out with w's buttons.
int widthForCaption(const QWidget* w, const QString& caption);

}  // namespace vektrano::platform
