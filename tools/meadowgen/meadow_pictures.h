// GrassPicture, CoronaPicture, CoronaCirclePicture, CoronaRingPicture, MoonPicture: the pictures of
// the meadow's clumps, the sun's flare and the moon, with alpha, drawn from code.
#pragma once

#include "raster.h"

constexpr int kGrassPictureSize = 128;
constexpr int kSunPictureSize = 256;
constexpr int kBlossomKinds = 5;

// Kind 0 the grass blades, 1 ... 5 the blossoms (lilac, yellow, red, blue, pink) on their stems.
// The clump's foot is the bottom row (v = 1), where blades and stems start; outside them alpha is
// 0 and the colour a mid green, so that filtering at the edges never darkens towards black.
Canvas GrassPicture(int kind);

// The sun's glow: white at the centre, falling off softly to nothing at the edge. The sun's
// pictures are added to the sky, so their colour is premultiplied by their alpha.
Canvas CoronaPicture();
// A faint disc with a brighter rim, for the flare's discs along its axis.
Canvas CoronaCirclePicture();
// A thin soft ring.
Canvas CoronaRingPicture();
// A cool white moon with darker seas and a soft limb; transparent outside the disc, where its
// straight colour is drawn over the sky by its alpha.
Canvas MoonPicture();
