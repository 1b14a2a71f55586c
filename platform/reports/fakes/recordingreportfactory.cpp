/*
 * Wraps the components of a real factory so that each call is noted before it runs. A wrapper's
 * call copies the arguments, appends the record to the factory's list, then throws a scripted
 * error or passes the call on. Wrappers hold a reference to the factory, so it must outlive them.
 * The output destination is shared static state in Randare, which the constructor saves before
 * changing.
 */
#include "platform/reports/fakes/recordingreportfactory.h"

#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"

#include <memory>

namespace platform::reports {

namespace {

RecordsetCopiat copiaza(platform::db::Recordset &rs)
{
    RecordsetCopiat copie;
    for (int i = 0; i < rs.Fields().Count(); ++i)
        copie.campuri << rs.Fields(i).Name();
    // An empty recordset still yields its field names, and its cursor is not moved.
    if (rs.RecordCount() == 0)
        return copie;
    rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantList rand;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            rand << rs.Fields(i).Value();
        copie.randuri << rand;
    }
    // The walk ended at Eof; going back lets the real component read from the first row.
    rs.MoveFirst();
    return copie;
}

}  // namespace

class ComponentaInregistrata : public ReportComponent {
public:
    ComponentaInregistrata(RecordingReportFactory &fabrica, std::unique_ptr<ReportComponent> real)
        : fabrica_(fabrica), real_(std::move(real)) {}

    QString className() const override { return real_->className(); }

    QVariant call(const QString &method, QVariantList &args) override
    {
        ApelInregistrat apel;
        apel.clasa = className();
        apel.metoda = method;
        // Copied before the real call, which gets args by reference and may change it.
        apel.argumente = args;
        for (int i = 0; i < args.size(); ++i) {
            apel.omise << esteOmis(args.at(i));
            const QVariant &v = args.at(i);
            if (v.metaType() == QMetaType::fromType<std::shared_ptr<platform::db::Recordset>>()) {
                // A null recordset pointer gets no entry; one at position 1 is stored under key 1.
                if (auto rs = v.value<std::shared_ptr<platform::db::Recordset>>())
                    apel.recordseturi.insert(i, copiaza(*rs));
            }
        }
        // Appended before the failure check, so calls that fail are recorded too.
        fabrica_.apeluri << apel;
        // Uses the name the real component reports, so failCall must be given that one.
        const QString cheie = apel.clasa + QLatin1Char('.') + method;
        if (fabrica_.esecApel_.contains(cheie)) {
            const auto &[numar, descriere] = fabrica_.esecApel_.value(cheie);
            throw Eroare(numar, descriere, apel.clasa);
        }
        return real_->call(method, args);
    }

private:
    RecordingReportFactory &fabrica_;
    std::unique_ptr<ReportComponent> real_;
};

RecordingReportFactory::RecordingReportFactory(ReportFactory &real)
    : real_(real), destinatieAnterioara_(Randare::destinatie()), folderAnterior_(Randare::folderIesire())
{
    Randare::setDestinatie(Destinatie::Nicaieri);
    ReportFactory::setStandard(this);
}

RecordingReportFactory::~RecordingReportFactory()
{
    ReportFactory::setStandard(nullptr);
    Randare::setDestinatie(destinatieAnterioara_);
}

bool RecordingReportFactory::has(const QString &className) const
{
    return real_.has(className) && !esecCreare_.contains(className);
}

std::unique_ptr<ReportComponent> RecordingReportFactory::create(const QString &className)
{
    // Noted first, so a refused creation is listed as well.
    creari << className;
    if (esecCreare_.contains(className))
        throw Eroare(err::ComponentaInexistenta,
                     QStringLiteral("Raportul %1 nu exista in aceasta versiune a programului").arg(className), className);
    return std::make_unique<ComponentaInregistrata>(*this, real_.create(className));
}

void RecordingReportFactory::failCreate(const QString &className) { esecCreare_ << className; }

void RecordingReportFactory::failCall(const QString &className, const QString &method, int numar,
                                      const QString &descriere)
{
    // A second script for the same class and method replaces the first.
    esecApel_.insert(className + QLatin1Char('.') + method, {numar, descriere});
}

void RecordingReportFactory::modPdf(const QString &folder)
{
    Randare::setFolderIesire(folder);
    Randare::setDestinatie(Destinatie::Pdf);
}

}  // namespace platform::reports
