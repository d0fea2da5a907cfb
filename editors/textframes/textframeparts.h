// What the two text-direction frames share: the direction set, the angle rule, the path-type box and the hint
// over disabled directions.
#pragma once

#include "platform/wintypes.h"
#include "texteffects/textinfo.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QLabel;
class QStackedWidget;
class QWidget;
class TDataComboBox;
class TFloatInput;
class TMyCheckBox;
class TMyRadioButton;
class TOrvGroupBox;
class TOrvPanel;

// A set of text directions: bit n stands for the direction of ordinal n.
using TTextRichtungen = unsigned;
constexpr TTextRichtungen TextRichtungBit(TTextRichtung Richtung)
{
    return 1u << unsigned(Richtung);
}
constexpr bool HasTextRichtung(TTextRichtungen Set, TTextRichtung Richtung)
{
    return (Set & TextRichtungBit(Richtung)) != 0;
}

// The light red of the hint over a disabled option (red 255, green 166, blue 166).
constexpr TColor DisabledOptionHintColor = 0xA6A6FF;
QString OneLineOptionHint();

// The angle input shows a stored angle (0 to 360) in -90 .. 90; an entered negative angle is stored plus 360.
double AngleInputValue(float StoredAngle);
float StoredAngle(double InputValue);

// A number input of the frames: range, step and decimals, no wrap-around, no error sound.
void SetupFrameInput(TFloatInput* Input, double Min, double Max, int Precision);
// The input shows what loading Value into it shows: brought into its range and rounded to its decimals. An input
// commits on every exit, so a stored value it can show only so is not overwritten as the user passes through.
bool InputShows(const TFloatInput* Input, double Value);

// Controls of the frames, named as given; texts may hold "\r\n" for a line break.
QString HintLines(const char* Text);
TMyRadioButton* NewFrameRadio(QWidget* Parent, const char* Name, const char* Caption, const char* Hint);
TOrvGroupBox* NewFrameGroup(QWidget* Parent, const char* Name, const char* Caption);
// Its entries carry their index as value.
TDataComboBox* NewValueBox(QWidget* Parent, const char* Name, const QStringList& Captions);
TFloatInput* NewFrameInput(QWidget* Parent, const char* Name, double Min, double Max, int Precision);
TMyCheckBox* NewFrameCheck(QWidget* Parent, const char* Name, const char* Caption);
QLabel* NewFrameLabel(QWidget* Parent, const char* Caption);
QWidget* NewStackPage(QStackedWidget* Stack, const char* Name);
QStringList HorzAlignmentCaptions();
QStringList VertAlignmentCaptions();

// The radio button of a direction with its name, caption and hint.
TMyRadioButton* NewDirectionButton(QWidget* Parent, TTextRichtung Richtung);

// The panel "um" angle "Grad" under the turned direction (-90 to 90, one decimal).
TOrvPanel* CreateAnglePanel(QWidget* Parent, TFloatInput*& FIGedreht);

// The circle and the path page of the direction settings, the circle group hidden as in the form.
struct TDirectionPages {
    QWidget* TSKreisfoermig;
    TOrvGroupBox* GBKreisfoermig;
    TMyRadioButton* RBHalbOben;
    TMyRadioButton* RBHalbUnten;
    TMyRadioButton* RBVollkreis;
    TOrvPanel* PnVollkreis;
    TFloatInput* FIVonWinkel;
    TFloatInput* FIBisWinkel;
    TOrvGroupBox* GBTextVerlauf;
    TMyRadioButton* RBNormal;
    TMyRadioButton* RBUmgekehrt;
    QWidget* TSGeschwungen;
    TOrvGroupBox* GBGeschwungen;
    TDataComboBox* CBTextPfadTyp;
    TMyCheckBox* CBRotateChars;
};
TDirectionPages CreateDirectionPages(QStackedWidget* Stack);
// Each button, once selected by the user, writes its direction, then UpdateControls and Changed.
void ConnectDirectionButtons(const std::vector<std::pair<TMyRadioButton*, TTextRichtung>>& Buttons, QObject* Context,
                             std::function<TTextInfo*()> Editable, std::function<void()> UpdateControls,
                             std::function<void()> Changed);
// The angle input writes its angle (negative ones plus 360), then Changed.
void ConnectAngleInput(TFloatInput* FIGedreht, std::function<TTextInfo*()> Editable, std::function<void()> Changed);

// Shows the circle settings of Info (and enables the full-circle angles only for the full circle).
void LoadCirclePage(const TDirectionPages& Pages, const TTextInfo& Info);
// Shows the path settings of Info, the curve's caption with its number of points.
void LoadPathPage(const TDirectionPages& Pages, const TTextInfo& Info);
// Writes the user's changes on the two pages into the settings Editable answers (none while the frame loads),
// then calls Changed; a new path kind calls UpdateControls first. OnChangeInput follows each typed angle.
void ConnectDirectionPages(const TDirectionPages& Pages, QObject* Context, std::function<TTextInfo*()> Editable,
                           std::function<void()> UpdateControls, std::function<void()> Changed,
                           std::function<void()> OnChangeInput);

// Fills the box with the path kinds, each carrying its ordinal.
void FillPathTypes(TDataComboBox* Box);
// Puts the number of curve points into the curve's caption.
void UpdatePathTypeCaptions(TDataComboBox* Box, int CurvePointCount);

// Follows the mouse over a direction group and its children, the disabled ones included (they get no mouse events
// of their own), and reports the group's direct child under it, or none.
class TDirectionHintTracker : public QObject {
public:
    using THoverEvent = std::function<void(QWidget* Child)>;
    TDirectionHintTracker(QWidget* Group, THoverEvent OnHover);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void watch(QWidget* Widget);

    QPointer<QWidget> FGroup;
    THoverEvent FOnHover;
};

// Cancels the shared hint when it belongs to a control inside Frame (which is going away).
void CancelHintInside(QWidget* Frame);
// Shows the one-line hint (or Text) at a disabled child of a direction group, and cancels it elsewhere.
void ShowDirectionHint(QWidget* Child, const QString& Text);
