/*
 * Builds the controls of the agent card and moves one row of table Agenti between them and the
 * database. The constructor makes two control arrays, construireCampuri fills them, and reading,
 * clearing and saving then address the boxes by the same indexes: txt 0 to 7 for the texts, txtX 0
 * to 2 for the sales, purchase and collection commissions. Reading takes its key from the current
 * row of rsNavigare, while an update finds its row by the code in lblCod, so citesteInregistrarea
 * must have filled that label before salveazaModificat runs.
 */
#include "masterdata/agenti.h"

#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/keycodes.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"

#include <optional>

using platform::controls::CasetaSuma;
using platform::controls::CheckBox;
using platform::controls::Label;
using platform::controls::TextBox;
namespace vbKey = platform::forms::vbKey;

Agenti::Agenti() : FisaMasterData(QStringLiteral("Agenti"))
{
    setCaption(QStringLiteral("Agenti"));
    // Both arrays start empty and must exist before construireCampuri runs, because it adds the
    // boxes to them.
    txt = new platform::forms::ControlArray<TextBox>(QStringLiteral("txt"), this);
    txtX = new platform::forms::ControlArray<CasetaSuma>(QStringLiteral("txtX"), this);
    // Leaving a commission box runs its check (the frame's field flow).
    txtX->connectEach(&CasetaSuma::KeyDown, [this](int i, int &k, int s) { pasCamp((*txtX)(i), k, s); });
}

void Agenti::construireCampuri(QWidget *host)
{
    (void)host;
    auto eticheta = [](const QString &text, QWidget *parinte, double stanga, double sus, double latime) {
        auto *l = new Label(text, parinte);
        l->setForeColor(0x00FF00);
        l->Move(stanga, sus, latime, 255);
        return l;
    };
    // This caption and the one for the date are kept as members, unlike the other captions,
    // because arataCodul hides them together with their values.
    lblCodCaption = eticheta(QStringLiteral("Cod Agent :"), fraSus, 120, 120, 1000);
    lblCod = eticheta(QString(), fraSus, 1150, 120, 800);
    lblCod->setObjectName(QStringLiteral("lblCod"));
    eticheta(QStringLiteral("Nume agent :"), fraSus, 2100, 120, 1100);
    auto *nume = txt->add(0, new TextBox(fraSus));
    nume->Move(3250, 90, 3300, 315);
    lblCreareCaption = eticheta(QStringLiteral("Din Data:"), fraSus, 6700, 120, 900);
    lblCreareC = eticheta(QString(), fraSus, 7650, 120, 1300);
    lblCreareC->setObjectName(QStringLiteral("lblCreareC"));

    // Three frames: the contact boxes on the left; the commissions, and the inactive mark with the
    // remarks, on the right.
    auto *contact = grupCampuri(fraInfGenerale, QStringLiteral("Posibilitati de Contactare - Localizare"), 60, 60,
                                5100, 2780);
    // Text i - 1 belongs to box i of txt. Rows are 400 apart: the address, box 4, has its label at
    // 390 + 3 * 400 = 1590 and its box at 1560.
    const char *etichete[] = {"Telefon serviciu:", "Telefon acasa:", "Telefon mobil:", "Adresa:", "Judet:", "Oras:"};
    for (int i = 1; i <= 6; ++i) {
        eticheta(QString::fromLatin1(etichete[i - 1]), contact, 120, 390 + (i - 1) * 400, 1800);
        txt->add(i, new TextBox(contact))->Move(1980, 360 + (i - 1) * 400, 3000, 315);
    }
    auto *comision = grupCampuri(fraInfGenerale, QStringLiteral("Comisioane"), 5220, 60, 3920, 1580);
    // This order fixes the meaning of txtX: 0 sales, 1 purchases, 2 collections. Reading and both
    // save statements depend on it.
    const char *comisioane[] = {"Comision din vanzari:", "Comision din achizitii:", "Comision din incasari:"};
    for (int i = 0; i < 3; ++i) {
        eticheta(QString::fromLatin1(comisioane[i]), comision, 120, 390 + i * 400, 2000);
        auto *c = txtX->add(i, new CasetaSuma(comision));
        // The box holds the per cent figure itself, so 2.5 means 2.5%, not 0.025; refuzComision
        // compares that figure with 100.
        c->setZecimale(2);
        c->setFormatare(QStringLiteral("%"));
        c->Move(2240, 360 + i * 400, 1500, 315);
        // The limit is handed to the frame as a rule of this box, which is why valideaza tests
        // only the name.
        regulaCamp(c, [c] { return refuzComision(c->Valoare()); });
    }
    auto *altele = grupCampuri(fraInfGenerale, QString(), 5220, 1700, 3920, 1400);
    ChkIna = new CheckBox(altele);
    ChkIna->setObjectName(QStringLiteral("ChkIna"));
    ChkIna->setText(QStringLiteral("Inactiv"));
    ChkIna->Move(120, 180, 1500, 315);
    // The check box is outside txtX, so the constructor's connection does not cover it and it
    // needs its own call to pasCamp.
    connect(ChkIna, &CheckBox::KeyDown, this, [this](int &k, int s) { pasCamp(ChkIna, k, s); });
    eticheta(QStringLiteral("Observatii:"), altele, 120, 620, 1500);
    txt->add(7, new TextBox(altele))->Move(120, 900, 3680, 315);
    // The lengths the client and supplier card gives its like boxes: names, addresses and
    // remarks 50, phones, county and town 30.
    const int lungimi[] = {50, 30, 30, 30, 50, 30, 30, 50};
    // Needs all eight boxes to exist, so it comes after box 7 is added. Entry i belongs to txt(i):
    // index 4, the address, gets 50 and index 5, the county, gets 30.
    for (int i = 0; i <= 7; ++i)
        (*txt)(i)->setMaxLength(lungimi[i]);
    for (auto *t : txt->elements())
        legaTextBox(t);
}

QList<QWidget *> Agenti::ordineCampuri() const
{
    QList<QWidget *> c;
    // Stops at 6 because the remarks, although index 7, come after the commissions and the
    // inactive mark.
    for (int i = 0; i <= 6; ++i)
        c << (*txt)(i);
    for (int i = 0; i < 3; ++i)
        c << (*txtX)(i);
    c << ChkIna << (*txt)(7) << cmdAccepta << cmdRenunta;
    return c;
}

QWidget *Agenti::campDupaRenunta() const { return (*txt)(7); }

void Agenti::arataCodul(bool arata)
{
    for (QWidget *w : {static_cast<QWidget *>(lblCod), static_cast<QWidget *>(lblCreareC),
                       static_cast<QWidget *>(lblCodCaption), static_cast<QWidget *>(lblCreareCaption)})
        w->setVisible(arata);
}

void Agenti::golesteCampuri()
{
    for (auto *t : txt->elements())
        t->setText(QString());
    for (auto *c : txtX->elements())
        c->setValoare(0);
    ChkIna->setValue(0);
    // The code and date labels are hidden rather than emptied; citesteInregistrarea shows them
    // again once it has found a row.
    arataCodul(false);
}

void Agenti::PreiaCampuri(std::shared_ptr<platform::db::Recordset> rp, long Cod)
{
    // An invalid QVariant stands for "no key given", so a Cod of 0 or less never becomes a search
    // for agent 0.
    PreiaCampuriFrame(std::move(rp), Cod > 0 ? QVariant(qlonglong(Cod)) : QVariant());
}

QString Agenti::criteriuCautare(const QVariant &cheie) const
{
    // The key goes into the text as a number, without quotes: key 12 gives "[Agent] = 12".
    return QStringLiteral("[Agent] = %1").arg(cheie.toLongLong());
}

QVariant Agenti::cheieAfisata() const { return lblCod->Caption(); }

// Relies on the agent code being the first column of rsNavigare; citesteInregistrarea uses this
// value in its WHERE clause.
QVariant Agenti::cheieRand() const { return rsNavigare->Fields(0).Value(); }

// Reads the whole row again from the table by its key, so the card shows the stored values and not
// those the navigation list was loaded with.
bool Agenti::citesteInregistrarea()
{
    const QVariant cod = cheieRand();
    auto rs = aMdiAlba::instance().Legatura().Execute(QStringLiteral("SELECT * FROM Agenti WHERE Agent = ?"),
                                                      {cod.toLongLong()});
    // The row can vanish after the list was read. Returning here, before any control is written,
    // leaves the card's contents as they were.
    if (rs->Eof()) {
        mesaj(QStringLiteral("Agentul %1 a fost deja sters").arg(cod.toString()), 48, 0,
              QStringLiteral("Inregistrare Stearsa"));
        return false;
    }
    arataCodul(true);
    auto text = [&](const char *coloana) { return rs->Fields(QString::fromLatin1(coloana)).Value().toString(); };
    ChkIna->setValue(rs->Fields(QStringLiteral("Inactiv")).Value().toInt() != 0 ? 1 : 0);
    lblCod->setCaption(text("Agent"));
    // Column names in the order of the txt indexes; moving one would put its value into another
    // box.
    const char *coloane[] = {"Denumire Agent", "Telefon Serviciu", "Telefon Acasa", "Telefon Mobil",
                             "Adresa", "Judet", "Oras", "Observatii"};
    for (int i = 0; i < 8; ++i)
        (*txt)(i)->setText(text(coloane[i]));
    const QVariant deLa = rs->Fields(QStringLiteral("De La")).Value();
    // Only the first ten characters are parsed, so a time part is dropped: "2024-03-05 00:00:00"
    // is shown as 05/03/2024. A null date shows the session's working date instead.
    const QDate data = deLa.isNull() ? ModulSubrutine::Sesiune().DataLucru : QDate::fromString(deLa.toString().left(10), Qt::ISODate);
    lblCreareC->setCaption(data.toString(QStringLiteral("dd/MM/yyyy")));
    const char *comisioane[] = {"Comision Vanzari", "Comision Achizitii", "Comision Incasari"};
    for (int i = 0; i < 3; ++i)
        (*txtX)(i)->setValoare(rs->Fields(QString::fromLatin1(comisioane[i])).Value().toDouble());
    return true;
}

QString Agenti::refuzComision(double valoare)
{
    // A commission is a per cent of an amount: neither above the whole nor below nothing.
    if (valoare > 100 || valoare < 0)
        return QStringLiteral("Comisionul trebuie sa fie <=100%");
    // An empty text means accepted. Both comparisons are strict, so 0 and 100 pass while 100.5 and
    // -1 are refused.
    return {};
}

bool Agenti::VerificaComision(double valoare)
{
    const QString refuz = refuzComision(valoare);
    if (refuz.isEmpty())
        return true;
    mesaj(refuz, 16, 0, titlu());
    return false;
}

bool Agenti::valideaza()
{
    // Trimming is for the test only: a name of nothing but spaces is refused, yet an accepted name
    // is saved as typed.
    if ((*txt)(0)->Text().trimmed().isEmpty())
        return refuza(QStringLiteral("Numele agentului este obligatoriu !"), (*txt)(0));
    return true;
}

void Agenti::eroareSalvare(const QString &descriere)
{
    mesaj(QStringLiteral("Au aparut erori la salvare : ") + descriere, 16, 0, titlu());
    (*txt)(0)->SetFocus();
}

bool Agenti::salveazaNou()
{
    // scrieInTranzactie returns an error text when the write fails and no value when it succeeds.
    const std::optional<QString> eroare = scrieInTranzactie([&](platform::db::Legatura &l) {
        // Agent is left out of the columns because the database assigns it. The thirteen values
        // are bound by position, so columns and values must be changed together; De La takes the
        // session's working date.
        l.Execute(QStringLiteral("INSERT INTO Agenti ([Denumire Agent], [De La], [Telefon Serviciu], [Telefon Acasa],"
                                 " [Telefon Mobil], Adresa, Judet, Oras, [Comision Vanzari], [Comision Achizitii],"
                                 " [Comision Incasari], Inactiv, Observatii) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {(*txt)(0)->Text(), ModulSubrutine::Sesiune().DataLucru.toString(Qt::ISODate), (*txt)(1)->Text(),
                   (*txt)(2)->Text(), (*txt)(3)->Text(), (*txt)(4)->Text(), (*txt)(5)->Text(), (*txt)(6)->Text(),
                   (*txtX)(0)->Valoare(), (*txtX)(1)->Valoare(), (*txtX)(2)->Valoare(), ChkIna->Value() ? 1 : 0,
                   (*txt)(7)->Text()});
    });
    if (eroare) {
        eroareSalvare(*eroare);
        return false;
    }
    return true;
}

bool Agenti::salveazaModificat()
{
    long randuri = 0;
    const std::optional<QString> eroare = scrieInTranzactie([&](platform::db::Legatura &l) {
        // The order differs from the INSERT: the home phone, txt(2), comes before the office
        // phone, txt(1), and collections, txtX(2), before purchases, txtX(1). De La is not listed,
        // so the start date survives a change.
        l.Execute(QStringLiteral("UPDATE Agenti SET [Denumire Agent] = ?, [Telefon Acasa] = ?, [Telefon Serviciu] = ?,"
                                 " [Telefon Mobil] = ?, Adresa = ?, Judet = ?, Oras = ?, Observatii = ?, Inactiv = ?,"
                                 " [Comision Vanzari] = ?, [Comision Incasari] = ?, [Comision Achizitii] = ?"
                                 " WHERE Agent = ?"),
                  {(*txt)(0)->Text(), (*txt)(2)->Text(), (*txt)(1)->Text(), (*txt)(3)->Text(), (*txt)(4)->Text(),
                   (*txt)(5)->Text(), (*txt)(6)->Text(), (*txt)(7)->Text(), ChkIna->Value() ? 1 : 0,
                   (*txtX)(0)->Valoare(), (*txtX)(2)->Valoare(), (*txtX)(1)->Valoare(), lblCod->Caption().toLongLong()},
                  &randuri);
    });
    // Tested before the row count, because a failed write can also leave randuri at 0 and would
    // then be reported as a deleted agent.
    if (eroare) {
        eroareSalvare(*eroare);
        return false;
    }
    if (randuri == 0) {
        // Deleted by another user meanwhile: say so rather than report a save that wrote nothing.
        mesaj(QStringLiteral("Agentul %1 a fost deja sters").arg(lblCod->Caption()), 48, 0,
              QStringLiteral("Inregistrare Stearsa"));
        return false;
    }
    return true;
}
