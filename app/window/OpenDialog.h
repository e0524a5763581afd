#pragma once
// The open-file dialog: a filter of one entry, a typed name of a file that
// does not exist let through, the last chosen name kept for the next showing.
// A confirmed choice makes the chosen file's folder the current folder, as
// the platform's dialog does; the run itself never sets the folder.
#include <string>

class QWidget;

class TOpenDialog {
 public:
  explicit TOpenDialog(QWidget* Owner) : FOwner(Owner) {}

  // "Name|pattern" as the filter, patterns apart by ';'; shown as
  // "Name (pattern pattern)".
  void SetFilter(const std::string& Filter) { FFilter = Filter; }

  // Shows the dialog modally. True when a file was chosen; false when it was
  // cancelled, which changes nothing.
  bool Execute();

  // What a confirmed choice of Path does, without showing the dialog: the
  // name kept as a full path, its folder made the current folder. The
  // window's other ways in (the picture named at start, a dropped file) go
  // through here so that they run exactly as a choice in the dialog would.
  void Choose(const std::string& Path);

  // The full path of the last chosen file.
  const std::string& FileName() const { return FFileName; }

 private:
  QWidget* FOwner;
  std::string FFilter;
  std::string FFileName;
};
