#include "server/numeutilizator.h"

#include "platform/os/eroare.h"

namespace server {

QString formaNumelui(const QString &nume)
{
    return nume.trimmed().normalized(QString::NormalizationForm_C).toCaseFolded();
}

bool acelasiNume(const QString &a, const QString &b)
{
    return formaNumelui(a) == formaNumelui(b);
}

std::optional<QString> numeStocat(const QStringList &stocate, const QString &tastat)
{
    const QString exact = tastat.trimmed();
    if (stocate.contains(exact))
        return exact;
    const QString forma = formaNumelui(tastat);
    for (const QString &nume : stocate)
        if (formaNumelui(nume) == forma)
            return nume;
    return std::nullopt;
}

void verificaNumeNou(const QString &nume)
{
    const auto refuza = [](const QString &text) {
        throw platform::Eroare(platform::err::ArgumentGresit, text, QStringLiteral("server"));
    };
    const QString n = nume.trimmed();
    if (n.isEmpty())
        refuza(QStringLiteral("Numele utilizatorului lipseste"));
    if (n.size() > LungimeMaximaNume)
        refuza(QStringLiteral("Numele utilizatorului este prea lung (cel mult %1 caractere)").arg(LungimeMaximaNume));
    for (const QChar c : n)
        if (c.category() == QChar::Other_Control)
            refuza(QStringLiteral("Numele utilizatorului nu poate contine caractere de control"));
}

}  // namespace server
