#include "platform/os/files.h"

#include <QFile>
#include <QSaveFile>

namespace platform::os {

std::optional<QString> readTextFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

bool writeTextFile(const QString &path, const QStringList &lines, Encoding encoding, LineEnd lineEnd) {
    const QString end = lineEnd == LineEnd::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString &line : lines)
        text += line + end;
    QByteArray bytes;
    if (encoding == Encoding::Utf8) {
        bytes = text.toUtf8();
    } else {
        bytes.reserve(text.size());
        for (QChar c : text)
            bytes.append(c.unicode() < 128 ? char(c.unicode()) : '?');
    }
    // Written aside and renamed, so a reader never sees half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(bytes) == bytes.size() && file.commit();
}

bool deleteFile(const QString &path) { return !QFile::exists(path) || QFile::remove(path); }

std::optional<QString> readConfigValue(const QString &path) {
    std::optional<QString> text = readTextFile(path);
    if (!text)
        return std::nullopt;
    // The first line only: a second line (an editor's or a hand's addition) is never glued to
    // the server name.
    const qsizetype end = text->indexOf(QLatin1Char('\n'));
    QString first = end < 0 ? *text : text->left(end);
    return first.remove(QLatin1Char('\r')).trimmed();
}

bool writeConfigValue(const QString &path, const QString &value) {
    return writeTextFile(path, {value.trimmed()}, Encoding::Utf8, LineEnd::CrLf);
}

}  // namespace platform::os
