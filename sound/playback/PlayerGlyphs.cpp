/*
 * Paints a button's picture from filled triangles and bars placed by column on one small grid.
 * DrawPlayerGlyph sets the brush and the grid's origin, and the helpers draw with the painter
 * state they find.
 */
#include "sound/playback/PlayerGlyphs.h"

#include <QPainter>
#include <QPolygon>

namespace {

// Glyphs are laid out on a 9 x 9 grid centred in the button, so they keep
// their shape on any button size.
constexpr int GlyphSize = 9;

void Triangle(QPainter& Painter, QPoint Origin, bool PointsRight, int Left, int Width) {
  // Play passes Left 2 and Width 5: base at column 2, tip at column 7, row 4. Prev's triangle has
  // its tip at 3 and its base at 8.
  const int Tip = PointsRight ? Left + Width : Left;
  const int Base = PointsRight ? Left : Left + Width;
  const QPolygon Shape({Origin + QPoint(Base, 0), Origin + QPoint(Tip, GlyphSize / 2),
                        Origin + QPoint(Base, GlyphSize - 1)});
  Painter.drawPolygon(Shape);
}

void Bar(QPainter& Painter, QPoint Origin, int Left, int Width) {
  Painter.drawRect(QRect(Origin + QPoint(Left, 0), QSize(Width, GlyphSize)));
}

}  // namespace

void DrawPlayerGlyph(QPainter& Painter, TPlayerButton Button, const QRect& Area,
                     const QColor& Colour) {
  Painter.save();
  // An outline would make the shapes larger than the grid columns they are given.
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(Colour);
  const QPoint Origin = Area.center() - QPoint(GlyphSize / 2, GlyphSize / 2);
  switch (Button) {
    case TPlayerButton::Play:
      Triangle(Painter, Origin, true, 2, 5);
      break;
    case TPlayerButton::Pause:
      Bar(Painter, Origin, 1, 3);
      Bar(Painter, Origin, 5, 3);
      break;
    case TPlayerButton::Prev:
      Bar(Painter, Origin, 1, 2);
      Triangle(Painter, Origin, false, 3, 5);
      break;
  }
  Painter.restore();
}
