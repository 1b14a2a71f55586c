// This library's screens by name, and its branches of the main window's lookup dispatch: the
// picks that fill the product and partner cards, the product to copy, and the new-entry
// requests that open a card over the asking screen.
#include "masterdata/aagrid.h"
#include "masterdata/agenti.h"
#include "masterdata/stocuridetaliu.h"
#include "masterdata/terti.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/drepturi.h"
#include "shell/editoareexterne.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"

using platform::controls::TextBox;

namespace masterdata {

namespace {

template <class T> platform::forms::Forma &ecran() { return platform::forms::instance<T>(); }

QString celula(const shell::RandAles &rand, int k) { return rand.celule.value(k); }

// A pick into box `index` of a card's txt array: the text is written (raising its change),
// the box becomes confirmed, and the focus moves to box `urmator`.
template <class Card> void scrie(int index, const shell::RandAles &rand, int urmator)
{
    auto &card = platform::forms::instance<Card>();
    if (!card.isLoaded())
        return;
    TextBox *t = (*card.txt)(index);
    t->setText(celula(rand, 1));
    t->setDataChanged(false);
    if (urmator >= 0 && card.txt->exists(urmator))
        (*card.txt)(urmator)->setFocus();
}

void inchidePopup()
{
    auto &main = aMdiAlba::instance();
    if (main.GridFiltru)
        main.GridFiltru->Inchide();
    main.GridFiltru.reset();
}

// A new entry asked from a lookup: the card opens in new mode over the asking screen, which it
// shows again when it closes. The add right is asked first, as the card's own add button does.
template <class Card> void cardNou(platform::forms::Forma *solicitant, const QString &codDrept, int tipForma = -1)
{
    if (!ModulSubrutine::AreDrept(codDrept, QStringLiteral("A")))
        return;
    inchidePopup();
    if (solicitant)
        solicitant->Hide();
    auto &card = platform::forms::instance<Card>();
    if constexpr (std::is_same_v<Card, Terti>)
        card.TipForma = tipForma;
    card.Load();
    card.setTag(solicitant ? solicitant->Name() : QString());
    card.AdaugaProdus();
    if constexpr (std::is_same_v<Card, Agenti>)
        (*card.txt)(0)->setFocus();
    else
        card.txtCodProdus->setFocus();
}

int tipFormaDinClasa(int ec)
{
    return ((ec >= 55 && ec <= 63) || (ec >= 80 && ec <= 89) || ec == 160) ? 1 : 0;
}

}  // namespace

void inregistreazaEcranele()
{
    shell::inregistreazaEcran(shell::numeecrane::aaGrid, ecran<aaGrid>);
    shell::inregistreazaEcran(shell::numeecrane::Agenti, ecran<Agenti>);
    shell::inregistreazaEcran(shell::numeecrane::StocuriDetaliu, ecran<StocuriDetaliu>);
    shell::inregistreazaEcran(shell::numeecrane::Terti, ecran<Terti>);

    // ---- picks ----
    shell::inregistreazaRamuraCautare(QStringLiteral("Articol existent"), [](const shell::RandAles &rand) {
        platform::forms::instance<aaGrid>().CopieazaProdusExistent(celula(rand, 1));
    });
    shell::inregistreazaRamuraCautare(QStringLiteral("Producatori"), [](const shell::RandAles &rand) {
        auto &card = platform::forms::instance<StocuriDetaliu>();
        if (!card.isLoaded())
            return;
        scrie<StocuriDetaliu>(6, rand, -1);
        card.lContM->setCaption(celula(rand, 2));
        (*card.txt)(7)->setFocus();
    });
    const struct {
        const char *lista;
        int index;
        int urmator;
    } produs[] = {{"Tipuri de produse", 7, 8},    {"Coduri vamale", 8, 9},    {"Grupe de produse", 9, 10},
                  {"Subgrupe de produse", 10, 11}, {"Rate TVA", 11, 12},      {"Unitati de vinzare", 12, 13}};
    for (const auto &p : produs) {
        const int index = p.index, urmator = p.urmator;
        // The type box keeps in its Tag the kind of the stored product's type, which a pick
        // leaves as it is: a stored product changes type only within its kind.
        shell::inregistreazaRamuraCautare(QString::fromLatin1(p.lista), [index, urmator](const shell::RandAles &rand) {
            scrie<StocuriDetaliu>(index, rand, urmator);
        });
    }
    const struct {
        const char *lista;
        int index;
        int urmator;
    } tert[] = {{"Tipuri de clienti", 14, 15},     {"Tipuri de furnizori", 14, 15}, {"Categorii de clienti", 15, 16},
                {"Categorii de furnizori", 15, 16}, {"Liste Pret", 18, 21},          {"Lista de preturi speciala", 21, 19}};
    for (const auto &p : tert) {
        const int index = p.index, urmator = p.urmator;
        shell::inregistreazaRamuraCautare(QString::fromLatin1(p.lista), [index, urmator](const shell::RandAles &rand) {
            scrie<Terti>(index, rand, urmator);
        });
    }
    shell::inregistreazaRamuraCautare(QStringLiteral("Agenti Terti"), [](const shell::RandAles &rand) {
        auto &card = platform::forms::instance<Terti>();
        if (!card.isLoaded())
            return;
        scrie<Terti>(19, rand, -1);
        (*card.z)(28)->setCaption(celula(rand, 2));
        card.ChkIna->setFocus();
    });

    // ---- new entries ----
    for (const char *lista : {"Agenti", "Agent", "Agenti C", "Agenti Terti"})
        shell::inregistreazaRamuraCevaNou(QString::fromLatin1(lista), [](const QString &, platform::forms::Forma *ecran) {
            cardNou<Agenti>(ecran, QStringLiteral("113"));
        });
    for (const char *lista : {"Produse", "Coduri Produse", "Produse Consignatie", "Produse Custodie",
                              "Coduri Produs - Productie Linii", "Coduri Produse - Iesiri", "Coduri Produse - Intrari",
                              "Liste Preturi", "Coduri Produse - Comenzi", "Coduri Produs - Productie"})
        shell::inregistreazaRamuraCevaNou(QString::fromLatin1(lista), [](const QString &, platform::forms::Forma *ecran) {
            cardNou<StocuriDetaliu>(ecran, QStringLiteral("121"));
        });
    for (const char *lista : {"Tert Document", "Tert Comanda"})
        shell::inregistreazaRamuraCevaNou(QString::fromLatin1(lista), [](const QString &, platform::forms::Forma *ecran) {
            const int tip = tipFormaDinClasa(ModulSubrutine::Context().EcCurent);
            cardNou<Terti>(ecran, tip == 0 ? QStringLiteral("112") : QStringLiteral("111"), tip);
        });
    for (const char *lista : {"Clienti Incasari", "Clienti Corectii"})
        shell::inregistreazaRamuraCevaNou(QString::fromLatin1(lista), [](const QString &, platform::forms::Forma *ecran) {
            cardNou<Terti>(ecran, QStringLiteral("112"), 0);
        });
    for (const char *lista : {"Furnizori Plati", "Furnizori Corectii"})
        shell::inregistreazaRamuraCevaNou(QString::fromLatin1(lista), [](const QString &, platform::forms::Forma *ecran) {
            cardNou<Terti>(ecran, QStringLiteral("111"), 1);
        });
    // "Liste Pret" and "Lista de preturi speciala": nothing opens; the popup stays.
}

}  // namespace masterdata
