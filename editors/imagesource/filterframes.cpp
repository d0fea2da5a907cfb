// The parameter frames of the 37 image filter steps: one table of controls, ranges and conversions, one builder.
#include "editors/imagesource/filterframes.h"

#include "drawing/imagefilter/filtersteps.h"
#include "editors/imagesource/bqcontrols.h"
#include "platform/colors.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colordlg.h"
#include "widgets/colorpictures.h"
#include "widgets/myimagelist.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/speedbuttons.h"
#include "widgets/zoomtrackbar.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

#include <cmath>
#include <span>
#include <type_traits>

namespace {

// The kind of a table entry picks the branch of buildOne that makes its widgets and the branch of
// showValues that fills them, so a new kind with a value needs a case in both. Kinds without a
// value leave Access empty and are passed over when values are shown.
enum TFilterCtlKind {
    fckSlider,
    fckInt,
    fckFloat,
    fckCheck,
    fckCombo,
    fckColor,
    fckRadio,
    fckLabel,
    // A plain container without a frame. With an EnabledWhen condition it goes grey as a whole,
    // together with its children.
    fckPanel,
    fckRow,
    fckGroup,
    // A container with a check mark of its own: it holds children like a panel and also reads and
    // writes a flag of the step through Access.
    fckCheckPanel,
    // A button that puts the check boxes and sliders of the frame back to their neutral positions.
    // It has no value of its own.
    fckOrgValues,
    fckNote,
};

// Reads and writes one step property as a number (colours, flags and list numbers included).
struct TStepAccess {
    // A double has 53 bits of mantissa, so it carries every 32-bit colour, enum number and flag
    // exactly, and one signature serves all properties. An empty Get marks an entry without a
    // value.
    std::function<double(TBildFilterBasis&)> Get;
    std::function<void(TBildFilterBasis&, double)> Set;
};

// Step is named by the caller while T and Base come from the argument, because the type of a
// pointer to an inherited member names the base class: &TBF_FarbenWerte::AnteilRot is used with
// Step TBF_Farben. The cast to Step is unchecked, so the returned access may be used only with a
// step that really is a Step.
template <class Step, class T, class Base>
TStepAccess Member(T Base::*member)
{
    TStepAccess access;
    access.Get = [member](TBildFilterBasis& step) {
        const T value = static_cast<Step&>(step).*member;
        // Going through int64_t lets bools, enums and unsigned colours share one path. An opaque
        // black of 0xFF000000 stays 4278190080 instead of turning negative as it would in a 32-bit
        // int.
        if constexpr (std::is_floating_point_v<T>)
            return double(value);
        else
            return double(int64_t(value));
    };
    access.Set = [member](TBildFilterBasis& step, double value) {
        if constexpr (std::is_floating_point_v<T>)
            static_cast<Step&>(step).*member = T(value);
        else
            static_cast<Step&>(step).*member = T(int64_t(std::llround(value)));
    };
    return access;
}

// The filter type is read and written through a pair of methods, which Member cannot wrap, so this
// access is written out by hand. It works for any step derived from TConvolutionStep. Truncating
// to int is enough here because the values come from list entries, which are whole numbers.
TStepAccess ConvolutionType()
{
    return {[](TBildFilterBasis& step) { return double(static_cast<TConvolutionStep&>(step).FilterType()); },
            [](TBildFilterBasis& step, double value) {
                static_cast<TConvolutionStep&>(step).SetFilterType(TConvolutionFilterType(int(value)));
            }};
}

// The steps of a slider: line size, page size and tick frequency.
struct TSliderSteps {
    int Line = 1;
    int Page = 5;
    int Frequency = 20;
};
// For the sliders from -100 to 100: line and page moves both go 10, and a tick every 50 marks the
// middle and the halves.
constexpr TSliderSteps kToneSteps{10, 10, 50};
// For thresholds up to 200 or 255, where single steps matter: a line move changes 1, a page move
// 16.
constexpr TSliderSteps kThresholdSteps{1, 16, 32};

// What an input shows for a stored value and what it stores for a shown one (integer division truncates).
struct TConversion {
    // Null means that the number passes unchanged, see ShownOf and StoredOf. Plain function
    // pointers suffice since the lambdas capture nothing, and they let the conversions below be
    // constexpr.
    int (*Shown)(int) = nullptr;
    int (*Stored)(int) = nullptr;
};
// A stored 256 is shown as 100. 50 stores 128 and comes back as 50, but 10 stores 25 (from 25.6),
// which comes back as 9, so the two functions are not exact inverses. Division truncates toward
// zero, so negative values mirror positive ones: -10 stores -25.
constexpr TConversion kPercent256{[](int s) { return s * 100 / 256; }, [](int v) { return v * 256 / 100; }};
// Here the neutral value is a stored 256, shown as 0. Shown -100 stores 0 and shown 100 stores
// 512, so the stored number never goes below zero within the range of the slider.
constexpr TConversion kSaturation{[](int s) { return s * 100 / 256 - 100; },
                                  [](int v) { return (v + 100) * 256 / 100; }};
constexpr TConversion kOpacity{[](int s) { return int(std::nearbyint(s / 255.0 * 100)); },
                               [](int v) { return v * 255 / 100; }};
// The same scale as kOpacity but truncating both ways: 100 stores 255 and shows 100, while 50
// stores 127 and shows 49.
constexpr TConversion kChannel{[](int s) { return s * 100 / 255; }, [](int v) { return v * 255 / 100; }};

using TChoices = std::function<QList<TFilterChoice>()>;

} // namespace

// One entry of a frame's table, with the fields of all kinds side by side; Kind decides which of
// them are read. The type stands outside the unnamed namespace because the methods of TFraBFFilter
// take it in their signatures. Entries are only read once the table is built.
struct TFilterFrameControl {
    TFilterCtlKind Kind = fckNote;
    const char* Name = "";
    // Set for sliders only, whose number input needs an object name beside the slider's own.
    // FindControl accepts either name.
    const char* InputName = nullptr;
    // Null leaves out the caption label, so Label is then not shown for kinds that build a row.
    const char* LabelName = nullptr;
    QString Label;
    const char* RightLabelName = nullptr;
    QString RightLabel;
    // Min and Max count in shown units, before Conversion. A slider from -100 to 100 with
    // kPercent256 stores -256 to 256.
    int Min = 0;
    int Max = 100;
    TSliderSteps Steps;
    TConversion Conversion;
    double FloatMin = 0;
    double FloatMax = 0;
    double FloatIncrement = 1;
    int Decimals = 1;
    // Called while a frame is built and by FilterFrameChoices, not while values are shown. The
    // position in the list has no meaning; the number of a choice is what the step stores.
    TChoices Choices;
    bool RightAligned = false;
    // Null gives a colour box without a pipette button.
    const char* PipetteName = nullptr;
    QString PipetteHint;
    TStepAccess Access;
    // Asked of the step, not of the widgets, so the step must be written before updateEnables
    // runs. It may be set only on container kinds, since updateEnables greys the entry's Panel,
    // which other kinds leave null.
    std::function<bool(TBildFilterBasis&)> EnabledWhen;
    // The number that this radio button stands for. Several buttons share one Access, and the one
    // whose RadioValue equals the stored number is shown as checked.
    double RadioValue = 0;
    // The entries inside a container, built into its own layout. Containers may nest to any depth.
    std::vector<TFilterFrameControl> Children;
};

// One step type with its frame: the object name of the frame, the function that makes it, and the
// controls from top to bottom.
struct TFilterFrameDef {
    TBildFilterTyp Typ;
    const char* FrameName;
    TFraBFFilter* (*Create)(QWidget* Owner);
    std::vector<TFilterFrameControl> Controls;
};

namespace {

// Without the last two arguments the slider moves by 1 and 5, has ticks every 20 and stores what
// it shows. The limits are in shown units.
TFilterFrameControl Slider(const char* labelName, const QString& label, const char* name, const char* input,
                           TStepAccess access, int min, int max, TSliderSteps steps = {}, TConversion conversion = {})
{
    TFilterFrameControl c;
    c.Kind = fckSlider;
    c.Name = name;
    c.InputName = input;
    c.LabelName = labelName;
    c.Label = label;
    c.Access = std::move(access);
    c.Min = min;
    c.Max = max;
    c.Steps = steps;
    c.Conversion = conversion;
    return c;
}

// A share slider of "Farben / Graustufen": the colour on the left, its complement on the right.
TFilterFrameControl ShareSlider(const char* labelName, const QString& label, const char* rightName,
                                const QString& right, const char* name, const char* input, int32_t TBF_FarbenWerte::*m)
{
    // The step is named as TBF_Farben although the member belongs to TBF_FarbenWerte, because the
    // access has to cast from the filter base to the real step type first.
    TFilterFrameControl c =
        Slider(labelName, label, name, input, Member<TBF_Farben>(m), -100, 100, kToneSteps, kPercent256);
    c.RightLabelName = rightName;
    c.RightLabel = right;
    return c;
}

// The strength slider shared by steps derived from TStaerkeFilter. A step with a strength field
// outside that class needs its own Slider entry, as bft_GaussianBlur has, because the access casts
// to TStaerkeFilter without a check.
TFilterFrameControl Staerke()
{
    return Slider("LbEffektStaerke", QStringLiteral("Effektstärke:"), "TBStaerke", "IIStaerke",
                  Member<TStaerkeFilter>(&TStaerkeFilter::Staerke), 0, 100);
}

// No conversion is set, so the number typed is the number stored, and the limits apply to both.
TFilterFrameControl IntIn(const char* labelName, const QString& label, const char* name, TStepAccess access, int min,
                          int max)
{
    TFilterFrameControl c;
    c.Kind = fckInt;
    c.Name = name;
    c.LabelName = labelName;
    c.Label = label;
    c.Access = std::move(access);
    c.Min = min;
    c.Max = max;
    return c;
}

// Fills the separate double limits; Min and Max are not read for this kind. The number of decimals
// must be able to show the increment.
TFilterFrameControl FloatIn(const char* labelName, const QString& label, const char* name, TStepAccess access,
                            double min, double max, double increment, int decimals)
{
    TFilterFrameControl c;
    c.Kind = fckFloat;
    c.Name = name;
    c.LabelName = labelName;
    c.Label = label;
    c.Access = std::move(access);
    c.FloatMin = min;
    c.FloatMax = max;
    c.FloatIncrement = increment;
    c.Decimals = decimals;
    return c;
}

TFilterFrameControl Check(const char* name, const QString& caption, TStepAccess access)
{
    TFilterFrameControl c;
    c.Kind = fckCheck;
    c.Name = name;
    c.Label = caption;
    c.Access = std::move(access);
    return c;
}

TFilterFrameControl Combo(const char* labelName, const QString& label, const char* name, TStepAccess access,
                          TChoices choices, bool rightAligned = false)
{
    TFilterFrameControl c;
    c.Kind = fckCombo;
    c.Name = name;
    c.LabelName = labelName;
    c.Label = label;
    c.Access = std::move(access);
    c.Choices = std::move(choices);
    c.RightAligned = rightAligned;
    return c;
}

// The access must carry an ARGB value in which 0 means that no colour is set. A pipette name adds
// the button that picks the colour from the preview.
TFilterFrameControl ColorBox(const char* labelName, const QString& label, const char* name, TStepAccess access,
                             const char* pipette = nullptr, const QString& pipetteHint = {})
{
    TFilterFrameControl c;
    c.Kind = fckColor;
    c.Name = name;
    c.LabelName = labelName;
    c.Label = label;
    c.Access = std::move(access);
    c.PipetteName = pipette;
    c.PipetteHint = pipetteHint;
    return c;
}

// Buttons that belong together get copies of the same access and differ in their value. The
// optional note is put to the right of the button through the RightLabel fields.
TFilterFrameControl Radio(const char* name, const QString& caption, TStepAccess access, double value,
                          const char* noteName = nullptr, const QString& note = {})
{
    TFilterFrameControl c;
    c.Kind = fckRadio;
    c.Name = name;
    c.Label = caption;
    c.Access = std::move(access);
    c.RadioValue = value;
    c.RightLabelName = noteName;
    c.RightLabel = note;
    return c;
}

TFilterFrameControl Container(TFilterCtlKind kind, const char* name, const QString& caption,
                              std::vector<TFilterFrameControl> children)
{
    TFilterFrameControl c;
    c.Kind = kind;
    c.Name = name;
    c.Label = caption;
    c.Children = std::move(children);
    return c;
}

// The condition covers the whole panel, so controls that become pointless together should share
// one panel instead of each having a rule.
TFilterFrameControl Panel(const char* name, std::function<bool(TBildFilterBasis&)> enabledWhen,
                          std::vector<TFilterFrameControl> children)
{
    TFilterFrameControl c = Container(fckPanel, name, {}, std::move(children));
    c.EnabledWhen = std::move(enabledWhen);
    return c;
}

// The access belongs to the check mark in the panel's caption; the children have their own.
TFilterFrameControl CheckPanel(const char* name, const QString& caption, TStepAccess access,
                               std::vector<TFilterFrameControl> children)
{
    TFilterFrameControl c = Container(fckCheckPanel, name, caption, std::move(children));
    c.Access = std::move(access);
    return c;
}

// For entries that only show a text. Access stays empty, so showValues leaves them alone.
TFilterFrameControl Plain(TFilterCtlKind kind, const char* name, const QString& text)
{
    TFilterFrameControl c;
    c.Kind = kind;
    c.Name = name;
    c.Label = text;
    return c;
}

// "Anwenden auf: " with the three channel boxes.
template <class Step>
TFilterFrameControl ApplyChannels()
{
    // A template because the three flags are declared in each step class on its own; a Step needs
    // ApplyRed, ApplyGreen and ApplyBlue to be used here.
    return Container(fckRow, "PnApply", {},
                     {Plain(fckLabel, "Label2", QStringLiteral("Anwenden auf: ")),
                      Check("CBRed", QStringLiteral("Rot"), Member<Step>(&Step::ApplyRed)),
                      Check("CBGreen", QStringLiteral("Grün"), Member<Step>(&Step::ApplyGreen)),
                      Check("CBBlue", QStringLiteral("Blau"), Member<Step>(&Step::ApplyBlue))});
}

// The entries are copied into a QList at once because the array behind an initializer_list does
// not outlive the call. The texts are read as UTF-8, which the umlauts and the multiplication sign
// need. Later calls hand out copies of the finished list.
TChoices ListOf(std::initializer_list<std::pair<const char*, int>> entries)
{
    QList<TFilterChoice> list;
    for (const auto& [text, value] : entries)
        list.append({QString::fromUtf8(text), value});
    return [list] { return list; };
}

// Each size is both text and value: 7 becomes the entry "7" that stores 7. The list is filled
// right away, so the span need not stay valid afterwards.
TChoices Sizes(std::span<const int> sizes)
{
    QList<TFilterChoice> list;
    for (int size : sizes)
        list.append({QString::number(size), size});
    return [list] { return list; };
}

// Unlike ListOf and Sizes this one asks the filter catalogue anew on each call, so building the
// frame table does not touch the catalogue. The captures are copies since the function outlives
// the caller's strings.
TChoices Convolutions(TConvolutionFilterClass filterClass, const QString& noneFilter)
{
    return [filterClass, noneFilter] {
        QList<TFilterChoice> list;
        for (const TConvolutionFilterChoice& choice : ConvolutionFilters().FillStrings(filterClass, noneFilter))
            list.append({choice.Name, int(choice.FilterType)});
        return list;
    };
}

TChoices ColorShifts()
{
    return ListOf({{"Keine Farbverschiebung", cstNone},
                   {"Verschiebe Rot, Grün, Blau zu Grün, Blau, Rot", cstShiftRight},
                   {"Verschiebe Rot, Grün, Blau zu Blau, Rot, Grün", cstShiftLeft}});
}

const QString kPipetteColorHint = QStringLiteral("Legt eine transparente Farbe fest");

// Turns the constructor of a frame class into a plain function pointer, which the table can hold.
// The new frame is a child of the owner, which deletes it.
template <class Frame>
TFraBFFilter* MakeFrame(QWidget* owner)
{
    return new Frame(owner);
}

// The order of the controls in an entry is their order on screen and also the order in which they
// are bound and shown. Object names may repeat between frames, since a lookup searches a single
// frame's controls; within one frame FindControl returns the first match.
std::vector<TFilterFrameDef> BuildFrameDefs()
{
    const QString filter = QStringLiteral("Filter:");
    const QString standard = QStringLiteral("Standardfilter");
    const QString sizeLabel = QStringLiteral("Filtergröße:");
    const QString threshold = QStringLiteral("Schwellwert:");
    const QString none = QStringLiteral("Keine weiteren Einstellungen notwendig.");
    // Makes the entry for a step whose only setting is its strength. Use it only for classes
    // derived from TStaerkeFilter.
    auto strength = [](TBildFilterTyp typ, const char* name, TFraBFFilter* (*create)(QWidget*)) {
        return TFilterFrameDef{typ, name, create, {Staerke()}};
    };
    std::vector<TFilterFrameDef> defs;
    defs.push_back({bft_Helligkeit,
                    "FraBFHelligkeit",
                    MakeFrame<TFraBFHelligkeit>,
                    {Slider("LbHelligkeit", QStringLiteral("Helligkeit:"), "TBHelligkeit", "IIHelligkeit",
                            Member<TBF_Helligkeit>(&TBF_Helligkeit::Helligkeit), -100, 100, kToneSteps, kPercent256),
                     Slider("LbKontrast", QStringLiteral("Kontrast:"), "TBKontrast", "IIKontrast",
                            Member<TBF_Helligkeit>(&TBF_Helligkeit::Kontrast), -100, 100, kToneSteps, kPercent256),
                     Plain(fckOrgValues, "BtnOrgValues", QStringLiteral("Originalwerte"))}});
    // The saturation and the colour shares lie in one panel that is active only while grey scale
    // is off. The button for the original values stands outside it, so it stays usable in grey
    // scale and can switch that off.
    defs.push_back(
        {bft_Farben,
         "FraBFFarben",
         MakeFrame<TFraBFFarben>,
         {Check("CBGraustufen", QStringLiteral("Bild in Graustufen"), Member<TBF_Farben>(&TBF_Farben::Graustufen)),
          Panel("PnFarben", [](TBildFilterBasis& s) { return !static_cast<TBF_Farben&>(s).Graustufen; },
                {Slider("KbSaettigung", QStringLiteral("Sättigung:"), "TBSaettigung", "IISaettigung",
                        Member<TBF_Farben>(&TBF_Farben::Saettigung), -100, 100, kToneSteps, kSaturation),
                 Container(fckGroup, "GBFarbanteile", QStringLiteral("Farbanteile:"),
                           {ShareSlider("LbRot", QStringLiteral("Rot:"), "LbCyan", QStringLiteral("Cyan"), "TBRot",
                                        "IIRot", &TBF_FarbenWerte::AnteilRot),
                            ShareSlider("LbGruen", QStringLiteral("Grün:"), "LbMagenta", QStringLiteral("Magenta"),
                                        "TBGruen", "IIGruen", &TBF_FarbenWerte::AnteilGruen),
                            ShareSlider("LbBlau", QStringLiteral("Blau:"), "LbGelb", QStringLiteral("Gelb"), "TBBlau",
                                        "IIBlau", &TBF_FarbenWerte::AnteilBlau)})}),
          Plain(fckOrgValues, "BtnOrgValues", QStringLiteral("Originalwerte"))}});
    // One flag, two radio buttons: "Automatisch" writes 1, the fixed colour writes 0. The panel
    // with the colour box is active only with 0, so its pipette cannot be used while the colour is
    // found automatically.
    const TStepAccess transAuto = Member<TBF_Transparenz>(&TBF_Transparenz::TransAuto);
    defs.push_back(
        {bft_Transparenz,
         "FraBFTransparenz",
         MakeFrame<TFraBFTransparenz>,
         {Radio("RBTransAuto", QStringLiteral("Automatisch:"), transAuto, 1, "Label1",
                QStringLiteral("(Farbe des Pixels rechtsunten)")),
          Radio("RBTransFarbe", QStringLiteral("festgelegte Farbe:"), transAuto, 0),
          Panel("PnTransFarbe", [](TBildFilterBasis& s) { return !static_cast<TBF_Transparenz&>(s).TransAuto; },
                {ColorBox(nullptr, {}, "CBTransFarbe", Member<TBF_Transparenz>(&TBF_Transparenz::TransColor),
                          "BtnTransFarbe",
                          QStringLiteral("Farbe eines Bild-Pixels als\r\ntransparente Farbe festlegen"))}),
          Slider("Label7", QStringLiteral("Schwelle:"), "TBSchwelle", "IISchwelle",
                 Member<TBF_Transparenz>(&TBF_Transparenz::TransSchwelle), 0, 255)}});
    defs.push_back(
        {bft_Deckungsgrad,
         "FraBFDeckungsgrad",
         MakeFrame<TFraBFDeckungsgrad>,
         {Slider("Label8", QStringLiteral("Deckungsgrad des gesamten Bildes:"), "TBDeckungsgrad", "IIDeckungsgrad",
                 Member<TBF_Deckungsgrad>(&TBF_Deckungsgrad::Deckungsgrad), 0, 100, {}, kOpacity)}});
    defs.push_back(strength(bft_SepiaMono, "FraBFSepiaMono", MakeFrame<TFraBFSepiaMono>));
    defs.push_back(strength(bft_SepiaColor, "FraBFSepiaColor", MakeFrame<TFraBFSepiaColor>));
    defs.push_back({bft_Emboss,
                    "FraBFEmboss",
                    MakeFrame<TFraBFEmboss>,
                    {Combo("Label1", filter, "CBFilter", ConvolutionType(), Convolutions(cfcEmboss, standard))}});
    defs.push_back(strength(bft_SplitBlur, "FraBFSplitBlur", MakeFrame<TFraBFSplitBlur>));
    // The strength counts only with the standard filter, cftNone. Choosing any other entry of the
    // list greys the slider; its stored value stays as it is.
    defs.push_back(
        {bft_GaussianBlur,
         "FraBFGaussianBlur",
         MakeFrame<TFraBFGaussianBlur>,
         {Combo("Label1", filter, "CBFilter", ConvolutionType(), Convolutions(cfcGaussian, standard)),
          Panel("PnStaerke",
                [](TBildFilterBasis& s) { return static_cast<TConvolutionStep&>(s).FilterType() == cftNone; },
                {Slider("LbEffektStaerke", QStringLiteral("Effektstärke:"), "TBStaerke", "IIStaerke",
                        Member<TBF_GaussianBlur>(&TBF_GaussianBlur::Staerke), 0, 100)})}});
    defs.push_back(strength(bft_NoiseMono, "FraBFNoiseMono", MakeFrame<TFraBFNoiseMono>));
    defs.push_back(strength(bft_NoiseColor, "FraBFNoiseColor", MakeFrame<TFraBFNoiseColor>));
    defs.push_back(strength(bft_Mosaik, "FraBFMosaik", MakeFrame<TFraBFMosaik>));
    defs.push_back(strength(bft_Triangle, "FraBFTriangle", MakeFrame<TFraBFTriangle>));
    defs.push_back(strength(bft_RippleTri, "FraBFRippleTri", MakeFrame<TFraBFRippleTri>));
    defs.push_back(strength(bft_RippleTooth, "FraBFRippleTooth", MakeFrame<TFraBFRippleTooth>));
    defs.push_back(strength(bft_RippleRandom, "FraBFRippleRandom", MakeFrame<TFraBFRippleRandom>));
    defs.push_back(strength(bft_Posterize, "FraBFPosterize", MakeFrame<TFraBFPosterize>));
    defs.push_back(strength(bft_Solarise, "FraBFSolarise", MakeFrame<TFraBFSolarise>));
    // The channels are stored from 0 to 255 but set in percent: a slider at 100 writes 255.
    defs.push_back({bft_Solarise3,
                    "FraBFSolarise3",
                    MakeFrame<TFraBFSolarise3>,
                    {Slider("LbEffektStaerke", QStringLiteral("Rot:"), "TBRed", "IIRed",
                            Member<TBF_Solarise3>(&TBF_Solarise3::Red), 0, 100, {}, kChannel),
                     Slider("Label1", QStringLiteral("Grün:"), "TBGreen", "IIGreen",
                            Member<TBF_Solarise3>(&TBF_Solarise3::Green), 0, 100, {}, kChannel),
                     Slider("Label2", QStringLiteral("Blau:"), "TBBlue", "IIBlue",
                            Member<TBF_Solarise3>(&TBF_Solarise3::Blue), 0, 100, {}, kChannel)}});
    defs.push_back({bft_Inverse, "FraBFInverse", MakeFrame<TFraBFInverse>, {Plain(fckNote, "Label1", none)}});
    defs.push_back({bft_EdgeDetection,
                    "FraBFEdgeDetection",
                    MakeFrame<TFraBFEdgeDetection>,
                    {Combo("Label1", filter, "CBFilter", ConvolutionType(), Convolutions(cfcEdge, {}))}});
    defs.push_back({bft_Cartoon,
                    "FraBFCartoon",
                    MakeFrame<TFraBFCartoon>,
                    {Slider("Label8", threshold, "TBSchwellwert", "IISchwellwert",
                            Member<TBF_Cartoon>(&TBF_Cartoon::Schwellwert), 0, 255, kThresholdSteps),
                     Combo("Label1", QStringLiteral("Weichzeichner:"), "CBSmoothFilter",
                           Member<TBF_Cartoon>(&TBF_Cartoon::SmoothFilter),
                           ListOf({{"Keine", sftNone},
                                   {"Durchschitt (3 × 3)", sftMean3x3},
                                   {"Durchschitt (5 × 5)", sftMean5x5},
                                   {"Gaußscher (3 × 3)", sftGaussian3x3},
                                   {"Gaußscher (5 × 5)", sftGaussian5x5},
                                   {"Gaußscher (7 × 7)", sftGaussian7x7},
                                   {"Mittelwert (3 × 3)", sftMedian3x3},
                                   {"Mittelwert (5 × 5)", sftMedian5x5},
                                   {"Mittelwert (7 × 7)", sftMedian7x7},
                                   {"Mittelwert (9 × 9)", sftMedian9x9},
                                   {"Schärfe (3 × 3)", sftSharpen3x3},
                                   {"Tiefpass (3 × 3)", sftLowPass3x3},
                                   {"Tiefpass (5 × 5)", sftLowPass5x5}}))}});
    defs.push_back(
        {bft_OilPainting,
         "FraBFOilPainting",
         MakeFrame<TFraBFOilPainting>,
         {Combo("Label1", sizeLabel, "CBFilterSize", Member<TBF_OilPainting>(&TBF_OilPainting::FilterSize),
                Sizes(OilPaintingSizes), true),
          IntIn("Label2", QStringLiteral("Intensität:"), "IIIntensitaet",
                Member<TBF_OilPainting>(&TBF_OilPainting::Intensitaet), 5, 150),
          CheckPanel("CPCartoon", QStringLiteral("Cartoon-artig:"), Member<TBF_OilPainting>(&TBF_OilPainting::Cartoon),
                     {Slider("Label8", threshold, "TBSchwellwert", "IISchwellwert",
                             Member<TBF_OilPainting>(&TBF_OilPainting::Schwellwert), 0, 200, kThresholdSteps)})}});
    defs.push_back(
        {bft_ColorAverage,
         "FraBFColorAverage",
         MakeFrame<TFraBFColorAverage>,
         {Combo("Label1", sizeLabel, "CBFilterSize", Member<TBF_ColorAverage>(&TBF_ColorAverage::MatrixSize),
                Sizes(ColorAverageSizes), true),
          ApplyChannels<TBF_ColorAverage>(),
          Combo(nullptr, {}, "CBShiftType", Member<TBF_ColorAverage>(&TBF_ColorAverage::ShiftType), ColorShifts())}});
    defs.push_back({bft_ColorSubstitution,
                    "FraBFColorSubstitution",
                    MakeFrame<TFraBFColorSubstitution>,
                    {ColorBox("Label1", QStringLiteral("Zu ersetzende Farbe:"), "CBSourceColor",
                              Member<TBF_ColorSubstitution>(&TBF_ColorSubstitution::SourceColor), "BtnSourceColor",
                              QStringLiteral("Farbe eines Bild-Pixels verwenden")),
                     ColorBox("Label2", QStringLiteral("Wird ersetzt durch:"), "CBNewColor",
                              Member<TBF_ColorSubstitution>(&TBF_ColorSubstitution::NewColor), "BtnNewColor",
                              QStringLiteral("Farbe eines Bild-Pixels verwenden")),
                     Slider("Label7", QStringLiteral("Schwelle:"), "TBSchwelle", "IISchwelle",
                            Member<TBF_ColorSubstitution>(&TBF_ColorSubstitution::Schwellwert), 0, 255)}});
    defs.push_back(
        {bft_SwapColors,
         "FraBFSwapColors",
         MakeFrame<TFraBFSwapColors>,
         {Combo(nullptr, {}, "CBColorSwap", Member<TBF_SwapColors>(&TBF_SwapColors::ColorSwap),
                ListOf({{"Verschiebe Rot, Grün, Blau zu Grün, Blau, Rot", cwtShiftRight},
                        {"Verschiebe Rot, Grün, Blau zu Blau, Rot, Grün", cwtShiftLeft},
                        {"Tausche Blau und Rot", cwtSwapBlueAndRed},
                        {"Tausche Grün und Blau", cwtSwapBlueAndGreen},
                        {"Tausche Rot und Grün", cwtSwapRedAndGreen}})),
          Check("CBInvert", QStringLiteral("Invertieren"), Member<TBF_SwapColors>(&TBF_SwapColors::InvertColors)),
          Check("CBHalfColor", QStringLiteral("Intensität um 50% reduzieren"),
                Member<TBF_SwapColors>(&TBF_SwapColors::HalfColor))}});
    defs.push_back({bft_Bitonal,
                    "FraBFBitonal",
                    MakeFrame<TFraBFBitonal>,
                    {ColorBox("Label1", QStringLiteral("Dunkle Farbe:"), "CBDarkColor",
                              Member<TBF_Bitonal>(&TBF_Bitonal::DarkColor), "BtnDarkColor",
                              QStringLiteral("Farbe eines Bild-Pixels \r\nals dunkle Farbe verwenden")),
                     ColorBox("Label2", QStringLiteral("Helle Farbe:"), "CBLightColor",
                              Member<TBF_Bitonal>(&TBF_Bitonal::LightColor), "BtnLightColor",
                              QStringLiteral("Farbe eines Bild-Pixels \r\nals helle Farbe verwenden")),
                     Slider("Label7", QStringLiteral("Schwelle:"), "TBSchwelle", "IISchwelle",
                            Member<TBF_Bitonal>(&TBF_Bitonal::Schwellwert), 0, 255),
                     Check("CBGrayscale", QStringLiteral("Grauwert des Pixels verwenden"),
                           Member<TBF_Bitonal>(&TBF_Bitonal::Grayscale))}});
    defs.push_back({bft_Distortion,
                    "FraBFDistortion",
                    MakeFrame<TFraBFDistortion>,
                    {Slider("LbEffektStaerke", QStringLiteral("Effektstärke:"), "TBFaktor", "IIFaktor",
                            Member<TBF_Distortion>(&TBF_Distortion::Faktor), 1, 50)}});
    defs.push_back({bft_Blur,
                    "FraBFBlur",
                    MakeFrame<TFraBFBlur>,
                    {Combo("Label1", filter, "CBFilter", ConvolutionType(), Convolutions(cfcBlur, {}))}});
    defs.push_back({bft_Motion,
                    "FraBFMotion",
                    MakeFrame<TFraBFMotion>,
                    {Combo("Label1", filter, "CBFilter", ConvolutionType(), Convolutions(cfcMotion, {}))}});
    defs.push_back({bft_HighPass, "FraBFHighPass", MakeFrame<TFraBFHighPass>, {Plain(fckNote, "Label1", none)}});
    defs.push_back({bft_Sharpen,
                    "FraBFSharpen",
                    MakeFrame<TFraBFSharpen>,
                    {Combo("Label1", filter, "CBFilter", ConvolutionType(), Convolutions(cfcSharpen, {}))}});
    defs.push_back({bft_Soften, "FraBFSoften", MakeFrame<TFraBFSoften>, {Plain(fckNote, "Label1", none)}});
    defs.push_back({bft_DilateAndErode,
                    "FraBFDilateAndErode",
                    MakeFrame<TFraBFDilateAndErode>,
                    {Combo("Label1", sizeLabel, "CBFilterSize",
                           Member<TBF_DilateAndErode>(&TBF_DilateAndErode::MatrixSize), Sizes(DilateErodeSizes), true),
                     Combo(nullptr, {}, "CBMorphology", Member<TBF_DilateAndErode>(&TBF_DilateAndErode::Morphology),
                           ListOf({{"Dilatation (Ausdehnung)", TBF_DilateAndErode::Dilatation},
                                   {"Erosion (Abtragung)", TBF_DilateAndErode::Erosion},
                                   {"Offen (Erosion + Dilatation)", TBF_DilateAndErode::Open},
                                   {"Geschlossen (Dilatation + Erosion)", TBF_DilateAndErode::Closed}})),
                     ApplyChannels<TBF_DilateAndErode>()}});
    // The highlight settings form a check panel because the flag and its two settings belong
    // together. The edge colour has a box but no pipette, so HasPipettes leaves this type out.
    defs.push_back(
        {bft_StainedGlass,
         "FraBFStainedGlass",
         MakeFrame<TFraBFStainedGlass>,
         {Container(fckGroup, "GBBlocks", QStringLiteral("Mosaikstücke:"),
                    {IntIn("Label4", QStringLiteral("Größe:"), "IIBlockSize",
                           Member<TBF_StainedGlass>(&TBF_StainedGlass::BlockSize), MinStainedGlassBlock,
                           MaxStainedGlassBlock),
                     FloatIn("Label5", QStringLiteral("Faktor:"), "FIFaktor",
                             Member<TBF_StainedGlass>(&TBF_StainedGlass::BlockFactor), 1.0, 4.0, 0.1, 1),
                     Combo("Label6", QStringLiteral("Distanzberechnung:"), "CBDistanceType",
                           Member<TBF_StainedGlass>(&TBF_StainedGlass::DistanceType),
                           ListOf({{"Euklidischer Abstand", dftEuclidean},
                                   {"Manhattan-Metrik", dftManhattan},
                                   {"Tschebyschow-Distanz", dftChebyshev}}))}),
          CheckPanel("CPEdges", QStringLiteral("Mosaikstücke hervorheben:"),
                     Member<TBF_StainedGlass>(&TBF_StainedGlass::HighlightEdges),
                     {Slider("Label8", threshold, "TBSchwellwert", "IISchwellwert",
                             Member<TBF_StainedGlass>(&TBF_StainedGlass::EdgeThreshold), 0, 200, kThresholdSteps),
                      ColorBox("Label3", QStringLiteral("Farbe:"), "CBEdgeColor",
                               Member<TBF_StainedGlass>(&TBF_StainedGlass::EdgeColor))})}});
    // The edge factors move in eighths, which a binary number holds exactly; 0.125 needs the three
    // decimals to be shown in full.
    defs.push_back({bft_FuzzyBlur,
                    "FraBFFuzzyBlur",
                    MakeFrame<TFraBFFuzzyBlur>,
                    {Combo("Label1", sizeLabel, "CBFilterSize", Member<TBF_FuzzyBlur>(&TBF_FuzzyBlur::FilterSize),
                           Sizes(FuzzyBlurSizes), true),
                     FloatIn("Label3", QStringLiteral("Kante 1:"), "FIEdgeFactor1",
                             Member<TBF_FuzzyBlur>(&TBF_FuzzyBlur::EdgeFactor1), 0.125, 3.0, 0.125, 3),
                     FloatIn("Label4", QStringLiteral("Kante 2:"), "FIEdgeFactor2",
                             Member<TBF_FuzzyBlur>(&TBF_FuzzyBlur::EdgeFactor2), 0.125, 3.0, 0.125, 3)}});
    defs.push_back(
        {bft_AbstractColors,
         "FraBFAbstractColors",
         MakeFrame<TFraBFAbstractColors>,
         {Combo("Label1", sizeLabel, "CBFilterSize", Member<TBF_AbstractColors>(&TBF_AbstractColors::FilterSize),
                Sizes(AbstractColorsSizes), true),
          ApplyChannels<TBF_AbstractColors>(),
          Combo(nullptr, {}, "CBShiftType", Member<TBF_AbstractColors>(&TBF_AbstractColors::ShiftType), ColorShifts()),
          Combo("Label3", QStringLiteral("Kantenfindung:"), "CBEdgeType",
                Member<TBF_AbstractColors>(&TBF_AbstractColors::EdgeType),
                ListOf({{"Schwarz", ettBlack},
                        {"Weiß", ettWhite},
                        {"Halbe Intensität", ettHalfIntensity},
                        {"Doppelte Intesität", ettDoubleIntensity},
                        {"Farbumkehrung", ettColorInversion}})),
          IntIn("Label4", threshold, "IISchwellwert", Member<TBF_AbstractColors>(&TBF_AbstractColors::Schwellwert), 0,
                255)}});
    return defs;
}

// The table is built on the first call and never changed afterwards. That matters because
// FilterFrameDef hands out pointers into it and each TBound keeps one to its entry: adding or
// moving entries later would leave them dangling.
const std::vector<TFilterFrameDef>& FrameDefs()
{
    static const std::vector<TFilterFrameDef> defs = BuildFrameDefs();
    return defs;
}

// The control of a frame's table by name, searched through the containers.
const TFilterFrameControl* FindControl(const std::vector<TFilterFrameControl>& controls, const QString& name)
{
    // Depth first in table order: an entry is compared, then its children, then the next one.
    // "IIRot" in bft_Farben is thus found through PnFarben and GBFarbanteile. Caption names such
    // as LbRot are not compared, only Name and InputName.
    for (const TFilterFrameControl& c : controls) {
        if (QLatin1String(c.Name) == name || (c.InputName && QLatin1String(c.InputName) == name))
            return &c;
        if (const TFilterFrameControl* inner = FindControl(c.Children, name))
            return inner;
    }
    return nullptr;
}

// Both this and StoredOf work on whole numbers. For the brightness slider a stored 128 gives 50.
int ShownOf(const TFilterFrameControl& c, int stored)
{
    return c.Conversion.Shown ? c.Conversion.Shown(stored) : stored;
}

int StoredOf(const TFilterFrameControl& c, int shown)
{
    return c.Conversion.Stored ? c.Conversion.Stored(shown) : shown;
}

} // namespace

// Returns null for a type without an entry, which the callers below test. The pointer stays valid
// for the rest of the run, as the table is static.
const TFilterFrameDef* FilterFrameDef(int Typ)
{
    for (const TFilterFrameDef& def : FrameDefs())
        if (def.Typ == Typ)
            return &def;
    return nullptr;
}

// Makes the frame class of the type, still without a step: SetValues has to follow before the user
// can change anything. An unknown type gives null.
TFraBFFilter* CreateFilterFrame(int Typ, QWidget* Owner)
{
    const TFilterFrameDef* def = FilterFrameDef(Typ);
    return def ? def->Create(Owner) : nullptr;
}

// An unknown type, an unknown name and a control without a list all give an empty list, so callers
// cannot tell these cases apart.
QList<TFilterChoice> FilterFrameChoices(int Typ, const QString& ListName)
{
    const TFilterFrameDef* def = FilterFrameDef(Typ);
    const TFilterFrameControl* c = def ? FindControl(def->Controls, ListName) : nullptr;
    return c && c->Choices ? c->Choices() : QList<TFilterChoice>{};
}

// Takes the same path as the frame itself, so the result matches what its input shows:
// bft_Helligkeit with "IIHelligkeit" and 128 gives 50. When type or name is not found, the number
// comes back unchanged.
int FilterFrameShown(int Typ, const QString& InputName, int Stored)
{
    const TFilterFrameDef* def = FilterFrameDef(Typ);
    const TFilterFrameControl* c = def ? FindControl(def->Controls, InputName) : nullptr;
    return c ? ShownOf(*c, Stored) : Stored;
}

// The opposite direction: the same slider with 50 gives 128. As truncation loses fractions, this
// need not return the number that FilterFrameShown started from.
int FilterFrameStored(int Typ, const QString& InputName, int Shown)
{
    const TFilterFrameDef* def = FilterFrameDef(Typ);
    const TFilterFrameControl* c = def ? FindControl(def->Controls, InputName) : nullptr;
    return c ? StoredOf(*c, Shown) : Shown;
}

// The controls made for one table entry.
struct TFraBFFilter::TBound {
    // Points into the static table and is never null once buildOne has run. The widgets below
    // belong to their Qt parents, not to this record, and those that the kind does not use stay
    // null.
    const TFilterFrameControl* Def = nullptr;
    TZoomTrackBar* Slider = nullptr;
    TIntInput* Input = nullptr;
    TFloatInput* Float = nullptr;
    QAbstractButton* Button = nullptr; // check box or radio button
    TDataComboBox* Combo = nullptr;
    TOrvColorBox* Color = nullptr;
    TImgSpeedBtn* Pipette = nullptr;
    TOrvCheckPanel* CheckPanel = nullptr;
    // The widget of a container, which updateEnables greys; null for other kinds.
    QWidget* Panel = nullptr;
};

// A type without a table entry still gives a frame, but an empty one with the bare object name.
// The values are not shown here, as no step is known yet. The size is adjusted last, once the
// layout holds all controls.
TFraBFFilter::TFraBFFilter(TBildFilterTyp Typ, QWidget* Owner) : QFrame(Owner), FTyp(Typ)
{
    const TFilterFrameDef* def = FilterFrameDef(Typ);
    setObjectName(QString::fromLatin1(def ? def->FrameName : "FraBF"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    if (def)
        build(def->Controls, this, layout);
    setMinimumWidth(300);
    adjustSize();
}

// Defined here and not in the class because FBound owns its TBound records through unique_ptr, and
// deleting them needs the complete type, which only this file has.
TFraBFFilter::~TFraBFFilter() = default;

// False for the types whose table holds nothing but the note that there is nothing to set. A type
// that gains or loses its last control must be changed here as well.
bool TFraBFFilter::HasParameters() const
{
    return FTyp != bft_HighPass && FTyp != bft_Inverse && FTyp != bft_Soften;
}

// Lists by hand the types whose colour boxes have a PipetteName in the table. A pipette added to
// another frame needs its type here too.
bool TFraBFFilter::HasPipettes() const
{
    return FTyp == bft_Transparenz || FTyp == bft_ColorSubstitution || FTyp == bft_Bitonal;
}

QList<TImgSpeedBtn*> TFraBFFilter::DownPipettes() const
{
    QList<TImgSpeedBtn*> result;
    for (const auto& b : FBound)
        if (b->Pipette && b->Pipette->Down())
            result.append(b->Pipette);
    return result;
}

// Measures the captions of the colour boxes first so that buildOne can give them one width and the
// boxes line up, as with "Dunkle Farbe:" and "Helle Farbe:". Only direct siblings count: each
// container runs this method again and measures its own.
void TFraBFFilter::build(const std::vector<TFilterFrameControl>& Defs, QWidget* Parent, QBoxLayout* Layout)
{
    // Building a container calls this method again in the middle of the second loop, so the outer
    // width is kept and put back. Without that, colour boxes after the container would get the
    // inner width.
    const int outer = FColorLabelWidth;
    FColorLabelWidth = 0;
    for (const TFilterFrameControl& def : Defs)
        if (def.Kind == fckColor && def.LabelName)
            FColorLabelWidth = std::max(FColorLabelWidth, QLabel(def.Label, Parent).sizeHint().width());
    for (const TFilterFrameControl& def : Defs)
        buildOne(def, Parent, Layout);
    FColorLabelWidth = outer;
}

// Makes the widgets of one entry, appends them to the layout and wires their handlers. The
// handlers follow one pattern: stop while FUpdate is set, write the step, refresh the greyed
// panels where the value can affect them, then call changed. They write through FFilter, which
// SetValues must have set by then.
void TFraBFFilter::buildOne(const TFilterFrameControl& Def, QWidget* Parent, QBoxLayout* Layout)
{
    auto bound = std::make_unique<TBound>();
    TBound* b = bound.get();
    b->Def = &Def;
    const int index = int(FBound.size());
    // The record is stored before its widgets exist, so a container stands ahead of its children
    // in FBound. FBound may grow while children are built, but the record itself stays in place on
    // the heap, which is why handlers can keep b, while the pipette methods take the index.
    FBound.push_back(std::move(bound));
    auto row = [&] {
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        Layout->addLayout(h);
        if (Def.LabelName) {
            auto* label = BQNamed(new QLabel(Def.Label, Parent), Def.LabelName);
            // Slider captions are at least 70 wide so that the tracks under each other start at
            // the same place. Colour captions use the width measured in build.
            label->setMinimumWidth(Def.Kind == fckSlider ? 70 : Def.Kind == fckColor ? FColorLabelWidth : 0);
            h->addWidget(label);
        }
        return h;
    };
    // An input without a slider writes its value itself.
    auto numberInput = [&](TCustomInput* input, int width, std::function<double()> value) {
        QHBoxLayout* h = row();
        input->setFixedSize(width, 24);
        h->addWidget(input);
        h->addStretch();
        // The value comes from a function because integer and float inputs return different types.
        // The handler keeps copies of b and value; a reference to them would dangle, as they end
        // with this call while the handler lives on with the input.
        input->OnChangeValue = [this, b, value](QObject*) {
            if (FUpdate)
                return;
            b->Def->Access.Set(*FFilter, value());
            changed();
        };
    };
    switch (Def.Kind) {
    case fckSlider: {
        // A long label stands above its slider.
        const bool longLabel = Def.Label.size() > 14;
        QHBoxLayout* h;
        // "Effektstärke:" has 13 characters and stays in the row; "Deckungsgrad des gesamten
        // Bildes:" has 33 and goes on a line of its own, where it leaves the slider the full
        // width.
        if (longLabel) {
            Layout->addWidget(BQNamed(new QLabel(Def.Label, Parent), Def.LabelName));
            h = new QHBoxLayout;
            Layout->addLayout(h);
        } else {
            h = row();
        }
        b->Slider = BQNamed(new TZoomTrackBar(Parent), Def.Name);
        b->Slider->SetMin(Def.Min);
        b->Slider->SetMax(Def.Max);
        b->Slider->SetLineSize(Def.Steps.Line);
        b->Slider->SetPageSize(Def.Steps.Page);
        b->Slider->SetFrequency(Def.Steps.Frequency);
        // The input beside it shows the number; tick labels would crowd the short track.
        b->Slider->SetLabelsVisible(false);
        b->Slider->setMinimumWidth(130);
        b->Slider->setFixedHeight(28);
        h->addWidget(b->Slider, 1);
        if (Def.RightLabelName)
            h->addWidget(BQNamed(new QLabel(Def.RightLabel, Parent), Def.RightLabelName));
        b->Input = BQNamed(new TIntInput(Parent), Def.InputName);
        b->Input->SetMin(Def.Min);
        b->Input->SetMax(Def.Max);
        b->Input->setFixedSize(56, 24);
        h->addWidget(b->Input, 0, Qt::AlignTop);
        // Only the end of a scroll writes, so dragging does not recompute the picture at each
        // step. The position is in shown units: the input gets it as it is, the step gets it
        // through StoredOf, so 50 on the brightness slider stores 128.
        b->Slider->OnScroll = [this, b](QObject*, TScrollCode code, int& pos) {
            if (FUpdate || code != scEndScroll)
                return;
            b->Input->SetValue(pos);
            b->Def->Access.Set(*FFilter, StoredOf(*b->Def, pos));
            changed();
        };
        // The input only moves the slider, which writes when its position changes.
        b->Input->OnChangeValue = [b](QObject*) { b->Slider->SetPosition(b->Input->Value()); };
        break;
    }
    case fckInt:
        b->Input = BQNamed(new TIntInput(Parent), Def.Name);
        b->Input->SetMin(Def.Min);
        b->Input->SetMax(Def.Max);
        numberInput(b->Input, 64, [b] { return double(b->Input->Value()); });
        break;
    case fckFloat:
        b->Float = BQNamed(new TFloatInput(Parent), Def.Name);
        b->Float->SetMin(Def.FloatMin);
        b->Float->SetMax(Def.FloatMax);
        b->Float->SetIncrement(Def.FloatIncrement);
        b->Float->SetPrecision(Def.Decimals);
        numberInput(b->Float, 72, [b] { return b->Float->Value(); });
        break;
    case fckCheck: {
        auto* box = BQNamed(new TMyCheckBox(Parent), Def.Name);
        box->setText(Def.Label);
        Layout->addWidget(box);
        b->Button = box;
        // A check box reports every change of its state, from code too.
        connect(box, &QAbstractButton::toggled, this, [this, b](bool on) {
            if (FUpdate)
                return;
            b->Def->Access.Set(*FFilter, on ? 1 : 0);
            updateEnables();
            changed();
        });
        break;
    }
    case fckRadio: {
        auto* h = new QHBoxLayout;
        Layout->addLayout(h);
        auto* radio = BQNamed(new TMyRadioButton(Parent), Def.Name);
        radio->setText(Def.Label);
        h->addWidget(radio);
        if (Def.RightLabelName)
            h->addWidget(BQNamed(new QLabel(Def.RightLabel, Parent), Def.RightLabelName));
        h->addStretch();
        b->Button = radio;
        // Changing the choice toggles two buttons, one off and one on. Only the one switched on
        // writes; otherwise the button going off could put its old value back over the new one.
        connect(radio, &QAbstractButton::toggled, this, [this, b](bool on) {
            if (FUpdate || !on)
                return;
            b->Def->Access.Set(*FFilter, b->Def->RadioValue);
            updateEnables();
            changed();
        });
        break;
    }
    case fckCombo: {
        QHBoxLayout* h = row();
        b->Combo = BQNamed(new TDataComboBox(Parent), Def.Name);
        // The list is fetched once per frame. Changes in the source of the choices show only in
        // frames made later.
        const QList<TFilterChoice> choices = Def.Choices ? Def.Choices() : QList<TFilterChoice>{};
        for (const TFilterChoice& choice : choices) {
            b->Combo->AddItem(choice.Text, nullptr);
            const int i = b->Combo->count() - 1;
            b->Combo->SetValues(i, choice.Value);
            if (Def.RightAligned)
                b->Combo->setItemData(i, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        }
        if (Def.RightAligned)
            b->Combo->setFixedWidth(64);
        h->addWidget(b->Combo, Def.RightAligned ? 0 : 1);
        if (Def.RightAligned)
            h->addStretch();
        // Connected after the list is filled, because a QComboBox selects its first item by itself
        // when it gets one. With an earlier connection that would run the handler while the frame
        // has no step yet.
        connect(b->Combo, &QComboBox::currentIndexChanged, this, [this, b](int) {
            if (FUpdate || b->Combo->currentIndex() < 0)
                return;
            // The number kept with the entry is stored, not its position, so entries can be
            // reordered without changing saved settings.
            b->Def->Access.Set(*FFilter, b->Combo->Values(b->Combo->currentIndex()));
            updateEnables();
            changed();
        });
        break;
    }
    case fckColor: {
        QHBoxLayout* h = row();
        b->Color = BQNamed(new TOrvColorBox(Parent), Def.Name);
        b->Color->setFixedSize(90, 30);
        h->addWidget(b->Color);
        if (Def.PipetteName) {
            b->Color->setToolTip(kPipetteColorHint);
            b->Pipette = BQNamed(new TImgSpeedBtn(Parent), Def.PipetteName);
            b->Pipette->SetGroupIndex(1);
            b->Pipette->SetAllowAllUp(true);
            // The picture list is made with the first pipette and shared by the others of the
            // frame. It is a child of the frame and goes with it.
            if (!FPipetteImages) {
                FPipetteImages = new TMyImageList(this, 18, 18);
                FPipetteImages->AddPngImage(PipetteImage(18));
            }
            b->Pipette->SetEnabledImages(FPipetteImages);
            b->Pipette->SetEnabledIndex(0);
            b->Pipette->setToolTip(Def.PipetteHint);
            b->Pipette->setFixedSize(28, 28);
            h->addWidget(b->Pipette);
            // A click starts or ends a pick, which pipetteClick reports to the owner; the release
            // of the button is where pipetteUp takes the picked colour from the box into the step.
            connect(b->Pipette, &TCustomSpeedBtn::clicked, this, [this, index] { pipetteClick(index); });
            connect(b->Pipette, &TCustomSpeedBtn::OnBtnUp, this,
                    [this, index](TCustomSpeedBtn*, bool) { pipetteUp(index); });
        }
        h->addStretch();
        // The step is already written when colorBoxClick returns; the references only tell the box
        // what to draw. A stored 0 becomes clNone there, and a cancelled dialog leaves the box as
        // it was.
        b->Color->OnBtnClick = [this, index](QObject*, TColor& color, uint8_t& alpha, bool& isChanged) {
            unsigned argb = 0;
            colorBoxClick(index, isChanged, argb);
            if (isChanged) {
                color = argb == 0 ? clNone : ARGBToColor(argb);
                alpha = 255;
            }
        };
        break;
    }
    case fckLabel:
    case fckNote: {
        auto* label = BQNamed(new QLabel(Def.Label, Parent), Def.Name);
        Layout->addWidget(label);
        break;
    }
    case fckOrgValues: {
        auto* button = BQNamed(new QPushButton(Def.Label, Parent), Def.Name);
        auto* h = new QHBoxLayout;
        h->addStretch();
        h->addWidget(button);
        Layout->addLayout(h);
        // 0 is a shown value and takes the normal path through the slider, so its conversion
        // applies: brightness stores 0, saturation 256. The loop runs at the click, so it also
        // reaches controls that stand after the button in the table.
        connect(button, &QPushButton::clicked, this, [this] {
            // The boxes first (grey scale off), then every slider back to 0, each writing as a user step does.
            for (const auto& other : FBound)
                if (other->Button && other->Def->Kind == fckCheck)
                    other->Button->setChecked(false);
            for (const auto& other : FBound)
                if (other->Slider)
                    other->Slider->SetPosition(0);
        });
        break;
    }
    case fckPanel:
    case fckRow:
    case fckGroup:
    case fckCheckPanel: {
        QWidget* container;
        if (Def.Kind == fckGroup) {
            container = new QGroupBox(Def.Label, Parent);
        } else if (Def.Kind == fckCheckPanel) {
            b->CheckPanel = new TOrvCheckPanel(Parent);
            b->CheckPanel->SetCaption(Def.Label);
            container = b->CheckPanel;
            // The check mark is the container's own value; the children write theirs through their
            // own handlers.
            b->CheckPanel->OnChecked = [this, b](QObject*) {
                if (FUpdate)
                    return;
                b->Def->Access.Set(*FFilter, b->CheckPanel->Checked() ? 1 : 0);
                changed();
            };
        } else {
            container = new QWidget(Parent);
        }
        BQNamed(container, Def.Name);
        b->Panel = container;
        // The two layout classes have no conversion to each other, so both sides are cast to the
        // common base for the conditional expression to compile.
        QBoxLayout* inner = Def.Kind == fckRow ? static_cast<QBoxLayout*>(new QHBoxLayout(container))
                                               : static_cast<QBoxLayout*>(new QVBoxLayout(container));
        inner->setSpacing(4);
        // The larger top margin keeps the children clear of the caption and check mark. Panels and
        // rows get no margin so that their controls line up with those outside; a group box keeps
        // the margins of its style.
        if (Def.Kind == fckCheckPanel)
            inner->setContentsMargins(8, 24, 8, 6);
        else if (Def.Kind != fckGroup)
            inner->setContentsMargins(0, 0, 0, 0);
        // The children are appended to FBound like the others, so showing values needs no
        // recursion. The container is added to the layout only after it is filled.
        build(Def.Children, container, inner);
        if (Def.Kind == fckRow)
            inner->addStretch();
        Layout->addWidget(container);
        break;
    }
    }
}

// Binds the frame to a step and shows its values. The pointer is kept and written through until
// the next call, so the step must live that long or be replaced here. Null unbinds the frame, and
// the controls then keep what they last showed.
void TFraBFFilter::SetValues(TBildFilterBasis* Filter)
{
    // Setting a control fires its handler, which would write the converted number back. A
    // brightness of 26 shows as 10, and 10 stores 25, so merely showing a step would change it.
    // The rollback restores the former state on every way out.
    const QScopedValueRollback<bool> guard(FUpdate, true);
    FFilter = Filter;
    if (FFilter)
        showValues();
}

// Walks the flat list of records, containers and their children alike. It needs a step and must
// run with FUpdate set, both of which SetValues ensures.
void TFraBFFilter::showValues()
{
    for (const auto& b : FBound) {
        const TFilterFrameControl& def = *b->Def;
        if (!def.Access.Get)
            continue;
        const double value = def.Access.Get(*FFilter);
        switch (def.Kind) {
        case fckSlider: {
            // Slider and input are both set here because the slider's handler, which normally
            // passes its position on to the input, stops during an update.
            const int shown = ShownOf(def, int(value));
            b->Slider->SetPosition(shown);
            b->Input->SetValue(shown);
            break;
        }
        case fckInt: b->Input->SetValue(int(value)); break;
        case fckFloat: b->Float->SetValue(value); break;
        case fckCheck: b->Button->setChecked(value != 0); break;
        // Comparing doubles for equality is exact here, since flags and list numbers are small
        // whole numbers. A value that no button stands for leaves them all unchecked.
        case fckRadio: b->Button->setChecked(value == def.RadioValue); break;
        case fckCombo: {
            // A number that matches no entry leaves the list without a selection.
            int found = -1;
            for (int i = 0; i < b->Combo->count() && found < 0; ++i)
                if (b->Combo->Values(i) == int(value))
                    found = i;
            b->Combo->setCurrentIndex(found);
            break;
        }
        case fckColor: b->Color->SetGPColor(TARGB(int64_t(value))); break;
        case fckCheckPanel: b->CheckPanel->SetChecked(value != 0); break;
        default: break;
        }
    }
    // The handlers that otherwise refresh the panels are silent during an update, so it is done
    // once here, after the controls hold their values.
    updateEnables();
}

// Greys or frees each panel that has a condition, judged by the step's current values. Without a
// step there is nothing to ask, and the panels stay as they are.
void TFraBFFilter::updateEnables()
{
    if (!FFilter)
        return;
    for (const auto& b : FBound) {
        if (!b->Def->EnabledWhen)
            continue;
        const bool enabled = b->Def->EnabledWhen(*FFilter);
        // Example: BtnTransFarbe is down and the user chooses "Automatisch". The panel is about to
        // go grey, and the user could then no longer release the button by a click.
        if (!enabled) {
            // A pick running for a colour of the panel ends before the panel goes grey.
            for (int i = 0; i < int(FBound.size()); ++i) {
                TImgSpeedBtn* pipette = FBound[size_t(i)]->Pipette;
                if (pipette && pipette->Down() && b->Panel->isAncestorOf(pipette)) {
                    // The button must be up before pipetteClick runs, because that method reads
                    // its state to tell the start of a pick from its end. It also calls changed,
                    // so OnChanged can fire here even while SetValues is running.
                    pipette->SetDown(false);
                    pipetteClick(i);
                }
            }
        }
        b->Panel->setEnabled(enabled);
    }
}

// Called after the step is written, so a listener can read the new values from it. An unset
// OnChanged is allowed.
void TFraBFFilter::changed()
{
    if (OnChanged)
        OnChanged(this);
}

// Button down hands the owner the pipette, its colour box and the step, so that it can put the
// picked colour into the box; button up sends three nulls, which ends the pick. OnChanged fires
// either way, even though no colour has been stored yet.
void TFraBFFilter::pipetteClick(int Index)
{
    TBound& b = *FBound[size_t(Index)];
    if (OnColorPicker) {
        if (b.Pipette->Down())
            OnColorPicker(this, b.Pipette, b.Color, FFilter);
        else
            OnColorPicker(this, nullptr, nullptr, nullptr);
    }
    changed();
}

// Takes over the result of a pick. The colour box is the meeting point: whoever runs the pick
// leaves the colour in it, or 0 when none was taken, and this method carries it into the step.
void TFraBFFilter::pipetteUp(int Index)
{
    TBound& b = *FBound[size_t(Index)];
    if (!FFilter)
        return;
    if (b.Color->GPColor() == 0) {
        // The pick ended without a colour: the box shows the step's again.
        b.Color->SetGPColor(TARGB(int64_t(b.Def->Access.Get(*FFilter))));
        return;
    }
    b.Def->Access.Set(*FFilter, double(b.Color->GPColor()));
    changed();
}

// Lets the user choose a colour in the dialog and writes it to the step. Changed and Color tell
// the caller whether and how to redraw the box; Color is set only when Changed is true.
void TFraBFFilter::colorBoxClick(int Index, bool& Changed, unsigned& Color)
{
    TBound& b = *FBound[size_t(Index)];
    Changed = false;
    // A running pick is ended before the modal dialog opens, since both would write to the same
    // box. The release comes first because pipetteClick looks at the button's state.
    if (b.Pipette && b.Pipette->Down()) {
        b.Pipette->SetDown(false);
        pipetteClick(Index);
    }
    const TARGB current = b.Color->GPColor();
    // With no colour set there is nothing to convert, so the dialog opens with black. On cancel
    // neither box nor step is touched.
    TColor color = current == 0 ? clBlack : ARGBToColor(current);
    if (!TDlgColors::Execute(color, false))
        return;
    // Chosen colours are stored opaque; no colour is stored as 0.
    Color = color == clNone ? 0 : MakeColor(255, color);
    b.Def->Access.Set(*FFilter, double(Color));
    Changed = true;
    // The listener runs before the box has its new colour, which the caller sets after this method
    // returns. It has to read the colour from the step, not from the box.
    changed();
}
