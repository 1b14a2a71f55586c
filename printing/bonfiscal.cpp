/*
 * Builds a fiscal receipt as text rows, writes rows to a file and starts the cash register
 * program. The three steps are separate functions, and the rows liniiBon returns are in the form
 * scrieBon takes. Each reports a refusal through its result, and the first two can also fill a
 * message for the user.
 */
#include "printing/bonfiscal.h"

#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/os/vbruntime.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <limits>

namespace printing {

namespace {

bool in32Biti(double x)
{
    return std::isfinite(x) && x >= double(std::numeric_limits<qint32>::min()) &&
           x <= double(std::numeric_limits<qint32>::max());
}

}  // namespace

std::optional<QStringList> liniiBon(const QList<LinieBon> &linii,
                                    const std::function<QString(const QString &)> &textBon, QString *mesaj)
{
    using platform::os::roundVB;
    QStringList r{QStringLiteral("1")};
    qint32 total = 0;
    for (const LinieBon &l : linii) {
        // A line that carries text gives no row and adds nothing to the total.
        if (!l.text.isEmpty())
            continue;
        const double p = roundVB(((1 - l.discount / 100) * l.pret) * (l.tva / 100 + 1), 0);
        // The total is rounded after each line, so it stays whole: a unit price of 101 times 2.25
        // is 227.25 and adds 227.
        const double t = roundVB(p * l.cantitate + total, 0);
        // All three are checked before the casts below, as converting an out-of-range or
        // non-finite double to qint32 is undefined.
        if (!in32Biti(p) || !in32Biti(p * l.cantitate) || !in32Biti(t)) {
            if (mesaj)
                *mesaj = QStringLiteral("Bonul fiscal nu poate fi scris: pretul produsului %1 sau totalul bonului "
                                        "depaseste valoarea maxima a casei de marcat.")
                             .arg(l.codProdus);
            return std::nullopt;
        }
        const qint32 pret = qint32(p);
        total = qint32(t);
        const QString text = textBon ? textBon(l.codProdus).left(12) : QString();
        r << QStringLiteral("S;") + text + QStringLiteral("_;") + QString::number(pret) + QStringLiteral(";") +
                 platform::os::cstrVB(l.cantitate) + QStringLiteral(";01;");
    }
    r << QStringLiteral("T;") + QString::number(total) + QStringLiteral(";CASH;;;;;;;;;;;");
    return r;
}

bool scrieBon(const QString &cale, const QStringList &linii, QString *mesaj)
{
    const QFileInfo fisier(cale);
    if (!fisier.absoluteDir().exists() ||
        !platform::os::writeTextFile(cale, linii, platform::os::Encoding::SingleByte, platform::os::LineEnd::CrLf)) {
        if (mesaj)
            *mesaj = QStringLiteral("Fisierul bonului fiscal %1 nu poate fi scris. Verificati folderul din setari.").arg(cale);
        return false;
    }
    return true;
}

bool pornesteProgramCasa(const QString &caleProgram, const QString &numeProgram, const QStringList &permise)
{
    const QString nume = numeProgram.trimmed();
    // A bare file name is required, so that the folder comes from caleProgram alone.
    if (nume.isEmpty() || nume.contains(QLatin1Char('/')) || nume.contains(QLatin1Char('\\')))
        return false;
    const QString program = QDir(caleProgram.trimmed()).filePath(nume);
    // Both sides of the comparison below go through absoluteFilePath, so they have the same form;
    // symbolic links are not followed.
    const QString canonic = QFileInfo(program).absoluteFilePath();
    bool permis = false;
    // Only full paths count: a relative entry would name whatever program sits under the folder
    // the client happened to be started from.
    for (const QString &p : permise)
        if (QDir::isAbsolutePath(p.trimmed()) && QFileInfo(p.trimmed()).absoluteFilePath() == canonic)
            permis = true;
    if (!permis || !QFileInfo(canonic).isExecutable())
        return false;
    // Reached only when the path is on the list and executable; true means the start was asked
    // for, and its outcome is not looked at here.
    platform::os::startProgram(canonic, QFileInfo(canonic).absolutePath());
    return true;
}

}  // namespace printing
