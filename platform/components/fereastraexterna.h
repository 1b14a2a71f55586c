#pragma once
// Showing an outside window (lookup popup, editors, pickers, the utilities window).
class QRect;
class QWidget;

namespace platform::forms {
class FereastraMdi;
}

namespace platform::components {

// The part of the main window the user is working in: the controls of the screen in front, which
// a large screen shows in its top left corner, or the whole main window when no screen is up.
QRect zonaDeLucru(const forms::FereastraMdi &cadru);

// Shows the window over the main window and gives it the keyboard. A window not shown yet is
// centred on the main window's working part and kept whole on its screen: left to the window
// manager it would open in a corner of the screen, over the very fields of the screen that asked
// for it, and a large one could reach past the screen's edge. A window already up keeps its place (the user
// may have moved it) and is only brought to the front.
void arataFereastraExterna(QWidget &fereastra);

}  // namespace platform::components
