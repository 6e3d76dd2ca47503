#pragma once
// The keys of the grids of both programs. Tab and Shift+Tab (with Ctrl too)
// go to the window's next and previous control, as from any other control;
// the arrows move between cells. A cell being edited is stored first, as
// when the cell is left, so an edit still ends with Enter or by leaving it.
class QAbstractItemView;

namespace vektrano {

void tabOpoustiMrizku(QAbstractItemView* view);

}  // namespace vektrano
