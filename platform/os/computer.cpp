#include "platform/os/computer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <memory>
#include <optional>

namespace platform::os {

namespace {
constexpr int LungimeNumeCalculator = 50;

InstanceCheck &instanceCheck() {
    static InstanceCheck check;
    return check;
}

bool lockFileTaken() {
    // One answer per process: the lock is held until the process ends.
    static std::optional<bool> answer;
    if (answer)
        return *answer;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // The lock is per computer name, so a test that plays two computers on one host (through
    // VELMORA_COMPUTER) can start two clients.
    QString name = computerName();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    static std::unique_ptr<QLockFile> lock;
    lock = std::make_unique<QLockFile>(folder + QStringLiteral("/velmora-") + name + QStringLiteral(".lock"));
    // A running instance holds its lock however old it is; only a lock whose process is gone
    // counts as stale (QLockFile checks the process id).
    lock->setStaleLockTime(0);
    answer = !lock->tryLock(0);
    return *answer;
}
// The start time of a process of this machine, in clock ticks since boot (the 22nd field of
// /proc/<pid>/stat), or an empty text when no such process runs.
QString processStart(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // The command name (field 2) is in parentheses and may hold blanks: count after its end.
    const qsizetype end = text.lastIndexOf(')');
    if (end < 0)
        return {};
    const QList<QByteArray> fields = text.mid(end + 2).split(' ');
    // Fields 3.. follow the name; the start time is field 22, the 20th of these.
    return fields.size() > 19 ? QString::fromLatin1(fields.at(19)) : QString();
}

QString machineId() { return QString::fromLatin1(QSysInfo::machineUniqueId()); }
QString bootId() { return QString::fromLatin1(QSysInfo::bootUniqueId()); }

QString &instanceOverride() {
    static QString instance;
    return instance;
}
}  // namespace

QString programInstance() {
    if (!instanceOverride().isEmpty())
        return instanceOverride();
    static const QString own = [] {
        const qint64 pid = QCoreApplication::applicationPid();
        return QStringLiteral("%1/%2/%3/%4").arg(machineId(), bootId()).arg(pid).arg(processStart(pid));
    }();
    return own;
}

void setProgramInstance(const QString &instance) { instanceOverride() = instance; }

bool programEnded(const QString &instance) {
    const QStringList parts = instance.split(QLatin1Char('/'));
    if (parts.size() != 4 || parts.at(0).isEmpty() || parts.at(0) != machineId())
        return false;
    if (parts.at(1) != bootId())
        return true;   // the machine has started again since
    bool ok = false;
    const qint64 pid = parts.at(2).toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    // Gone, or its id taken since by another process (which started at another time).
    return processStart(pid) != parts.at(3);
}

QString computerName() {
    QString name = qEnvironmentVariable("VELMORA_COMPUTER");
    if (name.isEmpty())
        name = QSysInfo::machineHostName();
    return name.left(LungimeNumeCalculator);
}

bool anotherInstanceRunning() {
    if (instanceCheck())
        return instanceCheck()();
    return lockFileTaken();
}

InstanceCheck setInstanceCheck(InstanceCheck check) {
    return std::exchange(instanceCheck(), std::move(check));
}

}  // namespace platform::os
