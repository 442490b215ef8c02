#pragma once

class QPainter;
class QSizeF;

// The calibration pattern of the output: on black, a grid of tenths, both diagonals, a centre
// circle, a red frame at the very edge, a green safe frame 5 % of the width in, and two labels.
// It draws to whatever size it is given.
namespace CorvanelTestPattern {

void paint(QPainter& painter, const QSizeF& size);

} // namespace CorvanelTestPattern
