// GlyphStrokes: the stroke shapes of the overlay's glyphs and the logo's letters.
#pragma once

#include <vector>

#include "raster.h"

// Strokes in a unit box (x right, y down) for '0'-'9', ':', '.', 'A', 'M', 'P' and the logo's
// letters 'Z', 'E', 'N', 'T', 'R', 'L'; empty for anything else.
std::vector<Stroke> GlyphStrokes(char c);

// Half the stroke width, in units of the box.
constexpr float kGlyphStrokeRadius = 0.065f;
