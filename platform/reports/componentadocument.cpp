/*
 * Checks the arguments of a component's call and turns recordset fields into texts, amounts and
 * document blocks. verifica settles method and argument count, and the argument readers then take
 * values by index from 0. pentruFiecareRand hands its callback one CitireCamp over the live set,
 * so the values read follow the current row. The helpers for amounts and document parts read
 * through that object, by field positions from 1.
 */
#include "platform/reports/componentadocument.h"

#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>

namespace platform::reports {

// The method name is checked first, ignoring case, so a wrong name is reported as such whatever
// the argument count.
void ComponentaDocument::verifica(const QString &method, const QString &metoda, const QVariantList &args, int minim,
                                  int maxim) const
{
    if (method.compare(metoda, Qt::CaseInsensitive) != 0)
        throw Eroare(err::MetodaInexistenta,
                     QStringLiteral("Obiectul nu accepta aceasta proprietate sau metoda (%1.%2)").arg(className(), method),
                     className());
    if (args.size() < minim || args.size() > maxim)
        throw Eroare(err::NumarArgumenteGresit,
                     QStringLiteral("Numar gresit de argumente pentru %1.%2: %3").arg(className(), method).arg(args.size()),
                     className());
}

void ComponentaDocument::tipNepotrivit(const QString &metoda) const
{
    throw Eroare(err::TipNepotrivit, QStringLiteral("Tip nepotrivit pentru argumentele %1.%2").arg(className(), metoda),
                 className());
}

std::shared_ptr<platform::db::Recordset> ComponentaDocument::recordset(const QVariantList &args, int i) const
{
    // A missing argument and one of another type both end as an empty pointer, so one test covers
    // them. The error counts from 1: index 2 is reported as 3.
    auto rs = i < args.size() ? args.at(i).value<std::shared_ptr<platform::db::Recordset>>() : nullptr;
    if (!rs)
        tipNepotrivit(QString::number(i + 1));
    return rs;
}

bool ComponentaDocument::flag(const QVariantList &args, int i, bool implicit) const
{
    if (i >= args.size() || esteOmis(args.at(i)) || args.at(i).isNull())
        return implicit;
    const QVariant &v = args.at(i);
    if (v.metaType() == QMetaType::fromType<bool>())
        return v.toBool();
    bool ok = false;
    // A nonzero number is true, -1 included; a text passes only when it reads as a number, so
    // "true" as text raises.
    const double x = v.toDouble(&ok);
    if (!ok)
        tipNepotrivit(QString::number(i + 1));
    return x != 0;
}

int ComponentaDocument::intreg(const QVariantList &args, int i, int implicit) const
{
    if (i >= args.size() || esteOmis(args.at(i)) || args.at(i).isNull())
        return implicit;
    bool ok = false;
    const double x = args.at(i).toDouble(&ok);
    if (!ok)
        tipNepotrivit(QString::number(i + 1));
    // Cuts towards zero, so 2.7 gives 2 where clngVB would give 3.
    return int(x);
}

QString ComponentaDocument::text(const QVariantList &args, int i, const QString &implicit) const
{
    if (i >= args.size() || esteOmis(args.at(i)) || args.at(i).isNull())
        return implicit;
    return args.at(i).toString();
}

QWidget *ComponentaDocument::proprietar(const QVariantList &args, int i)
{
    return i < args.size() ? args.at(i).value<QWidget *>() : nullptr;
}

int CitireCamp::campuri() const { return rs_.Fields().Count(); }

QVariant CitireCamp::valoare(int pozitie) const
{
    // Position 0, used for a value not handed, also ends here and reads as null.
    if (pozitie < 1 || pozitie > campuri())
        return {};
    return rs_.Fields(pozitie - 1).Value();
}

bool CitireCamp::nul(int pozitie) const
{
    const QVariant v = valoare(pozitie);
    return !v.isValid() || v.isNull();
}

QString CitireCamp::text(int pozitie) const
{
    const QVariant v = valoare(pozitie);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<QDate>() || v.metaType() == QMetaType::fromType<QDateTime>())
        return data(pozitie);
    // Trailing zeros go and at most two decimals stay: 2.5 prints "2.5" and 3 prints "3".
    if (v.metaType() == QMetaType::fromType<double>())
        return platform::os::formatVB(v.toDouble(), QStringLiteral("0.##"));
    return v.toString().trimmed();
}

double CitireCamp::numar(int pozitie) const
{
    const QVariant v = valoare(pozitie);
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const double x = v.toDouble(&ok);
    // A text with more than a number keeps its leading part: "12 buc" gives 12. Grouped amounts
    // need sumaDin instead.
    return ok ? x : platform::os::valVB(v.toString());
}

QString CitireCamp::data(int pozitie) const
{
    const QVariant v = valoare(pozitie);
    if (v.metaType() == QMetaType::fromType<QDate>() || v.metaType() == QMetaType::fromType<QDateTime>()) {
        const QDate d = v.toDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    return !v.isValid() || v.isNull() ? QString() : v.toString().trimmed();
}

void pentruFiecareRand(platform::db::Recordset *rs, const std::function<void(const CitireCamp &)> &fa)
{
    if (!rs || (rs->Bof() && rs->Eof()))
        return;
    rs->MoveFirst();
    const CitireCamp c(*rs);
    // The loop and the callback share one cursor, so fa must not move it. c refers to the set
    // rather than holding a row, so one object serves every row.
    for (; !rs->Eof(); rs->MoveNext())
        fa(c);
    rs->MoveFirst();
}

QString numarText(double x, int zecimale)
{
    // Three decimals build "#,##0.000"; zero or fewer leave out the point.
    return platform::os::formatVB(x, zecimale > 0 ? QStringLiteral("#,##0.") + QString(zecimale, QLatin1Char('0'))
                                                  : QStringLiteral("#,##0"));
}

QString pretText(double x) { return platform::os::formatVB(x, QStringLiteral("#,##0.00##")); }

QString sumaText(const CitireCamp &c, int pozitie, int zecimale)
{
    const QVariant v = c.valoare(pozitie);
    // A null prints as nothing, not as "0.00".
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<QString>())
        return v.toString().trimmed();
    return numarText(c.numar(pozitie), zecimale);
}

// pozitii runs parallel to the labels: its first number is the field for "Denumire", its second
// the one for "Sediul" and so on. The shorter list ends the loop.
ParteDocument parteDin(const CitireCamp &c, const QString &rol, const QList<int> &pozitii)
{
    static const QStringList etichete = {QStringLiteral("Denumire"), QStringLiteral("Sediul"), QStringLiteral("Judetul"),
                                         QStringLiteral("Cod fiscal"), QStringLiteral("Nr. Reg. Com."),
                                         QStringLiteral("Banca"), QStringLiteral("Cont"), QStringLiteral("Autorizatie")};
    ParteDocument p;
    p.rol = rol;
    for (int i = 0; i < pozitii.size() && i < etichete.size(); ++i) {
        if (pozitii.at(i) <= 0)
            continue;
        const QString v = c.text(pozitii.at(i));
        if (i == 0 || !v.isEmpty())
            p.randuri.append({etichete.at(i), v});
    }
    return p;
}

void adaugaDelegat(DocumentRaport &doc, const QString &delegat)
{
    static const QStringList etichete = {QStringLiteral("Delegat"), QStringLiteral("B.I. seria"),
                                         QStringLiteral("B.I. nr."), QStringLiteral("Eliberat de"),
                                         QStringLiteral("Mijloc de transport"), QStringLiteral("Nr. auto")};
    // split keeps empty parts, so each part still meets its own label: "A::123" fills "Delegat"
    // and "B.I. nr." and skips "B.I. seria". Parts past the sixth are dropped.
    const QStringList parti = delegat.split(QLatin1Char(':'));
    for (int i = 0; i < parti.size() && i < etichete.size(); ++i)
        if (!parti.at(i).trimmed().isEmpty())
            doc.antet.append({etichete.at(i), parti.at(i).trimmed()});
}

double sumaDin(const CitireCamp &c, int pozitie)
{
    const QVariant v = c.valoare(pozitie);
    // valVB would stop at the first comma and read "1,234.50" as 1, so the commas go first.
    if (v.metaType() == QMetaType::fromType<QString>())
        return platform::os::valVB(v.toString().trimmed().remove(QLatin1Char(',')));
    return c.numar(pozitie);
}

bool randDeUmplutura(const CitireCamp &c, int crt, int document)
{
    // A zero still counts as content, since its text is "0"; a text of blanks does not.
    for (int i = 1; i <= c.campuri(); ++i)
        if (i != crt && i != document && !c.nul(i) && !c.text(i).isEmpty())
            return false;
    return true;
}

ParteDocument emitentDocument(const CitireCamp &c, const QString &rol)
{
    return parteDin(c, rol, {1, 2, 3, 4, 5, 6, 7, 8});
}

ParteDocument primitorDocument(const CitireCamp &c, const QString &rol)
{
    // The receiver's fields come in another order than the labels: address from 12, county 13,
    // fiscal code 11, register number 10, bank 15, account 14.
    return parteDin(c, rol, {9, 12, 13, 11, 10, 15, 14, 16});
}

}  // namespace platform::reports
