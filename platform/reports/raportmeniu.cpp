/*
 * Serves many menu reports from one table and one class. Registration gives each table row a
 * creator under its class name, and the component built from it keeps a copy of that row. A call
 * is checked against the row first for the method, then for the number of arguments, then for
 * their kinds, and only then drawn as a page that lists the values received. The kind letters
 * drive the checking, the captions and the display alike, so a new letter needs a case in each of
 * those three switches.
 */
#include "platform/reports/raportmeniu.h"

#include "platform/db/legatura.h"
#include "platform/os/eroare.h"
#include "platform/reports/randare.h"
#include "platform/reports/reportfactory.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace platform::reports {

// The length of the third text is the number of arguments the call must bring, and the place of
// each letter is the place of its argument: "CDPIOOF" asks for seven, the fifth and sixth of which
// may be omitted. The list is built on the first call and lives until the program ends. Its texts
// are literals, so copies of a row can keep the pointers.
const QList<DefinitieRaportMeniu> &rapoarteMeniu()
{
    static const QList<DefinitieRaportMeniu> rapoarte = {
        {"RaportExtrasAnalitic", "Apel", "CDPI", "Fisa de cont"},
        {"RaportVerificareSolduri", "Apel", "CDPI", "Balanta de verificare"},
        {"RaportSahGeneral", "Apel", "CDPI", "Registrul sah"},
        {"RaportCronologic", "Apel", "CND", "Registrul jurnal"},
        {"RaportCronologicAgregat", "Apel", "CDPI", "Registrul jurnal centralizat"},
        {"RaportImobilizari", "Apel", "CDPI", "Lista mijloacelor fixe"},
        {"RaportImobilizariNumarare", "Apel", "CDPI", "Inventarul mijloacelor fixe"},
        {"RaportGraficUzura", "Apel", "CDPI", "Planul de amortizare"},
        {"RaportImobilizariOperatii", "Apel", "CDPI", "Operatii cu mijloace fixe"},
        {"RaportRetineriFiscale", "Apel", "CDNI", "Retineri fiscale"},
        {"RaportDependenti", "Apel", "CDNI", "Persoane in intretinere"},
        {"RaportAngajati", "Apel", "CDNI", "Lista angajatilor"},
        {"RaportTaloaneSalariu", "Apel", "CDNI", "Fluturasi de salariu"},
        {"RaportBorderouSalarii", "Apel", "CDNIR", "Statul de plata"},
        {"RaportSituatiiFinanciare", "Apel", "TCD", "Situatii financiare"},
        {"RaportNomenclatorProduse", "Incarca", "CDPI", "Nomenclatorul produselor"},
        {"RaportPropunereComerciala", "Apel", "CDPI", "Oferta de produse"},
        {"RaportIstoricArticol", "Apel", "CDPIOOF", "Fisa produsului"},
        {"RaportDisponibil", "Apel", "CDPI", "Stocul curent"},
        {"RaportDisponibilGrupat", "Apel", "CDPI", "Stocul curent pe grupe"},
        {"RaportDisponibilIstoric", "Apel", "CDPI", "Stocul la o data"},
        {"RaportSolduriParteneri", "Incarca", "CBDP", "Solduri parteneri"},
        {"RaportSolduriDetaliate", "Incarca", "TCDP", "Solduri detaliate"},
        {"RaportScadenteDepasite", "Incarca", "TCDP", "Facturi cu scadenta depasita"},
        {"RaportVechimeDatorii", "Incarca", "TCDP", "Vechimea soldurilor"},
        {"RaportVechimeDatoriiTotal", "Incarca", "TCDP", "Vechimea soldurilor - totaluri"},
        {"RaportFluxParteneri", "Incarca", "TCDP", "Incasari si plati parteneri"},
        {"RaportIstoricPartener", "Apel", "TCDPOOIF", "Fisa partenerului"},
        {"RaportComertExterior", "Incarca", "TCDP", "Comert exterior"},
        {"RaportComercial", "Incarca", "TCDP", "Situatie comerciala"},
        {"RaportDesfasuratorLivrari", "Incarca", "SDP", "Desfasurator livrari"},
        {"RaportMarjaArticole", "Incarca", "CDP", "Profit pe produse"},
        {"RaportEsalonarePerioade", "Incarca", "TCDP", "Esalonare pe perioade"},
        {"RaportPortofoliuCereri", "Incarca", "TCDP", "Portofoliu comenzi"},
        {"RaportNomenclatorParteneri", "Apel", "TCDPOOIF", "Lista partenerilor"},
        {"RaportReceptiiPerioada", "Incarca", "CDP", "Note de receptie"},
        {"RaportMarfaDepozitata", "Apel", "CDPI", "Marfa in custodie"},
        {"RaportNumaratoarePerioada", "Incarca", "CDP", "Inventare"},
        {"RaportMutariDepozite", "Incarca", "PCDIF", "Transferuri intre depozite"},
        {"RaportMiscariDiverse", "Incarca", "TCDPIF", "Alte miscari"},
        {"RaportAjustariSolduri", "Incarca", "TCDP", "Corectii de sold"},
        {"RaportTrezorerie", "Apel", "CDPIB", "Registrul de trezorerie"},
        {"RaportDecontari", "Incarca", "TCDP", "Decontari"},
        {"RaportFabricatieRealizata", "Incarca", "CDPI", "Productie realizata"},
        {"RaportIncarcareUtilaje", "Apel", "CDPI", "Incarcarea utilajelor"},
        {"RaportArboreComenzi", "Incarca", "SDPIF", "Structura comenzilor"},
        {"RaportCheltuieliUtilaje", "Apel", "CDPI", "Cheltuieli cu utilajele"},
        {"RaportStadiuComenzi", "Incarca", "CDPI", "Stadiul comenzilor"},
        {"RaportRepartizareVenituri", "Incarca", "CDP", "Repartizarea veniturilor si cheltuielilor"},
        {"RaportControlAlocari", "Incarca", "CDP", "Controlul alocarilor"},
        {"RaportFormulareLibere", "AvizView", "F", "Generator de rapoarte"},
        {"RaportScadereGestiune", "DescarcaPUMP", "CPI", "Descarcarea gestiunii"},
        {"RaportRulajStocuri", "Apel", "CDPI", "Rulajul stocurilor"},
        {"RaportEvidentaTva", "Apel", "TCDIP", "Evidenta TVA"},
        {"RaportEvidentaDecontari", "DescarcaPUMP", "TCPI", "Evidenta decontarilor"},
    };
    return rapoarte;
}

namespace {

// The letter O has no case of its own and takes the default caption, as would a letter that is not
// listed.
QString eticheta(char fel)
{
    switch (fel) {
    case 'C': return QStringLiteral("Conexiune");
    case 'D': return QStringLiteral("Data de lucru");
    case 'P': return QStringLiteral("Prefix baza de date");
    case 'I': return QStringLiteral("Id societate");
    case 'T': return QStringLiteral("Text");
    case 'N': return QStringLiteral("Societate");
    case 'R': return QStringLiteral("Denumire inregistrata");
    case 'F': return QStringLiteral("Folder program");
    case 'B': return QStringLiteral("Optiune");
    case 'S': return QStringLiteral("Text conexiune");
    default: return QStringLiteral("Argument omis");
    }
}

// Compares the stored type exactly and converts nothing, so a number is refused even though
// QVariant could turn it into text.
bool esteText(const QVariant &v) { return v.metaType() == QMetaType::fromType<QString>(); }

// Decides by the stored type, not by what could be converted: an id held as the text "12" or as a
// double is refused. An empty text still passes as text, since only the type is looked at.
bool potrivit(char fel, const QVariant &v)
{
    switch (fel) {
    case 'C': return legaturaDin(v) != nullptr;
    // A date with a time is accepted as well; the time is dropped when the value is shown.
    case 'D': return v.metaType() == QMetaType::fromType<QDate>() || v.metaType() == QMetaType::fromType<QDateTime>();
    case 'I': {
        const int id = v.metaType().id();
        return id == QMetaType::Int || id == QMetaType::Short || id == QMetaType::LongLong || id == QMetaType::UInt;
    }
    case 'B': return v.metaType() == QMetaType::fromType<bool>();
    case 'P': case 'T': case 'N': case 'F': case 'S': return esteText(v);
    default: return true;   // R takes whatever type the column has; O anything or nothing
    }
}

// A connection text shown on paper never carries a password, even if a server engine with
// logins ever puts one there.
QString faraParola(QString text)
{
    // The match runs from the key word, in any letter case, through the next semicolon or to the
    // end of the text. "Server=a;Pwd = b;Database=c" becomes "Server=a;Database=c". The pattern is
    // static so that it is compiled only once.
    static const QRegularExpression parola(QStringLiteral("(?i)(password|pwd)\\s*=[^;]*;?"));
    return text.remove(parola);
}

QString afisare(char fel, const QVariant &v)
{
    // Omitted values are caught before the switch, because the conversions below expect a real
    // value. For O an invalid variant also counts as omitted, while a value that was given is
    // shown as text.
    if (esteOmis(v) || (fel == 'O' && !v.isValid()))
        return QStringLiteral("(omis)");
    switch (fel) {
    case 'C': {
        // The pointer is used without a test because call() has already refused a C argument that
        // yields no connection. Any new caller of this function must make the same check first.
        auto *l = legaturaDin(v);
        return l->DefaultDatabase();
    }
    case 'D': return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case 'B': return v.toBool() ? QStringLiteral("Da") : QStringLiteral("Nu");
    case 'S': return faraParola(v.toString());
    default: return v.toString();
    }
}

}  // namespace

QString RaportMeniu::className() const
{
    return QLatin1String(def_.clasa);
}

QVariant RaportMeniu::call(const QString &method, QVariantList &args)
{
    // The method name is compared without regard to case, so "apel" reaches "Apel". The errors
    // raised here carry the class name as their source.
    if (method.compare(QLatin1String(def_.metoda), Qt::CaseInsensitive) != 0)
        throw Eroare(err::MetodaInexistenta,
                     QStringLiteral("Obiectul nu accepta aceasta proprietate sau metoda (%1.%2)").arg(className(), method),
                     className());
    const QByteArray feluri(def_.argumente);
    // The sizes must be equal before the loops below, which use one index for both the letters and
    // the arguments.
    if (args.size() != feluri.size())
        throw Eroare(err::NumarArgumenteGresit,
                     QStringLiteral("Numar gresit de argumente pentru %1.%2: %3 in loc de %4")
                         .arg(className(), method)
                         .arg(args.size())
                         .arg(feluri.size()),
                     className());
    // All arguments are checked before the document is started, so a bad call draws nothing. The
    // message counts from 1: a wrong type at index 0 is reported as argument 1.
    for (int i = 0; i < feluri.size(); ++i) {
        if (!potrivit(feluri.at(i), args.at(i)))
            throw Eroare(err::TipNepotrivit,
                         QStringLiteral("Tip nepotrivit pentru argumentul %1 al %2.%3").arg(i + 1).arg(className(), method),
                         className());
    }

    DocumentRaport document;
    document.titlu = QLatin1String(def_.titlu);
    for (int i = 0; i < feluri.size(); ++i) {
        // The text literal tells apart the entries that share one component: it joins the title.
        if (feluri.at(i) == 'T')
            document.titlu += QStringLiteral(" - ") + args.at(i).toString();
        // A text literal is listed here as well as joined to the title. RaportEvidentaTva called
        // with "Vanzari" is titled "Evidenta TVA - Vanzari" and still shows a "Text" entry with
        // the same word.
        document.antet.append({eticheta(feluri.at(i)), afisare(feluri.at(i), args.at(i))});
    }
    // A line of its own across the page: in the narrow value column of a total it was cut.
    document.subsol.append(QStringLiteral("Acest raport nu are inca continut in aceasta versiune."));
    // No print flag is passed, so the default applies and these reports ask for a preview, not a
    // print.
    Randare::arata(document, className());
    return {};
}

void registerMenuReports(ReportFactory &factory)
{
    // The lambda captures the row by value, so the creator does not depend on the loop's
    // reference. Each time it runs it makes a new component with its own copy of the definition.
    for (const DefinitieRaportMeniu &d : rapoarteMeniu())
        factory.setCreator(QLatin1String(d.clasa), [d] { return std::make_unique<RaportMeniu>(d); });
}

void registerMenuReports()
{
    registerMenuReports(ReportFactory::program());
}

}  // namespace platform::reports
