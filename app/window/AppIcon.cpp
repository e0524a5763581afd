/*
 * Gathers six square resource pictures, 16 to 256 pixels, into one icon.
 */
#include "app/window/AppIcon.h"

#include <QString>

QIcon AppIcon() {
  QIcon Icon;
  for (const int Size : {16, 32, 48, 64, 128, 256})
    Icon.addFile(QString(":/icons/%1x%1/korvane.png").arg(Size), QSize(Size, Size));
  return Icon;
}
