// Layout values at the ends of what the dialogs offer, and beyond them as damaged or forged files hold them: tilings
// and stripes whose every element takes a conic blend, frames of many lines, pattern lines of many colours, texts of
// many runs. The hostile-layout walks and the benchmark of the dialogs' extremes build their layouts with them.
#pragma once

#include "drawing/blendfill.h"
#include "drawing/images/imagecodecs.h"
#include "fields/frames/rmusterinfo.h"
#include "fills/patterns/patternthreads.h"
#include "fills/patterns/patternstripes.h"
#include "fills/tiles/patterntiles.h"
#include "outlines/frames/rahmenform.h"
#include "outlines/frames/rahmeninfos.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtextparagraph.h"
#include "text/formtext/formtextpart.h"
#include "texteffects/schriftinfo.h"
#include "vectorshapes/extpolygon.h"
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/polyparts.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace extremes {

// The element fill whose every element costs the most: a conic blend, red into blue.
inline void SetConic(TPatternFill* Fill)
{
    Fill->SetFillType(pftBlending);
    Fill->BlendInfo() = TBlendInfo(bfConic, 0xFFD00000, 0xFF0000D0);
}

// The tile kinds whose size is one length (the lozenge takes it for both diagonals), in the order of their type codes.
constexpr TPatternTileType TileKinds[] = {pttRechteck, pttRaute, pttSechseck, pttAchteck, pttEllenbogen, pttParkett};
inline const char* TileKindName(TPatternTileType Kind)
{
    static const char* const names[] = {"Rechteck", "Raute", "Sechseck", "Achteck", "Ellenbogen", "Parkett"};
    return names[Kind];
}

// A tile of Kind with every length Size, joints Fugen wide, turned by Drehung; every element fill a conic blend.
inline std::unique_ptr<TPatternTileBasic> ConicTile(TPatternTileType Kind, float Size, float Fugen, float Drehung)
{
    std::unique_ptr<TPatternTileBasic> tile = TPatternTileBasic::Make(Kind);
    tile->SetFugenBreite(Fugen);
    tile->SetDrehung(Drehung);
    std::vector<TPatternFill*> fills;
    if (auto* t = dynamic_cast<TPatternTileRechteck*>(tile.get())) {
        t->SetSizeX(Size);
        t->SetSizeY(Size);
        fills = {t->KachelFuellung()};
    } else if (auto* t = dynamic_cast<TPatternTileRaute*>(tile.get())) {
        t->SetRautenBreite(Size);
        t->SetRautenHoehe(Size);
        fills = {t->RautenFuellung()};
    } else if (auto* t = dynamic_cast<TPatternTileSechseck*>(tile.get())) {
        t->SetGroesse(Size);
        fills = {t->Fuellung()};
    } else if (auto* t = dynamic_cast<TPatternTileAchteck*>(tile.get())) {
        t->SetGroesse(Size);
        fills = {t->FuellungA(), t->FuellungQ()};
    } else if (auto* t = dynamic_cast<TPatternTileEllenbogen*>(tile.get())) {
        t->SetLaenge(Size);
        fills = {t->FuellungH(), t->FuellungV()};
    } else if (auto* t = dynamic_cast<TPatternTileParkett*>(tile.get())) {
        t->SetLaenge(Size);
        fills = {t->FuellungH1(), t->FuellungH2(), t->FuellungV1(), t->FuellungV2()};
    }
    for (TPatternFill* fill : fills)
        SetConic(fill);
    tile->CreateTexture();
    return tile;
}

// The length a tile of any kind reads back as its size.
inline float TileSize(const TPatternTileBasic& Tile)
{
    if (const auto* t = dynamic_cast<const TPatternTileRechteck*>(&Tile))
        return t->SizeX();
    if (const auto* t = dynamic_cast<const TPatternTileRaute*>(&Tile))
        return t->RautenBreite();
    if (const auto* t = dynamic_cast<const TPatternTileSechseck*>(&Tile))
        return t->Groesse();
    if (const auto* t = dynamic_cast<const TPatternTileAchteck*>(&Tile))
        return t->Groesse();
    if (const auto* t = dynamic_cast<const TPatternTileEllenbogen*>(&Tile))
        return t->Laenge();
    if (const auto* t = dynamic_cast<const TPatternTileParkett*>(&Tile))
        return t->Laenge();
    return 0;
}

// Count stripes of width Size and gap Gap at Angle, each a conic blend.
inline std::unique_ptr<TPatternStripes> ConicStripes(int Count, float Size, float Gap, float Angle)
{
    auto stripes = std::make_unique<TPatternStripes>();
    while (stripes->Count() < Count)
        stripes->AddStripe(std::make_unique<TPatternStripe>());
    for (int i = 0; i < Count; ++i) {
        stripes->GetStripe(i)->SetSize(Size);
        stripes->GetStripe(i)->SetGap(Gap);
        SetConic(stripes->GetStripe(i)->Fill());
    }
    stripes->SetAngle(Angle);
    return stripes;
}

// Count square-cornered lines Dicke wide, Abstand apart, in blue and red by turns, after the lines Infos has.
inline void AddLines(TRahmenInfos& Infos, int Count, float Dicke, float Abstand)
{
    for (int i = 0; i < Count; ++i)
        Infos.Add(rletEckig, i % 2 ? 0xFFD00000 : 0xFF0000C0, Dicke, Abstand, 20);
}

// Count pattern lines Dicke thick, each running Colours colours of ColorWidth each along the frame.
inline void AddPatternLines(TRMusterInfos& Infos, int Count, int Colours, float ColorWidth, float Dicke)
{
    for (int i = 0; i < Count; ++i) {
        auto info = std::make_unique<TRMusterInfo>();
        info->Dicke = Dicke;
        info->Colored = true;
        info->Oszilated = false;
        info->ColorWidth = ColorWidth;
        info->Colors.clear();
        for (int c = 0; c < Colours; ++c)
            info->Colors.push_back(c % 2 ? 0xFFD00000 : 0xFF0000D0);
        Infos.Add(std::move(info));
    }
}

// Text becomes one paragraph of Runs words, bold and plain by turns: each word a run of its own, ended by its blank.
inline void SetManyRuns(TMyFormText& Text, int Runs)
{
    Text.SetText(QStringLiteral("x"), btjustLeft);
    TMyFormTextParagraph* para = Text.GetPara(0);
    para->PartList().Clear();
    for (int i = 0; i < Runs; ++i) {
        auto* part = new TMyFormTextPart(para, i + 1 < Runs ? mfttSpace : mfttParaEnd);
        part->SetText(QStringLiteral("Wort%1").arg(i % 1000));
        part->SetBold(i % 2 == 1);
        para->PartList().Add(part);
    }
}

// Every glow the font-effect panel offers at its widest: the letters' glow, the glowing outline of both widths and
// the glowing background at its full relative size.
inline void SetWidestGlow(TSchriftInfo& Info)
{
    Info.FTextEffekt = teGluehen;
    Info.FBreiteGluehen = EffektBreiteRange.Max;
    Info.FTextOutline = toGlowing;
    Info.FBreiteGL1 = EffektBreiteRange.Max;
    Info.FBreiteGL2 = EffektBreiteRange.Max;
    Info.FTextHG = thGluehen;
    Info.FRelSizeHGGluehen = EffektRelSizeRange.Max;
}

// Form of Typ with the most corners, the sharpest points and the largest roundings the form page offers.
inline void SetSharpestForm(TRahmenForm& Form, TFormTyp Typ)
{
    Form.SetForm(Typ);
    Form.FormInfos().SetEcken(PolygonEckenMax);
    Form.FormInfos().SetSchaerfe(PolygonSchaerfeRange.Max);
    Form.FormInfos().SetAbrundung(PolygonAbrundungRange.Max);
    Form.Rundungen().SetRundungA(RundungRange.Max);
    Form.Rundungen().SetRundungH(RundungRange.Max);
}

// The threads pattern at the dialog's largest values: most, thickest and longest threads on the largest tile, across.
inline void SetLargestThreads(TPatternThreads& Threads)
{
    Threads.SetAnzahl(ThreadsAnzahlRange.Max);
    Threads.SetDicke(ThreadsDickeRange.Max);
    Threads.SetLaenge(ThreadsLaengeRange.Max);
    Threads.SetPatternSize(ThreadsPatternSizeRange.Max);
    Threads.SetQuer(true);
    Threads.SetZufall(true);
    Threads.SetAbweichung(ThreadsAbweichungRange.Max);
}

// A PNG of Side x Side pixels of one bit each, all black: about 16 KB for 11,585 pixels a side, which as 32-bit
// pixels would be 512 MiB.
inline QByteArray BlankMonoPng(int Side)
{
    QImage mono(Side, Side, QImage::Format_Mono);
    mono.fill(0);
    return EncodeImage(mono, ikPng);
}

// Bytes padded with zeros to Length (a PNG reader stops at its end marker).
inline QByteArray PaddedTo(QByteArray Bytes, qsizetype Length)
{
    if (Bytes.size() < Length)
        Bytes.append(QByteArray(Length - Bytes.size(), '\0'));
    return Bytes;
}

// The user's outline of Polygons becomes one star of Parts line parts, its points by turns on two circles.
inline void SetOutlineOfLines(TGPExtPolygons& Polygons, int Parts)
{
    Polygons.Clear();
    auto polygon = std::make_unique<TGPExtPolygon>(&Polygons);
    std::vector<TGPPointF> points;
    for (int i = 0; i < Parts; ++i) {
        const double angle = 2 * std::numbers::pi * i / Parts;
        const double radius = i % 2 ? 0.35 : 0.5;
        points.emplace_back(float(0.5 + radius * std::cos(angle)), float(0.5 + radius * std::sin(angle)));
    }
    polygon->AddLines(points.data(), Parts, true);
    Polygons.AddPolygon(std::move(polygon));
    Polygons.ResetClipForm();
}

// The user's outline of Polygons becomes one curve through Points points on a wavy circle.
inline void SetOutlineOfCurve(TGPExtPolygons& Polygons, int Points)
{
    Polygons.Clear();
    auto polygon = std::make_unique<TGPExtPolygon>(&Polygons);
    TPointFDynArray points;
    for (int i = 0; i < Points; ++i) {
        const double angle = 2 * std::numbers::pi * i / Points;
        const double radius = 0.4 + 0.1 * std::sin(angle * 40);
        points.emplace_back(float(0.5 + radius * std::cos(angle)), float(0.5 + radius * std::sin(angle)));
    }
    polygon->Parts().Add(new TGPPolyCurvePart(points, polygon.get()));
    Polygons.AddPolygon(std::move(polygon));
    Polygons.ResetClipForm();
}

} // namespace extremes
