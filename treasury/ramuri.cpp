// The main window's branches for the treasury window's list names: a picked cash desk, bank,
// partner or agent written into the panel, and the save of a payment or receipt when the
// allocation popup finishes; and the registration of the window by name.
#include "treasury/pic.h"

#include "platform/components/fereastracautare.h"
#include "platform/controls/combobox.h"
#include "platform/controls/frame.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/documentlock.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/salvaredocument.h"
#include "shell/salvare.h"
#include "shell/numeecrane.h"
#include "treasury/moduri.h"
#include "treasury/salvare.h"

using platform::controls::TextBox;

namespace {

Pic &pic()
{
    return platform::forms::instance<Pic>();
}

// A branch of the treasury window; another screen asking under the same list name keeps the
// branch that was registered before (the names are shared with other screens' lookups).
void ramuraPic(const QString &lista, std::function<void(Pic &, const shell::RandAles &)> scrie)
{
    const shell::RamuraCautare anterioara = shell::ramuraCautare(lista);
    shell::inregistreazaRamuraCautare(lista, [scrie, anterioara](const shell::RandAles &rand) {
        Pic &p = pic();
        if (rand.ecran == &p && p.isLoaded()) {
            scrie(p, rand);
            return;
        }
        if (anterioara)
            anterioara(rand);
    });
}

void puneCod(TextBox *t, const QString &cod, const QString &text)
{
    t->setTag(cod);
    t->setText(text);
    t->setDataChanged(false);
}

void inchidePopup()
{
    aMdiAlba &main = aMdiAlba::instance();
    if (main.GridFiltru)
        main.GridFiltru->Inchide();
    main.GridFiltru.reset();
}

// What the user is told of a save that did not go through.
shell::RefuzSalvare refuzul(const treasury::Rezultat &r)
{
    switch (r.stare) {
    case treasury::Rezultat::Disparut:
        return {QStringLiteral("Acest document a fost sters! Modificarile nu au putut fi salvate!"), 48,
                QStringLiteral("Numar document unic")};
    case treasury::Rezultat::NumarDublu:
        return {QStringLiteral("Numarul documentului trebuie sa fie unic pentru acelasi tert in aceeasi zi!"), 48,
                QStringLiteral("Numar document unic")};
    case treasury::Rezultat::Depasire:
        return shell::refuzPesteSold(r.descriere);
    default:
        return {r.descriere};
    }
}

// The save of a payment or receipt with the allocation the popup made: one transaction (the
// header, numbered inside it for a new document, and the allocation rows), the partner lock
// released and the popup closed whatever the outcome, and only then a message.
void salveaza(const QString &Deunde)
{
    Pic &p = pic();
    aMdiAlba &main = aMdiAlba::instance();
    if (!p.isLoaded() || treasury::modAlocare(Deunde) == 0)
        return;
    // Saved, the lock went with the save's commit; else it goes when the save ends.
    const shell::DocumentDeschis deschis = p.documentDeschis();
    bool eliberat = false;
    shell::SalvareDocument salvare(p.frameAsteptare());
    salvare.laIncheiere([&eliberat, &deschis] {
        if (!eliberat)
            ModulSubrutine::ElibereazaDocument(deschis.cheie);
        inchidePopup();
    });
    std::shared_ptr<platform::components::ListaAlocari> alocari =
        main.GridFiltru ? main.GridFiltru->Alocari() : std::make_shared<platform::components::ListaAlocari>();
    const treasury::DocumentPanou document = p.documentPanou();
    treasury::Rezultat r;
    const bool scris = salvare.scrie(deschis.inModificare ? deschis.cheie : QString(), [&](shell::ScriereDocument &s) {
        r = treasury::ScrieDocumentul(s.legatura, document, *alocari, s.cheie);
        if (r.stare != treasury::Rezultat::Reusit)
            throw refuzul(r);
        ModulSubrutine::ElibereazaDocument(deschis.cheie);
    });
    eliberat = scris;
    if (scris) {
        salvare.dupaSalvare([&] {
            salvare.incheie();
            p.Iesire();
        });
        return;
    }
    salvare.incheie();
    if (r.stare == treasury::Rezultat::Disparut) {
        p.Iesire();
        return;
    }
    if (auto *t = (*p.txtPI)(0))
        t->SetFocus();
}

}  // namespace

namespace treasury {

void inregistreazaEcranele()
{
    shell::inregistreazaEcran(shell::numeecrane::Pic, []() -> platform::forms::Forma & { return pic(); });

    for (const char *lista : {"Casierii", "Banci"})
        ramuraPic(QString::fromLatin1(lista), [](Pic &p, const shell::RandAles &rand) {
            puneCod((*p.txtPI)(1), rand.celule.value(1), rand.celule.value(2));
            (*p.txtPI)(2)->SetFocus();
        });
    for (const char *lista : {"Furnizori Plati", "Clienti Incasari"})
        ramuraPic(QString::fromLatin1(lista), [](Pic &p, const shell::RandAles &rand) {
            puneCod((*p.txtPI)(2), rand.celule.value(1), rand.celule.value(2));
            puneCod((*p.txtPI)(3), rand.celule.value(4), rand.celule.value(5));
            (*p.txtPI)(3)->SetFocus();
        });
    ramuraPic(QStringLiteral("Agent"), [](Pic &p, const shell::RandAles &rand) {
        puneCod((*p.txtPI)(3), rand.celule.value(1), rand.celule.value(2));
        (*p.cmbP)(1)->SetFocus();
    });
    for (int m = 1; m <= 4; ++m)
        shell::inregistreazaRamuraCevaNou(listaAlocare(m), [](const QString &Deunde, platform::forms::Forma *) {
            salveaza(Deunde);
        });
}

}  // namespace treasury
