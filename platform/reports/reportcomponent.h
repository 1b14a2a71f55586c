#pragma once
// A report component: made by its class name (ReportFactory) and called by method name with
// the argument list the caller gives, as the screens reached the outside report components.
//
// Values travel as QVariants: texts, dates, numbers and flags as themselves, the connection as
// a Legatura pointer, recordsets as std::shared_ptr<Recordset>, and an argument left out as
// Omitted{}, which keeps its position.
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace platform::db { class Legatura; }

namespace platform::reports {

// An optional argument left out in its position: the call still counts it.
struct Omitted {
    bool operator==(const Omitted &) const { return true; }
};

class ReportComponent {
public:
    virtual ~ReportComponent() = default;

    virtual QString className() const = 0;
    // Calls `method` with `args` (by reference, so a component may write an argument back).
    // A method the class does not have raises Eroare 438; a wrong number of arguments 450; an
    // argument of the wrong kind 13; an error of the component itself propagates.
    virtual QVariant call(const QString &method, QVariantList &args) = 0;
};

// The connection as a call argument.
QVariant argumentLegatura(platform::db::Legatura *legatura);
platform::db::Legatura *legaturaDin(const QVariant &value);   // nullptr when it holds none
bool esteOmis(const QVariant &value);

}  // namespace platform::reports

Q_DECLARE_METATYPE(platform::reports::Omitted)
