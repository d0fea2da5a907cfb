// What the pattern pages offer for the stored values of the element, ray, confetti, squares and texture patterns;
// a value read from a file comes into its range. Lengths in tenths of a millimetre, radii as the pages store them
// (a fifth of a millimetre for a unit), shares as fractions, angles in degrees.
#pragma once

#include "foundation/storedrange.h"

// The grid of every repeating pattern: offsets and steps of -100 to 100 mm.
constexpr TStoredRange RepeatOffsetRange{-1000, 1000};

// Flowers and circles: diameters up to 200 mm, petals up to 200 mm long and wide, a distance up to 100 mm (down to
// minus the centre's radius), 3 to 40 petals or circles, a start angle within one turn.
constexpr TStoredRange ElementRadiusRange{0, 1000};
constexpr TStoredRange PetalSizeRange{0, 2000};
constexpr float ElementDistanceMax = 1000;
constexpr int ElementCountMin = 3;
constexpr double ElementAngleMin = 0;

// Stars: up to 500 mm across, dents of -100 to 100.
constexpr TStoredRange StarRadiusRange{0, 2500};
constexpr TStoredRange StarConcavRange{-100, 100};

// Shapes of 2 to 200 mm turned a half circle either way; rhombus stars of 5 and more rhombi up to 500 mm.
constexpr TStoredRange ShapeSizeRange{20, 2000};
constexpr double ShapeAngleMin = -180;
constexpr TStoredRange RautenSizeRange{0, 5000};
constexpr int RautenCountMin = 5;

// Rays: a centre up to half the area, anywhere in it, 10 and more rays starting within half and ending at half to
// twice the area's reach, 1 to 100 mm or 1 to 100 % wide.
constexpr TStoredRange RaysInnerSizeRange{0, 0.5f};
constexpr TStoredRange RaysCenterRange{0, 1};
constexpr int RaysCountMin = 10;
constexpr TStoredRange RayStartRange{0, 0.5f};
constexpr TStoredRange RayEndRange{0.5f, 2};
constexpr TStoredRange RayAbsWidthRange{10, 1000};
constexpr TStoredRange RayRelWidthRange{0.01f, 1};

// Christmas stars: 3 to 40 points, up to 500 mm, turned a half circle either way, sharpness 0 to 99, rounding up to
// 99 %; 10 and more stars scattered.
constexpr TStoredIntRange XmasPointsRange{3, 40};
constexpr TStoredRange XmasSizeRange{0, 5000};
constexpr TStoredRange XmasAngleRange{-180, 180};
constexpr TStoredRange XmasSharpRange{0, 99};
constexpr TStoredRange XmasRoundingRange{0, 0.99f};
constexpr int XmasScatteredMin = 10;

// Confetti of 0.5 to 10 mm, placed within the area.
constexpr TStoredRange KonfettiSizeRange{5, 100};
constexpr TStoredRange KonfettiPlaceRange{0, 1};

// Squares: 2 to 500 rows and columns of squares of 1 to 50 mm, up to 50 mm apart and from the edges, turned up to a
// whole turn either way.
constexpr TStoredIntRange QuadrateCountRange{2, 500};
constexpr TStoredRange QuadrateSizeRange{10, 500};
constexpr TStoredRange QuadrateGapRange{0, 500};
constexpr TStoredRange QuadrateTurnRange{-360, 360};

// Picture textures: 25 to 300 % of the picture, turned a half circle either way, shifted up to 200 mm, tinted with
// a hue of one turn, saturation up to 100 and brightness up to 200.
constexpr TStoredRange TextureTileSizeRange{0.25f, 3};
constexpr double TextureAngleMin = -180;
constexpr TStoredRange TextureOffsetRange{-2000, 2000};
constexpr TStoredIntRange TextureHueRange{0, 360};
constexpr TStoredIntRange TextureSatRange{0, 100};
constexpr TStoredIntRange TextureBriRange{0, 200};
