/*
 * Finds the program's folder, ends the process and launches other programs, each behind a static
 * that tests can fill; while it is empty, the real thing happens. The hook setters return the
 * previous hook so that it can be put back.
 */
#include "platform/os/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

namespace platform::os {

namespace {
QString &folderOverride() {
    static QString folder;
    return folder;
}
EndProgramHook &endHook() {
    static EndProgramHook hook;
    return hook;
}
StartProgramHook &startHook() {
    static StartProgramHook hook;
    return hook;
}
QString withoutTrailingSeparator(QString path) {
    // Stopping at one character keeps the root "/" intact, while "/opt/app//" becomes "/opt/app".
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}
}  // namespace

QString programFolder() {
    if (!folderOverride().isEmpty())
        return folderOverride();
    return withoutTrailingSeparator(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

void setProgramFolder(const QString &folder) { folderOverride() = withoutTrailingSeparator(folder); }

void endProgram() {
    if (endHook()) {
        // A hook that returns instead of throwing lets the caller of endProgram() carry on.
        endHook()();
        return;
    }
    // The system's End stops everything where it stands: no unload events, no destructors.
    // Only the standard streams are flushed so the last log lines are kept.
    std::fflush(nullptr);
    std::_Exit(0);
}

EndProgramHook setEndProgramHook(EndProgramHook hook) { return std::exchange(endHook(), std::move(hook)); }

void startProgram(const QString &program, const QString &workingFolder) {
    if (startHook()) {
        startHook()(program, workingFolder);
        return;
    }
    // The empty list passes no arguments; being detached, the new program outlives this one.
    QProcess::startDetached(program, {}, workingFolder);
}

StartProgramHook setStartProgramHook(StartProgramHook hook) {
    return std::exchange(startHook(), std::move(hook));
}

}  // namespace platform::os
