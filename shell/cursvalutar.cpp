/*
 * Takes the currencies from the column names of the rate table and checks typed rates against
 * them. AcceptaCursul asks CursMaximTabel for the highest stored rate, which goes through
 * ValuteTabel to find the currency's column; database errors end there as an empty list or 0, so a
 * check without data passes. The rate picker is opened separately and answers through the main
 * window.
 */
#include "shell/cursvalutar.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "shell/selectorcotatie.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"

namespace shell {

QStringList ValuteTabel(platform::db::Legatura &legatura)
{
    QStringList valute;
    try {
        auto rs = legatura.Execute(QStringLiteral("SELECT * FROM [Curs Valutar] LIMIT 0"));
        // A currency's code is three capitals (server::codValutaValid); a server that folds
        // column names to lower case gives them back as "eur".
        for (int c = 2; c < rs->Fields().Count(); ++c)
            valute << rs->Fields(c).Name().toUpper();
    } catch (const platform::Eroare &) {
        // Without the table only lei can be chosen.
    }
    return valute;
}

double CursMaximTabel(platform::db::Legatura &legatura, const QString &valuta)
{
    double maxim = 0;
    try {
        for (const QString &coloana : ValuteTabel(legatura)) {
            if (coloana.compare(valuta, Qt::CaseInsensitive) != 0)
                continue;
            // A column name cannot be bound as a parameter, so the text put between the brackets
            // is the table's own column, not the caller's string.
            maxim = legatura.Execute(QStringLiteral("SELECT COALESCE(MAX([%1]), 0) FROM [Curs Valutar]").arg(coloana))
                        ->Fields(0)
                        .Value()
                        .toDouble();
            break;
        }
    } catch (const platform::Eroare &) {
        maxim = 0;
    }
    return platform::os::roundVB(maxim);
}

bool AcceptaCursul(platform::db::Legatura &legatura, const QString &valuta, double curs)
{
    const double m = CursMaximTabel(legatura, valuta);
    // With a highest rate of 4.97, rounded to 5, the limit is 5.5: 5.4 passes unasked and 5.6
    // brings the question. No stored rate (0) leaves nothing to compare with.
    if (m <= 0 || curs <= m + m / 10)
        return true;
    return ModulSubrutine::objMesaj().Arata(
               QStringLiteral("Valoarea cursului este cu 10% mai mare decat cursul din tablela de curs!\r\n"
                              "Sunteri de acord cu acest lucru ?"),
               16, 4, QStringLiteral("Rata Curs Valutar Gresit"), 3000, 3000) == platform::components::CutieMesaj::Da;
}

void DeschideSelectorulDeCurs(const QString &valuta, const QDate &data)
{
    using shell::SelectorCotatie;
    auto &fabrica = platform::components::ComponentFactory::instance();
    if (!fabrica.has(QStringLiteral("SelectorCotatie")))
        return;
    aMdiAlba &main = aMdiAlba::instance();
    auto *picker = fabrica.create<SelectorCotatie>(QStringLiteral("SelectorCotatie"));
    main.curS = picker;
    // Both signals are joined and the main window disabled before the picker opens, so that an
    // answer during the opening already finds its handler.
    QObject::connect(picker, &SelectorCotatie::IesireCuCurs, &main, &aMdiAlba::curS_IesireCuCurs);
    QObject::connect(picker, &SelectorCotatie::FaUnload, &main, &aMdiAlba::curS_FaUnload);
    main.setEnabled(false);
    picker->Deschide(main.Legatura(), valuta, data);
}

}  // namespace shell
