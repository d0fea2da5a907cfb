// Tests of the text editors' number inputs as the user leaves them: only a new value is a change, as an input
// commits its value on every exit.
#include "drawing/fontinfopersistent.h"
#include "editors/fraschrift.h"
#include "editors/graphicfonts/dlggraphicfonts.h"
#include "editors/textframes/fratextformatierung.h"
#include "editors/textframes/fratextinfos.h"
#include "editors/textframes/textframeparts.h"
#include "tests/editors/editors_support.h"
#include "text/graphicfonts/graphicfont.h"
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

using namespace editorstest;

namespace {

// One input of an editor, with a second control to move the focus to and what the editor reported.
struct TExitRow {
    std::shared_ptr<QWidget> Window;
    TFloatInput* Input = nullptr;
    QWidget* Other = nullptr;
    std::function<bool()> Reported;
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

TExitRow fontSize()
{
    auto data = std::make_shared<TFontRow>();
    data->Own.SetSize(14);
    TExitRow row;
    TFraSchrift* frame = nullptr;
    row.Window = frameWindow(frame, row.Other);
    frame->OnChange = [data](QObject*) { ++data->Changes; };
    frame->SetInfos(&data->Own, &data->Parent, false, QString(), QString());
    row.Input = frame->FIFontSize;
    row.Reported = [data] { return data->Changes > 0; };
    return row;
}

struct TTextInfoRow {
    TTextInfo Info;
    int Changes = 0;
};

// The text-formatting frame on a direction whose input is enabled; Pick chooses the input.
TExitRow textInfos(TTextRichtung Richtung, std::function<TFloatInput*(TFraTextInfos*)> Pick)
{
    auto data = std::make_shared<TTextInfoRow>();
    data->Info.SetTextRichtung(Richtung);
    data->Info.SetKreisTextArt(ktaVollkreis);
    data->Info.SetNeueAusricht(true);
    TExitRow row;
    TFraTextInfos* frame = nullptr;
    row.Window = frameWindow(frame, row.Other);
    frame->OnChange = [data](QObject*) { ++data->Changes; };
    frame->SetInfos(&data->Info, TextRichtungBit(trKreisfoermig) | TextRichtungBit(trGeschwungen));
    frame->TextChanged(QStringLiteral("Text"));
    row.Input = Pick(frame);
    row.Reported = [data] { return data->Changes > 0; };
    return row;
}

TExitRow graphicTextAngle()
{
    auto data = std::make_shared<TTextInfoRow>();
    data->Info.SetTextRichtung(trGedreht);
    TExitRow row;
    TFraTextFormatierung* frame = nullptr;
    row.Window = frameWindow(frame, row.Other);
    frame->OnChangeFormat = [data](QObject*) { ++data->Changes; };
    frame->SetInfos(&data->Info);
    row.Input = frame->FIGedreht;
    row.Reported = [data] { return data->Changes > 0; };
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

} // namespace

TEST(InputExits, LeavingAnInputUnchangedIsNoChangeAndANewValueIsOne)
{
    const std::pair<const char*, std::function<TExitRow()>> rows[] = {
        {"font size", fontSize},
        {"turned text", [] { return textInfos(trGedreht, [](TFraTextInfos* f) { return f->FIGedreht; }); }},
        {"line height", [] { return textInfos(trNormal, [](TFraTextInfos* f) { return f->FIZeilenhoehe; }); }},
        {"circle start", [] { return textInfos(trKreisfoermig, [](TFraTextInfos* f) { return f->FIVonWinkel; }); }},
        {"circle end", [] { return textInfos(trKreisfoermig, [](TFraTextInfos* f) { return f->FIBisWinkel; }); }},
        {"graphic text turned", graphicTextAngle},
        {"space width", [] { return graphicFontSpacing(true); }},
        {"character spacing", [] { return graphicFontSpacing(false); }},
    };
    for (const auto& [name, make] : rows) {
        SCOPED_TRACE(name);
        const TExitRow row = make();
        row.Window->show();
        QApplication::setActiveWindow(row.Window.get());
        QApplication::processEvents();
        QLineEdit* edit = row.Input->Edit();
        ASSERT_TRUE(edit->isEnabled());
        edit->setFocus();
        QApplication::processEvents();
        row.Other->setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(row.Reported());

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
