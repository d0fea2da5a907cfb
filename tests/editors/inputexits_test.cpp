// Tests of the text editors' number inputs as the user leaves them: only a new value is a change, as an input
// commits its value on every exit.
#include "drawing/fontinfopersistent.h"
#include "editors/fraschrift.h"
#include "editors/graphicfonts/dlggraphicfonts.h"
#include "editors/textframes/fratextformatierung.h"
#include "editors/textframes/fratextinfos.h"
#include "editors/textframes/textframeparts.h"
#include "editors/texteffects/fraschrifteffekte.h"
#include "tests/editors/editors_support.h"
#include "text/graphicfonts/graphicfont.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"
#include "widgets/buttoncontrols.h"
#include "widgets/imgbutton.h"
#include "widgets/numedit.h"
#include "widgets/numinput.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <tuple>

using namespace editorstest;

namespace {

// One input of an editor, with a second control to move the focus to and what the editor reported.
struct TExitRow {
    std::shared_ptr<QWidget> Window;
    TFloatInput* Input = nullptr;
    QWidget* Other = nullptr;
    std::function<bool()> Reported;
    // The stored value the input edits.
    std::function<float()> Stored;
};

// A frame in a window with an edit beside it; Count counts the frame's change events.
template <class F>
std::shared_ptr<QWidget> frameWindow(F*& Frame, QWidget*& Other)
{
    auto window = std::make_shared<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    Frame = new F(window.get());
    Other = new QLineEdit(window.get());
    layout->addWidget(Frame);
    layout->addWidget(Other);
    return window;
}

struct TFontRow {
    TFontInfo Own;
    TFontInfo Parent;
    int Changes = 0;
};

TExitRow fontSize(float Size = 14)
{
    auto data = std::make_shared<TFontRow>();
    data->Own.SetSize(Size);
    TExitRow row;
    TFraSchrift* frame = nullptr;
    row.Window = frameWindow(frame, row.Other);
    frame->OnChange = [data](QObject*) { ++data->Changes; };
    frame->SetInfos(&data->Own, &data->Parent, false, QString(), QString());
    row.Input = frame->FIFontSize;
    row.Reported = [data] { return data->Changes > 0; };
    row.Stored = [data] { return data->Own.Size(); };
    return row;
}

struct TTextInfoRow {
    TTextInfo Info;
    int Changes = 0;
};

// The text-formatting frame on a direction whose input is enabled; Pick chooses the input.
TExitRow textInfos(TTextRichtung Richtung, std::function<TFloatInput*(TFraTextInfos*)> Pick,
                   std::function<void(TTextInfo&)> Store = {}, std::function<float(const TTextInfo&)> Read = {})
{
    auto data = std::make_shared<TTextInfoRow>();
    data->Info.SetTextRichtung(Richtung);
    data->Info.SetKreisTextArt(ktaVollkreis);
    data->Info.SetNeueAusricht(true);
    if (Store)
        Store(data->Info);
    TExitRow row;
    TFraTextInfos* frame = nullptr;
    row.Window = frameWindow(frame, row.Other);
    frame->OnChange = [data](QObject*) { ++data->Changes; };
    frame->SetInfos(&data->Info, TextRichtungBit(trKreisfoermig) | TextRichtungBit(trGeschwungen));
    frame->TextChanged(QStringLiteral("Text"));
    row.Input = Pick(frame);
    row.Reported = [data] { return data->Changes > 0; };
    if (Read)
        row.Stored = [data, Read] { return Read(data->Info); };
    return row;
}

TExitRow graphicTextAngle(float Stored = 0)
{
    auto data = std::make_shared<TTextInfoRow>();
    data->Info.SetTextRichtung(trGedreht);
    data->Info.SetTxtAngle(Stored);
    TExitRow row;
    TFraTextFormatierung* frame = nullptr;
    row.Window = frameWindow(frame, row.Other);
    frame->OnChangeFormat = [data](QObject*) { ++data->Changes; };
    frame->SetInfos(&data->Info);
    row.Input = frame->FIGedreht;
    row.Reported = [data] { return data->Changes > 0; };
    row.Stored = [data] { return data->Info.TxtAngle(); };
    return row;
}

struct TEffectsRow {
    TSchriftInfo Info;
    int Changes = 0;
};

// The shadow width of the text-effects frame, kept in tenths of a millimetre and shown to one decimal.
TExitRow shadowWidth(float Stored)
{
    auto data = std::make_shared<TEffectsRow>();
    data->Info.FTextEffekt = teSchatten;
    data->Info.FBreiteSchatten = Stored;
    TExitRow row;
    TFraSchriftEffekte* frame = nullptr;
    row.Window = frameWindow(frame, row.Other);
    frame->OnChange = [data](QObject*) { ++data->Changes; };
    frame->SetInfos(&data->Info);
    row.Input = frame->FISchatten;
    row.Reported = [data] { return data->Changes > 0; };
    row.Stored = [data] { return data->Info.FBreiteSchatten; };
    return row;
}

// The graphic-font editor asks before discarding once it counts a change.
TExitRow graphicFontSpacing(bool Space)
{
    auto font = std::make_shared<TGraphicFont>();
    font->SetFilename(QStringLiteral("Abstand"));
    auto dialog = std::make_shared<TDlgGraphicFonts>();
    dialog->Prepare(font.get());
    TExitRow row;
    row.Window = std::shared_ptr<QWidget>(dialog, dialog.get());
    row.Input = Space ? dialog->FISpaceSize : dialog->FICharSpace;
    row.Other = dialog->BtnZuordnen;
    row.Reported = [dialog, font] { return dialog->IsChanged(); };
    return row;
}

// Shows the row's window and moves the focus into its input and out again.
void passThrough(const TExitRow& Row)
{
    Row.Window->show();
    QApplication::setActiveWindow(Row.Window.get());
    QApplication::processEvents();
    ASSERT_TRUE(Row.Input->Edit()->isEnabled());
    Row.Input->Edit()->setFocus();
    QApplication::processEvents();
    Row.Other->setFocus();
    QApplication::processEvents();
}

} // namespace

TEST(InputExits, LeavingAnInputUnchangedIsNoChangeAndANewValueIsOne)
{
    const std::pair<const char*, std::function<TExitRow()>> rows[] = {
        {"font size", [] { return fontSize(); }},
        {"turned text", [] { return textInfos(trGedreht, [](TFraTextInfos* f) { return f->FIGedreht; }); }},
        {"line height", [] { return textInfos(trNormal, [](TFraTextInfos* f) { return f->FIZeilenhoehe; }); }},
        {"circle start", [] { return textInfos(trKreisfoermig, [](TFraTextInfos* f) { return f->FIVonWinkel; }); }},
        {"circle end", [] { return textInfos(trKreisfoermig, [](TFraTextInfos* f) { return f->FIBisWinkel; }); }},
        {"graphic text turned", [] { return graphicTextAngle(); }},
        {"space width", [] { return graphicFontSpacing(true); }},
        {"character spacing", [] { return graphicFontSpacing(false); }},
    };
    for (const auto& [name, make] : rows) {
        SCOPED_TRACE(name);
        const TExitRow row = make();
        passThrough(row);
        EXPECT_FALSE(row.Reported());
        QLineEdit* edit = row.Input->Edit();

        // A value typed and left is still one.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("55"));
        row.Other->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(row.Reported());
        row.Window->hide();
    }
}

// A stored value the input can show only rounded or brought into its range (the line height an old file gets from
// its font, a turned angle of an old version, a size or width of finer steps) stays as it is while the user merely
// passes through the input.
TEST(InputExits, PassingThroughKeepsAStoredValueTheInputShowsRoundedOrInItsRange)
{
    const auto height = [](const TTextInfo& i) { return i.Zeilenhoehe(); };
    const auto angle = [](const TTextInfo& i) { return i.TxtAngle(); };
    const auto von = [](const TTextInfo& i) { return i.VonWinkel(); };
    const std::tuple<const char*, std::function<TExitRow()>, float> rows[] = {
        {"font size of two decimals", [] { return fontSize(10.25f); }, 10.25f},
        {"line height of an old file",
         [=] {
             return textInfos(
                 trNormal, [](TFraTextInfos* f) { return f->FIZeilenhoehe; },
                 [](TTextInfo& i) { i.SetZeilenhoehe(1.15384f); }, height);
         },
         1.15384f},
        {"line height above the range",
         [=] {
             return textInfos(
                 trNormal, [](TFraTextInfos* f) { return f->FIZeilenhoehe; }, [](TTextInfo& i) { i.SetZeilenhoehe(3); },
                 height);
         },
         3},
        {"turned by 135",
         [=] {
             return textInfos(
                 trGedreht, [](TFraTextInfos* f) { return f->FIGedreht; }, [](TTextInfo& i) { i.SetTxtAngle(135); },
                 angle);
         },
         135},
        {"circle start of a half degree",
         [=] {
             return textInfos(
                 trKreisfoermig, [](TFraTextInfos* f) { return f->FIVonWinkel; },
                 [](TTextInfo& i) { i.SetVonWinkel(10.5f); }, von);
         },
         10.5f},
        {"graphic text turned by 200", [] { return graphicTextAngle(200); }, 200},
        {"shadow width of 1.55 mm", [] { return shadowWidth(15.5f); }, 15.5f},
    };
    for (const auto& [name, make, expected] : rows) {
        SCOPED_TRACE(name);
        const TExitRow row = make();
        passThrough(row);
        EXPECT_FALSE(row.Reported());
        EXPECT_EQ(row.Stored(), expected);
        row.Window->hide();
    }
}
