/*
 * Does the work of the menu options that open no screen, picking the behaviour from the option's
 * code. Each handler takes the menu and that code; the registration at the end binds codes to
 * handlers, so a handler shared by several options reads the code again to tell them apart.
 * Settings names, operation texts and reports are kept as tables, and one handler runs the reports
 * by turning a row's argument letter into values read from the session at that moment. Handlers
 * that write to the server disable the main window, enable it again on success or cancellation,
 * and let failures travel up as exceptions.
 */
#include "menu/optiuniactiuni.h"

#include "menu/actiuni.h"
#include "menu/frmbackground.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "shell/editorsabloane.h"
#include "shell/editorsetari.h"
#include "menu/executorproceduri.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/forma.h"
#include "platform/os/eroare.h"
#include "platform/os/program.h"
#include "platform/os/screen.h"
#include "platform/reports/raportmeniu.h"
#include "platform/reports/reportfactory.h"
#include "shell/amdialba.h"
#include "shell/asteptareanulabila.h"
#include "shell/editoareexterne.h"
#include "shell/modulsubrutine.h"
#include "shell/ufrmlogin.h"

#include <QHash>
#include <QRegularExpression>

namespace menu {

namespace {

using platform::components::ComponentFactory;

// ---- Outside components -------------------------------------------------------------------

// The list name each settings option opens; most differ from the option's caption.
const std::pair<const char *, const char *> ListeSetari[] = {
    {"41", "Parametrii societate"},    {"422", "Grupe Amortizari"},        {"423", "Locatii"},
    {"424", "Salarii"},                {"425", "Norme Productie"},         {"4311", "Banci"},
    {"4312", "Casierii"},              {"4313", "Incasari"},               {"4314", "Plati"},
    {"4321", "Tipuri de produse"},     {"4322", "Rate TVA"},               {"4323", "Grupe de produse"},
    {"4324", "Subgrupe de produse"},   {"4325", "Unitati de vinzare"},     {"4326", "Depozite"},
    {"4327", "Coduri vamale"},         {"4328", "Producatori"},            {"4331", "Tipuri de clienti"},
    {"4332", "Categorii de clienti"},  {"4333", "Tipuri de furnizori"},    {"4334", "Categorii de furnizori"},
    {"4335", "Angajati"},              {"4341", "Documente de iesire"},    {"4342", "Alte Documente Intrare"},
    {"4343", "Alte Documente Iesire"}, {"4344", "Documente de Transfer"},  {"4345", "Documente Corectie Terti"},
    {"441", "Grupe Centre"},           {"442", "Subgrupe Centre"},         {"443", "Centre de productie"},
};

// The operation text of each special-operations option; 3311 takes the company's stock
// valuation method instead.
const std::pair<const char *, const char *> OperatiiSpeciale[] = {
    {"31", "validare"}, {"32", "tr-JC"}, {"333", "tr-tva"}, {"334", "tr-121"},
};

// The codes bound to this handler come from the same table that numeListaSetari searches, so a
// name is found for each of them. A settings code bound by hand without a row there would open the
// editor with an empty name.
void deschideEditorSetari(frmBackground &, const QString &cod) { shell::DeschideEditorSetari(numeListaSetari(cod)); }

void deschideEditorSabloane(frmBackground &, const QString &) { shell::DeschideEditorSabloane(); }

// Starts the procedure runner for a special operation and returns while the main window is still
// disabled. Nothing here enables it again: the end of the work is reported through the runner's
// Iesire signal.
void deschideExecutorProceduri(frmBackground &meniu, const QString &cod)
{
    aMdiAlba &main = aMdiAlba::instance();
    const auto &s = ModulSubrutine::Sesiune();
    QString operatie = meniu.TipGestiune;   // 3311
    // Code 333 finds its row and runs "tr-tva". Code 3311 has no row, so the valuation method read
    // above stays, for example "FIFO". Another code without a row would send the valuation method
    // too.
    for (const auto &[c, text] : OperatiiSpeciale) {
        if (cod == QLatin1String(c))
            operatie = QLatin1String(text);
    }
    main.setEnabled(false);
    auto *runner =
        ComponentFactory::instance().create<menu::ExecutorProceduri>(QStringLiteral("ExecutorProceduri"));
    // Stored and connected before Deschide, so that an Iesire emitted while the runner is still
    // opening already finds objOperSpec set and the slot joined.
    main.objOperSpec = runner;
    QObject::connect(runner, &menu::ExecutorProceduri::Iesire, &main, &aMdiAlba::objOperSpec_Iesire);
    runner->Deschide(main.Legatura(), operatie, s.AnLucru, s.DataLucru, s.IdSocietate);
}

// Option 51: the main window's own opener, the one F2 uses in every screen (it releases the
// window held first; the main window stays enabled).
void deschideFereastraInstrumente(frmBackground &, const QString &)
{
    aMdiAlba::instance().DeschideFereastraInstrumente();
}

// ---- Server operations ----------------------------------------------------------------------

void mesajSucces()
{
    ModulSubrutine::objMesaj().Arata(QStringLiteral("Operatiune incheiata cu succes!"), 64, 0, QStringLiteral("Succes"), 0, 0);
}

// Option 34: the open-period currency allocations are written back unchanged, both tables in
// one transaction. A journal pair without a validated note bounds nothing before 1980-01-01.
// A failure rolls both back (the guard) and goes to the dispatcher, which shows it and enables
// the main window again.
void diferenteCurs(frmBackground &, const QString &)
{
    aMdiAlba &main = aMdiAlba::instance();
    // Disabled before the first statement, so the user cannot start another operation from the
    // main window while the two updates run.
    main.setEnabled(false);
    {
        platform::db::Tranzactie tranzactie(main.Legatura());
        // SET Suma = Suma changes no amount, but to the server it is still an update of each
        // matching row. Both dates must be strictly later than the last validated note of their
        // journals: with a last GI or GD note on 2024-03-31, a row with DataI on that day is
        // skipped and one on 2024-04-01 is taken. GD closes the period for both dates.
        main.Legatura().Execute(QStringLiteral(
            "UPDATE IncasariDefalcate SET Suma = Suma WHERE TipV <> 'ROL'"
            " AND DataI > (SELECT coalesce(max(DataDocument), '1980-01-01') FROM zConta_CapInregistrari"
            "  WHERE Jurnal IN ('GI', 'GD') AND Validat = 1)"
            " AND DataF > (SELECT coalesce(max(DataDocument), '1980-01-01') FROM zConta_CapInregistrari"
            "  WHERE Jurnal IN ('GV', 'GD') AND Validat = 1)"));
        // The same rule with the other journals: DataP is held against GP and GD, DataF against GC
        // and GD. It runs on the same connection, inside the guard opened above, so neither update
        // is kept without the other.
        main.Legatura().Execute(QStringLiteral(
            "UPDATE PlatiDefalcate SET Suma = Suma WHERE TipV <> 'ROL'"
            " AND DataP > (SELECT coalesce(max(DataDocument), '1980-01-01') FROM zConta_CapInregistrari"
            "  WHERE Jurnal IN ('GP', 'GD') AND Validat = 1)"
            " AND DataF > (SELECT coalesce(max(DataDocument), '1980-01-01') FROM zConta_CapInregistrari"
            "  WHERE Jurnal IN ('GC', 'GD') AND Validat = 1)"));
        // Without this call the guard rolls both updates back when the block ends. The block
        // closes before the success message, so no transaction stays open while the message waits
        // for an answer.
        tranzactie.commit();
    }
    mesajSucces();
    main.setEnabled(true);
}

// Options 351 and 352: the stock recomputation, under the menu's wait frame.
void recalculeazaStocuri(frmBackground &meniu, const QString &cod)
{
    aMdiAlba &main = aMdiAlba::instance();
    const bool stocuri = cod == QLatin1String("352");
    main.setEnabled(false);
    // Only 352 asks first; for 351 the left side is false and the question is not evaluated. An
    // answer other than Da enables the window again, because no later step of this handler would
    // be reached to do it.
    if (stocuri &&
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Operatiune de lunga durata! Doriti sa continuati?"), 32, 4,
                                         QStringLiteral("Atentie"), 0, 0) != platform::components::CutieMesaj::Da) {
        main.setEnabled(true);
        return;
    }
    // The frame belongs to the menu and is reused by each run, so position and caption are set
    // anew here. In twips, on a screen 28800 wide a frame of 4000 starts at 14400 - 2000 = 12400.
    platform::controls::Frame *asteapta = meniu.frmAsteapta;
    // Centred on the screen, not on the window; just under the "Gestiune" section button.
    asteapta->setLeft(platform::os::screenWidthTwips() / 2 - asteapta->Width() / 2);
    platform::controls::CommandButton *gestiune = (*meniu.cmd)(1);
    asteapta->setTop(gestiune->Top() + gestiune->Height() + 100);
    meniu.Label5->setCaption(stocuri ? QStringLiteral("Recalculez Stocurile. Asteptati Va Rog ...")
                                     : QStringLiteral("Recalculez Stocurile Temporare. Asteptati Va Rog ..."));
    asteapta->setVisible(true);
    meniu.Refresh();   // shown before the long call blocks the window
    try {
        // On a large company this runs for minutes: the frame stays painted and Escape or
        // "Renunta" stops it; the depot under way rolls back, those done stay rebuilt.
        shell::AsteptareAnulabila asteptare(asteapta, nullptr);
        // Declared after the wait it refers to, so it is destroyed first and never holds a
        // reference to a wait that has gone. Both end with the try block, before a handler below
        // runs.
        shell::AnulareInComenzi anulare(main.Legatura(), asteptare);
        platform::db::Comanda comanda(&main.Legatura());
        comanda.setCommandType(platform::db::adCmdText);
        // In ADO a timeout of 0 means no limit. With the default of 30 seconds a recomputation
        // that takes minutes would be cut off as a failure.
        comanda.setCommandTimeout(0);
        comanda.setCommandText(stocuri ? QStringLiteral("exec RecalculeazaStocuri 1")
                                       : QStringLiteral("exec RecalculeazaStocuri 0"));
        comanda.Execute();
    } catch (const platform::Eroare &e) {
        // Hidden before the error is examined, so the frame is gone both when the user stopped the
        // run and when the failure is passed on. A real failure is rethrown with the main window
        // still disabled, and the dispatcher enables it.
        asteapta->setVisible(false);
        if (!shell::AsteptareAnulabila::esteAnulare(e))
            throw;
        main.setEnabled(true);   // stopped by the user: no depot is left half rebuilt
        return;
    }
    asteapta->setVisible(false);
    mesajSucces();
    main.setEnabled(true);
}

// Option 52: back to the login on the catalogue. The session values and the caption keep the
// previous company's until the login sets them.
void schimbaSocietatea(frmBackground &meniu, const QString &)
{
    // The menu closes before the connection is moved, so it is not on screen while the database
    // beneath it changes. Unload leaves the form object usable: the failure path below loads the
    // same `meniu` again.
    meniu.Unload();
    try {
        // The database is switched before the login is shown, so the login opens on the catalogue.
        // If the switch throws, the login is not reached and the menu is loaded back.
        aMdiAlba::instance().Legatura().setDefaultDatabase(QStringLiteral("AdmTessel"));
        platform::forms::instance<ufrmLogin>().Show();
    } catch (const platform::Eroare &) {
        // The dispatcher shows the failure over the menu, which comes back first.
        if (!meniu.isLoaded())
            meniu.Load();
        throw;
    }
}

// ---- Report options -------------------------------------------------------------------------

// Argument lists, one letter per argument: c the connection, s its text, d the working date,
// p the database prefix, i the company id, n the company name (the caption), r the
// registered name, f the program folder, t the code's literal, o an omitted argument.
const QHash<char, const char *> &listeArgumente()
{
    // The letters stand in call order, so reordering a string changes which parameter receives
    // which value. For 2312, list B gives "Clienti", the connection, the working date and the
    // prefix; list F moves the literal to second place.
    static const QHash<char, const char *> liste = {
        {'A', "cdpi"},    {'B', "tcdp"},   {'C', "cdp"},   {'D', "cdni"}, {'E', "tcdpooif"}, {'F', "ctdp"},
        {'G', "cdpit"},   {'H', "tcdpif"}, {'I', "tcdip"}, {'J', "tcpi"}, {'K', "cpi"},      {'L', "cnd"},
        {'M', "cdnir"},   {'N', "tcd"},    {'O', "cdpioof"}, {'P', "sdp"}, {'Q', "pcdif"},  {'R', "sdpif"},
        {'S', "f"},
    };
    return liste;
}

QVariant text(const char *t) { return QString::fromLatin1(t); }

// A connection text handed to a component never carries a password.
QString faraParola(QString text)
{
    // The trailing semicolon is removed together with the pair, so the neighbours still join
    // properly: "Server=A;PWD=x;Database=B" becomes "Server=A;Database=B". The expression is
    // static, so it is compiled once.
    static const QRegularExpression parola(QStringLiteral("(?i)(password|pwd)\\s*=[^;]*;?"));
    return text.remove(parola);
}

// Runs any report option from its table row: creates the component by class name, builds the
// arguments and calls the method by name. A code without a row does nothing. Exceptions from any
// of these steps go up to the dispatcher.
void raport(frmBackground &, const QString &cod)
{
    const OptiuneRaport *o = optiuneRaport(cod);
    if (!o)
        return;
    // The instance is released when this returns, whether the call succeeded or not.
    std::unique_ptr<platform::reports::ReportComponent> componenta =
        platform::reports::ReportFactory::standard().create(QLatin1String(o->clasa));
    // Built after the component exists, so a class that cannot be created fails before list M
    // queries the catalogue for the registered name.
    QVariantList argumente = argumenteRaport(*o);
    componenta->call(QLatin1String(o->metoda), argumente);
}

}  // namespace

QString numeListaSetari(const QString &cod)
{
    // Whole codes are compared, not prefixes: "424" gives "Salarii", while "42" matches no row and
    // gives an empty string.
    for (const auto &[c, lista] : ListeSetari) {
        if (cod == QLatin1String(c))
            return QLatin1String(lista);
    }
    return {};
}

const QList<OptiuneRaport> &optiuniRaport()
{
    // Built once, on the first call, and kept until the program ends, so pointers to its rows stay
    // valid. Sales and purchase options often share a class and differ by the literal: 2312 passes
    // "Clienti" and 2412 "Furnizori", 2311 passes false and 2411 true. A row whose list contains t
    // must carry a literal, otherwise an invalid value is passed in its place.
    static const QList<OptiuneRaport> optiuni = {
        {"211", "RaportExtrasAnalitic", "Apel", 'A', {}},
        {"212", "RaportVerificareSolduri", "Apel", 'A', {}},
        {"213", "RaportSahGeneral", "Apel", 'A', {}},
        {"2141", "RaportCronologic", "Apel", 'L', {}},
        {"2142", "RaportCronologicAgregat", "Apel", 'A', {}},
        {"2151", "RaportImobilizari", "Apel", 'A', {}},
        {"2152", "RaportImobilizariNumarare", "Apel", 'A', {}},
        {"2153", "RaportGraficUzura", "Apel", 'A', {}},
        {"2154", "RaportImobilizariOperatii", "Apel", 'A', {}},
        {"2161", "RaportRetineriFiscale", "Apel", 'D', {}},
        {"2162", "RaportDependenti", "Apel", 'D', {}},
        {"2163", "RaportAngajati", "Apel", 'D', {}},
        {"2164", "RaportTaloaneSalariu", "Apel", 'D', {}},
        {"2165", "RaportBorderouSalarii", "Apel", 'M', {}},
        {"218", "RaportSituatiiFinanciare", "Apel", 'N', text("Bilant")},
        {"221", "RaportNomenclatorProduse", "Incarca", 'A', {}},
        {"222", "RaportPropunereComerciala", "Apel", 'A', {}},
        {"223", "RaportIstoricArticol", "Apel", 'O', {}},
        {"224", "RaportDisponibil", "Apel", 'A', {}},
        {"225", "RaportDisponibilGrupat", "Apel", 'A', {}},
        {"226", "RaportDisponibilIstoric", "Apel", 'A', {}},
        {"2311", "RaportSolduriParteneri", "Incarca", 'F', false},
        {"2312", "RaportSolduriDetaliate", "Incarca", 'B', text("Clienti")},
        {"2313", "RaportScadenteDepasite", "Incarca", 'B', text("Clienti")},
        {"2314", "RaportVechimeDatorii", "Incarca", 'B', text("Clienti")},
        {"2315", "RaportVechimeDatoriiTotal", "Incarca", 'B', text("Clienti")},
        {"2316", "RaportFluxParteneri", "Incarca", 'B', text("Clienti")},
        {"232", "RaportIstoricPartener", "Apel", 'E', text("Cartela Client")},
        {"233", "RaportComertExterior", "Incarca", 'B', text("Export")},
        {"234", "RaportComercial", "Incarca", 'B', text("Vanzari")},
        {"235", "RaportDesfasuratorLivrari", "Incarca", 'P', {}},
        {"236", "RaportMarjaArticole", "Incarca", 'C', {}},
        {"237", "RaportEsalonarePerioade", "Incarca", 'B', text("Vanzari")},
        {"238", "RaportPortofoliuCereri", "Incarca", 'B', text("Vanzari")},
        {"239", "RaportNomenclatorParteneri", "Apel", 'E', text("Lista Clienti")},
        {"2411", "RaportSolduriParteneri", "Incarca", 'F', true},
        {"2412", "RaportSolduriDetaliate", "Incarca", 'B', text("Furnizori")},
        {"2413", "RaportScadenteDepasite", "Incarca", 'B', text("Furnizori")},
        {"2414", "RaportVechimeDatorii", "Incarca", 'B', text("Furnizori")},
        {"2415", "RaportVechimeDatoriiTotal", "Incarca", 'B', text("Furnizori")},
        {"2416", "RaportFluxParteneri", "Incarca", 'B', text("Furnizori")},
        {"242", "RaportIstoricPartener", "Apel", 'E', text("Cartela Furnizor")},
        {"243", "RaportComertExterior", "Incarca", 'B', text("Import")},
        {"244", "RaportComercial", "Incarca", 'B', text("Achizitii")},
        {"245", "RaportReceptiiPerioada", "Incarca", 'C', {}},
        {"246", "RaportMarfaDepozitata", "Apel", 'A', {}},
        {"247", "RaportEsalonarePerioade", "Incarca", 'B', text("Achizitii")},
        {"248", "RaportPortofoliuCereri", "Incarca", 'B', text("Achizitii")},
        {"249", "RaportNomenclatorParteneri", "Apel", 'E', text("Liste furnizori")},
        {"251", "RaportNumaratoarePerioada", "Incarca", 'C', {}},
        {"252", "RaportMutariDepozite", "Incarca", 'Q', {}},
        {"253", "RaportMiscariDiverse", "Incarca", 'H', text("Intrari")},
        {"254", "RaportMiscariDiverse", "Incarca", 'H', text("Iesiri")},
        {"255", "RaportAjustariSolduri", "Incarca", 'B', text("Corectii Clienti")},
        {"256", "RaportAjustariSolduri", "Incarca", 'B', text("Corectii Furnizori")},
        {"261", "RaportTrezorerie", "Apel", 'G', true},
        {"262", "RaportTrezorerie", "Apel", 'G', false},
        {"263", "RaportDecontari", "Incarca", 'B', text("Incasari")},
        {"264", "RaportDecontari", "Incarca", 'B', text("Plati")},
        {"271", "RaportFabricatieRealizata", "Incarca", 'A', {}},
        {"272", "RaportIncarcareUtilaje", "Apel", 'A', {}},
        {"273", "RaportArboreComenzi", "Incarca", 'R', {}},
        {"274", "RaportCheltuieliUtilaje", "Apel", 'A', {}},
        {"275", "RaportStadiuComenzi", "Incarca", 'A', {}},
        {"281", "RaportRepartizareVenituri", "Incarca", 'C', {}},
        {"282", "RaportControlAlocari", "Incarca", 'C', {}},
        {"29", "RaportFormulareLibere", "AvizView", 'S', {}},
        {"3312", "RaportScadereGestiune", "DescarcaPUMP", 'K', {}},
        {"3313", "RaportRulajStocuri", "Apel", 'A', {}},
        {"3321", "RaportEvidentaTva", "Apel", 'I', text("Jurnal Cumparari")},
        {"3322", "RaportEvidentaTva", "Apel", 'I', text("Jurnal Vanzari")},
        {"3323", "RaportEvidentaDecontari", "DescarcaPUMP", 'J', text("Jurnal Plati")},
        {"3324", "RaportEvidentaDecontari", "DescarcaPUMP", 'J', text("Jurnal Incasari")},
    };
    return optiuni;
}

const OptiuneRaport *optiuneRaport(const QString &cod)
{
    // Taken by reference on purpose: the address returned is that of the row in the static list. A
    // copy here would leave the caller with a pointer to a dead local. The caller does not own the
    // row.
    for (const OptiuneRaport &o : optiuniRaport()) {
        if (cod == QLatin1String(o.cod))
            return &o;
    }
    return nullptr;
}

QVariantList argumenteRaport(const OptiuneRaport &o)
{
    aMdiAlba &main = aMdiAlba::instance();
    const auto &s = ModulSubrutine::Sesiune();
    QVariantList argumente;
    // A letter absent from the table gives a null pointer, which ends the loop at once with no
    // arguments. For 211, list A is "cdpi": connection, working date, database prefix, company id.
    for (const char *a = listeArgumente().value(o.lista); a && *a; ++a) {
        switch (*a) {
        case 'c': argumente << platform::reports::argumentLegatura(&main.Legatura()); break;
        case 's': argumente << faraParola(main.Legatura().ConnectionString()); break;
        case 'd': argumente << s.DataLucru; break;
        // The prefix is made from the main window's caption, so the caption has to remain the bare
        // company name. With the caption "Firma" and the year 2024 it is "Firma_2024.dbo.", ready
        // to be put before a table name.
        case 'p':
            argumente << main.Caption() + QStringLiteral("_") + QString::number(s.AnLucru) + QStringLiteral(".dbo.");
            break;
        case 'i': argumente << int(s.IdSocietate); break;
        case 'n': argumente << main.Caption(); break;
        case 'f': argumente << platform::os::programFolder(); break;
        case 't': argumente << o.literal; break;
        // Holds the place of an argument that is not given. In list E, "tcdpooif", the two omitted
        // entries keep the company id in seventh place; leaving them out would shift it to fifth.
        case 'o': argumente << QVariant::fromValue(platform::reports::Omitted{}); break;
        case 'r': {
            // The company's registered name, from the catalogue the connection has attached.
            auto rs = main.Legatura().Execute(QStringLiteral("SELECT DenumireS FROM AdmTessel.Societati WHERE ID = ?"),
                                              {int(s.IdSocietate)});
            // Tested before the field is read, since an id without a catalogue row leaves no
            // current record. The exception leaves before the report's method is called.
            if (rs->Eof())
                throw platform::Eroare(platform::err::FaraInregistrareCurenta,
                                       QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."),
                                       QStringLiteral("ExecutaOptiunea"));
            argumente << rs->Fields(0).Value();
            break;
        }
        // A letter without a case adds nothing, so the arguments after it would each move up one
        // place. A new letter in the lists needs its case here.
        default: break;
        }
    }
    return argumente;
}

void inregistreazaActiunileOptiunilor()
{
    // The name must be the one deschideExecutorProceduri asks the factory for, and the creator
    // must be set before the first special operation is chosen.
    platform::components::ComponentFactory::instance().setCreator(QStringLiteral("ExecutorProceduri"),
                                                                  [] { return new ExecutorProceduri; });
    // The codes are taken from the table itself, so a new row there is bound without a change
    // here. Code 421 has no row because it opens another editor, and it is bound separately below.
    for (const auto &[cod, lista] : ListeSetari) {
        (void)lista;
        inregistreazaActiuneOptiune(QLatin1String(cod), deschideEditorSetari);
    }
    inregistreazaActiuneOptiune(QStringLiteral("421"), deschideEditorSabloane);
    // Listed by hand rather than read from OperatiiSpeciale, because 3311 has no row there. A new
    // operation needs both a row in that table and its code here.
    for (const char *cod : {"31", "32", "3311", "333", "334"})
        inregistreazaActiuneOptiune(QLatin1String(cod), deschideExecutorProceduri);
    inregistreazaActiuneOptiune(QStringLiteral("51"), deschideFereastraInstrumente);
    inregistreazaActiuneOptiune(QStringLiteral("34"), diferenteCurs);
    inregistreazaActiuneOptiune(QStringLiteral("351"), recalculeazaStocuri);
    inregistreazaActiuneOptiune(QStringLiteral("352"), recalculeazaStocuri);
    inregistreazaActiuneOptiune(QStringLiteral("52"), schimbaSocietatea);
    for (const OptiuneRaport &o : optiuniRaport())
        inregistreazaActiuneOptiune(QLatin1String(o.cod), raport);
    platform::reports::registerMenuReports();
}

}  // namespace menu
