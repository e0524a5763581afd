/*
 * Prints the answers that the command-line programs share. Usage errors, help and version end the
 * process here, while ReportFailure only returns 1 for the caller to pass on.
 */
#include "cli/CommandLine.h"

#include <cstdlib>
#include <iostream>

void UsageError(const char* Program, const std::string& Problem) {
  std::cerr << Program << ": " << Problem << "\nTry '" << Program << " --help'.\n";
  std::exit(2);
}

int ReportFailure(const char* Program, const std::string& Subject, const std::exception& Error) {
  std::cerr << Program << ": " << Subject << ": " << Error.what() << "\n";
  return 1;
}

std::string OptionValue(const char* Program, int ArgCount, char** Args, int& At) {
  if (At + 1 >= ArgCount)
    UsageError(Program, "option '" + std::string(Args[At]) + "' needs a value");
  // At is left on the value, so the caller's loop steps past it.
  return Args[++At];
}

void AnswerHelpOrVersion(const std::string& Arg, const char* Program, const char* Usage) {
  if (Arg == "--help") {
    std::cout << Usage;
    std::exit(0);
  }
  if (Arg == "--version") {
    std::cout << Program << " " << KORVANE_VERSION << "\n";
    std::exit(0);
  }
}
