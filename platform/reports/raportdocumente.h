#pragma once
// The report components of the trade and stock documents. Each draws what it is handed as a
// real document through the one layout engine (randare.h): title, number and date, issuer and
// receiver side by side, the lines table (headers on every page, numbers right-aligned), the
// totals on the last page, "Pagina X din Y". Recordsets are read by field position from their
// first row, whatever row they were handed on; filler rows (nothing but the line number and the
// document) stay undrawn.
//
//   RaportDocumentFiscal.AvizView(print, header, lines, return, A4, copies, folder
//                                 [, receipt recordset = none] [, packaging = false])
//       the invoice: header 29 fields, lines 12 (amounts travel as texts).
//   RaportInsotire.AvizView(print, header, lines, class, paper, copies, folder [, currency = ""]
//                           [, document total])
//       the delivery note (also transfers, other receipts and issues, orders): header 19
//       fields, lines 8; paper 39 is A4, anything else A5. Without the document's total the
//       "Total valoare" is the sum of the lines' values as handed (rounded when they come rounded).
//   RaportEliberareMateriale.Apel(kind, recordset, date text, print, class)
//       the voucher: 17 fields a line.
//   RaportNumaratoare.Apel(recordset, mode [, print = false])
//       the stock-taking sheet: 14 fields a line; the shortage printed as its absolute value.
//   RaportBonFabricatie.AvizView(print, recordset, folder)
//       the production note: 19 fields a line.
//   RaportOrdinLucru.AvizView(print, recordset, folder)
//       the production order: one row, 9 fields.
//   RaportReceptie.NrView(print, recordset, owner window): raportreceptie.h.
#include "platform/reports/componentadocument.h"

namespace platform::reports {

class ReportFactory;

class RaportDocumentFiscal : public ComponentaDocument {
public:
    QString className() const override { return QStringLiteral("RaportDocumentFiscal"); }
    QVariant call(const QString &method, QVariantList &args) override;
};

class RaportInsotire : public ComponentaDocument {
public:
    QString className() const override { return QStringLiteral("RaportInsotire"); }
    QVariant call(const QString &method, QVariantList &args) override;
};

class RaportEliberareMateriale : public ComponentaDocument {
public:
    QString className() const override { return QStringLiteral("RaportEliberareMateriale"); }
    QVariant call(const QString &method, QVariantList &args) override;
};

class RaportNumaratoare : public ComponentaDocument {
public:
    QString className() const override { return QStringLiteral("RaportNumaratoare"); }
    QVariant call(const QString &method, QVariantList &args) override;
};

class RaportBonFabricatie : public ComponentaDocument {
public:
    QString className() const override { return QStringLiteral("RaportBonFabricatie"); }
    QVariant call(const QString &method, QVariantList &args) override;
};

class RaportOrdinLucru : public ComponentaDocument {
public:
    QString className() const override { return QStringLiteral("RaportOrdinLucru"); }
    QVariant call(const QString &method, QVariantList &args) override;
};

// Registers the components above and RaportReceptie into `factory` (the program's registry by
// default).
void registerRaportDocumente(ReportFactory &factory);
void registerRaportDocumente();

}  // namespace platform::reports
