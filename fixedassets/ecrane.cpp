/*
 * Connects the asset card to the shell: how to open it by name, what a pick in each of its lookup
 * lists does, and what a new-entry request in an account list opens. MF::cautare opens a list
 * under a title, and the branch registered under that same title receives the chosen row. The
 * branch fills the box, then moves the focus onward.
 */
#include "fixedassets/ecrane.h"

#include "fixedassets/mf.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/textbox.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/ecrane.h"
#include "shell/editoareexterne.h"
#include "shell/numeecrane.h"

namespace fixedassets {

namespace {

// A pick into box `index` of the card: the text written, the box confirmed.
MF *scrie(int index, const shell::RandAles &rand)
{
    auto &card = platform::forms::instance<MF>();
    // With no card loaded the pick is dropped: callers test for null and leave the focus alone.
    if (!card.isLoaded())
        return nullptr;
    platform::controls::TextBox *t = (*card.txt)(index);
    t->setText(rand.celule.value(1));
    // Must follow setText, whose Change handler marks the box as changed; left marked, Enter would
    // reopen the list instead of moving on.
    t->setDataChanged(false);
    return &card;
}

}  // namespace

void inregistreazaEcranele()
{
    shell::inregistreazaEcran(shell::numeecrane::MF, [] () -> platform::forms::Forma & { return platform::forms::instance<MF>(); });

    shell::inregistreazaRamuraCautare(QStringLiteral("Grupe Amortizari"), [](const shell::RandAles &rand) {
        // A group life of 5 years, for example, becomes 60 months.
        if (MF *card = scrie(4, rand)) {
            // The group's life is in years; the card's is in months.
            (*card->txtX)(2)->setValoare(aMdiAlba::TextInNumar(rand.celule.value(3)) * 12);
            (*card->txtX)(2)->setFocus();
        }
    });
    shell::inregistreazaRamuraCautare(QStringLiteral("Conturi Imobilizari"), [](const shell::RandAles &rand) {
        if (MF *card = scrie(5, rand))
            (*card->txt)(6)->setFocus();
    });
    shell::inregistreazaRamuraCautare(QStringLiteral("Conturi Amortizare"), [](const shell::RandAles &rand) {
        // Boxes 7 and 8 are hidden for an inventory object, so the focus then skips to the
        // location.
        if (MF *card = scrie(6, rand))
            ((*card->txt)(7)->isVisibleTo(card->host()) ? (*card->txt)(7) : (*card->txt)(9))->setFocus();
    });
    shell::inregistreazaRamuraCautare(QStringLiteral("Conturi Cheltuiala"), [](const shell::RandAles &rand) {
        if (MF *card = scrie(7, rand))
            (*card->txt)(8)->setFocus();
    });
    shell::inregistreazaRamuraCautare(QStringLiteral("Conturi Reevaluare"), [](const shell::RandAles &rand) {
        if (MF *card = scrie(8, rand))
            (*card->txt)(9)->setFocus();
    });
    shell::inregistreazaRamuraCautare(QStringLiteral("Locatii"), [](const shell::RandAles &rand) {
        if (MF *card = scrie(9, rand))
            card->cmdAccepta->setFocus();
    });

    for (const char *lista : {"Conturi Reevaluare", "Conturi Cheltuiala", "Conturi Amortizare", "Conturi Imobilizari"})
        shell::inregistreazaRamuraCevaNou(QString::fromLatin1(lista), [](const QString &, platform::forms::Forma *) {
            shell::DeschideEditorPlanGeneralNou();
        });
}

}  // namespace fixedassets
