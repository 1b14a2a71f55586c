#pragma once
// What assistive technology reads of the frame: its logical Enabled (the frame is blocked while
// an outside window or a save runs, yet never disabled for Qt) is read as its disabled state,
// and a change of it is announced.
namespace platform::forms {

class FereastraMdi;

// Installs, once, the accessibility interface of the frames.
void instaleazaAccesibilitatea();

// Tells assistive technology that the frame's blocked state changed.
void anuntaBlocarea(FereastraMdi *frame);

}  // namespace platform::forms
