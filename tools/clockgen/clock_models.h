// DigitModel, HandModel, RodModel, HandKind, kDigitGlyphHeight, kDigitWidening: the clock's
// numerals, hands and rod as bevelled solids in the EMD records, laid out the way the scene places
// and turns them.
//
// Numerals lie flat: their thickness runs along +y (the scene scales it to 3 units), the top of the
// glyph points to -z and its right side to -x, so that they read from the side of 6 looking
// towards 12. Hands lie flat too, pointing to -z at 00:00, their pivot at the centre of their box,
// where the scene turns them. The rod stands along +y.
#pragma once

#include "emd_reader.h"

// World units of a numeral's glyph height once the scene has scaled it, and how much wider than
// the glyph design it stands: wide enough that the pairs of 10, 11 and 12, which the scene places
// 18 apart, read as one number.
constexpr float kDigitGlyphHeight = 26.0f;
constexpr float kDigitWidening = 1.12f;

EmdFile DigitModel(int digit);

enum class HandKind { kSecond, kMinute, kHour };
EmdFile HandModel(HandKind kind);
EmdFile RodModel();
