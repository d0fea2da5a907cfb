// Set operations on filled areas given as painter paths, robust where their edges coincide.
#pragma once

#include <QPainterPath>

enum TAreaOperation { aoIntersect, aoUnite, aoSubtract, aoXor };

// A op B under each path's own fill rule, for areas in device pixels: curves are flattened to within
// a small fraction of a pixel, and the result is polygons that cover each pixel as A op B does.
QPainterPath CombineAreas(const QPainterPath& a, const QPainterPath& b, TAreaOperation operation);
