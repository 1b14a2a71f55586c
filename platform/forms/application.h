#pragma once
// The application object of the client. Its notify() is the last guard against a failure that
// no screen caught: an Eroare leaving an event handler is reported (by default only logged;
// the main program makes it show through the message box as the screens show the failures they
// catch) and the event loop goes on, instead of the exception crossing Qt.
// Its start pins the regional settings of Qt's own widgets (platform/os/vbruntime.h): numbers
// write "." and ",", and calendars speak Romanian, whatever the machine's language.
#include "platform/os/eroare.h"

#include <QApplication>
#include <QModelIndex>
#include <functional>

class QCalendarWidget;

namespace platform::forms {

class Application : public QApplication {
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The program's event loop; none when a termination signal has already ended the program
    // (during its start-up message, before this loop ran).
    static int exec();

    using ErrorReporter = std::function<void(const Eroare &)>;
    // Returns the previous reporter; an empty one leaves only the log line.
    static ErrorReporter setErrorReporter(ErrorReporter reporter);
    // What the guard does with an escaped error; code that catches an Eroare it cannot handle
    // may hand it over here.
    static void reportError(const Eroare &error);

    // The fonts the screens were laid out for: their sizes in twips fit captions in MS Sans
    // Serif 8 and Arial, so the program uses those (or their metric twins, Liberation Sans and
    // Serif) instead of the desktop's wider default.
    static void useFormFonts();

    // The name a calendar shows in a cell of its day-names row, as the program writes it ("lun"
    // .. "dum", without diacritics); a null text for any other cell.
    static QString calendarDayName(const QCalendarWidget &calendar, const QModelIndex &index);
};

// "description   --   number": the menu's failure message, and what the log records.
QString errorText(const Eroare &error);

}  // namespace platform::forms
