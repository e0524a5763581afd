#pragma once
// Running one of the project's programs as a script would, in a folder.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

struct TProgramRun {
  int Status = -1;     // the exit status, or -1 when the program did not exit
  std::string Output;  // standard output
  std::string Errors;  // standard error
};

// Runs Program with Arguments (shell words) in Folder. What it prints is
// kept beside the folder, so the folder holds only what the program made.
inline TProgramRun RunProgram(const std::filesystem::path& Folder, const std::string& Program,
                              const std::string& Arguments) {
  const std::string Out = Folder.string() + ".out";
  const std::string Err = Folder.string() + ".err";
  const std::string Command = "cd '" + Folder.string() + "' && '" + Program + "' " + Arguments +
                              " >'" + Out + "' 2>'" + Err + "'";
  const int Raw = std::system(Command.c_str());
  TProgramRun Run;
  Run.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
  Run.Output = ReadFileText(Out);
  Run.Errors = ReadFileText(Err);
  std::filesystem::remove(Out);
  std::filesystem::remove(Err);
  return Run;
}
