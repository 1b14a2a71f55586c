#pragma once
// Who and where this client is: the computer's name (the client's identity on the server and in
// every lock row) and the single-instance test of the main window.
#include <QString>
#include <functional>

namespace platform::os {

// The host name, at most 50 characters (the server's computer-name columns are 50 wide).
// The environment variable VELMORA_COMPUTER overrides it, so two processes on one host can act
// as two computers (locks, heartbeats).
QString computerName();

// True when another copy of the program already runs on this computer. The first call takes a
// lock file in the user's runtime folder and holds it for the life of the process; a lock left
// by a process that died is taken over. Later calls give the first answer again.
bool anotherInstanceRunning();

// Test seam: answers anotherInstanceRunning() instead of the lock file; an empty function puts
// the lock file back. Returns the previous answerer.
using InstanceCheck = std::function<bool()>;
InstanceCheck setInstanceCheck(InstanceCheck check);

// This running program's id, as the server records it beside the computer's name in its
// heartbeat: "<machine>/<boot>/<process id>/<process start>". No other program, on this machine or
// another, and no later run of this one, has the same id.
QString programInstance();
// Test seam: the id programInstance() answers, so that two connections of one process act as
// two programs; an empty text puts the process's own id back.
void setProgramInstance(const QString &instance);

// Whether the program `instance` names is known to have ended: it ran on this machine and the
// machine has started again since, or its process is gone. False for a program of another
// machine, whose end only the age of its heartbeat can tell, and for an id that cannot be read.
bool programEnded(const QString &instance);

}  // namespace platform::os
