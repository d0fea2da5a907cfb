// The field-type table and the captions of the position modes.
#include "document/fieldbase/feldtypes.h"

#include <array>

namespace {

struct TFeldTypeInfo {
    const char16_t* Name;
    int Img16;
    int Img22;
};

constexpr std::array<TFeldTypeInfo, FeldTypeCount> FeldTypeInfos = {{
    {u"???", -1, -1},
    {u"Gruppe", 23, 82},
    {u"Text", 19, 20},
    {u"Sammelfeld", 14, 15},
    {u"Bild", 1, 2},
    {u"Fläche", 3, 4},
    {u"Form", 4, 5},
    {u"Linie", 9, 10},
    {u"Grafik", 5, 6},
    {u"Objekt (OLE)", 12, 13},
    {u"Rahmen", 13, 14},
    {u"Kalenderfeld", 8, 9},
    {u"Kalenderbilder", 7, 8},
    {u"Türchenfeld", 20, 21},
    {u"Tabelle", 18, 19},
    {u"Strichcodefeld", 16, 17},
    {u"Wochenfeld", 22, 23},
    {u"Notizfeld", 11, 12},
    {u"Mengentext", 10, 11},
    {u"Shape", 15, 16},
    {u"Grafiktext", 6, 7},
    {u"CLP-GHS-Feld", 2, 3},
    {u"2D-Codefeld", 17, 18},
    {u"Variabler Text", 36, 295},
    {u"NW-Tabelle", 52, 388},
    {u"NW-Tönnchen", 53, 389},
    {u"Passepartout", 54, 420},
}};

// Text, collection, area, form, graphic, object, frame, the calendars, table, bar code, week, notes and quantity text.
constexpr uint32_t FillableTypes = 0x7DF6C;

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
    return TFeldTypes::FromBits(FillableTypes).Contains(Typ);
}

const TPosModeCaptions& RelXPosCaptions()
{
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
    static const TPosModeCaptions captions = {
        {QStringLiteral("von der oberen Rand-Markierung"), rypRahmenOben},
        {QStringLiteral("von der Mitte der Rand-Markierung"), rypRahmenMitte},
        {QStringLiteral("von der unteren Rand-Markierung"), rypRahmenUnten},
        {QStringLiteral("Absolute Position im Bereich"), rypAbsolut},
    };
    return captions;
}
