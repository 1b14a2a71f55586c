#pragma once
// Small text files the client reads and writes itself: the configuration file tessel.ini (the
// server name) and the receipt file handed to the cash-register program.
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::os {

enum class Encoding {
    Utf8,
    SingleByte,   // one byte per character; a character outside ASCII is written as "?"
};
enum class LineEnd { CrLf, Lf };

// The whole file as text (UTF-8), or nothing when it cannot be read.
std::optional<QString> readTextFile(const QString &path);

// Creates or replaces the file with the lines, each followed by the line end.
bool writeTextFile(const QString &path, const QStringList &lines, Encoding encoding = Encoding::Utf8,
                   LineEnd lineEnd = LineEnd::CrLf);

// True when the file is gone afterwards (a missing file counts as deleted).
bool deleteFile(const QString &path);

// tessel.ini: the value is the first line, its line end removed and surrounding blanks
// trimmed (what follows it is ignored); it is written as the trimmed value followed by CR LF,
// nothing else.
std::optional<QString> readConfigValue(const QString &path);
bool writeConfigValue(const QString &path, const QString &value);

}  // namespace platform::os
