#include "ExternalTool.h"

#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// A word the shell takes as it is: in single quotes, each quote closed,
// escaped and opened again.
std::string Quoted(const std::string& Word) {
  std::string Text = "'";
  for (const char Letter : Word) Text += Letter == '\'' ? std::string("'\\''") : std::string(1, Letter);
  return Text + "'";
}

}  // namespace

void RunTool(const std::string& Program, const std::vector<std::string>& Arguments) {
  std::string Command = Quoted(Program);
  for (const std::string& Argument : Arguments) Command += " " + Quoted(Argument);
  const int Status = std::system((Command + " </dev/null >&2").c_str());
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
    throw std::runtime_error("failed: " + Command);
}
