#pragma once
// Rendering a report: one QPainter layout engine for every report, drawn to a preview window
// (QPrintPreviewDialog), a printer (QPrinter) or a PDF file.
//
// Where a report goes when the caller asks for a preview or a print is the program's setting
// (Destinatie): Automat previews on screen and prints to the system's default printer, but a
// run without a screen (the offscreen platform of the tests and of CI) writes a PDF instead,
// named "<class>-<timestamp>.pdf" in the output folder. Tests may send every report to PDF or
// to nowhere at all, or to the
// printer of a computer that has none.
#include "platform/reports/documentraport.h"

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrintPreviewDialog;
class QWidget;

namespace platform::reports {

enum class Destinatie {
    Automat,         // preview on screen / default printer; PDF when there is no screen
    Pdf,             // always a PDF file in the output folder
    Nicaieri,        // nothing is drawn (tests that only record the calls)
    FaraImprimanta,  // prints go to the printer of a computer that has none (tests); previews to PDF
};

class Randare {
public:
    // The program-wide setting; Automat unless changed.
    static Destinatie destinatie();
    static void setDestinatie(Destinatie d);
    // The output folder of PDF files: set here, else $VELMORA_REPORT_DIR, else a "velmora-rapoarte"
    // folder under the system's temporary folder.
    static QString folderIesire();
    static void setFolderIesire(const QString &folder);
    // The file the last report went to ("" when it was previewed, printed or not drawn).
    static QString ultimulFisier();

    // Shows (tipareste false) or prints (true) `document` for the component `clasa`; returns
    // when the preview is closed or the print is done. `proprietar` owns the preview window.
    // False when the printer did not take the print: the handler below has then been called.
    static bool arata(const DocumentRaport &document, const QString &clasa, bool tipareste = false,
                      QWidget *proprietar = nullptr);

    // What the program does with a print no printer took (it offers the document as a PDF).
    using TiparireRefuzata = std::function<void(const DocumentRaport &document, const QString &clasa)>;
    static void setLaTiparireRefuzata(TiparireRefuzata handler);

    // Writes `document` as a new PDF file "<clasa>-<timestamp>.pdf" in the output folder and
    // returns its path; raises Eroare 75 when it cannot be written.
    static QString scrieInFolder(const DocumentRaport &document, const QString &clasa);

    // Writes `document` to the PDF file `cale`; raises Eroare 75 when the file cannot be written.
    static void scriePdf(const DocumentRaport &document, const QString &cale);

    // Draws every page on a paged device the painter is open on (the engine shared by all).
    static void deseneaza(const DocumentRaport &document, QPainter &painter, QPagedPaintDevice &device);

    // The preview window's keys: its own, never those of the screen that owns it (a busy screen
    // that swallows Escape would leave the window with no key to close it); and its pages by
    // keys: PageDown / PageUp the next and previous page, Ctrl+Home / Ctrl+End the first and
    // the last (but in the window's boxes, where they move the caret).
    static void tastePrevizualizare(QPrintPreviewDialog &previzualizare);
};

}  // namespace platform::reports
