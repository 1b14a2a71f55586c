// A typed cell committed: a text, a currency, a lookup condition for a product code or name,
// or a number (read in the grid's own grouped form, refused aloud when it is none, and refused
// when negative where the document takes no negative value).
#include "platform/linegrids/grilaliniibaza.h"

#include "platform/controls/sumatext.h"
#include "platform/forms/msgbox.h"
#include "platform/linegrids/grilaliniibaza_model.h"
#include "platform/os/numar.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace platform::linegrids {

using detail::egale;

namespace {

// A typed cell: empty is 0; otherwise the one number reader, with the grid's own grouped form
// ("1,234.50") read back too.
bool citesteNumar(const QString &text, double &valoare)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    if (t.isEmpty()) {
        valoare = 0;
        return true;
    }
    const std::optional<double> citit = platform::os::citesteNumar(t, true);
    valoare = citit.value_or(0.0);
    return citit.has_value();
}

}  // namespace

QString GrilaLiniiBaza::conditieProdus(const QString &coloana, const QString &tastat)
{
    if (tastat.contains(QLatin1Char('\'')) || tastat.contains(QLatin1Char(';')))
        return {};
    QString model = tastat;
    model.replace(QLatin1Char('/'), QLatin1Char('%'));
    return QStringLiteral("%1 LIKE '%2%'").arg(coloana, model);
}

bool GrilaLiniiBaza::DesparteConditia(const QString &Filtru, QString &coloana, QString &model)
{
    // Product columns, and the code and name columns of the grids whose lookups name another
    // table's columns (the production operations).
    static const QRegularExpression forma(
        QStringLiteral("^\\s*\\[(Cod Produs|Denumire Produs|Cod|Denumire)\\]\\s+LIKE\\s+'([^']*)'\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = forma.match(Filtru);
    if (!m.hasMatch())
        return false;
    static const QStringList coloane{QStringLiteral("[Cod Produs]"), QStringLiteral("[Denumire Produs]"),
                                     QStringLiteral("[Cod]"), QStringLiteral("[Denumire]")};
    for (const QString &c : coloane)
        if (c.compare(u'[' + m.captured(1) + u']', Qt::CaseInsensitive) == 0)
            coloana = c;
    model = m.captured(2);
    return true;
}
bool GrilaLiniiBaza::comite()
{
    RandDocument *rand = randCurent();
    if (!rand || coloana_ >= NumarColoane())
        return true;
    const QString text = editor_->text();
    if (!editabila(linie_, coloana_)) {
        editor_->setText(textCelula(*rand, coloana_));
        return true;
    }
    const Camp camp = coloane_[coloana_].camp;
    if (linieDeText(*rand) || linieTextInLucru_ == rand->Crt()) {
        const QString nou = text.trimmed();
        if (nou != rand->Text()) {
            rand->setText(nou);
            rand->setFel(100);
            linii_->setModificat(true);
        }
        linieTextInLucru_ = 0;
        reafiseaza();
        return true;
    }
    if (camp == Camp::Denumire && !rand->esteGol() && denumireLibera(*rand)) {
        const QString nou = text.trimmed();
        if (nou != rand->DenumireProdus()) {
            rand->setDenumireProdus(nou);
            linii_->setModificat(true);
        }
        reafiseaza();
        return true;
    }
    if (camp == Camp::Cod || camp == Camp::Denumire) {
        const QString tastat = text.trimmed();
        if (tastat.isEmpty() || tastat == textCelula(*rand, coloana_))
            return true;
        const QString conditie =
            conditieProdus(camp == Camp::Cod ? QStringLiteral("[Cod Produs]") : QStringLiteral("[Denumire Produs]"), tastat);
        if (conditie.isEmpty()) {
            editor_->setText(textCelula(*rand, coloana_));
            return false;
        }
        // The pick comes back through PuneLinie; the grid stays where it is meanwhile.
        cautaProdus(conditie);
        return false;
    }
    if (camp == Camp::Valuta) {
        QString valuta = text.trimmed();
        if (valuta == rand->Text())
            return true;
        if (!acceptaValuta(valuta)) {
            // Refused aloud, as a number that cannot be read: put back without a word, the
            // typed code leaves the user wondering why the line will not take it.
            editor_->setText(rand->Text());
            editor_->selectAll();
            platform::forms::MsgBox(QStringLiteral("Cod valuta incorect!"), 48, QStringLiteral("Valoare Gresita"));
            return false;
        }
        rand->setText(valuta);
        linii_->setModificat(true);
        reafiseaza();
        return true;
    }
    if (camp == Camp::Text) {
        QString nou = text.trimmed();
        if (!normalizeazaText(*rand, nou)) {
            editor_->setText(textCelula(*rand, coloana_));
            editor_->selectAll();
            return false;
        }
        if (nou != rand->Text()) {
            rand->setText(nou);
            linii_->setModificat(true);
            reafiseaza();
            semnaleazaTotaluri();
        }
        return true;
    }
    // A number passed without typing keeps its value: the cell shows it to the column's
    // decimals, and reading that text back cut the rest (a converted price of 1.24748... became
    // 1.2475, and its line's value moved by a cent when the user only pressed Enter on it).
    if (text.trimmed() == textCelula(*rand, coloana_).trimmed())
        return true;
    double valoare = 0;
    if (!citesteNumar(text, valoare)) {
        // Refused aloud: a cell put back without a word leaves the user believing the number
        // was taken (a new line keeps its 0).
        editor_->setText(textCelula(*rand, coloana_));
        editor_->selectAll();
        platform::controls::spuneNumarNecitit();
        return false;
    }
    if (valoare < 0) {
        if (const QString refuz = refuzNegativ(camp); !refuz.isEmpty()) {
            editor_->setText(textCelula(*rand, coloana_));
            editor_->selectAll();
            bool nu = false;
            cereMesaj(refuz, 0, nu);
            return false;
        }
    }
    switch (camp) {
    case Camp::Cantitate:
        if (!egale(valoare, rand->Cantitate()))
            comiteCantitatea(*rand, valoare);
        return true;
    case Camp::Pret:
        if (egale(valoare, rand->Pret()))
            return true;
        rand->setPret(valoare / (linii_->Curs() != 0 ? linii_->Curs() : 1));
        break;
    case Camp::Discount:
        if (egale(valoare, rand->Discount()))
            return true;
        rand->setDiscount(valoare);
        break;
    case Camp::Tva:
        if (egale(valoare, rand->Tva()))
            return true;
        rand->setTva(valoare);
        break;
    case Camp::Accize:
        if (egale(valoare, rand->Accize()))
            return true;
        rand->setAccize(valoare);
        break;
    case Camp::FlagC:
        if ((valoare != 0) == (rand->FlagC() != 0))
            return true;
        rand->setFlagC(valoare != 0 ? 1 : 0);
        break;
    default:
        return true;
    }
    linii_->setModificat(true);
    reafiseaza();
    semnaleazaTotaluri();
    return true;
}

QString GrilaLiniiBaza::refuzNegativPeStoc(Camp camp)
{
    switch (camp) {
    case Camp::Cantitate: return QStringLiteral("Cantitatea nu poate fi negativa !");
    case Camp::Pret: return QStringLiteral("Pretul nu poate fi negativ !");
    default: return {};
    }
}
}  // namespace platform::linegrids
