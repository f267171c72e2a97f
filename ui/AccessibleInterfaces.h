// What a screen reader gets for the window and its grid: the window is a frame named after its
// caption, and the grid is a table of the columns a person sees; the hidden columns (编号, 图像)
// are absent from its rows, columns and headers.
#pragma once

namespace qorvanel::ui {

// Registers the accessible interfaces for TForm1 and its grid DBGrid1; safe to call again.
void installAccessibleInterfaces();

} // namespace qorvanel::ui
