// For tests that start the built program itself: the program beside the
// test program, started with its own arguments and environment, waited for
// within a bound, and the processor time a process has used.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// Runs a command through the shell and gives its standard output; *status
// gets its exit status.
std::string RunCommand(const std::string& command, int* status = nullptr);
// The program "zelkovar" in the folder of the running test program.
std::string ProgramPath();
// Starts the program with the arguments, in this process's environment
// with the settings "NAME=value" put in, its standard error written to the
// file errorsTo when one is named; its process id, or -1.
pid_t SpawnProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& settings,
                   const std::string& errorsTo = "");
// The same for another program, named by its path: it too is killed when
// this process ends, and by EndProgramsLeftRunning.
pid_t SpawnTiedProcess(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& settings, const std::string& errorsTo = "");
// Kills the programs started that have not been waited for, and waits for
// them: what a test leaves running ends with it.
void EndProgramsLeftRunning();
// The exit status once the process ends; -1 when it ends by a signal or
// has not ended within the bound, when it is killed.
int WaitForExit(pid_t pid, int boundSeconds);
// The processor time the process has used so far, in clock ticks of
// /proc/<pid>/stat (user and system); -1 when it cannot be read.
int64_t ProcessorTicks(pid_t pid);
// The settings that give a started program the home folder and a private
// runtime folder of its own, without a display: HOME, XDG_DATA_HOME and
// XDG_CONFIG_HOME in home, XDG_RUNTIME_DIR in runtime (both made already),
// and the headless back end.
std::vector<std::string> HeadlessSettings(const std::string& home, const std::string& runtime);
