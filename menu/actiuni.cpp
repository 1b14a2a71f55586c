/*
 * Answers what an option code stands for and which action runs it. Two constant arrays, one for
 * screens and one for the other kinds, are merged on the first lookup into the hashes of tabele(),
 * which do not change afterwards. Actions live in a separate hash, filled at run time by
 * inregistreazaActiuneOptiune and read by actiuneOptiune. The rights letter uses neither:
 * literaDrept looks only at the first digit.
 */
#include "menu/actiuni.h"

#include "shell/numeecrane.h"

#include <QHash>
#include <QStringList>

namespace menu {

namespace {

struct RandEcran {
    const char *cod;
    const QString &ecran;
    EcranOptiune::Mod mod;
    int valoare;
};

using M = EcranOptiune::Mod;
namespace ne = shell::numeecrane;

// The screen options: the list windows with their TipGrid, the budgets and payroll windows
// with none, and the document browser with the document class of each option.
const RandEcran Ecrane[] = {
    {"111", ne::aaGrid, M::TipGrid, 4}, {"112", ne::aaGrid, M::TipGrid, 3}, {"113", ne::aaGrid, M::TipGrid, 1},
    {"121", ne::aaGrid, M::TipGrid, 2}, {"122", ne::zInregistrari, M::TipGrid, 4}, {"123", ne::aaGrid, M::TipGrid, 6},
    {"135", ne::Pic, M::TipGrid, 1}, {"136", ne::Pic, M::TipGrid, 2}, {"144", ne::Pic, M::TipGrid, 3},
    {"145", ne::Pic, M::TipGrid, 4}, {"161", ne::Pic, M::TipGrid, 6}, {"162", ne::Pic, M::TipGrid, 5},
    {"45", ne::Buget, M::Niciunul, 0},
    {"71", ne::aaGrid, M::TipGrid, 5}, {"721", ne::zInregistrari, M::TipGrid, 1}, {"722", ne::Pic, M::TipGrid, 7},
    {"731", ne::zInregistrari, M::TipGrid, 2}, {"732", ne::Pic, M::TipGrid, 8}, {"74", ne::zInregistrari, M::TipGrid, 3},
    {"75", ne::aaGrid, M::TipGrid, 7}, {"761", ne::aaGrid, M::TipGrid, 8}, {"762", ne::sal_Grid, M::Niciunul, 0},
    {"763", ne::zInregistrari, M::TipGrid, 5},
    {"131", ne::aDocGrid, M::EcCurent, 160}, {"1321", ne::aDocGrid, M::EcCurent, 55},
    {"1322", ne::aDocGrid, M::EcCurent, 80}, {"1331", ne::aDocGrid, M::EcCurent, 59},
    {"1332", ne::aDocGrid, M::EcCurent, 87}, {"1333", ne::aDocGrid, M::EcCurent, 82},
    {"1334", ne::aDocGrid, M::EcCurent, 84}, {"1335", ne::aDocGrid, M::EcCurent, 85},
    {"1336", ne::aDocGrid, M::EcCurent, 63}, {"1337", ne::aDocGrid, M::EcCurent, 89},
    {"134", ne::aDocGrid, M::EcCurent, 64}, {"141", ne::aDocGrid, M::EcCurent, 161},
    {"1421", ne::aDocGrid, M::EcCurent, 5}, {"1422", ne::aDocGrid, M::EcCurent, 70},
    {"1431", ne::aDocGrid, M::EcCurent, 9}, {"1432", ne::aDocGrid, M::EcCurent, 77},
    {"1433", ne::aDocGrid, M::EcCurent, 72}, {"1434", ne::aDocGrid, M::EcCurent, 74},
    {"1435", ne::aDocGrid, M::EcCurent, 75}, {"1436", ne::aDocGrid, M::EcCurent, 13},
    {"1437", ne::aDocGrid, M::EcCurent, 79}, {"151", ne::aDocGrid, M::EcCurent, 1},
    {"152", ne::aDocGrid, M::EcCurent, 4}, {"153", ne::aDocGrid, M::EcCurent, 2},
    {"154", ne::aDocGrid, M::EcCurent, 3}, {"155", ne::aDocGrid, M::EcCurent, 91},
    {"156", ne::aDocGrid, M::EcCurent, 90},
};

// One kind with its codes. The list is split at every single blank, so a literal continued on the
// next line must end with one: without it, 226 and 2311 would fuse into 2262311 and both codes
// would be unknown.
struct RandFel {
    FelOptiune fel;
    const char *coduri;   // blank-separated
};

// Every other code the dispatcher runs, by kind. 146, 2316, 2416, 3323 and 3324 carry no
// option in the tree: the menu never sends them, but they run when asked.
const RandFel AlteCoduri[] = {
    {FelOptiune::DoarDrept, "146"},
    {FelOptiune::FaraActiune, "217 219"},
    {FelOptiune::Raport,
     "211 212 213 2141 2142 2151 2152 2153 2154 2161 2162 2163 2164 2165 218 221 222 223 224 225 226 "
     "2311 2312 2313 2314 2315 2316 232 233 234 235 236 237 238 239 2411 2412 2413 2414 2415 2416 242 243 "
     "244 245 246 247 248 249 251 252 253 254 255 256 261 262 263 264 271 272 273 274 275 281 282 29 "
     "3312 3313 3321 3322 3323 3324"},
    {FelOptiune::Componenta,
     "31 32 3311 333 334 41 421 422 423 424 425 4311 4312 4313 4314 4321 4322 4323 4324 4325 4326 4327 4328 "
     "4331 4332 4333 4334 4335 4341 4342 4343 4344 4345 441 442 443 51"},
    {FelOptiune::OperatieServer, "34 351 352"},
    {FelOptiune::SchimbareSocietate, "52"},
};

struct Tabele {
    QHash<QString, FelOptiune> fel;
    QHash<QString, EcranOptiune> ecrane;
};

// The lambda runs once, on the first call; later calls return the same object, which is why
// iterators taken through separate calls can be compared.
const Tabele &tabele() {
    static const Tabele t = [] {
        Tabele t;
        for (const RandEcran &r : Ecrane) {
            const QString cod = QString::fromLatin1(r.cod);
            t.fel.insert(cod, FelOptiune::Ecran);
            t.ecrane.insert(cod, EcranOptiune{r.ecran, r.mod, r.valoare});
        }
        // A code listed in both arrays would keep its screen entry but take the kind given here,
        // since insert overwrites; the arrays must stay disjoint.
        for (const RandFel &r : AlteCoduri) {
            for (const QString &cod : QString::fromLatin1(r.coduri).split(QLatin1Char(' ')))
                t.fel.insert(cod, r.fel);
        }
        return t;
    }();
    return t;
}

QHash<QString, ActiuneOptiune> &actiuni() {
    static QHash<QString, ActiuneOptiune> a;
    return a;
}

}  // namespace

std::optional<FelOptiune> felOptiune(const QString &cod) {
    const auto it = tabele().fel.constFind(cod);
    if (it == tabele().fel.constEnd())
        return std::nullopt;
    return *it;
}

QStringList coduriCunoscute() { return tabele().fel.keys(); }

// Only the first character counts: 2316 gives V, 52 an empty text, 34 gives B. An unknown or empty
// code also gets B, so the answer does not show that a code exists.
QString literaDrept(const QString &cod) {
    if (cod.startsWith(QLatin1Char('2')))
        return QStringLiteral("V");
    if (cod.startsWith(QLatin1Char('5')))
        return QString();
    return QStringLiteral("B");
}

// For 111 this gives aaGrid with TipGrid 4, for 131 aDocGrid with EcCurent 160; a report such as
// 211 is known to felOptiune but gives none here.
std::optional<EcranOptiune> ecranOptiune(const QString &cod) {
    const auto it = tabele().ecrane.constFind(cod);
    if (it == tabele().ecrane.constEnd())
        return std::nullopt;
    return *it;
}

ActiuneOptiune inregistreazaActiuneOptiune(const QString &cod, ActiuneOptiune actiune) {
    // take removes the old action before the new one is stored, so an empty actiune leaves the
    // code unregistered. With nothing registered before, vechi is empty. The code is not checked
    // against tabele().
    ActiuneOptiune vechi = actiuni().take(cod);
    if (actiune)
        actiuni().insert(cod, std::move(actiune));
    return vechi;
}

// Returns a copy, empty when nothing is registered; calling an empty one throws
// std::bad_function_call, so test it first.
ActiuneOptiune actiuneOptiune(const QString &cod) { return actiuni().value(cod); }

}  // namespace menu
