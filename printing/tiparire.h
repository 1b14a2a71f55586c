#pragma once
// The print routines of the printing subsystem, registered under their ids in the shell's
// registry (shell/tiparire.h) at start-up: the editors' invoice, fiscal receipt and delivery note
// (from the document the editor hands over, shell::DocumentDeTiparit) and the browser's previews
// of stored documents. Each shows the screen's wait frame and disables the main window while it
// works and gives both back on every path.
#include <QString>

namespace platform::db { class Legatura; }

namespace printing {

void inregistreazaTiparirile();

// Shared by the routines (and their tests).
bool esteFacturaClient(int clasa);
bool esteFacturaFurnizor(int clasa);
bool esteDocumentClient(int clasa);

struct RandSerie {
    bool gasit = false;
    QString tipFactura;
    int casierie = 0;
    int liniiPePagina = 31;
    int copii = 1;
    QString tipHartie;
};
// The series row whose range holds the number of "SERIE NUMAR" (bound values, series trimmed).
RandSerie citesteSeria(platform::db::Legatura &legatura, const QString &document, bool tacut);

void PrinteazaFacturaEditor(bool tipareste);
void PrinteazaAvizEditor(bool tipareste);
void PrinteazaFacturaValuta(bool tipareste, bool inValuta);
QString coloanaAutorizatie(const QString &tip, bool client);
// The SQL that reads a date column as dd/mm/yyyy, as the reports print it.
inline QString data103(const QString &coloana) { return QStringLiteral("fmt_date103(%1)").arg(coloana); }

}  // namespace printing
