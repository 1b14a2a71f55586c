#pragma once
// The menu's report components (the 55 classes the report options start). Their content is
// not written yet: each is one row of data (class name, its one method, the kinds of its
// argument list, its title) served by one class, RaportMeniu, which checks the call as the
// real component will (method name, number and kinds of arguments) and renders a page with
// its title and the values it received. Replacing a class by real content means registering
// another creator under its name.
#include "platform/reports/reportcomponent.h"

#include <QList>
#include <QString>

namespace platform::reports {

class ReportFactory;

// Kinds of argument, one letter each, in call order:
//   C the connection          D a date           P the database prefix (text)
//   I the company id          T a text literal    N the company name (text)
//   R the registered name (any value)             F the program folder (text)
//   B a flag                  O an omitted argument (any value accepted)
//   S the connection text
struct DefinitieRaportMeniu {
    const char *clasa;
    const char *metoda;
    const char *argumente;
    const char *titlu;
};

const QList<DefinitieRaportMeniu> &rapoarteMeniu();

class RaportMeniu : public ReportComponent {
public:
    explicit RaportMeniu(const DefinitieRaportMeniu &definitie) : def_(definitie) {}

    QString className() const override;
    QVariant call(const QString &method, QVariantList &args) override;

private:
    DefinitieRaportMeniu def_;
};

// Registers the 55 classes into `factory` (the program's registry by default).
void registerMenuReports(ReportFactory &factory);
void registerMenuReports();

}  // namespace platform::reports
