#include "server/proc_start_origine.h"

#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "server/apelprocedura.h"

namespace server {

namespace {

// The order's value as the list showed it against the stored one: both are the same stored
// number read back, so only a change of the order moves it.
bool acelasiNumar(double a, double b)
{
    return qAbs(a - b) < 0.00005;
}

// The class of the stored header `cheie` of one side, read under its row's lock; 0 when there is
// none.
int clasaAntetului(platform::db::Legatura &legatura, const QString &cheie, bool client)
{
    auto rs = legatura.Execute(client ? QStringLiteral("SELECT EC FROM CAP_IESIRI WHERE Document = ? FOR UPDATE")
                                      : QStringLiteral("SELECT EC FROM CapDocInt WHERE Document = ? FOR UPDATE"),
                               {cheie});
    const int ec = rs->Eof() ? 0 : rs->Fields(0).Value().toInt();
    rs->Close();
    return ec;
}

// A delivery note is taken in while it is a plain note of its side (5, 6, 55, 56); the classes a
// save turns it into (7, 8, 57, 58) say that an invoice has it.
int verificaNota(platform::db::Legatura &legatura, const OrigineCeruta &o)
{
    const int ec = clasaAntetului(legatura, o.cheie, o.client);
    const int baza = o.client ? 5 : 55;
    if (ec == baza || ec == baza + 1)
        return 0;
    if (ec == baza + 2 || ec == baza + 3)
        return RaspunsOriginePreluata;
    return RaspunsOrigineLipsa;
}

int verificaComanda(platform::db::Legatura &legatura, const ApelProcedura &apel, const OrigineCeruta &o)
{
    auto rs = legatura.Execute(QStringLiteral("SELECT Ec, Valoare FROM CC WHERE Document = ? FOR UPDATE"), {o.cheie});
    if (!rs->Eof()) {
        // A client invoice takes a client order (161), a supplier invoice a supplier order (160).
        const bool aLaturii = rs->Fields(0).Value().toInt() == (o.client ? 161 : 160);
        const double valoare = rs->Fields(1).Value().toDouble();
        rs->Close();
        if (!aLaturii)
            return RaspunsOrigineLipsa;
        return acelasiNumar(valoare, apel.real(QStringLiteral("SoldTotal"))) ? 0 : RaspunsOrigineModificata;
    }
    rs->Close();
    // Gone from the orders: kept for an invoice not saved yet, or invoiced and saved, or deleted.
    auto luata = legatura.Execute(QStringLiteral("SELECT count(*) FROM ComenziPreluate WHERE Document = ?"), {o.cheie});
    const bool preluata = luata->Fields(0).Value().toInt() != 0;
    luata->Close();
    return preluata ? RaspunsOriginePreluata : RaspunsOrigineLipsa;
}

// A reversal takes nothing of the document it reverses, which stays as it is; it only needs it
// there.
int verificaStorno(platform::db::Legatura &legatura, const OrigineCeruta &o)
{
    return clasaAntetului(legatura, o.cheie, o.client) != 0 ? 0 : RaspunsOrigineLipsa;
}

}  // namespace

OrigineCeruta originea(const ApelProcedura &apel, int operatie, int ec)
{
    OrigineCeruta o;
    o.cheie = apel.cheie(QStringLiteral("DocTransferat"));
    o.client = operatie == 0 || operatie == 1;
    if (operatie == 1 || operatie == 6)
        o.fel = OrigineCeruta::Aviz;
    else if (o.cheie.isEmpty() || (operatie != 0 && operatie != 5))
        o.fel = OrigineCeruta::Niciuna;
    else if (ec == 9 || ec == 59)
        o.fel = OrigineCeruta::Comanda;
    else if (ec == 6 || ec == 10 || ec == 56 || ec == 60)
        o.fel = OrigineCeruta::Storno;
    return o;
}

int verificaOriginea(platform::db::Legatura &legatura, const ApelProcedura &apel, const OrigineCeruta &origine)
{
    switch (origine.fel) {
    case OrigineCeruta::Aviz:
        return verificaNota(legatura, origine);
    case OrigineCeruta::Comanda:
        return verificaComanda(legatura, apel, origine);
    case OrigineCeruta::Storno:
        return verificaStorno(legatura, origine);
    case OrigineCeruta::Niciuna:
        break;
    }
    return 0;
}

void preiaOriginea(platform::db::Legatura &legatura, const OrigineCeruta &origine, const QString &cheie)
{
    if (origine.fel != OrigineCeruta::Comanda)
        return;
    // Kept as it was until the invoice is saved: given up, the invoice gives it back.
    legatura.Execute(QStringLiteral("INSERT INTO ComenziPreluate (Document, DocumentNou, Depozit, Data, Tert, Denumire, Ec,"
                                    " Valoare, Agent, DenumireA, Sold, LP, Data2, Valuta)"
                                    " SELECT Document, ?, Depozit, Data, Tert, Denumire, Ec, Valoare, Agent, DenumireA,"
                                    " Sold, LP, Data2, Valuta FROM CC WHERE Document = ?"),
                     {cheie, origine.cheie});
    legatura.Execute(QStringLiteral("INSERT INTO LiniiComenziPreluate (Document, Crt, Cod, Denumire, Pret, Cantitate, C)"
                                    " SELECT Document, Crt, Cod, Denumire, Pret, Cantitate, C FROM CL WHERE Document = ?"),
                     {origine.cheie});
    legatura.Execute(QStringLiteral("DELETE FROM CL WHERE Document = ?"), {origine.cheie});
    legatura.Execute(QStringLiteral("DELETE FROM CC WHERE Document = ?"), {origine.cheie});
}

}  // namespace server
