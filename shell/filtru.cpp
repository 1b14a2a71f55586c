#include "shell/filtru.h"

namespace shell {

QString TiparFiltru(const QString &text) {
    if (text.trimmed().isEmpty())
        return QStringLiteral("%");
    QString tipar = text;
    return tipar.replace(QLatin1Char('/'), QLatin1Char('%'));
}

}  // namespace shell
