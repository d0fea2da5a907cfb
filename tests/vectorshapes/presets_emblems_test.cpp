// Drawn presets 218-236, 253, 260, 265-270, 273, 283-295, 304, 305 and 438: counts, kinds, starts, named points
// in travel order, symmetry and extent, and the exact images.
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/presets/presetcatalogue.h"

#include "tests/vectorshapes/presets_test_support.h"
#include "tests/vectorshapes/vectorshapes_test_support.h"

#include <optional>
#include <set>

using namespace shapetest;
using namespace presettest;

namespace {

// Narrows the coordinates to float so that they can be compared with stored points without a
// tolerance. A double such as 0.466 would not equal the float stored for it.
TGPPointF Xy(double x, double y)
{
    return GpPt(float(x), float(y));
}

using TPointMap = TGPPointF (*)(const TGPPointF&);

// One drawn member as it must be drawn: part and line counts (or the exact line parts), the start, the
// points the outline passes in travel order (each an end point of a later part than the one before) and the
// symmetries it keeps to within a distance.
struct TEmblem {
    int form;
    // Asserted before any part is read, because the indices used afterwards depend on it.
    int parts;
    // The number of line parts. All other parts have to be cubics, so parts - lines is the number
    // of curves.
    int lines;
    TGPPointF start;
    // Need not list every end point: esfKleeblatt has 48 parts and 16 entries. In each row the
    // last entry repeats the start, so the list can be matched to its end only if the outline
    // comes back to where it began.
    std::vector<TGPPointF> passes;
    // Pairs a transform with the largest distance by which the outline may miss its own image. The
    // distance belongs to the drawing: esfFaecher is uneven by up to 0.022 from left to right,
    // esfKleeblatt by 0.002 under a quarter turn. An empty list means that no symmetry is claimed.
    std::vector<std::pair<TPointMap, double>> symmetries = {};
    // If this is left unset, just the number of lines is checked and not where they are. That
    // loses nothing for rows made entirely of lines or entirely of cubics. Both this field and the
    // symmetries have defaults, so a row may stop after its points; a row that sets this one
    // without symmetries has to write {} in their place.
    std::optional<std::set<int>> lineParts = std::nullopt;
};

// The table is a local static: it is built at the first call and kept until the program ends, so
// the returned reference stays valid and later calls cost nothing.
const std::vector<TEmblem>& emblems()
{
    // Rows are filled by position in the order of the fields, so a field inserted in the middle of
    // the struct would shift the values of every row. Coordinates are fractions of the unit square
    // with y growing downwards. The counts in a row depend on each other: where the line parts are
    // listed, their number has to equal the line count given above them, as with the 12 indices
    // and the 12 of esfFaecher.
    static const std::vector<TEmblem> members{
        {esfFaecher,
         58,
         12,
         Xy(1, 0.466),
         {Xy(0.996, 0.492), Xy(0.536, 0.896), Xy(0.583, 0.937), Xy(0.561, 0.997), Xy(0.491, 0.935), Xy(0.417, 1),
          Xy(0.395, 0.94), Xy(0.445, 0.895), Xy(0.005, 0.508), Xy(0, 0.477), Xy(0.03, 0.437), Xy(0.476, 0.027),
          Xy(0.503, 0), Xy(0.53, 0.027), Xy(0.969, 0.423), Xy(1, 0.466)},
         {{mirroredLR, 0.022}},
         std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 15, 18, 49, 52}},
        {esfKaktus,
         30,
         12,
         Xy(1, 0.545),
         {Xy(0.929, 0.661), Xy(0.761, 0.709), Xy(0.627, 0.709), Xy(0.627, 1),     Xy(0.368, 1),     Xy(0.368, 0.555),
          Xy(0.238, 0.555), Xy(0.07, 0.507),  Xy(0, 0.391),     Xy(0, 0.279),     Xy(0.037, 0.216), Xy(0.128, 0.191),
          Xy(0.237, 0.232), Xy(0.258, 0.32),  Xy(0.258, 0.378), Xy(0.368, 0.378), Xy(0.368, 0.088), Xy(0.406, 0.026),
          Xy(0.498, 0),     Xy(0.589, 0.026), Xy(0.627, 0.088), Xy(0.627, 0.531), Xy(0.741, 0.531), Xy(0.741, 0.264),
          Xy(0.779, 0.201), Xy(0.87, 0.175),  Xy(0.962, 0.201), Xy(1, 0.264),     Xy(1, 0.545)},
         {},
         std::set<int>{2, 3, 4, 5, 6, 9, 16, 17, 22, 23, 24, 29}},
        {esfKleeblatt,
         48,
         0,
         Xy(0.832, 0.832),
         {Xy(0.701, 1), Xy(0.5, 0.603), Xy(0.298, 1), Xy(0.167, 0.832), Xy(0, 0.701), Xy(0.397, 0.5), Xy(0, 0.298),
          Xy(0.167, 0.168), Xy(0.298, 0), Xy(0.5, 0.397), Xy(0.701, 0), Xy(0.832, 0.168), Xy(1, 0.298), Xy(0.603, 0.5),
          Xy(1, 0.701), Xy(0.832, 0.832)},
         {{turnedCw, 0.002}}},
        {esfLilie,
         50,
         10,
         Xy(0.948, 0.655),
         {Xy(0.89, 0.585),  Xy(0.797, 0.56),  Xy(0.684, 0.609), Xy(0.71, 0.609),  Xy(0.71, 0.697),  Xy(0.663, 0.697),
          Xy(0.822, 0.732), Xy(0.75, 0.859),  Xy(0.579, 0.697), Xy(0.542, 0.697), Xy(0.574, 0.832), Xy(0.5, 1),
          Xy(0.426, 0.832), Xy(0.457, 0.697), Xy(0.42, 0.697),  Xy(0.25, 0.859),  Xy(0.177, 0.732), Xy(0.336, 0.697),
          Xy(0.29, 0.697),  Xy(0.29, 0.609),  Xy(0.316, 0.609), Xy(0.052, 0.655), Xy(0, 0.559),     Xy(0.412, 0.609),
          Xy(0.448, 0.609), Xy(0.358, 0.327), Xy(0.5, 0),       Xy(0.64, 0.327),  Xy(0.552, 0.609), Xy(0.587, 0.609),
          Xy(0.656, 0.474), Xy(0.813, 0.411), Xy(0.945, 0.454), Xy(1, 0.559),     Xy(0.948, 0.655)},
         {{mirroredLR, 0.002}}},
        {esfHand,
         49,
         2,
         Xy(1, 0.311),
         {Xy(0.542, 1), Xy(0.012, 0.581), Xy(0, 0.552), Xy(0.265, 0.644), Xy(0.273, 0.064), Xy(0.456, 0.396),
          Xy(0.472, 0.362), Xy(0.472, 0.136), Xy(0.533, 0), Xy(0.609, 0.37), Xy(0.628, 0.421), Xy(0.789, 0.084),
          Xy(0.762, 0.486), Xy(0.766, 0.487), Xy(0.854, 0.369), Xy(0.941, 0.263), Xy(1, 0.311)},
         {},
         std::set<int>{30, 45}},
        {esfLindenblatt,
         41,
         35,
         Xy(1, 0.624),
         {Xy(0.957, 0.716), Xy(0.875, 0.792), Xy(0.767, 0.851), Xy(0.554, 0.851), Xy(0.554, 1),     Xy(0.445, 1),
          Xy(0.445, 0.851), Xy(0.232, 0.851), Xy(0.251, 0.833), Xy(0.123, 0.792), Xy(0.152, 0.775), Xy(0.042, 0.716),
          Xy(0.083, 0.704), Xy(0, 0.624),     Xy(0.046, 0.62),  Xy(0.001, 0.519), Xy(0.048, 0.523), Xy(0.041, 0.405),
          Xy(0.085, 0.413), Xy(0.117, 0.29),  Xy(0.156, 0.301), Xy(0.223, 0.181), Xy(0.255, 0.196), Xy(0.358, 0.088),
          Xy(0.381, 0.105), Xy(0.499, 0),     Xy(0.64, 0.088),  Xy(0.776, 0.181), Xy(0.882, 0.29),  Xy(0.958, 0.405),
          Xy(0.997, 0.519), Xy(1, 0.624)},
         {{mirroredLR, 0.002}},
         // The cubic parts: the bends at the base corners and the long flanks of the two widest teeth.
         [] {
             // Naming the six exceptions is shorter than listing the lines: 41 parts less 6 cubics
             // leaves 35 indices, the line count of this row. The lambda is called on the spot, so
             // the field receives the finished set.
             std::set<int> lines;
             for (int i = 0; i < 41; ++i)
                 if (i != 0 && i != 5 && i != 11 && i != 16 && i != 18 && i != 39)
                     lines.insert(i);
             return lines;
         }()},
        {esfFlugzeug1R,
         22,
         18,
         Xy(0.067, 0.5),
         {Xy(0, 0.35),      Xy(0.075, 0.35),  Xy(0.147, 0.458), Xy(0.536, 0.446), Xy(0.351, 0), Xy(0.452, 0),
          Xy(0.737, 0.437), Xy(0.803, 0.436), Xy(0.908, 0.451), Xy(0.952, 0.466), Xy(1, 0.499), Xy(0.952, 0.534),
          Xy(0.908, 0.549), Xy(0.801, 0.564), Xy(0.737, 0.562), Xy(0.452, 1),     Xy(0.351, 1), Xy(0.536, 0.554),
          Xy(0.147, 0.542), Xy(0.075, 0.65),  Xy(0, 0.65),      Xy(0.067, 0.5)},
         {{mirroredTB, 0.002}},
         std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 12, 14, 15, 16, 17, 18, 19, 20, 21}},
        {esfSchneeflocke1,
         66,
         66,
         Xy(0.472, 1),
         {Xy(0.472, 0.843), Xy(0.318, 0.921), Xy(0.29, 0.878),  Xy(0.472, 0.784), Xy(0.472, 0.543), Xy(0.028, 0.772),
          Xy(0, 0.728),     Xy(0, 0.571),     Xy(0.028, 0.527), Xy(0.444, 0.5),   Xy(0.028, 0.472), Xy(0, 0.429),
          Xy(0, 0.272),     Xy(0.028, 0.228), Xy(0.472, 0.457), Xy(0.291, 0.122), Xy(0.319, 0.078), Xy(0.472, 0),
          Xy(0.528, 0),     Xy(0.681, 0.078), Xy(0.709, 0.122), Xy(0.528, 0.457), Xy(0.971, 0.228), Xy(1, 0.272),
          Xy(1, 0.429),     Xy(0.972, 0.472), Xy(0.556, 0.5),   Xy(0.971, 0.527), Xy(1, 0.571),     Xy(1, 0.728),
          Xy(0.972, 0.772), Xy(0.528, 0.543), Xy(0.71, 0.878),  Xy(0.682, 0.921), Xy(0.528, 1),     Xy(0.472, 1)},
         {{mirroredLR, 0.001}, {mirroredTB, 0.001}, {turnedHalf, 0.001}}},
        {esfSchneeflocke2,
         48,
         48,
         Xy(1, 0.597),
         {Xy(0.917, 0.683), Xy(0.602, 0.566), Xy(0.853, 0.784), Xy(0.823, 0.901), Xy(0.703, 0.867), Xy(0.67, 0.993),
          Xy(0.557, 0.961), Xy(0.501, 0.625), Xy(0.439, 0.969), Xy(0.327, 1),     Xy(0.295, 0.874), Xy(0.174, 0.909),
          Xy(0.143, 0.791), Xy(0.399, 0.566), Xy(0.082, 0.683), Xy(0, 0.597),     Xy(0.088, 0.505), Xy(0, 0.413),
          Xy(0.082, 0.328), Xy(0.402, 0.445), Xy(0.14, 0.209),  Xy(0.17, 0.092),  Xy(0.29, 0.126),  Xy(0.323, 0),
          Xy(0.435, 0.032), Xy(0.501, 0.382), Xy(0.562, 0.039), Xy(0.674, 0.007), Xy(0.706, 0.133), Xy(0.827, 0.099),
          Xy(0.858, 0.217), Xy(0.6, 0.445),   Xy(0.917, 0.328), Xy(1, 0.413),     Xy(0.911, 0.505), Xy(1, 0.597)},
         {{mirroredLR, 0.011}, {mirroredTB, 0.011}, {turnedHalf, 0.011}}},
        {esfKreuz2,
         20,
         12,
         Xy(0.854, 0),
         {Xy(0.854, 0.033), Xy(0.534, 0.466), Xy(0.967, 0.146), Xy(1, 0.146), Xy(1, 0.854),
          Xy(0.967, 0.854), Xy(0.534, 0.534), Xy(0.854, 0.966), Xy(0.854, 1), Xy(0.146, 1),
          Xy(0.146, 0.966), Xy(0.466, 0.534), Xy(0.034, 0.854), Xy(0, 0.854), Xy(0, 0.146),
          Xy(0.034, 0.146), Xy(0.466, 0.466), Xy(0.146, 0.033), Xy(0.146, 0), Xy(0.854, 0)},
         {{mirroredLR, 0.002}, {mirroredTB, 0.002}, {turnedCw, 0.002}, {mirroredDiag, 0.002}},
         std::set<int>{0, 3, 4, 5, 8, 9, 10, 13, 14, 15, 18, 19}},
        {esfCancel,
         23,
         8,
         Xy(0.495, 0.724),
         {Xy(0.48, 0.747),  Xy(0.225, 1),     Xy(0, 0.8),       Xy(0.022, 0.801), Xy(0.312, 0.586), Xy(0.339, 0.55),
          Xy(0.304, 0.509), Xy(0.318, 0),     Xy(0.455, 0.324), Xy(0.485, 0.364), Xy(0.508, 0.331), Xy(0.81, 0.103),
          Xy(0.97, 0.275),  Xy(0.947, 0.273), Xy(0.667, 0.498), Xy(0.637, 0.542), Xy(0.666, 0.572), Xy(1, 0.739),
          Xy(0.805, 0.943), Xy(0.54, 0.77),   Xy(0.495, 0.724)},
         {},
         std::set<int>{0, 5, 6, 10, 11, 17, 18, 22}},
        {esfRahmen01, 35, 12, Xy(1, 1), {Xy(0.904, 1),     Xy(0.743, 0.954), Xy(0.564, 1),     Xy(0.437, 1),
                                         Xy(0.257, 0.954), Xy(0.096, 1),     Xy(0, 1),         Xy(0, 0.887),
                                         Xy(0.055, 0.727), Xy(0, 0.537),     Xy(0, 0.463),     Xy(0.055, 0.273),
                                         Xy(0, 0.113),     Xy(0, 0),         Xy(0.096, 0),     Xy(0.257, 0.046),
                                         Xy(0.437, 0),     Xy(0.564, 0),     Xy(0.743, 0.046), Xy(0.904, 0),
                                         Xy(1, 0),         Xy(1, 0.113),     Xy(0.945, 0.273), Xy(1, 0.463),
                                         Xy(1, 0.538),     Xy(0.945, 0.727), Xy(1, 0.887),     Xy(1, 1)}},
        {esfAbzeichen04,
         26,
         2,
         Xy(0.5, 1),
         {Xy(0.154, 0.803), Xy(0.122, 0.71), Xy(0.175, 0.395), Xy(0, 0.181), Xy(0.056, 0.081), Xy(0.232, 0.111),
          Xy(0.5, 0), Xy(0.767, 0.111), Xy(0.94, 0.081), Xy(1, 0.181), Xy(0.822, 0.395), Xy(0.872, 0.71),
          Xy(0.84, 0.817), Xy(0.5, 1)},
         {{mirroredLR, 0.014}},
         std::set<int>{10, 15}},
        {esfAbzeichen05,
         26,
         2,
         Xy(0.497, 1),
         {Xy(0.083, 0.825), Xy(0.05, 0.729), Xy(0.132, 0.423), Xy(0, 0.227), Xy(0.064, 0.109), Xy(0.223, 0.141),
          Xy(0.497, 0), Xy(0.775, 0.141), Xy(0.932, 0.109), Xy(1, 0.227), Xy(0.866, 0.423), Xy(0.945, 0.729),
          Xy(0.912, 0.825), Xy(0.497, 1)},
         {{mirroredLR, 0.014}},
         std::set<int>{10, 15}},
        {esfBanner01,
         23,
         3,
         Xy(0.53, 0.679),
         {Xy(0.53, 0.801), Xy(0.301, 0.995), Xy(0, 0.835), Xy(0, 0.096), Xy(0.253, 0.261), Xy(0.522, 0.106),
          Xy(0.524, 0.092), Xy(0.48, 0.126), Xy(0.472, 0.062), Xy(0.623, 0.003), Xy(1, 0.169), Xy(1, 0.892),
          Xy(0.606, 0.655), Xy(0.53, 0.679)},
         {},
         std::set<int>{0, 5, 18}},
        {esfBanner02,
         21,
         1,
         Xy(0.46, 0.701),
         {Xy(0.051, 0.821), Xy(0.004, 0.396), Xy(0.033, 0.11), Xy(0.281, 0.002), Xy(0.524, 0.085), Xy(0.513, 0.149),
          Xy(0.452, 0.122), Xy(0.454, 0.134), Xy(0.714, 0.307), Xy(0.958, 0.145), Xy(0.966, 0.821), Xy(0.674, 0.994),
          Xy(0.46, 0.814), Xy(0.46, 0.701)},
         {},
         std::set<int>{20}},
        {esfSchild04,
         20,
         4,
         Xy(0.107, 0.307),
         {Xy(0, 0.483), Xy(0.1, 0.659), Xy(0.244, 0.659), Xy(0.497, 1), Xy(0.756, 0.659), Xy(0.893, 0.659),
          Xy(1, 0.483), Xy(0.893, 0.307), Xy(0.758, 0.307), Xy(0.499, 0), Xy(0.24, 0.307), Xy(0.107, 0.307)},
         {{mirroredLR, 0.007}},
         std::set<int>{4, 9, 14, 19}},
        {esfSchild14,
         20,
         20,
         Xy(0.506, 0),
         {Xy(0.658, 0.153), Xy(0.78, 0.153),  Xy(0.864, 0.217), Xy(0.864, 0.357), Xy(1, 0.496),
          Xy(0.878, 0.618), Xy(0.878, 0.727), Xy(0.81, 0.817),  Xy(0.688, 0.817), Xy(0.506, 1),
          Xy(0.322, 0.817), Xy(0.2, 0.817),   Xy(0.136, 0.745), Xy(0.136, 0.626), Xy(0, 0.492),
          Xy(0.152, 0.339), Xy(0.152, 0.225), Xy(0.234, 0.148), Xy(0.356, 0.148), Xy(0.506, 0)},
         {{mirroredLR, 0.018}}},
        {esfSchild16, 21, 21, Xy(0.1, 0), {Xy(0.314, 0.162), Xy(0.684, 0.162), Xy(0.916, 0),     Xy(0.896, 0.109),
                                           Xy(0.998, 0.08),  Xy(0.878, 0.257), Xy(0.878, 0.743), Xy(1, 0.897),
                                           Xy(0.896, 0.873), Xy(0.918, 0.997), Xy(0.672, 0.828), Xy(0.342, 0.828),
                                           Xy(0.1, 1),       Xy(0.122, 0.88),  Xy(0, 0.905),     Xy(0.132, 0.74),
                                           Xy(0.132, 0.244), Xy(0.002, 0.088), Xy(0.114, 0.106), Xy(0.12, 0.095),
                                           Xy(0.1, 0)}},
        {esfSchild17,
         20,
         20,
         Xy(0.108, 0),
         {Xy(0.89, 0),  Xy(0.89, 0.099),  Xy(0.95, 0.099),  Xy(0.95, 0.21),   Xy(1, 0.21),
          Xy(1, 0.801), Xy(0.95, 0.801),  Xy(0.95, 0.9),    Xy(0.884, 0.9),   Xy(0.884, 1),
          Xy(0.104, 1), Xy(0.104, 0.893), Xy(0.044, 0.893), Xy(0.044, 0.793), Xy(0, 0.793),
          Xy(0, 0.203), Xy(0.048, 0.203), Xy(0.048, 0.096), Xy(0.108, 0.096), Xy(0.108, 0)},
         {{mirroredLR, 0.012}, {mirroredTB, 0.012}, {turnedHalf, 0.008}}},
        {esfSchild18,
         20,
         20,
         Xy(0.998, 0.498),
         {Xy(0.919, 0.561), Xy(1, 0.619), Xy(0.654, 1), Xy(0.577, 0.916), Xy(0.5, 1),
          Xy(0.421, 0.916), Xy(0.344, 1), Xy(0, 0.619), Xy(0.079, 0.561), Xy(0.002, 0.498),
          Xy(0.079, 0.439), Xy(0, 0.375), Xy(0.344, 0), Xy(0.421, 0.084), Xy(0.5, 0),
          Xy(0.577, 0.084), Xy(0.654, 0), Xy(1, 0.375), Xy(0.919, 0.439), Xy(0.998, 0.498)},
         {{mirroredLR, 0.002}, {mirroredTB, 0.006}}},
        {esfSchild19,
         28,
         0,
         Xy(1, 0.5),
         {Xy(0.981, 0.866), Xy(0.929, 0.903), Xy(0.908, 0.959), Xy(0.5, 1), Xy(0.092, 0.959), Xy(0.071, 0.903),
          Xy(0.021, 0.866), Xy(0, 0.5), Xy(0.021, 0.134), Xy(0.071, 0.096), Xy(0.5, 0), Xy(0.929, 0.096),
          Xy(0.981, 0.134), Xy(1, 0.5)},
         {{mirroredLR, 0.002}, {mirroredTB, 0.002}}},
        {esfSchild20,
         48,
         0,
         Xy(1, 0.5),
         {Xy(0.919, 0.661), Xy(0.962, 0.711), Xy(0.933, 0.992), Xy(0.689, 0.981), Xy(0.651, 0.922), Xy(0.5, 0.99),
          Xy(0.349, 0.922), Xy(0.066, 0.992), Xy(0.083, 0.661), Xy(0, 0.5), Xy(0.083, 0.34), Xy(0.066, 0.006),
          Xy(0.349, 0.076), Xy(0.5, 0.008), Xy(0.651, 0.076), Xy(0.933, 0.006), Xy(0.919, 0.34), Xy(1, 0.5)},
         {{mirroredLR, 0.002}, {mirroredTB, 0.002}}},
        {esfSchild21,
         36,
         4,
         Xy(1, 0.5),
         {Xy(0.933, 0.697), Xy(0.933, 0.912), Xy(0.499, 1), Xy(0.068, 0.912), Xy(0.068, 0.697), Xy(0, 0.5),
          Xy(0.068, 0.303), Xy(0.068, 0.087), Xy(0.499, 0), Xy(0.933, 0.087), Xy(0.933, 0.303), Xy(1, 0.5)},
         {{mirroredLR, 0.003}, {mirroredTB, 0.003}},
         std::set<int>{4, 13, 22, 31}},
        {esfSchild22,
         48,
         0,
         Xy(0.994, 0.499),
         {Xy(0.871, 0.589), Xy(0.96, 0.96), Xy(0.593, 0.87), Xy(0.501, 0.993), Xy(0.411, 0.87), Xy(0.13, 0.589),
          Xy(0.007, 0.499), Xy(0.13, 0.41), Xy(0.411, 0.129), Xy(0.501, 0.008), Xy(0.593, 0.129), Xy(0.871, 0.41),
          Xy(0.994, 0.499)},
         {{mirroredLR, 0.004}, {mirroredTB, 0.004}, {turnedCw, 0.004}, {mirroredDiag, 0.004}}},
        {esfSchild23,
         48,
         0,
         Xy(0.934, 0.499),
         {Xy(0.922, 0.248), Xy(0.897, 0.256), Xy(0.904, 0.235), Xy(0.956, 0.142), Xy(0.947, 0.055), Xy(0.859, 0.044),
          Xy(0.765, 0.1), Xy(0.744, 0.104), Xy(0.752, 0.078), Xy(0.576, 0.156), Xy(0.501, 0.066), Xy(0.067, 0.499),
          Xy(0.501, 0.935), Xy(0.934, 0.499)},
         {{mirroredLR, 0.004}, {mirroredTB, 0.004}, {turnedCw, 0.004}, {mirroredDiag, 0.004}}},
        {esfSchild24,
         24,
         0,
         Xy(1, 0.498),
         {Xy(0.923, 0.633), Xy(0.792, 0.764), Xy(0.499, 1), Xy(0.209, 0.764), Xy(0.077, 0.633), Xy(0, 0.498),
          Xy(0.077, 0.367), Xy(0.209, 0.239), Xy(0.499, 0), Xy(0.792, 0.239), Xy(0.923, 0.367), Xy(1, 0.498)},
         {{mirroredLR, 0.004}, {mirroredTB, 0.004}}},
        {esfSchild25,
         22,
         6,
         Xy(1, 0.987),
         {Xy(0.72, 0.987),  Xy(0.672, 0.936), Xy(0.637, 0.913), Xy(0.578, 0.98), Xy(0.499, 1),     Xy(0.422, 0.98),
          Xy(0.364, 0.913), Xy(0.328, 0.936), Xy(0.28, 0.987),  Xy(0, 0.987),    Xy(0, 0.015),     Xy(0.28, 0.015),
          Xy(0.328, 0.065), Xy(0.364, 0.086), Xy(0.422, 0.021), Xy(0.499, 0),    Xy(0.578, 0.021), Xy(0.637, 0.086),
          Xy(0.672, 0.065), Xy(0.72, 0.015),  Xy(1, 0.015),     Xy(1, 0.987)},
         {{mirroredLR, 0.002}, {mirroredTB, 0.002}},
         std::set<int>{0, 9, 10, 11, 20, 21}},
        {esfSchild26,
         22,
         10,
         Xy(1, 1),
         {Xy(1, 0),         Xy(0.742, 0),     Xy(0.718, 0.033), Xy(0.703, 0.066), Xy(0.555, 0.066),
          Xy(0.502, 0.014), Xy(0.444, 0.066), Xy(0.298, 0.066), Xy(0.282, 0.033), Xy(0.255, 0),
          Xy(0, 0),         Xy(0, 1),         Xy(0.282, 0.966), Xy(0.298, 0.931), Xy(0.444, 0.931),
          Xy(0.502, 0.986), Xy(0.555, 0.931), Xy(0.703, 0.931), Xy(0.718, 0.966), Xy(1, 1)},
         {{mirroredLR, 0.004}, {mirroredTB, 0.004}}},
        {esfFlugzeug2R,
         63,
         28,
         Xy(0.451, 0.683),
         {Xy(0.467, 0.593), Xy(0.469, 0.584), Xy(0.47, 0.577),  Xy(0.376, 0.545), Xy(0.171, 0.529), Xy(0.078, 0.667),
          Xy(0, 0.68),      Xy(0.055, 0.512), Xy(0.029, 0.507), Xy(0.018, 0.5),   Xy(0.029, 0.493), Xy(0.055, 0.488),
          Xy(0, 0.319),     Xy(0.078, 0.333), Xy(0.171, 0.471), Xy(0.376, 0.455), Xy(0.47, 0.421),  Xy(0.467, 0.406),
          Xy(0.451, 0.317), Xy(0.325, 0),     Xy(0.39, 0.008),  Xy(0.425, 0.039), Xy(0.482, 0.12),  Xy(0.557, 0.125),
          Xy(0.578, 0.139), Xy(0.578, 0.153), Xy(0.556, 0.167), Xy(0.519, 0.175), Xy(0.583, 0.26),  Xy(0.658, 0.264),
          Xy(0.679, 0.278), Xy(0.679, 0.292), Xy(0.659, 0.306), Xy(0.658, 0.307), Xy(0.619, 0.313), Xy(0.717, 0.447),
          Xy(0.924, 0.466), Xy(1, 0.5),       Xy(0.925, 0.534), Xy(0.717, 0.552), Xy(0.619, 0.686), Xy(0.658, 0.693),
          Xy(0.675, 0.699), Xy(0.679, 0.709), Xy(0.679, 0.721), Xy(0.658, 0.736), Xy(0.583, 0.739), Xy(0.519, 0.825),
          Xy(0.556, 0.832), Xy(0.578, 0.847), Xy(0.578, 0.86),  Xy(0.556, 0.875), Xy(0.482, 0.879), Xy(0.425, 0.96),
          Xy(0.39, 0.992),  Xy(0.325, 1),     Xy(0.451, 0.683)},
         {{mirroredTB, 0.001}}},
    };
    return members;
}

// Each point is the end point of a later part than the point before it.
void expectPassesInOrder(const TGPExtPolygon& polygon, const std::vector<TGPPointF>& points)
{
    // Starts before the first part, so that the first point may be the end of part 0.
    int after = -1;
    for (const TGPPointF& p : points) {
        int found = -1;
        // Takes the earliest match after the previous one, which leaves the most parts for the
        // points still to come; if the points can be matched in order at all, this search
        // succeeds. Where a row has as many points as parts, there is no slack: esfSchild17 has 20
        // of each, so its first point must end part 0, its second part 1, and so on to part 19.
        for (int i = after + 1; i < polygon.PartCount() && found < 0; ++i)
            if (polygon.Part(i)->Pe() == p)
                found = i;
        EXPECT_GE(found, 0) << p.X << "," << p.Y << " after part " << after;
        // A point that was not found has found = -1, and the maximum then leaves the position
        // where it was. The search for the next point goes on from the last match, so one wrong
        // point does not bring down all those after it.
        after = std::max(after, found);
    }
}

} // namespace

TEST(DrawnPresets, KeepTheirCountsStartsPointsAndSymmetries)
{
    for (const TEmblem& member : emblems()) {
        // Puts the number and the catalogue name into each failure message, as the loop would
        // otherwise not show which member failed. The preset is dereferenced without a test, so
        // every form in the table must be known to ParsedPreset.
        SCOPED_TRACE(std::to_string(member.form) + " " + ParsedPreset(member.form)->row->name);
        const auto polygon = built(member.form);
        // An ASSERT leaves the whole test function and not just this round of the loop. A wrong
        // part count in one row therefore also keeps the rows after it from being checked in that
        // run.
        ASSERT_EQ(polygon->PartCount(), member.parts);
        int lines = 0;
        for (int i = 0; i < member.parts; ++i) {
            const bool line = polygon->Part(i)->PartType() == pptLine;
            // Adding the bool counts 1 for a line and 0 for anything else. The check that follows
            // it allows a single other kind, the cubic.
            lines += line;
            if (!line) {
                EXPECT_EQ(polygon->Part(i)->PartType(), pptBezier4) << i;
            }
            // Checks both directions at once: a line at an index that is not listed fails, and so
            // does a listed index that holds a cubic.
            if (member.lineParts) {
                EXPECT_EQ(line, member.lineParts->count(i) == 1) << "part " << i;
            }
        }
        EXPECT_EQ(lines, member.lines);
        EXPECT_EQ(polygon->Part(0)->Ps(), member.start);
        expectPassesInOrder(*polygon, member.passes);
        // The extra 0.001 is one step of the three-digit coordinates, added to the distance in the
        // row. For esfFaecher the limit becomes 0.022 + 0.001 = 0.023. This is an upper bound, so
        // an outline that is more regular than stated also passes.
        for (const auto& [transform, within] : member.symmetries)
            EXPECT_LE(imageDistance(*polygon, transform), within + 0.001);
        // These members have no deformation, and in keeping with that, none of their four edge
        // lists may name a part.
        EXPECT_EQ(polygon->DeformKind(), edkNone);
        EXPECT_TRUE(polygon->TLParts().empty() && polygon->RLParts().empty() && polygon->BLParts().empty()
                    && polygon->LLParts().empty());
    }
}

TEST(DrawnPresets, TheHandDrawnSnowflakeMeetsItsCentreAtTheStatedParts)
{
    // Top arm's right edge 13, upper right arm 37, lower right 29, bottom 36, lower left 23, upper left 28,
    // top arm's left edge and end 16.
    const auto flake = built(esfSchneeflocke4);
    ASSERT_EQ(flake->PartCount(), 182);
    // The indices follow from adding up the part counts above: 13 gives last index 12, then 13 +
    // 37 = 50 gives 49, 79 gives 78, 115 gives 114, 138 gives 137, 166 gives 165 and 182 gives
    // 181. Entry 138 is an extra one: it is the first part of the upper left arm, a short step
    // from y 0.499 to 0.487 at x 0.43. The last entry is the end of the outline, high on the top
    // arm and not at the centre. If parts are added to one arm, all later indices move.
    const struct {
        int part;
        TGPPointF end;
    } centre[] = {{12, Xy(0.539, 0.427)}, {49, Xy(0.587, 0.502)}, {78, Xy(0.551, 0.553)},  {114, Xy(0.476, 0.565)},
                  {137, Xy(0.43, 0.499)}, {138, Xy(0.43, 0.487)}, {165, Xy(0.465, 0.437)}, {181, Xy(0.539, 0.038)}};
    for (const auto& c : centre)
        EXPECT_EQ(flake->Part(c.part)->Pe(), c.end) << c.part;
    // Counts the lines without saying where they are; of their positions, the checks below fix
    // just parts 0 and 12, the two ends of the top arm's right edge.
    int lines = 0;
    for (int i = 0; i < 182; ++i)
        lines += flake->Part(i)->PartType() == pptLine;
    EXPECT_EQ(lines, 75);
    // The top arm's right edge at x 0.539 is straight.
    EXPECT_EQ(flake->Part(0)->PartType(), pptLine);
    EXPECT_EQ(flake->Part(12)->PartType(), pptLine);
    // Arm ends and branch tips in travel order.
    const TGPPointF tips[] = {Xy(0.683, 0.107), Xy(0.793, 0.158), Xy(0.996, 0.267), Xy(0.993, 0.433), Xy(0.991, 0.567),
                              Xy(1, 0.732),     Xy(0.81, 0.839),  Xy(0.675, 0.884), Xy(0.508, 1),     Xy(0.496, 1),
                              Xy(0.317, 0.897), Xy(0.187, 0.824), Xy(0, 0.72),      Xy(0.023, 0.559), Xy(0.032, 0.409),
                              Xy(0.012, 0.253), Xy(0.22, 0.167),  Xy(0.334, 0.106), Xy(0.477, 0),     Xy(0.494, 0)};
    // The tips are written as an array and copied, since the search takes a vector. They run
    // clockwise on the screen, from the upper right over the right side and the bottom to the left
    // and back to the top. Tips that lie close together, such as x 0.508 and 0.496 at the bottom,
    // are separate end points, and swapping them would break the order.
    expectPassesInOrder(*flake, std::vector<TGPPointF>(std::begin(tips), std::end(tips)));
    // Its text area is computed from the empty edge lists: the whole square.
    EXPECT_TRUE(near(flake->InnerRect(), TGPRectF(0, 0, 1, 1), 0));
    EXPECT_TRUE(near(extentOf(drawnPoints(*flake)), TGPRectF(0, 0, 1, 1), 0));
}

TEST(DrawnPresets, ImagesFollowTheirModelsExactly)
{
    // The image comes first, then its model, then the map from model to image. Changing the points
    // of a model such as esfFlugzeug2R therefore means changing its image as well, along with the
    // expected starts below.
    expectImage(esfBlitzL, esfBlitzR, mirroredLR);
    expectImage(esfFlugzeug1L, esfFlugzeug1R, mirroredLR);
    expectImage(esfSchneeflocke3, esfSchneeflocke2, turnedCw);
    expectImage(esfFlugzeug2L, esfFlugzeug2R, mirroredLR);
    // Pins the first part by its numbers, independently of the transforms. The values can be
    // worked out from the models: the left-right mirror takes x to 1 - x, so the start (0.067,
    // 0.5) of esfFlugzeug1R becomes (0.933, 0.5). The clockwise quarter turn takes (x, y) to (1 -
    // y, x), so the start (1, 0.597) of esfSchneeflocke2 becomes (0.403, 1), and its next point
    // (0.917, 0.683) becomes (0.317, 0.917).
    const struct {
        int form;
        TGPPointF start, end;
    } firsts[] = {{esfBlitzL, Xy(0, 0.017), Xy(0.438, 0.277)},
                  {esfFlugzeug1L, Xy(0.933, 0.5), Xy(1, 0.35)},
                  {esfSchneeflocke3, Xy(0.403, 1), Xy(0.317, 0.917)},
                  {esfFlugzeug2L, Xy(0.549, 0.683), Xy(0.533, 0.593)}};
    for (const auto& f : firsts) {
        // The part order is kept by the image, so part 0 of the image corresponds to part 0 of the
        // model and not to its last part. No tolerance is given for the start and end, so image
        // coordinates have to come out as the float of the three-digit value.
        const auto polygon = built(f.form);
        EXPECT_EQ(polygon->Part(0)->PartType(), pptLine) << f.form;
        EXPECT_EQ(polygon->Part(0)->Ps(), f.start) << f.form;
        EXPECT_EQ(polygon->Part(0)->Pe(), f.end) << f.form;
    }
    // This corner stops 0.001 short of the right side, and it must not be moved onto it.
    EXPECT_EQ(built(esfBlitzL)->Part(4)->Pe(), Xy(0.999, 1));
    // The mirrors run the other way round.
    EXPECT_GT(signedArea(drawnPoints(*built(esfFlugzeug2R))), 0);
    // Keeping the part order while mirroring the points reverses the direction of travel, and with
    // it the sign of the area. A turn does not, so esfSchneeflocke3 stays positive like an outline
    // that was not mirrored.
    EXPECT_LT(signedArea(drawnPoints(*built(esfFlugzeug2L))), 0);
    EXPECT_LT(signedArea(drawnPoints(*built(esfFlugzeug1L))), 0);
    EXPECT_GT(signedArea(drawnPoints(*built(esfSchneeflocke3))), 0);
}

TEST(DrawnPresets, SymbolCountsTextAreasAndTheWineGlassClosingLine)
{
    // The text rectangle is given as left, top, width and height, so the area of esfKaktus reaches
    // down to 0.034 + 0.966 = 1. A width or height is not a right or bottom edge. Several members
    // with whole-square areas are included, for which the text is not confined to a part of the
    // outline.
    const struct {
        int form, parts, lines;
        TGPRectF text;
    } cases[] = {{esfFaecher, 58, 12, TGPRectF(0.162f, 0.156f, 0.676f, 0.494f)},
                 {esfKaktus, 30, 12, TGPRectF(0.37f, 0.034f, 0.261f, 0.966f)},
                 {esfKleeblatt, 48, 0, TGPRectF(0, 0, 1, 1)},
                 {esfTropfen2, 8, 0, TGPRectF(0.099f, 0.434f, 0.803f, 0.479f)},
                 {esfLilie, 50, 10, TGPRectF(0.287f, 0.552f, 0.427f, 0.205f)},
                 {esfWeinglas, 16, 8, TGPRectF(0.099f, 0, 0.802f, 0.512f)},
                 {esfHand, 49, 2, TGPRectF(0.33f, 0.483f, 0.473f, 0.434f)},
                 {esfSpielfigur, 11, 3, TGPRectF(0.299f, 0.018f, 0.402f, 0.982f)},
                 {esfBlitzR, 11, 11, TGPRectF(0, 0, 1, 1)},
                 {esfBlitzL, 11, 11, TGPRectF(0, 0, 1, 1)},
                 {esfCoktailglas, 12, 12, TGPRectF(0.099f, 0, 0.802f, 0.2f)},
                 {esfTannenbaum, 23, 23, TGPRectF(0.33f, 0.232f, 0.34f, 0.608f)},
                 {esfLindenblatt, 41, 35, TGPRectF(0.161f, 0.236f, 0.678f, 0.573f)},
                 {esfFlugzeug1L, 22, 18, TGPRectF(0, 0, 1, 1)},
                 {esfSchneeflocke3, 48, 48, TGPRectF(0, 0, 1, 1)},
                 {esfCancel, 23, 8, TGPRectF(0, 0, 1, 1)},
                 {esfRahmen01, 35, 12, TGPRectF(0.049f, 0.04f, 0.901f, 0.92f)},
                 {esfBanner01, 23, 3, TGPRectF(0, 0.26f, 1, 0.394f)},
                 {esfBanner02, 21, 1, TGPRectF(0, 0.26f, 1, 0.394f)},
                 {esfSchild04, 20, 4, TGPRectF(0.089f, 0.325f, 0.823f, 0.316f)},
                 {esfSchild16, 21, 21, TGPRectF(0.126f, 0.155f, 0.757f, 0.679f)},
                 {esfSchild23, 48, 0, TGPRectF(0.155f, 0.152f, 0.69f, 0.695f)},
                 {esfFlugzeug2L, 63, 28, TGPRectF(0, 0, 1, 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const auto polygon = built(c.form);
        // Must hold before the last part is read through c.parts - 1. As an ASSERT it ends the
        // test, and the rows after a wrong one are then not reached.
        ASSERT_EQ(polygon->PartCount(), c.parts);
        int lines = 0;
        for (int i = 0; i < c.parts; ++i)
            lines += polygon->Part(i)->PartType() == pptLine;
        EXPECT_EQ(lines, c.lines);
        // With a tolerance of 0 the text area has to match the float literals of the table; a
        // value computed by another route may already differ in its last bits.
        EXPECT_TRUE(near(polygon->InnerRect(), c.text, 0));
        const TGPPointF& last = polygon->Part(c.parts - 1)->Pe();
        // The outline has to be closed by its own parts: the last one ends at the very point where
        // part 0 starts, without a gap to be bridged.
        EXPECT_EQ(last, polygon->Part(0)->Ps());
    }
    const auto glass = built(esfWeinglas);
    // The closing line is a real part with an index and is included in the 8 lines of the table.
    // It runs down the right side to (1, 0.308), which by the check in the loop above is also the
    // start of part 0. Dropping it would leave the outline open between (1, 0) and that point.
    EXPECT_EQ(glass->Part(15)->PartType(), pptLine);
    EXPECT_EQ(glass->Part(15)->Ps(), Xy(1, 0));
    EXPECT_EQ(glass->Part(15)->Pe(), Xy(1, 0.308));
    // Nearly symmetric members keep their own points.
    EXPECT_EQ(built(esfTannenbaum)->Part(1)->Pe(), Xy(0.433, 1));
    // The mirror image of (0.422, 0.83) would be (0.578, 0.83), but the other side has (0.577,
    // 0.826). Deriving one side from the other would lose this difference.
    EXPECT_EQ(built(esfCoktailglas)->Part(6)->Pe(), Xy(0.422, 0.83));
    EXPECT_EQ(built(esfCoktailglas)->Part(1)->Pe(), Xy(0.577, 0.826));
    // The same holds for these two control points: 0.311 mirrored would be 0.689, while 0.685 is
    // expected. One is the first control point of its part and the other the second, because the
    // two sides are travelled in opposite directions.
    EXPECT_EQ(controlPoints(*built(esfTropfen2)->Part(5))[0], Xy(0.311, 0.264));
    EXPECT_EQ(controlPoints(*built(esfTropfen2)->Part(6))[1], Xy(0.685, 0.264));
    // The two horned badges share their sequence of part kinds.
    const auto a = built(esfAbzeichen04), b = built(esfAbzeichen05);
    // Compares the kinds alone, as the points of the two badges differ. The count of 26 is written
    // out here, so it has to follow if the part count of either badge changes; replacing a line by
    // a curve in just one of them fails.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(a->Part(i)->PartType(), b->Part(i)->PartType()) << i;
}

TEST(DrawnPresets, ExtentsOfTheMembersThatStopShortOfTheSides)
{
    // The extents are measured on the drawn outline, because curves may bulge past the ends of
    // their parts. For esfSchild22 the topmost listed end point has y 0.008, yet the outline
    // reaches 0.0045. Each row has its own tolerance; that of esfSchild20 is the tightest, since
    // its distance from the top side is just 0.001 and a tolerance of that size would also accept
    // an outline touching the side.
    const struct {
        int form;
        TGPRectF extent;
        float within;
    } cases[] = {{esfBanner01, TGPRectF(0, 0.003f, 1, 0.992f), 0.001f},
                 {esfBanner02, TGPRectF(0.004f, 0.002f, 0.986f, 0.992f), 0.001f},
                 {esfSchild20, TGPRectF(0, 0.001f, 1, 0.998f), 0.0005f},
                 {esfSchild22, TGPRectF(0.0045f, 0.0045f, 0.9911f, 0.9911f), 0.001f},
                 {esfSchild23, TGPRectF(0.036f, 0.037f, 0.928f, 0.926f), 0.001f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const TGPRectF got = extentOf(drawnPoints(*built(c.form)));
        EXPECT_NEAR(got.X, c.extent.X, c.within);
        EXPECT_NEAR(got.Y, c.extent.Y, c.within);
        // Right and bottom are compared as sums of position and size. For esfBanner02 the bottom
        // is 0.002 + 0.992 = 0.994, the y of its lowest listed point.
        EXPECT_NEAR(got.Right(), c.extent.Right(), c.within);
        EXPECT_NEAR(got.Bottom(), c.extent.Bottom(), c.within);
    }
    // Schild20's top and bottom lobes stop short of the corner blocks' reach.
    const auto plaque = built(esfSchild20);
    // An index of -1 means that no part ends at the lobe's tip. The two tips are not mirror
    // images: 0.008 from the top would give 0.992 at the bottom, but the lower tip is at 0.99, so
    // each one is looked up with its own value.
    int topLobe = -1, bottomLobe = -1;
    for (int i = 0; i < plaque->PartCount(); ++i) {
        if (plaque->Part(i)->Pe() == Xy(0.5, 0.008))
            topLobe = i;
        if (plaque->Part(i)->Pe() == Xy(0.5, 0.99))
            bottomLobe = i;
    }
    EXPECT_GE(topLobe, 0);
    EXPECT_GE(bottomLobe, 0);
    // Schild04 keeps its two control points just outside the square.
    const auto band = built(esfSchild04);
    // Control points may leave the unit square, so they must not be clamped to the range from 0 to
    // 1. The two mirror each other, with x -0.001 becoming 1.001 at the same y. The first control
    // point of one part answers to the second of the other because the mirrored side is travelled
    // backwards.
    EXPECT_EQ(controlPoints(*band->Part(2))[0], Xy(-0.001, 0.527));
    EXPECT_EQ(controlPoints(*band->Part(11))[1], Xy(1.001, 0.527));
}
