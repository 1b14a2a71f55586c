#pragma once
// The treasury window's eight modes (TipGrid) and the small tables every part of the window
// reads: titles, option codes, families of the family combo, instruments and classes.
#include <QString>
#include <QStringList>
#include <optional>

namespace treasury {

// TipGrid: 1 payment forecasts, 2 supplier payments, 3 receipt forecasts, 4 customer receipts,
// 5 supplier corrections, 6 customer corrections, 7 other payments, 8 other receipts.
struct Mod {
    int tipGrid = 0;
    QString titlu;
    QString cod;          // option code of the rights checks
    int pozitieFamilie;   // entry of the family combo, -1 in modes 5 and 6
};

// The mode's row, or nullopt outside 1..8.
std::optional<Mod> mod(int tipGrid);

// Modes 1 to 4 enter documents in the window's own panel.
inline bool arePanou(int tipGrid) { return tipGrid >= 1 && tipGrid <= 4; }
// Payments and their forecasts (CapPlati) against receipts and theirs (CapIncasari).
inline bool esePlata(int tipGrid) { return tipGrid == 1 || tipGrid == 2; }
inline bool estePrevizionare(int tipGrid) { return tipGrid == 1 || tipGrid == 3; }

// The family combo: item text, option code, and where a pick leads (a treasury mode, or a
// journal of the journal browser).
struct Familie {
    QString text;
    QString cod;
    int modTrezorerie;   // 0 for a journal
    int tipJurnal;       // zInregistrari's TipGrid for a journal, else 0
};
const QList<Familie> &familii();

// The instruments of the panel, in class order, and the text of a stored class.
const QStringList &instrumente();
QString DenumireInstrument(int clasa);
// The real class of a forecast (106-110 to 101-105, 116-120 to 111-115), nullopt for any other
// class: an instalment forecast (121, 122) names no instrument, so it cannot be transferred.
std::optional<int> ClasaReala(int clasa);

// Lists of the allocation popup per mode, and the mode of such a list name (0 for another).
QString listaAlocare(int tipGrid);
int modAlocare(const QString &numeLista);

// The family of the last validation date: "Plati" for modes 1 and 2, "Incasari" for 3 and 4.
QString coloanaValidare(int tipGrid);

}  // namespace treasury
