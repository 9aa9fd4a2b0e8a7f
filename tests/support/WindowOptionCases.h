#pragma once

// The window settings a start can be asked for and the engine options each gives, as a table of test rows: the
// columns "fullscreen" (bool), "resolution" (ResolutionChoice) and "windowOptions" (QStringList).
namespace WindowOptionCases {

// Adds the columns and one row per case to the running test's data.
void addRows();

} // namespace WindowOptionCases
