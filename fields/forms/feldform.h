// The form field: a text-bearing area whose body is one of the frame forms, a raised or sunken board, or a stripe.
#pragma once

#include "document/fieldbase/feldtextbasis.h"
#include "outlines/frames/rahmenform.h"

#include <QList>
#include <QPair>
#include <QString>

#include <array>
#include <memory>

class TRahmenInfos;

enum TFormDStrPos : int32_t { fdspObenLinks, fdspObenRechts, fdspUntenLinks, fdspUntenRechts };
constexpr int FormDStrPosLast = fdspUntenRechts;

// What the form frame offers, lengths in tenths of a millimetre: a board frame of up to 30 mm, board lines of 0.1 to
// 10 mm in one of five dash styles, a stripe of up to all of the shorter side (percent). A form read from a file comes
// into these ranges.
constexpr TStoredRange FormRahmenBreiteRange{0, 300};
constexpr TStoredRange FormTLDickeRange{1, 100};
constexpr TStoredIntRange FormTLStilRange{0, 4};
constexpr TStoredIntRange FormDStrHoeheRange{0, 100};

// The form list of the form properties: each caption with its form type, in the order the list shows them.
using TFormTypList = QList<QPair<QString, TFormTyp>>;
void FillFormTypList(TFormTypList& List);
// The type name of a form type (empty outside the table).
QString FormTypName(TFormTyp Typ);

class TFeldForm : public TFeldTextBasis {
public:
    TFeldForm(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    explicit TFeldForm(const TFeldForm* Source);
    TFeldForm(const TFeldForm* Source, float OffsetX, float OffsetY);
    ~TFeldForm() override;

    // The form and board values of Source (used by both copies and CopyValues).
    void AssignFormValues(const TFeldForm& Source);

    QString GetTypName() const override;
    void PaintSchatten(TMyGraphics& Graphics) override;
    void _Read(TReader& Reader) override;
    void _Write(TWriter& Writer) override;
    void CopyValues(const TFeldBasis& Source) override;
    // The text outline and the form's outline; Rebuild makes the form paths for the window rectangle first.
    void DrawFocusRect(bool Rebuild) override;
    void Paint(TMyGraphics& Graphics) override;
    void PaintOnBitmap(TMyGraphics& Graphics) override;
    void ResetPaths() override;
    // The kept copies of the built paths; the paths the field shows with stay.
    void FreeDrawCaches() override;

    // The whole form with its text into Rect (centred on the origin while painting).
    void DrawForm(TMyGraphics& Graphics, const TGPRectF& Rect);

    TRahmenInfos* FormInfos() const { return FFormInfos.get(); }
    TFormTyp FormTyp() const;
    void SetFormTyp(TFormTyp Value);
    TRahmenForm& RahmenForm() const;
    TFormDStrPos DStrPosition() const { return FDStrPosition; }
    void SetDStrPosition(TFormDStrPos Value) { FDStrPosition = Value; }
    int DStrHoehe() const { return FDStrHoehe; }
    void SetDStrHoehe(int Value) { FDStrHoehe = Value; }
    int DStrWinkel() const { return FDStrWinkel; }
    void SetDStrWinkel(int Value) { FDStrWinkel = Value; }
    float RahmenBreite() const { return FRahmenBreite; }
    void SetRahmenBreite(float Value) { FRahmenBreite = Value; }
    bool RahmenAuto() const { return FRahmenAuto; }
    void SetRahmenAuto(bool Value) { FRahmenAuto = Value; }
    TColor RahmenHell() const { return FRahmenHell; }
    void SetRahmenHell(TColor Value) { FRahmenHell = Value; }
    TColor RahmenDunkel() const { return FRahmenDunkel; }
    void SetRahmenDunkel(TColor Value) { FRahmenDunkel = Value; }
    bool TafelLinien() const { return FTafelLinien; }
    void SetTafelLinien(bool Value) { FTafelLinien = Value; }
    TARGB TLFarbe() const { return FTLColor; }
    void SetTLFarbe(TARGB Value) { FTLColor = Value; }
    float TLDicke() const { return FTLDicke; }
    void SetTLDicke(float Value) { FTLDicke = Value; }
    int TLStil() const { return FTLDashStyle; }
    void SetTLStil(int Value) { FTLDashStyle = Value; }
    float TxtRotate() const { return FTxtRotate; }

    // How often the form paths were built (for tests of the cache).
    int FormPathBuilds() const { return FFormPathBuilds; }

private:
    // The board, line and stripe values in the ranges above, the text's distance in its own.
    void clampStored();
    void readPolygonBlock(TReader& Reader);
    void readFormBlock(TReader& Reader, bool floatWidth);
    void readRundungen(TReader& Reader);
    void readV32(TReader& Reader);
    void readV22(TReader& Reader);
    void readV12(TReader& Reader);
    void readV2(TReader& Reader);
    // Layouts before version 13 kept a plain board line; the outer line is made from it.
    void rebuildOuterLine(TColor OldColor, int OldLineStyle, bool HasLineStyle);
    // Builds the form's paths for the rectangle pair, or takes them from the cache.
    void buildPaths(const TGPRectF& OutRect, const TGPRectF& PathRect, float DeltaO, float DeltaI);
    void buildStripePaths(const TGPRectF& OutRect, const TGPRectF& PathRect, float DeltaO, float DeltaI);
    void drawPathForm(TMyGraphics& Graphics, const TGPRectF& Rect);
    void drawBoard(TMyGraphics& Graphics, const TGPRectF& Rect, const TGPRectF& F);
    // Fills F with the inner fill inside Clip; in mask mode the text is cut out and the margin ring kept.
    void fillInside(TMyGraphics& Graphics, const TGPRectF& F, const TGPGraphicsPath& Clip);
    void updateTextChars(TMyGraphics& Graphics);

    std::unique_ptr<TRahmenInfos> FFormInfos;
    float FRahmenBreite = 50;
    bool FRahmenAuto = true;
    TColor FRahmenHell = 0xC0C0C0;
    TColor FRahmenDunkel = 0x808080;
    TFormDStrPos FDStrPosition = fdspUntenRechts;
    int FDStrHoehe = 33;
    int FDStrWinkel = 45;
    bool FTafelLinien = false;
    float FTLDicke = 5;
    TARGB FTLColor = 0xFFFF0000;
    int FTLDashStyle = 0;
    float FTxtRotate = 0;

    // The last built paths and what they were built from.
    struct TPathKey {
        TGPRectF OutRect, PathRect;
        float DeltaO = 0, DeltaI = 0;
        QByteArray Form;
        bool operator==(const TPathKey&) const = default;
    };
    struct TPathCache {
        TPathKey Key;
        std::unique_ptr<TGPGraphicsPath> FormPath, OuterPath, InnerPath;
        float TxtRotate = 0;
    };
    std::array<TPathCache, 2> FPathCache;
    int FFormPathBuilds = 0;
};
