#pragma once

namespace irrgarten {

/// The editor's whole run, as main() starts it: judges the raw arguments, answers help, the
/// version and a wrong call without a window, otherwise hands QApplication only Qt's own
/// options and shows the window with the map given, if any. Returns the exit status.
int runEditor(int argc, char* argv[]);

} // namespace irrgarten
