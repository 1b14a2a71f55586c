#pragma once
// The fiscal receipt file handed to the cash-register program, and the start of that program.
//
// Every line is worked out first; the file is then written once, whole (a temporary file renamed
// into place), so the cash-register program never reads half a receipt, not even when two
// computers print to one shared file at once. A unit price, a line's P x Q or the running total
// outside 32 bits, or a file that cannot be written, give a clear message and nothing written.
// The program is started without a shell, and only when it is in the setting's allow-list.
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace printing {

struct LinieBon {
    QString text;        // a text line (not empty) is left out of the receipt
    QString codProdus;
    double pret = 0;     // lei, without VAT
    double discount = 0; // percent
    double tva = 0;      // percent
    double cantitate = 0;
};

// The lines of the file: "1", "S;<text 12>_;<P>;<Q>;01;" per product line, "T;<T>;CASH;;;;;;;;;;;".
// `textBon` gives a product's receipt text (`CoduriProdus.Ad`; "" when it has none). Returns
// nothing and sets `mesaj` when a value falls outside 32 bits.
std::optional<QStringList> liniiBon(const QList<LinieBon> &linii,
                                    const std::function<QString(const QString &)> &textBon, QString *mesaj);

// Writes the lines to `cale` (single byte, CR LF, whole or not at all); false with `mesaj` when
// the file cannot be written. The previous file stays as it was then.
bool scrieBon(const QString &cale, const QStringList &linii, QString *mesaj);

// Starts `numeProgram` in `caleProgram` when that program is in the allow-list (full paths; an
// entry that is not one is ignored); returns whether it was started. A program outside the list is not started, silently, as a failed start is.
bool pornesteProgramCasa(const QString &caleProgram, const QString &numeProgram, const QStringList &permise);

}  // namespace printing
Q_DECLARE_METATYPE(printing::LinieBon)
