#pragma once
// Every window of the program opens within the screen's available area,
// its frame included: a stored position above the top edge (the caption out
// of reach) or a dialog larger than the room left beside it is moved in, and
// a window placed or restored larger than the area (a small netbook screen)
// is shrunk into it, as far as its minimum size lets it. The check runs when
// a window is shown and again while the window manager puts its frame around
// it; a window the user moves or resizes later is left as it is.
#include <QRect>

namespace vektrano::platform {

// The frame shrunk to available's size where it is larger (never below
// smallest), then moved so that it lies inside available; a frame that
// still is larger keeps its top left corner at available's.
QRect frameWithin(const QRect& frame, const QRect& available, const QSize& smallest = {});

// Installs the check for every top-level window of the application (once).
void keepWindowsOnScreen();

}  // namespace vektrano::platform
