/*
 * Turns the parameters a caller sends to a server procedure into checked values that the procedure
 * reads by name. The ApelProcedura constructor matches them to the declaration by position and
 * refuses wrong counts, types, ranges and lengths, so the getters convert without checking again.
 * Outputs and the answer go back through the caller's own parameter list. PunctSalvare lets a
 * procedure undo its own work inside a larger transaction, provided elibereaza is called on
 * success.
 */
#include "server/apelprocedura.h"

#include "platform/db/adoconstants.h"
#include "platform/db/legatura.h"
#include "platform/db/parametru.h"
#include "platform/os/eroare.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <climits>
#include <optional>

namespace server {

namespace {

// Day zero of OLE Automation dates; the constructor takes it as no date.
const QDate DataZero(1899, 12, 30);

[[noreturn]] void refuza(const QString &procedura, const QString &detaliu)
{
    refuzaParametri(procedura, detaliu);
}

bool esteNul(const QVariant &v)
{
    // An invalid variant and a typed null both count as a value not given.
    return !v.isValid() || v.isNull();
}

// A whole number from a number or a text holding one; a fraction is not a whole number.
std::optional<qint64> intregDin(const QVariant &v)
{
    bool ok = false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return n;
        // Reached when the text is not plain digits: "12.0" is accepted as 12, while "12.5" gives
        // no value.
        const double d = t.toDouble(&ok);
        if (ok && d == double(qint64(d)))
            return qint64(d);
        return std::nullopt;
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        if (d == double(qint64(d)))
            return qint64(d);
        return std::nullopt;
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// A date from what the client's command layer makes of a date parameter (ISO text, with or
// without a time of day) or from a date value passed as it is.
std::optional<QDate> dataDin(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString) {
        // The first ten characters are the date in ISO text, so "2024-03-05T10:20:00" gives 5
        // March 2024 and the time is dropped.
        const QDate d = QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

}  // namespace

void refuzaCheieLipsa(const QString &procedura, const QString &nume)
{
    // The user's message names just the field; the procedure's name goes into Detaliu.
    platform::Eroare e(EroareCheieLipsa,
                       QStringLiteral("Nu este completat campul %1. Completati-l si incercati din nou.").arg(nume),
                       procedura);
    e.Detaliu = QStringLiteral("%1: %2 lipseste").arg(procedura, nume);
    throw e;
}

void refuzaParametri(const QString &procedura, const QString &detaliu, const QString &pentruUtilizator)
{
    // Two texts travel in one error: a message for the user, general unless the caller gives its
    // own, and the technical cause in Detaliu.
    platform::Eroare e(EroareParametri,
                       pentruUtilizator.isEmpty()
                           ? QStringLiteral("Serverul nu a primit datele operatiei in forma asteptata. Verificati "
                                            "valorile introduse si incercati din nou; daca se repeta, anuntati "
                                            "administratorul.")
                           : pentruUtilizator,
                       procedura);
    e.Detaliu = detaliu.isEmpty() ? QStringLiteral("Parametri incorecti pentru %1").arg(procedura)
                                  : QStringLiteral("Parametri incorecti pentru %1: %2").arg(procedura, detaliu);
    throw e;
}

ApelProcedura::ApelProcedura(const QString &procedura, std::vector<ParametruDeclarat> declaratie,
                             platform::db::Parametri &parametri)
    : procedura_(procedura), declaratie_(std::move(declaratie)), parametri_(parametri)
{
    // Positions are counted without the return value. For a caller's list of RETURN_VALUE, A, B
    // the map is {1, 2}, so the first declared parameter is read from item 1.
    for (int i = 0; i < parametri_.Count(); ++i)
        if (parametri_.Item(i).Direction() != platform::db::adParamReturnValue)
            indexApelant_.push_back(i);
    // Must come before the loop below, which uses the map at each declared position.
    if (indexApelant_.size() != declaratie_.size())
        refuza(procedura_, QStringLiteral("se asteapta %1 parametri, s-au primit %2")
                               .arg(declaratie_.size())
                               .arg(indexApelant_.size()));

    valori_.resize(declaratie_.size());
    for (std::size_t k = 0; k < declaratie_.size(); ++k) {
        const ParametruDeclarat &d = declaratie_[k];
        // An output keeps an invalid value here, so reading it by name gives 0 or an empty text,
        // not what the caller had put in it.
        if (d.iesire)
            continue;
        const QVariant v = parametri_.Item(indexApelant_[k]).Value();
        switch (d.tip) {
        case TipParametru::Intreg:
        case TipParametru::Intreg64:
        case TipParametru::Octet: {
            if (esteNul(v)) {
                // A number not given counts as 0, so a procedure cannot tell it from a 0 that was
                // sent.
                valori_[k] = qint64(0);
                break;
            }
            const auto n = intregDin(v);
            // An Octet takes 0 to 255, so 256 is refused. An Intreg is held to the range of int,
            // which lets intreg narrow the stored 64-bit value without loss.
            const qint64 minim = d.tip == TipParametru::Octet ? 0 : d.tip == TipParametru::Intreg ? INT_MIN : LLONG_MIN;
            const qint64 maxim = d.tip == TipParametru::Octet ? 255 : d.tip == TipParametru::Intreg ? INT_MAX : LLONG_MAX;
            if (!n || *n < minim || *n > maxim)
                refuza(procedura_, QStringLiteral("%1 nu este un numar intreg acceptat").arg(d.nume));
            valori_[k] = *n;
            break;
        }
        case TipParametru::Real: {
            if (esteNul(v)) {
                valori_[k] = 0.0;
                break;
            }
            bool ok = false;
            const double x = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
            if (!ok)
                refuza(procedura_, QStringLiteral("%1 nu este un numar").arg(d.nume));
            valori_[k] = x;
            break;
        }
        case TipParametru::DataOra: {
            // A missing date stays an invalid variant, unlike numbers and texts, which get 0 or an
            // empty text.
            if (esteNul(v))
                break;
            const auto data = dataDin(v);
            if (!data)
                refuza(procedura_, QStringLiteral("%1 nu este o data").arg(d.nume));
            // Day zero is left unset, so data returns the same for it as for a null. Other dates
            // are stored as ISO text without a time.
            if (*data != DataZero)
                valori_[k] = data->toString(Qt::ISODate);
            break;
        }
        case TipParametru::Text: {
            const QString t = esteNul(v) ? QString() : v.toString();
            // Text that is too long is refused, not cut, and the user is told the limit. The size
            // counts UTF-16 units, so a character outside the basic plane takes two.
            if (t.size() > d.marime)
                refuzaParametri(procedura_, QStringLiteral("%1 are mai mult de %2 caractere").arg(d.nume).arg(d.marime),
                                QStringLiteral("Textul pentru %1 este prea lung: cel mult %2 caractere. "
                                               "Scurtati-l si incercati din nou.")
                                    .arg(d.nume)
                                    .arg(d.marime));
            valori_[k] = t;
            break;
        }
        }
    }
}

int ApelProcedura::pozitie(const QString &nume) const
{
    // Names are compared without regard to case, so "codprodus" finds "CodProdus".
    for (std::size_t k = 0; k < declaratie_.size(); ++k)
        if (declaratie_[k].nume.compare(nume, Qt::CaseInsensitive) == 0)
            return int(k);
    // A procedure asking for a parameter it did not declare is a fault of the server's code.
    throw platform::Eroare(platform::err::CampNecunoscut,
                           QStringLiteral("Procedura %1 nu are parametrul %2").arg(procedura_, nume), procedura_);
}

int ApelProcedura::intreg(const QString &nume) const
{
    // Fits parameters declared Intreg or Octet; one declared Intreg64 may exceed int and needs
    // intreg64.
    return int(valori_[std::size_t(pozitie(nume))].toLongLong());
}

qint64 ApelProcedura::intreg64(const QString &nume) const
{
    return valori_[std::size_t(pozitie(nume))].toLongLong();
}

double ApelProcedura::real(const QString &nume) const
{
    return valori_[std::size_t(pozitie(nume))].toDouble();
}

QString ApelProcedura::text(const QString &nume) const
{
    return valori_[std::size_t(pozitie(nume))].toString();
}

QString ApelProcedura::cheie(const QString &nume) const
{
    // Removes the blanks around a key, which text would leave in place; a key of blanks alone
    // becomes empty.
    return text(nume).trimmed();
}

QVariant ApelProcedura::data(const QString &nume) const
{
    return valori_[std::size_t(pozitie(nume))];
}

void ApelProcedura::puneIesire(const QString &nume, const QVariant &valoare)
{
    // The declared position is mapped back to the caller's, so a return value at the head of the
    // list does not shift the outputs.
    parametri_.Item(indexApelant_[std::size_t(pozitie(nume))]).setValue(valoare);
}

void ApelProcedura::puneRaspuns(int raspuns)
{
    parametri_.setReturnValue(raspuns);
}

// With DoarPentruApelant no savepoint is made when the procedure has a transaction of its own, as
// undoing that transaction already undoes the procedure's work.
PunctSalvare::PunctSalvare(platform::db::Legatura &legatura, Fel fel) : legatura_(legatura)
{
    // Outside a transaction a savepoint would open a deferred one; the command layer always
    // runs a procedure inside a transaction, so this only guards a direct call.
    if (fel == DoarPentruApelant && legatura_.procedureHasOwnTransaction())
        return;
    if (legatura_.inTransaction()) {
        legatura_.Execute(QStringLiteral("SAVEPOINT procedura"));
        // Set after the statement succeeded, so the destructor does not roll back to a savepoint
        // that was never made.
        deschis_ = true;
    }
}

PunctSalvare::~PunctSalvare()
{
    // Nothing is left to undo after elibereaza, or when the transaction has ended and taken its
    // savepoints with it.
    if (!deschis_ || !legatura_.inTransaction())
        return;
    try {
        legatura_.Execute(QStringLiteral("ROLLBACK TO procedura"));
        // ROLLBACK TO undoes the changes but keeps the savepoint, so it must be released as well.
        // An exception must not leave a destructor, hence the catch.
        legatura_.Execute(QStringLiteral("RELEASE procedura"));
    } catch (...) {
        // The caller's transaction is rolled back by its own guard.
    }
}

void PunctSalvare::elibereaza()
{
    // Releasing keeps the changes as part of the outer transaction, which can still roll them
    // back. If this statement throws, deschis_ stays true and the destructor tries the rollback.
    if (deschis_)
        legatura_.Execute(QStringLiteral("RELEASE procedura"));
    deschis_ = false;
}

int anulBazei(platform::db::Legatura &legatura)
{
    // Takes exactly the four digits after an underscore at the end: "Demo_2024" gives 2024, while
    // "Demo_24" does not match and falls back to the current year.
    static const QRegularExpression anFinal(QStringLiteral("_(\\d{4})$"));
    const QRegularExpressionMatch m = anFinal.match(legatura.DefaultDatabase().trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : QDate::currentDate().year();
}

}  // namespace server
