#pragma once
// The pictures of the game form's buttons, drawn in code: the history and setup buttons carry
// 16 x 16 glyphs, each turn button a 23 x 23 small red cube with the layer it turns in yellow.
// The sizes are logical pixels: each picture is drawn at the device pixel ratio it is asked for
// (its pixmap has that ratio), so it is as sharp as text on a high-density screen.
// Greyed images for the disabled state come from MakeDisabledGlyph (platform/ui/speed_button.h).

#include <QPixmap>

constexpr int kGlyphSize = 16;
constexpr int kTurnGlyphSize = 23;

QPixmap HomeGlyph(double ratio = 1.0);     // a bar beside a left-pointing triangle
QPixmap BackGlyph(double ratio = 1.0);     // a left-pointing triangle
QPixmap ForwardGlyph(double ratio = 1.0);  // a right-pointing triangle
QPixmap EndGlyph(double ratio = 1.0);      // a right-pointing triangle beside a bar
QPixmap SetupGlyph(double ratio = 1.0);    // a monitor
QPixmap PauseGlyph(double ratio = 1.0);    // an alarm clock

// The cube picture of turn 1..9; an empty pixmap for any other number.
QPixmap TurnGlyph(int turn, double ratio = 1.0);
