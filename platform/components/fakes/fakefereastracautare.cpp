/*
 * Wraps the real lookup popup for tests: each override records the call and then runs the base
 * behaviour, so rows and signals are the real ones. The factory creator notes the newest popup and
 * counts those made, which is how a scenario reaches a popup that the screen opened itself.
 */
#include "platform/components/fakes/fakefereastracautare.h"

#include "platform/components/componentfactory.h"

#include <QPointer>

namespace platform::components {

namespace {
// Turns null when that popup is deleted, so last() can return null even after created() has grown.
QPointer<FakeFereastraCautare> ultima;
// Runs on for the whole process, as uninstalling does not reset it; compare counts before and
// after a step.
int facute = 0;
}  // namespace

void FakeFereastraCautare::Deschide(const QString &sql, const QString &numeLista, platform::db::Legatura *conn,
                                    int zero1, int zero2, const QString &valuta, std::shared_ptr<ListaAlocari> alocari,
                                    double suma, double curs, const QVariant &data, int clasa,
                                    const QVariantList &valori)
{
    // Recorded before the base call, so an opening whose statement fails is listed too.
    openings_.append({sql, numeLista, conn, zero1, zero2, valuta, alocari, suma, curs, data, clasa, valori});
    // The double's rows are there when Deschide returns, so a scenario can pick at once.
    setRunsOnWorker(false);
    FereastraCautare::Deschide(sql, numeLista, conn, zero1, zero2, valuta, alocari, suma, curs, data, clasa, valori);
}

void FakeFereastraCautare::Reactiveaza()
{
    ++reactivations_;
    FereastraCautare::Reactiveaza();
}

void FakeFereastraCautare::Inchide()
{
    ++closings_;
    FereastraCautare::Inchide();
}

// Searches all the rows, including those the filter text hides; an unknown column gives invalid
// values and so false.
bool FakeFereastraCautare::pickWhere(const QString &column, const QString &value)
{
    for (int r = 0; r < rowCount(); ++r) {
        const QVariant v = FereastraCautare::value(r, column);
        if (v.isValid() && v.toString().compare(value, Qt::CaseInsensitive) == 0) {
            pick(r);
            return true;
        }
    }
    return false;
}

void FakeFereastraCautare::fail(int numar, const QString &descriere)
{
    QString text = descriere;
    Q_EMIT MesajDeEroare(numar, text);
}

// Clears every row first because setAllocatedAmount caps an amount by what the others leave: with
// 100 to spread and 80 still held by one row, another asking for 50 would get 20. Amounts are then
// set in the order given, and accept() hands them to the caller's list.
void FakeFereastraCautare::allocate(const QList<QPair<QString, double>> &sume)
{
    for (int r = 0; r < rowCount(); ++r)
        setAllocatedAmount(r, 0);
    for (const auto &[document, suma] : sume)
        for (int r = 0; r < rowCount(); ++r)
            if (FereastraCautare::value(r, QStringLiteral("Document")).toString().trimmed().compare(
                    document, Qt::CaseInsensitive) == 0)
                setAllocatedAmount(r, suma);
    accept();
}

void FakeFereastraCautare::installInFactory()
{
    ComponentFactory::instance().setCreator(QStringLiteral("FereastraCautare"), [] {
        auto *f = new FakeFereastraCautare;
        ultima = f;
        ++facute;
        return static_cast<QObject *>(f);
    });
}

void FakeFereastraCautare::uninstallFromFactory()
{
    ComponentFactory::instance().setCreator(QStringLiteral("FereastraCautare"), {});
}

FakeFereastraCautare *FakeFereastraCautare::last()
{
    return ultima.data();
}

int FakeFereastraCautare::created()
{
    return facute;
}

}  // namespace platform::components
