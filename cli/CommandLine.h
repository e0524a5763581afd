#pragma once
// What korvane-decode and korvane-encode share: how they answer a wrong
// command line and how they name a failure.
#include <exception>
#include <string>

// "PROGRAM: PROBLEM" and a pointer to --help on standard error; exit status 2.
[[noreturn]] void UsageError(const char* Program, const std::string& Problem);

// "PROGRAM: SUBJECT: MESSAGE" on standard error; returns exit status 1.
int ReportFailure(const char* Program, const std::string& Subject, const std::exception& Error);

// Answers --help with Usage and --version with the program's name and
// version, and exits; returns for any other argument.
void AnswerHelpOrVersion(const std::string& Arg, const char* Program, const char* Usage);

// The value that follows option Args[At], advancing At; a usage error when
// there is none.
std::string OptionValue(const char* Program, int ArgCount, char** Args, int& At);
