#pragma once
// The program's icon, the same pictures the desktop's icon theme gets, built
// into the program so the window has it wherever the program runs from.
#include <QIcon>

QIcon AppIcon();
