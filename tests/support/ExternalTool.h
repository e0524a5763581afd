#pragma once
// Running a third-party tool (rsvg-convert, ImageMagick's convert) on files,
// as a user would from a shell.
#include <string>
#include <vector>

// Runs Program with Arguments, each passed as one word; what it says on
// standard error goes to the test's. std::runtime_error naming the command
// when it does not exit with status 0.
void RunTool(const std::string& Program, const std::vector<std::string>& Arguments);
