#pragma once
// The accounting-note report component, RaportMonografie. Its one method,
//   Apel(recordset, kind, print [, currency = "ROL"] [, rate = 1] [, reversal = false])
// prints the entries of a document as an accounting note: the recordset, read by field position
// from its first row, gives per row 1 the date text, 2 the document (number, or number and
// explanation), 3 the line's explanation, 4 the debit account, 5 the credit account, 6 the
// amount and, when the set has it, 7 the counter-line's explanation. The kind ("INTRARE",
// "IESIRE") names the note; a currency other than lei adds the amounts in lei at the rate; a
// reversal prints every amount with its sign turned.
#include "platform/reports/componentadocument.h"

namespace platform::reports {

class ReportFactory;

class RaportMonografie : public ComponentaDocument {
public:
    QString className() const override { return QStringLiteral("RaportMonografie"); }
    QVariant call(const QString &method, QVariantList &args) override;
};

void registerRaportMonografie(ReportFactory &factory);
void registerRaportMonografie();

}  // namespace platform::reports
