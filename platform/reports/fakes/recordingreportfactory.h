#pragma once
// The recording sink of report components for tests: every creation and every call is
// recorded (class, method, arguments in order with omitted positions marked, and each
// recordset argument copied as it was at call time, from its first row). Calls go on to the
// real component, so its checks (method, arity, kinds) still apply; nothing is drawn unless the
// PDF mode is chosen, which writes each report to a PDF file as the program would without a
// screen. Scripted failures stand in for a class that cannot be created or a method that fails.
//
// While it lives it is the standard factory; the destructor puts the program's back.
#include "platform/reports/randare.h"
#include "platform/reports/reportfactory.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::reports {

struct RecordsetCopiat {
    QStringList campuri;
    QList<QVariantList> randuri;
};

struct ApelInregistrat {
    QString clasa;
    QString metoda;
    QVariantList argumente;              // as received (the connection as a Legatura pointer)
    QList<bool> omise;                   // true where the position was left out
    QHash<int, RecordsetCopiat> recordseturi;   // by argument position
};

class RecordingReportFactory : public ReportFactory {
public:
    // `real` answers the class names and makes the real components (the program's registry).
    explicit RecordingReportFactory(ReportFactory &real = ReportFactory::program());
    ~RecordingReportFactory() override;

    bool has(const QString &className) const override;
    std::unique_ptr<ReportComponent> create(const QString &className) override;

    // Scripted failures.
    void failCreate(const QString &className);
    void failCall(const QString &className, const QString &method, int numar, const QString &descriere);
    // Writes every report to PDF in `folder` instead of drawing nothing.
    void modPdf(const QString &folder);

    QStringList creari;                  // class names, in order of creation
    QList<ApelInregistrat> apeluri;
    void goleste() { creari.clear(); apeluri.clear(); }

private:
    friend class ComponentaInregistrata;
    ReportFactory &real_;
    QStringList esecCreare_;
    QHash<QString, QPair<int, QString>> esecApel_;   // "class.method" -> (number, description)
    Destinatie destinatieAnterioara_;
    QString folderAnterior_;
};

}  // namespace platform::reports
