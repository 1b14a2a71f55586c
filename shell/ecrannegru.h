#pragma once
// The document screens' colours: black, with green captions, boxes and lists.

class QWidget;

namespace shell {

// Every label, amount, frame, text box and list under `host` green on black (line grids keep
// their own colours). The form's own colour is the form's.
void InnegresteControalele(QWidget *host);

}  // namespace shell
