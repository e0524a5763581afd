#pragma once
// The pictures on the player's buttons.
#include <QColor>
#include <QRect>

#include "sound/playback/PlayerState.h"

class QPainter;

// Draws the button's glyph centred in Area: a triangle pointing right for
// Play, two bars for Pause, a bar and a triangle pointing left for Prev.
void DrawPlayerGlyph(QPainter& Painter, TPlayerButton Button, const QRect& Area,
                     const QColor& Colour);
