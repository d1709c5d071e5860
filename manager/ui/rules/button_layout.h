// button_layout.h: ImageAlign, PlaceButtonImage, CentreIn: where a flat button draws its icon and
// its caption.
#pragma once

#include "pane_geometry.h"

// The icon left of, above or right of the caption.
enum class ImageAlign { Left = 0, Above = 1, Right = 2 };

// The icon's rectangle (its width and height, placed) inside the item rectangle; caption, which
// starts as the item rectangle, is narrowed or lowered to leave room for the icon. A pressed
// button draws its icon one pixel right and down.
Box PlaceButtonImage(ImageAlign align, bool hasCaption, const Box& item, Box& caption, bool pressed,
                     int imageWidth, int imageHeight);

// The measured rectangle moved so that it is centred in the area (halves toward zero).
Box CentreIn(const Box& measured, const Box& area);
