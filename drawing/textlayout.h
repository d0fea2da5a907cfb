// Text layout over measured widths: word rows, blocks of strings, line breaks on circular arcs.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

// One line of circular text: its characters, their summed width and each character's width.
struct TTextLine {
    QString tlText;
    float tlLength = 0;
    std::vector<float> tlWidths; // may hold more entries than tlText has characters
};
using TTextLines = QList<TTextLine>;

// The character that ends a cut line.
constexpr QChar EllipsisChar(0x2026);

// The width each character of a text takes on its line (one entry per UTF-16 position) and that of the ellipsis
// that ends a cut line.
struct TCharWidths {
    std::vector<float> Advances;
    float Ellipsis = 0;
};

// Origins of texts laid out as rows inside OutRect. Widths[i] is the measured width of text i, Gaps[i] whether
// it gets a marker gap of Gap before it; a text whose index is NewLineBefore starts a new row.
std::vector<QPointF> LayoutWordRows(const std::vector<float>& widths, const std::vector<bool>& gaps, float gap,
                                    float lineHeight, int newLineBefore, const QRectF& outRect, int horzJustify,
                                    int vertJustify);

// Origins of blocks (BlockLen plus the text width each), TxtHeight serving as row advance and gap.
std::vector<QPointF> LayoutTextBlocks(const std::vector<float>& textWidths, float blockLen, float txtHeight,
                                      const QRectF& outRect, int horzJustify, int vertJustify);

// Takes the characters of Text from Pos (1-based) for one line of at most MaxWidth and appends it.
void BreakTextLine(const TCharWidths& charWidths, const QString& text, int& pos, float maxWidth, bool umbruch,
                   TTextLines& lines);

// Lines of Text on circles from Radius inwards, one line height apart, between the two angles.
void BreakCircularLines(const TCharWidths& charWidths, float lineHeight, const QString& text, float radius,
                        float sWinkel, float eWinkel, bool umbruch, TTextLines& lines);

// Start angle (degrees) of a laid-out circular line for its alignment; Umgekehrt runs counter-clockwise.
double CircularLineStartAngle(double length, double radius, double sWinkel, double eWinkel, int alignment,
                              bool umgekehrt);
