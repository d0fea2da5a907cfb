// The motif of a pattern line: a working copy edited in the dialog, written back on acceptance.
#include "properties/dialogs/dlgrahmenmuster.h"

#include "drawing/mygraphics.h"
#include "foundation/systemservices.h"
#include "properties/dialogs/dialogbuttons.h"
#include "properties/frames/framekit.h"
#include "properties/frames/samplecombo.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/paintbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace framekit;

namespace {

// Edits a frame motif in the working copy FMuster: Execute copies the caller's motif in, load
// shows it, the handlers write each accepted change to FMuster and repaint, and acceptance copies
// it back. FSetting is raised while code sets the controls, so that most handlers ignore those
// changes. The slopes come from one set of shapes in bergAufShape, which drawMirrored turns into
// the other three directions. SteigRoutine picks the direction for a slope list from the motif
// type. The sketch shows the sections schematically, while the preview draws the real motif
// through DrawMuster.
constexpr int RahmenMusterHelpContext = 174;
constexpr int TypeItemHeight = 26;
constexpr int SteigItemHeight = 21;
// The sketch in design pixels: sections 48 wide from x = 12, guide lines at the top, middle and bottom.
constexpr int SketchSection = 48;
constexpr int SketchLeft = 12;
// The nine sections end at 12 + 9 * 48 = 444, which leaves 22 pixels to the right of the last
// guide line.
constexpr int SketchWidth = 466;
constexpr int SketchHeight = 184;
constexpr int InputRowY = 128;
constexpr int SteigRowY = 156;

// The weights 77, 151 and 28 add up to 256, so the shift by 8 brings the result back to 0 to 255:
// white gives 255, pure green 255 * 151 / 256 = 150. The top byte of the colour is ignored.
int musterBrightness(TARGB Color)
{
    return int((((Color >> 16) & 0xFF) * 77 + ((Color >> 8) & 0xFF) * 151 + (Color & 0xFF) * 28) >> 8);
}

// A point of a slope sample: the corners, the middle and the overshooting control points of kinds J and K.
struct TSteigPoint {
    int X;
    int Y;
};

// The rising bump slope in (L, T, R, B): polyline points or one Bézier (two controls and the end).
struct TSteigShape {
    bool Bezier = false;
    // The start point is not part of the list; for the rising slope it is (L, B), where the path
    // already stands.
    std::vector<TSteigPoint> Points;
};

// The shapes below end at (R, T), so kinds can be exchanged without breaking the joint to the next
// section. In a rectangle (0, 0, 20, 10) kind B gives (0, 5), (10, 0), (20, 0). An unknown kind
// gives an empty list.
TSteigShape bergAufShape(const TRect& R, int Kind)
{
    const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    const int MX = (L + Rt) / 2, MY = (T + B) / 2;
    switch (Kind) {
    case rstTypeA: return {false, {{Rt, T}}};
    case rstTypeB: return {false, {{L, MY}, {MX, T}, {Rt, T}}};
    case rstTypeC: return {false, {{L, MY}, {MX, MY}, {MX, T}, {Rt, T}}};
    case rstTypeD: return {true, {{L, MY}, {MX, T}, {Rt, T}}};
    case rstTypeE: return {true, {{MX, B}, {Rt, MY}, {Rt, T}}};
    case rstTypeF: return {true, {{L, T}, {L, T}, {Rt, T}}};
    case rstTypeG: return {true, {{Rt, B}, {Rt, B}, {Rt, T}}};
    case rstTypeH: return {true, {{L, T}, {Rt, B}, {Rt, T}}};
    case rstTypeI: return {true, {{Rt, B}, {L, T}, {Rt, T}}};
    // The controls lie outside the rectangle by its full height: with T = 0 and B = 10 they are at
    // y = -10 and y = 20. Kind K does the same sideways, so with L = 0 and R = 20 its controls are
    // at x = 40 and x = -20.
    case rstTypeJ: return {true, {{L, 2 * T - B}, {Rt, 2 * B - T}, {Rt, T}}};
    case rstTypeK: return {true, {{2 * Rt - L, B}, {2 * L - Rt, T}, {Rt, T}}};
    default: return {};
    }
}

// Mirrors keep the middle lines where they are (integer halves do not mirror onto themselves).
int mirrorX(const TRect& R, int X)
{
    // With edges 0 and 5 the middle is 2, and plain mirroring would move it to 3.
    return X == (R.Left + R.Right) / 2 ? X : R.Left + R.Right - X;
}

int mirrorY(const TRect& R, int Y)
{
    return Y == (R.Top + R.Bottom) / 2 ? Y : R.Top + R.Bottom - Y;
}

// The bump slope turned into one of the other three: mirrored in x and/or y, and run backwards where the mirror
// reverses the direction (so every slope is drawn left to right).
void drawMirrored(QPainterPath& Path, const TRect& R, int Kind, bool MirrorX, bool MirrorY)
{
    TSteigShape shape = bergAufShape(R, Kind);
    // Leaving here keeps Path untouched for an unknown kind.
    if (shape.Points.empty())
        return;
    TSteigPoint start{R.Left, R.Bottom};
    auto map = [&](TSteigPoint P) {
        return TSteigPoint{MirrorX ? mirrorX(R, P.X) : P.X, MirrorY ? mirrorY(R, P.Y) : P.Y};
    };
    start = map(start);
    for (TSteigPoint& p : shape.Points)
        p = map(p);
    if (MirrorX) {
        // The mirrored figure runs right to left: walk it back from its end.
        std::vector<TSteigPoint> all{start};
        // Kind B in (0, 0, 20, 10) mirrored in x starts at (20, 10) and runs over (20, 5) and (10,
        // 0) to (0, 0). Reversed, it starts at (0, 0) and ends at (20, 10).
        all.insert(all.end(), shape.Points.begin(), shape.Points.end());
        std::reverse(all.begin(), all.end());
        // The first point is dropped because Path must already stand on it; (10, 0), (20, 5), (20,
        // 10) remain to be drawn.
        shape.Points.assign(all.begin() + 1, all.end());
    }
    // A cubic with its points in reverse order is the same curve walked from the other end, so the
    // reversal above serves curves and polylines alike.
    if (shape.Bezier && shape.Points.size() == 3) {
        const auto& p = shape.Points;
        Path.cubicTo(p[0].X, p[0].Y, p[1].X, p[1].Y, p[2].X, p[2].Y);
        return;
    }
    for (const TSteigPoint& p : shape.Points)
        Path.lineTo(p.X, p.Y);
}

// A type entry: the motif's two waves as a polyline in the item inset by 3.
void drawTypeEntry(QPainter& Canvas, int Typ, const QRect& Rect, const QColor& FontColor)
{
    const QRect r = Rect.adjusted(3, 3, -3, -3);
    // The right and bottom edges are computed from width and height because QRect::right() and
    // bottom() lie one pixel further in.
    const int x0 = r.left(), xr = r.left() + r.width(), t = r.top(), b = r.top() + r.height();
    const int m = (t + b) / 2;
    int y1 = m, y2 = m;
    switch (Typ) {
    // y1 is the level of the first wave and y2 that of the second; t is the smaller y and
    // therefore the upper edge.
    case rmType1: y1 = t, y2 = b; break;
    case rmType2: y1 = b, y2 = t; break;
    case rmType3: y1 = t, y2 = t; break;
    case rmType4: y1 = b, y2 = b; break;
    default: return;
    }
    // The waves have a fixed width of 80 pixels from x0; only the last flat piece stretches to the
    // right edge of the item.
    const QPoint points[] = {{x0, m},      {x0 + 10, m},  {x0 + 20, y1}, {x0 + 30, y1}, {x0 + 40, m},
                             {x0 + 50, m}, {x0 + 60, y2}, {x0 + 70, y2}, {x0 + 80, m},  {xr, m}};
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    Canvas.setPen(QPen(FontColor, 2));
    Canvas.drawPolyline(points, int(std::size(points)));
    Canvas.restore();
}

} // namespace

void DrawSteigBergAuf(QPainterPath& Path, const TRect& R, int Kind)
{
    drawMirrored(Path, R, Kind, false, false);
}

void DrawSteigBergAb(QPainterPath& Path, const TRect& R, int Kind)
{
    // Mirrored in x and reversed, the rise becomes a fall from (L, T) to (R, B).
    drawMirrored(Path, R, Kind, true, false);
}

void DrawSteigTalAb(QPainterPath& Path, const TRect& R, int Kind)
{
    // Mirroring in y alone keeps the direction: the slope falls from (L, T) to (R, B) and needs no
    // reversal.
    drawMirrored(Path, R, Kind, false, true);
}

void DrawSteigTalAuf(QPainterPath& Path, const TRect& R, int Kind)
{
    // Both mirrors together lead from (L, B) up to (R, T) again, but with the curve of the way out
    // of a dip.
    drawMirrored(Path, R, Kind, true, true);
}

TSteigRoutine SteigRoutine(int Slope, TRMusterType Typ)
{
    // Slopes 0 and 1 enclose the first wave, 2 and 3 the second. For slope 2 with rmType2 the
    // second wave is a bump, which gives srBergAuf; with rmType1 it is a dip, which gives srTalAb.
    const bool second = Slope >= 2;
    const bool bump = second ? (Typ == rmType2 || Typ == rmType3) : (Typ == rmType1 || Typ == rmType3);
    // True means the slope leads into its wave; for a dip that slope runs downwards on screen.
    const bool rising = Slope % 2 == 0;
    if (bump)
        return rising ? srBergAuf : srBergAb;
    return rising ? srTalAb : srTalAuf;
}

void DrawSteigung(QPainterPath& Path, TSteigRoutine Routine, const TRect& R, int Kind)
{
    // The DrawSteig functions only add lines or curves to the current point, so each moveTo has to
    // name the corner where its slope begins: the lower left for srBergAuf and srTalAuf, the upper
    // left for the other two.
    switch (Routine) {
    case srBergAuf:
        Path.moveTo(R.Left, R.Bottom);
        DrawSteigBergAuf(Path, R, Kind);
        break;
    case srBergAb:
        Path.moveTo(R.Left, R.Top);
        DrawSteigBergAb(Path, R, Kind);
        break;
    case srTalAb:
        Path.moveTo(R.Left, R.Top);
        DrawSteigTalAb(Path, R, Kind);
        break;
    case srTalAuf:
        Path.moveTo(R.Left, R.Bottom);
        DrawSteigTalAuf(Path, R, Kind);
        break;
    }
}

TDlgRahmenMuster::TDlgRahmenMuster(QWidget* Parent) : TModalDialog(Parent), MsgRangeError(this)
{
    setObjectName(QStringLiteral("DlgRahmenMuster"));
    setWindowTitle(QStringLiteral("Rahmenmuster bearbeiten ..."));
    SetHelpContext(this, RahmenMusterHelpContext);
    SetupRangeError(MsgRangeError, false);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(Label(this, QStringLiteral("Mustertyp:")), 0, 0);
    DBType = Named(new TSampleCombo(
                       this,
                       [](QPainter& Canvas, int Index, const QRect& Rect, const QColor& FontColor) {
                           drawTypeEntry(Canvas, Index, Rect, FontColor);
                       },
                       TypeItemHeight, RMusterTypeLast + 1),
                   "DBType");
    DBType->setFixedWidth(130);
    top->addWidget(DBType, 0, 1);
    top->addWidget(Label(this, QStringLiteral("Musterlänge (in mm):")), 0, 2);
    // Lengths and heights are stored in tenths of a millimetre and shown in millimetres, hence the
    // division by 10 of the limits.
    FILaenge = FloatInput(this, "FILaenge", RMusterLaengeRange.Min / 10.0, RMusterLaengeRange.Max / 10.0, 1.0, 1);
    top->addWidget(FILaenge, 0, 3);
    CBDynamisch = Named(new TMyCheckBox(this), "CBDynamisch");
    CBDynamisch->setText(QStringLiteral("Musterlänge dynamisch ausgleichen"));
    top->addWidget(CBDynamisch, 1, 2, 1, 3);
    top->setColumnStretch(4, 1);
    outer->addLayout(top);

    buildSketch();
    outer->addWidget(PnMTypeA);

    auto* hoehen = new QHBoxLayout;
    hoehen->addWidget(Label(this, QStringLiteral("Höhe oben:")));
    FIHoeheO = FloatInput(this, "FIHoeheO", RMusterHoeheRange.Min / 10.0, RMusterHoeheRange.Max / 10.0, 0.1, 1);
    hoehen->addWidget(FIHoeheO);
    hoehen->addWidget(Label(this, QStringLiteral("mm")));
    hoehen->addSpacing(16);
    hoehen->addWidget(Label(this, QStringLiteral("Höhe unten:")));
    FIHoeheU = FloatInput(this, "FIHoeheU", RMusterHoeheRange.Min / 10.0, RMusterHoeheRange.Max / 10.0, 0.1, 1);
    hoehen->addWidget(FIHoeheU);
    hoehen->addWidget(Label(this, QStringLiteral("mm")));
    hoehen->addStretch(1);
    outer->addLayout(hoehen);

    auto* preview = new TPaintBox(this);
    preview->OnPaint = [this](QPainter& P) { paintPreview(P); };
    Preview1 = Named<QWidget>(preview, "Preview1");
    Preview1->setFixedSize(ScaleToDpi(SketchWidth), ScaleToDpi(84));
    outer->addWidget(Preview1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    const TDialogButtons buttons = AddDialogButtons(this, bottom, RahmenMusterHelpContext);
    BtnUebernehmen = buttons.Uebernehmen;
    BtnVerwerfen = buttons.Verwerfen;
    BtnHilfe = buttons.Hilfe;
    outer->addLayout(bottom);

    for (TCustomInput* input : std::initializer_list<TCustomInput*>{FILaenge, FIHoeheO, FIHoeheU})
        input->OnRangeError = ShowRangeError(MsgRangeError);
    // Leaving an input for "&Verwerfen" checks nothing, so the dialog can always be discarded.
    for (TCustomInput* input : std::initializer_list<TCustomInput*>{FILaenge, FIHoeheO, FIHoeheU})
        input->SetCancelButton(BtnVerwerfen);
    // The percent inputs come from buildSketch, which runs before the buttons exist, so they can
    // be given BtnVerwerfen only here.
    for (TCustomInput* input : IntInputs)
        input->SetCancelButton(BtnVerwerfen);

    // Not guarded: the sketch and the samples follow the type also while loading.
    connect(DBType, &QComboBox::currentIndexChanged, this, [this](int Index) {
        // Index -1 means no selection; the type then stays as it was.
        if (Index >= 0)
            FMuster.Typ = TRMusterType(std::clamp(Index, 0, int(RMusterTypeLast)));
        // The slope samples take their direction from FMuster.Typ, so a new type changes the look
        // of lists whose own index has not moved.
        for (QComboBox* list : SteigLists)
            list->update();
        repaintAll();
    });
    connect(CBDynamisch, &QCheckBox::toggled, this, [this](bool Checked) {
        if (FSetting)
            return;
        FMuster.Dynamisch = Checked;
        Preview1->update();
    });
    FILaenge->OnChangeValue = [this](QObject*) {
        if (FSetting)
            return;
        // An input of 12.5 is stored as 125; rounding removes the small binary error the product
        // may carry.
        FMuster.Laenge = float(std::lround(FILaenge->Value() * 10));
        Preview1->update();
    };
    FIHoeheO->OnChangeValue = [this](QObject*) {
        if (FSetting)
            return;
        FMuster.HoeheO = float(std::lround(FIHoeheO->Value() * 10));
        Preview1->update();
    };
    FIHoeheU->OnChangeValue = [this](QObject*) {
        if (FSetting)
            return;
        FMuster.HoeheU = float(std::lround(FIHoeheU->Value() * 10));
        Preview1->update();
    };
}

void TDlgRahmenMuster::buildSketch()
{
    auto* sketch = new TPaintBox(this);
    sketch->OnPaint = [this](QPainter& P) { paintSketch(P); };
    PnMTypeA = Named<QWidget>(sketch, "PnMTypeA");
    PnMTypeA->setFixedSize(ScaleToDpi(SketchWidth), ScaleToDpi(SketchHeight));

    static const char* const inputNames[8] = {"IntInputA", "IntInputB", "IntInputC", "IntInputD",
                                              "IntInputE", "IntInputF", "IntInputG", "IntInputH"};
    for (int k = 0; k < 8; ++k) {
        // A, the slopes B, D, F, H and the flat parts C, E, G, in percent.
        const TStoredRange range = k == 0       ? RMusterAbschnittARange
                                   : k % 2 == 1 ? RMusterSteigungRange
                                                : RMusterFlachRange;
        // The limits are stored as shares of 1 and shown as whole per cent, so they are multiplied
        // by 100 and rounded.
        TIntInput* input = IntInput(PnMTypeA, inputNames[k], int(std::nearbyint(range.Min * 100)),
                                    int(std::nearbyint(range.Max * 100)), 1);
        // Each input stays one design pixel inside its section's red lines: D, with k = 3, starts
        // at 12 + 144 + 1 = 157 and is 46 wide.
        input->setGeometry(ScaleToDpi(SketchLeft + SketchSection * k + 1), ScaleToDpi(InputRowY),
                           ScaleToDpi(SketchSection - 2), 24);
        input->setToolTip(QStringLiteral("in % der Musterlänge"));
        input->OnRangeError = ShowRangeError(MsgRangeError);
        input->OnBeforeChanging = [this, k](QObject*, bool& Allow, int& NewValue) { Allow = sumAllowed(k, NewValue); };
        input->OnChangeValue = [this, k, input](QObject*) {
            if (FSetting)
                return;
            // A typed value passes no spin check: the same rule, and the input takes its value back.
            if (!sumAllowed(k, input->Value())) {
                // FMuster still holds the last accepted share, since it is written only after the
                // check. The guard keeps SetValue from running this handler again in earnest, and
                // the previous state returns at the end of the block.
                const QScopedValueRollback<bool> setting(FSetting, true);
                input->SetValue(int(std::nearbyint(double(FMuster.Abschnitt[size_t(k)]) * 100)));
                return;
            }
            FMuster.Abschnitt[size_t(k)] = float(input->Value()) / 100.0f;
            showAbschnittI();
            Preview1->update();
        };
        IntInputs[size_t(k)] = input;
    }
    IntInputA = IntInputs[0];
    IntInputB = IntInputs[1];
    IntInputC = IntInputs[2];
    IntInputD = IntInputs[3];
    IntInputE = IntInputs[4];
    IntInputF = IntInputs[5];
    IntInputG = IntInputs[6];
    IntInputH = IntInputs[7];
    Txt1I = Named(new QLabel(PnMTypeA), "Txt1I");
    Txt1I->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Txt1I->setGeometry(ScaleToDpi(SketchLeft + SketchSection * 8 + 1), ScaleToDpi(InputRowY),
                       ScaleToDpi(SketchSection - 8), 24);

    static const char* const steigNames[4] = {"CBSteigB", "CBSteigD", "CBSteigF", "CBSteigH"};
    for (int s = 0; s < 4; ++s) {
        // The type is read at paint time, so the same entry shows another direction after a change
        // of type. s is captured by value, as the loop variable does not outlive the constructor.
        auto paint = [this, s](QPainter& Canvas, int Index, const QRect& Rect, const QColor& FontColor) {
            QRect r = Rect.adjusted(2, 2, -2, -2);
            // The sample is narrowed to a near square around its centre: at 40 by 17 the shrink is
            // 23 / 2 = 11 on each side, leaving a width of 18. An item narrower than it is high
            // stays as it is.
            const int shrink = (r.width() - r.height()) / 2;
            if (shrink > 0)
                r.adjust(shrink, 0, -shrink, 0);
            QPainterPath path;
            DrawSteigung(path, SteigRoutine(s, FMuster.Typ), TRect::fromQRect(r), Index);
            Canvas.save();
            Canvas.setRenderHint(QPainter::Antialiasing);
            Canvas.setPen(QPen(FontColor, 2));
            Canvas.setBrush(Qt::NoBrush);
            Canvas.drawPath(path);
            Canvas.restore();
        };
        auto* list = Named(new TSampleCombo(PnMTypeA, paint, SteigItemHeight, RSteigTypeLast + 1), steigNames[s]);
        // List s belongs to section 2 * s + 1, so list 2 stands under F at 12 + 48 * 5 + 1 = 253.
        list->setGeometry(ScaleToDpi(SketchLeft + SketchSection * (2 * s + 1) + 1), ScaleToDpi(SteigRowY),
                          ScaleToDpi(SketchSection - 2), SteigItemHeight + 4);
        connect(list, &QComboBox::currentIndexChanged, this, [this, s](int Index) {
            if (FSetting || Index < 0)
                return;
            // The slope appears in both pictures, so the sketch is repainted too, unlike after a
            // change of a share.
            FMuster.Steigung[size_t(s)] = TRSteigType(std::clamp(Index, 0, int(RSteigTypeLast)));
            repaintAll();
        });
        SteigLists[size_t(s)] = list;
    }
    CBSteigB = SteigLists[0];
    CBSteigD = SteigLists[1];
    CBSteigF = SteigLists[2];
    CBSteigH = SteigLists[3];
}

bool TDlgRahmenMuster::sumAllowed(int Section, int NewValue) const
{
    // The other sections as the inputs show them: the stored shares of A to H in per cent.
    int sum = NewValue;
    // The shares come from FMuster, where the changed section still has its old value and is
    // therefore skipped. Rounding matters: 0.29 stored as a float is slightly less than 0.29, and
    // cutting off would count 28 instead of 29.
    for (int other = 0; other < 8; ++other)
        if (other != Section)
            sum += int(std::nearbyint(double(FMuster.Abschnitt[size_t(other)]) * 100));
    return sum <= 100 && sum > 5;
}

int TDlgRahmenMuster::AbschnittI() const
{
    double sum = 0;
    for (int k = 0; k < 8; ++k)
        sum += FMuster.Abschnitt[size_t(k)];
    // Rounding comes after the subtraction, so the small errors of the eight floats do not show:
    // eight shares of 0.1 give 20.
    return int(std::nearbyint((1.0 - sum) * 100));
}

void TDlgRahmenMuster::showAbschnittI()
{
    Txt1I->setText(QString::number(AbschnittI()));
}

void TDlgRahmenMuster::repaintAll()
{
    PnMTypeA->update();
    Preview1->update();
}

void TDlgRahmenMuster::paintSketch(QPainter& Canvas)
{
    auto s = [](int V) { return ScaleToDpi(V); };
    Canvas.fillRect(PnMTypeA->rect(), palette().window());
    // A QRect built from two points includes both of them, hence the -1 at the right and lower
    // edge.
    Canvas.fillRect(QRect(QPoint(s(8), s(30)), QPoint(s(450) - 1, s(90) - 1)), Qt::white);
    const int lineLeft = s(10), lineRight = s(456), lineTop = s(8), lineBottom = s(123);
    const int top = s(37), middle = s(60), bottom = s(83);
    Canvas.setPen(QPen(Qt::blue, 1));
    for (int y : {top, middle, bottom})
        Canvas.drawLine(lineLeft, y, lineRight, y);
    Canvas.setPen(QPen(Qt::red, 1));
    for (int k = 0; k <= 8; ++k)
        Canvas.drawLine(s(SketchLeft + SketchSection * k), lineTop, s(SketchLeft + SketchSection * k), lineBottom);
    // The tenth line closes section I; it begins at 29, just below the row of names, which reaches
    // from 8 to 29.
    Canvas.drawLine(s(444), s(29), s(444), lineBottom);
    // The section names above the white band.
    Canvas.setPen(palette().text().color());
    for (int k = 0; k < 9; ++k)
        Canvas.drawText(QRect(s(SketchLeft + SketchSection * k), lineTop, s(SketchSection), s(21)), Qt::AlignCenter,
                        QString(QChar('A' + k)));

    QPainterPath motif;
    motif.moveTo(s(12), middle);
    motif.lineTo(s(60), middle);
    // A wave covers three sections: slope, flat part, slope. Path has to stand at (X0, middle) on
    // entry and is back on the middle line at X0 + 144, so waves and flat parts join without a
    // moveTo.
    auto wave = [&](bool Bump, int X0, int SlopeUp, int SlopeDown) {
        const int x = s(X0);
        if (Bump) {
            // A bump lies between top and middle, so its box has the middle line as its lower
            // edge, where this slope starts. The dip below uses middle as its upper edge for the
            // same reason.
            DrawSteigBergAuf(motif, TRect{x, top, s(X0 + 48), middle}, SlopeUp);
            motif.lineTo(s(X0 + 96), top);
            DrawSteigBergAb(motif, TRect{s(X0 + 96), top, s(X0 + 144), middle}, SlopeDown);
        } else {
            DrawSteigTalAb(motif, TRect{x, middle, s(X0 + 48), bottom}, SlopeUp);
            motif.lineTo(s(X0 + 96), bottom);
            DrawSteigTalAuf(motif, TRect{s(X0 + 96), middle, s(X0 + 144), bottom}, SlopeDown);
        }
    };
    const bool firstBump = FMuster.Typ == rmType1 || FMuster.Typ == rmType3;
    const bool secondBump = FMuster.Typ == rmType2 || FMuster.Typ == rmType3;
    wave(firstBump, 60, FMuster.Steigung[0], FMuster.Steigung[1]);
    // The first wave ends at 60 + 144 = 204; this line is the flat section E up to 252, where the
    // second wave begins.
    motif.lineTo(s(252), middle);
    wave(secondBump, 252, FMuster.Steigung[2], FMuster.Steigung[3]);
    motif.lineTo(s(444), middle);
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing);
    Canvas.setPen(QPen(Qt::black, 2));
    Canvas.setBrush(Qt::NoBrush);
    Canvas.drawPath(motif);
    Canvas.restore();
}

void TDlgRahmenMuster::paintPreview(QPainter& Canvas)
{
    const QRect client = Preview1->rect();
    // Dark grey behind light lines, else white.
    Canvas.fillRect(client, musterBrightness(FMuster.Farbe) >= 224 ? QColor(0xA9, 0xA9, 0xA9) : QColor(Qt::white));
    // The page of 6 × 1 fitted into the box with a rim of 4 pixels, centred.
    const double availW = client.width() - 8, availH = client.height() - 8;
    // A box no larger than the rim leaves no room for a page, so only the background is drawn.
    if (availW <= 0 || availH <= 0)
        return;
    // The width is tried first and the height decides if that is too tall. In a box of 466 by 84
    // the room is 458 by 76; 458 / 6 is about 76.3, more than 76, so the page becomes 456 by 76 at
    // (5, 4).
    double w = availW, h = availW / 6.0;
    if (h > availH) {
        h = availH;
        w = availH * 6.0;
    }
    const TGPRectF page(float((client.width() - w) / 2), float((client.height() - h) / 2), float(w), float(h));
    TMyGraphics graphics(&Canvas, false, true);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    FMuster.DrawMuster(graphics, page);
}

void TDlgRahmenMuster::load()
{
    // Without the guard, each SetValue would run its handler, which would check and store a
    // half-loaded set of inputs; the rollback lowers it again on leaving.
    const QScopedValueRollback<bool> setting(FSetting, true);
    DBType->setCurrentIndex(std::clamp(int(FMuster.Typ), 0, int(RMusterTypeLast)));
    CBDynamisch->setChecked(FMuster.Dynamisch);
    FILaenge->SetValue(double(FMuster.Laenge) / 10);
    for (int k = 0; k < 8; ++k)
        IntInputs[size_t(k)]->SetValue(int(std::nearbyint(double(FMuster.Abschnitt[size_t(k)]) * 100)));
    FIHoeheO->SetValue(double(FMuster.HoeheO) / 10);
    FIHoeheU->SetValue(double(FMuster.HoeheU) / 10);
    // The guarded handlers of the percent inputs skip the label, so it has to be refreshed here.
    showAbschnittI();
    // The clamp only selects an entry that exists; the guarded handler leaves the value in FMuster
    // alone.
    for (int s = 0; s < 4; ++s)
        SteigLists[size_t(s)]->setCurrentIndex(std::clamp(int(FMuster.Steigung[size_t(s)]), 0, int(RSteigTypeLast)));
}

bool TDlgRahmenMuster::Execute(TRMusterInfo& MusterInfo)
{
    FMuster = MusterInfo;
    // Loading refreshes the controls from FMuster, so one dialog object can be executed repeatedly
    // without showing values of an earlier call.
    load();
    const int result = RunModal(this);
    // Any other result leaves MusterInfo untouched; the edited values stay behind in FMuster until
    // the next call overwrites them.
    if (result != mrYes)
        return false;
    MusterInfo.Copy(&FMuster);
    return true;
}
