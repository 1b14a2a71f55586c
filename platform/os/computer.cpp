#include "platform/os/computer.h"

#include <QDir>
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
}  // namespace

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
