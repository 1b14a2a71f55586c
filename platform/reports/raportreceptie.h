#pragma once
// The goods receipt note's report component, RaportReceptie. Its one method,
// NrView(print flag, recordset, owner window), draws the note from the recordset read by field
// position: 1-5 the company (name, fiscal code, trade register, bank, account), 6 entry date,
// 7 supplier, 8 its fiscal code, 9 document kind, 10 document number, 11 its date, 12 vehicle,
// 13 note number, then per line 14 number, 15 code, 16 name, 17 unit, 18 quantity, 19 purchase
// price, 20 mark-up %, 21 VAT %, 22 selling price, 23 purchase value, 24 line count. The header
// comes from the first row; every row is one line, whatever position the set was handed in.
// The layout is plain: the header block, the lines table, the totals.
#include "platform/reports/reportcomponent.h"

namespace platform::reports {

class ReportFactory;

class RaportReceptie : public ReportComponent {
public:
    QString className() const override { return QStringLiteral("RaportReceptie"); }
    QVariant call(const QString &method, QVariantList &args) override;
};

// Registers RaportReceptie into `factory` (the program's registry by default).
void registerRaportReceptie(ReportFactory &factory);
void registerRaportReceptie();

}  // namespace platform::reports
