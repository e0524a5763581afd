// korvane: the window that turns a spiral picture back into sound.
#include <QApplication>
#include <QIcon>

#include "app/window/Unit1.h"

int main(int ArgCount, char** Args) {
  QApplication Application(ArgCount, Args);
  Application.setWindowIcon(QIcon(":/korvane.xpm"));
  TForm1 Form1;
  Form1.show();
  return Application.exec();
}
