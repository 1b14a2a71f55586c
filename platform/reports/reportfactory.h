#pragma once
// The registry of report components by class name. A caller creates a component by its class
// name and calls a method on it by name; the components register their creators at start-up
// (the menu's report components do so through registerMenuReports). A test puts a recording
// factory in the standard one's place to see every creation and call.
#include "platform/reports/reportcomponent.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform::reports {

class ReportFactory {
public:
    using Creator = std::function<std::unique_ptr<ReportComponent>()>;

    ReportFactory() = default;
    virtual ~ReportFactory() = default;
    ReportFactory(const ReportFactory &) = delete;
    ReportFactory &operator=(const ReportFactory &) = delete;

    // Registers (or replaces) the creator of a class.
    void setCreator(const QString &className, Creator creator);
    virtual bool has(const QString &className) const;
    QStringList classNames() const;

    // A new instance; a class nobody registered raises Eroare 429.
    virtual std::unique_ptr<ReportComponent> create(const QString &className);

    // Create, then call: what a caller that keeps no instance does.
    QVariant createAndCall(const QString &className, const QString &method, QVariantList &args);

    // The factory callers use; the program's own unless a test set another.
    static ReportFactory &standard();
    // Puts `factory` in the standard one's place (not owned); nullptr puts it back.
    static void setStandard(ReportFactory *factory);
    // The program's own registry, whatever stands in its place.
    static ReportFactory &program();

protected:
    std::unique_ptr<ReportComponent> createRegistered(const QString &className) const;

private:
    QHash<QString, Creator> creators_;
};

}  // namespace platform::reports
