#pragma once
// Showing an outside window (lookup popup, editors, pickers, the utilities window).
class QWidget;

namespace platform::components {

// Shows the window over the main window and gives it the keyboard. A window not shown yet is
// centred on the main window and kept whole on its screen: left to the window manager it would
// open in a corner of the screen, over the very fields of the screen that asked for it, and a
// large one could reach past the screen's edge. A window already up keeps its place (the user
// may have moved it) and is only brought to the front.
void arataFereastraExterna(QWidget &fereastra);

}  // namespace platform::components
