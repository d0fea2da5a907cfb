// The panel on a card layout: the program's field list and undo manager installed, a docked and expanded panel,
// a controller with its groups, fields on a layout window that counts its repaints, and the user's inputs.
#pragma once

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"
#include "tests/fields/felder_fixtures.h"

#include "document/docstate.h"
#include "document/undo/undoredo.h"
#include "fields/frames/feldrahmen.h"
#include "fields/picture/feldbild.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"
#include "properties/fieldprops.h"
#include "properties/panel/fraeigenschaft.h"
#include "properties/panel/fraeigenschaften.h"
#include "widgets/modaldialog.h"
#include "widgets/numinput.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <functional>

namespace panelstest {

// The layout window: counts the repaints the panel asks for.
class CountingPreview : public TPreviewBasis {
public:
    CountingPreview() : FFrame(400, 300, QImage::Format_ARGB32_Premultiplied) { FFrame.fill(Qt::white); }
    int Zoom() const override { return 100; }
    QImage& Frame() override { return FFrame; }
    QTransform LayoutToDevice() const override { return QTransform(); }
    void Invalidate(const TRect&) override { repaint(); }
    void InvalidateAll() override { repaint(); }
    int Repaints = 0;
    // Looks at the layout at the moment of each repaint.
    std::function<void()> OnRepaint;

private:
    void repaint()
    {
        ++Repaints;
        if (OnRepaint)
            OnRepaint();
    }
    QImage FFrame;
};

// Answers every modal dialog with one result and counts the runs.
struct AnswerRunner : TModalRunner {
    int Result = 2;
    int Runs = 0;
    int RunModal(QDialog*) override
    {
        ++Runs;
        return Result;
    }
};

// The controller's protected parts within reach.
struct PanelProps : TFieldProps {
    using TFieldProps::FPropGrp_Bild;
    using TFieldProps::FPropGrp_Flaeche;
    using TFieldProps::FPropGrp_Gruppe;
    using TFieldProps::FPropGrp_MengenText;
    using TFieldProps::FPropGrp_Passepartout;
    using TFieldProps::FPropGrp_Rahmen;
    using TFieldProps::FPropGrp_Shape;
};

// A field's record as the field list writes it.
inline QByteArray record(TFeldBasis* Feld)
{
    TFileVersionGuard version(19, 37);
    return fwktest::written([&](TWriter& w) { Feld->_Write(w); }, 64 * 1024);
}

template <typename T>
T* control(QWidget* Root, const char* Name)
{
    T* found = Root->findChild<T*>(QString::fromLatin1(Name));
    EXPECT_NE(found, nullptr) << Name;
    return found;
}

// The user enters a value into an input and presses Return.
inline void typeValue(TCustomInput* Input, double Value, int Decimals = 2)
{
    QLineEdit* edit = Input->Edit();
    QFocusEvent entry(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &entry);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QString text = QString::number(Value, 'f', Decimals);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Typing without Return, and leaving the input.
inline void typeText(TCustomInput* Input, const QString& Text)
{
    QLineEdit* edit = Input->Edit();
    edit->setFocus();
    QApplication::processEvents();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, Text);
}
// The focus moves on to another input.
inline void leave(TCustomInput* Input, TCustomInput* Next)
{
    Next->Edit()->setFocus();
    QApplication::processEvents();
}

inline void savePicture(QWidget* Widget, const QString& Name)
{
    QDir(fwktest::outputPath(QString())).mkpath(QStringLiteral("properties"));
    // The layouts settle as the event loop would let them before painting.
    QApplication::processEvents();
    const QImage picture = Widget->grab().toImage();
    EXPECT_FALSE(fwktest::oneColour(picture)) << Name.toStdString() << " shows nothing";
    fwktest::savePng(picture, QStringLiteral("properties/") + Name);
}

struct PanelTest : feldertest::FelderTest {
    CountingPreview window;
    TUndoRedo undo{100};
    AnswerRunner runner;
    QWidget mainWindow;
    QWidget* dock = nullptr;
    TFraEigenschaften* panel = nullptr;
    std::unique_ptr<PanelProps> props;

    void SetUp() override
    {
        FelderTest::SetUp();
        // The density as the program takes it at its start: under a run with larger fonts (QT_FONT_DPI) Qt scales
        // whole windows, so the panel's own sizes stay as at 96 dpi.
        FOldDpi = ScreenDpi();
        UpdateScreenDpi(QPoint(0, 0));
        UndoRedo = &undo;
        LayoutModified = false;
        SetModalRunner(&runner);
        auto* row = new QHBoxLayout(&mainWindow);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        dock = new QWidget(&mainWindow);
        dock->setObjectName(QStringLiteral("PnEigenschaften"));
        new QHBoxLayout(dock);
        dock->layout()->setContentsMargins(0, 0, 0, 0);
        row->addWidget(dock);
        mainWindow.resize(700, 900);
        panel = TFraEigenschaften::DockTo(dock);
        props = std::make_unique<PanelProps>();
        props->CreateGroups(&mainWindow);
        mainWindow.show();
        mainWindow.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
        panel->Expand();
    }
    void TearDown() override
    {
        props.reset();
        SetModalRunner(nullptr);
        UndoRedo = nullptr;
        LayoutModified = false;
        SetScreenDpi(FOldDpi);
        FelderTest::TearDown();
    }
    int FOldDpi = 96;

    template <typename F>
    F* listed(F* Feld, float X = 200, float Y = 300, float W = 500, float H = 400)
    {
        Feld->SetPreview(&window);
        Feld->SetPosX(X);
        Feld->SetPosY(Y);
        Feld->SetWidth(W);
        Feld->SetHeight(H);
        felder.Add(Feld);
        felder.AddToLayer(Feld);
        return Feld;
    }
    // An area field with its outline on.
    TFeldFlaeche* area()
    {
        auto* feld = listed(new TFeldFlaeche(bereich(0), &window, 0, 0));
        feld->SetDoOuterFill(true);
        return feld;
    }
    TFeldBild* image()
    {
        QImage picture(40, 30, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        return listed(new TFeldBild(picture, bereich(0), &window, 0, 0));
    }
    TFeldRahmen* frameField() { return listed(new TFeldRahmen(bereich(0), &window, 0, 0)); }

    // Shows a field as the selection would, the steps so far forgotten.
    void show(TFeldBasis* Feld)
    {
        props->ShowProps(Feld);
        window.Repaints = 0;
    }
    // The caption of the newest step, without the field's type name the undo menu puts before it.
    QString lastStep() const { return undo.UndoCount() ? undo.UndoItem(undo.UndoCount() - 1)->Text() : QString(); }
    QWidget* frame(const QString& ClassName) const
    {
        TPropertyGroup* entry = props->Catalogue().Find(ClassName);
        return entry ? entry->PropFrame() : nullptr;
    }
    TFraEigenschaft* container(const QString& ClassName) const
    {
        TPropertyGroup* entry = props->Catalogue().Find(ClassName);
        return entry ? entry->GrpFrame() : nullptr;
    }
};

} // namespace panelstest
