// The field-type table and the captions of the position modes.
#include "document/fieldbase/feldtypes.h"

#include <array>

namespace {

// Everything about a type in one row: name, images, whether it takes a fill, its overview node.
struct TFeldTypeInfo {
    const char16_t* Name;
    int Img16;
    int Img22;
    bool Fillable;
    // Empty braces in a row leave Caption nil, which marks a type without a node. Where there is a
    // node, its image repeats Img16.
    TFeldTypeNode Node;
};

// Indexed by the enum's value, so rows must keep the order of TFeldType: ftText is 2 and finds
// "Text" with images 19 and 20. A new type needs its row at the same position and a higher
// FeldTypeCount; a row too few still compiles and leaves a nil Name at the end.
constexpr std::array<TFeldTypeInfo, FeldTypeCount> FeldTypeInfos = {{
    {u"???", -1, -1, false, {}},
    {u"Gruppe", 23, 82, false, {u"Gruppen", 13, 23}},
    {u"Text", 19, 20, true, {u"Texte", 1, 19}},
    {u"Sammelfeld", 14, 15, true, {}},
    {u"Bild", 1, 2, false, {u"Bilder", 4, 1}},
    {u"Fläche", 3, 4, true, {u"Flächen", 6, 3}},
    {u"Form", 4, 5, true, {u"Formen", 9, 4}},
    {u"Linie", 9, 10, false, {u"Linien", 10, 9}},
    {u"Grafik", 5, 6, true, {u"Grafiken", 5, 5}},
    {u"Objekt (OLE)", 12, 13, true, {u"Objekte", 11, 12}},
    {u"Rahmen", 13, 14, true, {u"Rahmen", 7, 13}},
    {u"Kalenderfeld", 8, 9, true, {}},
    {u"Kalenderbilder", 7, 8, true, {}},
    {u"Türchenfeld", 20, 21, false, {}},
    {u"Tabelle", 18, 19, true, {}},
    {u"Strichcodefeld", 16, 17, true, {}},
    {u"Wochenfeld", 22, 23, true, {}},
    {u"Notizfeld", 11, 12, true, {}},
    {u"Mengentext", 10, 11, true, {u"Mengentexte", 12, 10}},
    {u"Shape", 15, 16, false, {u"Shapes", 6, 15}},
    {u"Grafiktext", 6, 7, false, {u"Grafiktexte", 2, 6}},
    {u"CLP-GHS-Feld", 2, 3, false, {}},
    {u"2D-Codefeld", 17, 18, false, {}},
    {u"Variabler Text", 36, 295, false, {u"Variabler Text", 13, 36}},
    {u"NW-Tabelle", 52, 388, false, {}},
    {u"NW-Tönnchen", 53, 389, false, {}},
    {u"Passepartout", 54, 420, false, {u"Passepartout", 8, 54}},
}};

const TFeldTypeInfo& info(TFeldType Typ)
{
    return FeldTypeInfos[size_t(Typ) < FeldTypeInfos.size() ? size_t(Typ) : 0];
}

} // namespace

QString FeldTypName(TFeldType Typ)
{
    return QString::fromUtf16(info(Typ).Name);
}

int FeldTypImg16Idx(TFeldType Typ)
{
    return info(Typ).Img16;
}

int FeldTypImg22Idx(TFeldType Typ)
{
    return info(Typ).Img22;
}

bool CanBeFilled(TFeldType Typ)
{
    return info(Typ).Fillable;
}

const TFeldTypeNode& FeldTypNode(TFeldType Typ)
{
    // The reference points into the constant table, so it stays valid for the whole run.
    return info(Typ).Node;
}

const TPosModeCaptions& RelXPosCaptions()
{
    // Built on the first call and shared afterwards. The row is not the mode: rxpAbsolut is 0 but
    // stands last, and row 0 holds rxpRahmenLinks, which is 1. Translate through the pair's second
    // value.
    static const TPosModeCaptions captions = {
        {QStringLiteral("von der linken Rand-Markierung"), rxpRahmenLinks},
        {QStringLiteral("von der Mitte der Rand-Markierung"), rxpRahmenMitte},
        {QStringLiteral("von der rechten Rand-Markierung"), rxpRahmenRechts},
        {QStringLiteral("Absolute Position im Bereich"), rxpAbsolut},
    };
    return captions;
}

const TPosModeCaptions& RelYPosCaptions()
{
    // Here too the absolute mode, 0, sits in row 3.
    static const TPosModeCaptions captions = {
        {QStringLiteral("von der oberen Rand-Markierung"), rypRahmenOben},
        {QStringLiteral("von der Mitte der Rand-Markierung"), rypRahmenMitte},
        {QStringLiteral("von der unteren Rand-Markierung"), rypRahmenUnten},
        {QStringLiteral("Absolute Position im Bereich"), rypAbsolut},
    };
    return captions;
}
