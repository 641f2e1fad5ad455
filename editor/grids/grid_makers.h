// The grids that write the cells typed into plain list rows: for each view class with a grid of its
// own columns, the maker the view data asks (SetGridMaker). The program installs them at start.
#pragma once

namespace editor {

/// Installs a grid maker for every view class that has an object or relation grid.
void InstallGridMakers();
/// Removes them again: typed cells of plain rows answer 282.
void RemoveGridMakers();

} // namespace editor
