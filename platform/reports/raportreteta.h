#pragma once
// The technical sheet's report component, RaportReteta. AvizView(print flag, recordset,
// program folder [, consolidated = false]) draws the sheet from the recordset read by field
// position: 1 product code, 2 its name, 3 drawn up by, 4 depot, 5 base quantity, then per row
// 6 kind ("P", "R", "O" operation, "M" machine), 7 phase, 8 code, 9 name, 10 quantity or time,
// 11 price, 12 value, 13 the month's overhead, 14 the month, 15 unit; the plain sheet adds
// 16 piece-work code, 17 its description, 18 minutes, 19 phase of the piece work, 20 line
// number (a line with several phases comes as several rows with one line number). The
// consolidated sheet has the first 15 positions, every row a component per unit of product.
// The header comes from the first row; the totals count each line once.
#include "platform/reports/reportcomponent.h"

namespace platform::reports {

class ReportFactory;

class RaportReteta : public ReportComponent {
public:
    QString className() const override { return QStringLiteral("RaportReteta"); }
    QVariant call(const QString &method, QVariantList &args) override;
};

void registerRaportReteta(ReportFactory &factory);
void registerRaportReteta();

}  // namespace platform::reports
