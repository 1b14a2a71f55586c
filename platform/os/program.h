#pragma once
// The program itself: the folder it runs from, ending it at once, and starting another program.
// Each call goes through a replaceable hook so tests can see it without it happening.
#include <QString>
#include <functional>

namespace platform::os {

// The folder of the executable, without a trailing separator (tessel.ini and the report files
// live beside the program). setProgramFolder overrides it; an empty text puts the real one back.
QString programFolder();
void setProgramFolder(const QString &folder);

// Ends the process at once, releasing nothing (the system's `End`). Tests replace the hook with
// one that records the call and throws, so a scenario can assert that the program would end.
void endProgram();
using EndProgramHook = std::function<void()>;
EndProgramHook setEndProgramHook(EndProgramHook hook);   // empty = the real end; returns the previous

// Starts `program` in `workingFolder` and returns at once; the result is not waited for.
void startProgram(const QString &program, const QString &workingFolder);
using StartProgramHook = std::function<void(const QString &program, const QString &workingFolder)>;
StartProgramHook setStartProgramHook(StartProgramHook hook);

}  // namespace platform::os
