// The parameter frames of the 37 image filter steps, each built from one row of a shared table.
#pragma once

#include "drawing/imagefilter/bildfilter.h"
#include "widgets/controlevents.h"

#include <QFrame>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class TImgSpeedBtn;
class TMyImageList;
class TOrvColorBox;

// A pipette button went down (button, its colour box and the step) or up by a click (all three nullptr).
using TOnColorPicker =
    std::function<void(QObject* Sender, TImgSpeedBtn* Button, TOrvColorBox* ColorBox, TBildFilterBasis* Effekt)>;

struct TFilterFrameDef;
struct TFilterFrameControl;

// One entry of a choice list: what it shows and the number the step stores.
struct TFilterChoice {
    QString Text;
    int Value;
};

// A frame shows its step's parameters, writes every change straight into the step and reports it through OnChanged.
class TFraBFFilter : public QFrame {
    Q_OBJECT
public:
    TFraBFFilter(TBildFilterTyp Typ, QWidget* Owner);
    ~TFraBFFilter() override;

    TBildFilterTyp FilterTyp() const { return FTyp; }
    // False for the frames that only say no settings are needed.
    bool HasParameters() const;
    // True for the frames that can pick a colour from the picture.
    bool HasPipettes() const;
    // Binds the frame to the step and shows its values; the step itself stays unchanged.
    void SetValues(TBildFilterBasis* Filter);
    TBildFilterBasis* Filter() const { return FFilter; }
    // The pipette buttons of the frame that are down.
    QList<TImgSpeedBtn*> DownPipettes() const;

    TNotifyEvent OnChanged;
    TOnColorPicker OnColorPicker;

private:
    void build(const std::vector<TFilterFrameControl>& Defs, QWidget* Parent, class QBoxLayout* Layout);
    void buildOne(const TFilterFrameControl& Def, QWidget* Parent, class QBoxLayout* Layout);
    void showValues();
    void updateEnables();
    void changed();
    void pipetteClick(int Index);
    void pipetteUp(int Index);
    void colorBoxClick(int Index, bool& Changed, unsigned& Color);

    struct TBound;
    TBildFilterTyp FTyp;
    bool FUpdate = false;
    TBildFilterBasis* FFilter = nullptr;
    std::vector<std::unique_ptr<TBound>> FBound;
    TMyImageList* FPipetteImages = nullptr;
    // The widest label of the colour rows being built: their boxes stand in one column.
    int FColorLabelWidth = 0;
};

// The table row of a type (2 to 38); nullptr for another number.
const TFilterFrameDef* FilterFrameDef(int Typ);
// The frame of a step type, made with the dialog as owner; nullptr for a number that names no filter step.
TFraBFFilter* CreateFilterFrame(int Typ, QWidget* Owner);
// The entries a choice list of a frame shows, by the list's name ("CBFilter", "CBSmoothFilter" ...); empty when
// the frame has no such list.
QList<TFilterChoice> FilterFrameChoices(int Typ, const QString& ListName);
// Conversions of a slider or number input by its name: what the input shows for a stored value and what it stores
// for a shown one. Inputs without a conversion show what is stored.
int FilterFrameShown(int Typ, const QString& InputName, int Stored);
int FilterFrameStored(int Typ, const QString& InputName, int Shown);

#define FWK_FILTER_FRAME(Name, Typ)                                                                                    \
    class Name : public TFraBFFilter {                                                                                 \
    public:                                                                                                            \
        explicit Name(QWidget* Owner = nullptr) : TFraBFFilter(Typ, Owner) {}                                          \
    }

FWK_FILTER_FRAME(TFraBFHelligkeit, bft_Helligkeit);
FWK_FILTER_FRAME(TFraBFFarben, bft_Farben);
FWK_FILTER_FRAME(TFraBFTransparenz, bft_Transparenz);
FWK_FILTER_FRAME(TFraBFDeckungsgrad, bft_Deckungsgrad);
FWK_FILTER_FRAME(TFraBFSepiaMono, bft_SepiaMono);
FWK_FILTER_FRAME(TFraBFSepiaColor, bft_SepiaColor);
FWK_FILTER_FRAME(TFraBFEmboss, bft_Emboss);
FWK_FILTER_FRAME(TFraBFSplitBlur, bft_SplitBlur);
FWK_FILTER_FRAME(TFraBFGaussianBlur, bft_GaussianBlur);
FWK_FILTER_FRAME(TFraBFNoiseMono, bft_NoiseMono);
FWK_FILTER_FRAME(TFraBFNoiseColor, bft_NoiseColor);
FWK_FILTER_FRAME(TFraBFMosaik, bft_Mosaik);
FWK_FILTER_FRAME(TFraBFTriangle, bft_Triangle);
FWK_FILTER_FRAME(TFraBFRippleTri, bft_RippleTri);
FWK_FILTER_FRAME(TFraBFRippleTooth, bft_RippleTooth);
FWK_FILTER_FRAME(TFraBFRippleRandom, bft_RippleRandom);
FWK_FILTER_FRAME(TFraBFPosterize, bft_Posterize);
FWK_FILTER_FRAME(TFraBFSolarise, bft_Solarise);
FWK_FILTER_FRAME(TFraBFSolarise3, bft_Solarise3);
FWK_FILTER_FRAME(TFraBFInverse, bft_Inverse);
FWK_FILTER_FRAME(TFraBFEdgeDetection, bft_EdgeDetection);
FWK_FILTER_FRAME(TFraBFCartoon, bft_Cartoon);
FWK_FILTER_FRAME(TFraBFOilPainting, bft_OilPainting);
FWK_FILTER_FRAME(TFraBFColorAverage, bft_ColorAverage);
FWK_FILTER_FRAME(TFraBFColorSubstitution, bft_ColorSubstitution);
FWK_FILTER_FRAME(TFraBFSwapColors, bft_SwapColors);
FWK_FILTER_FRAME(TFraBFBitonal, bft_Bitonal);
FWK_FILTER_FRAME(TFraBFDistortion, bft_Distortion);
FWK_FILTER_FRAME(TFraBFBlur, bft_Blur);
FWK_FILTER_FRAME(TFraBFMotion, bft_Motion);
FWK_FILTER_FRAME(TFraBFHighPass, bft_HighPass);
FWK_FILTER_FRAME(TFraBFSharpen, bft_Sharpen);
FWK_FILTER_FRAME(TFraBFSoften, bft_Soften);
FWK_FILTER_FRAME(TFraBFDilateAndErode, bft_DilateAndErode);
FWK_FILTER_FRAME(TFraBFStainedGlass, bft_StainedGlass);
FWK_FILTER_FRAME(TFraBFFuzzyBlur, bft_FuzzyBlur);
FWK_FILTER_FRAME(TFraBFAbstractColors, bft_AbstractColors);

#undef FWK_FILTER_FRAME
