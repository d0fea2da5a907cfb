// Directions and background forms of the path effects that effect text paints with.
#pragma once

enum TGPShadowDirection : int { sdBottomRight, sdBottomLeft, sdTopLeft, sdTopRight };
enum TGPBkgrShapeForm : int { sfRectangle, sfRoundRect, sfLeveled, sfHexagon, sfRoundLabel, sfRoundedSides };
