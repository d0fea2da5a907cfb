// The panel showing form, line, graphic, shape and passe-partout fields, and one step checked through its undo.
#pragma once

#include "tests/properties/panel_fixtures.h"

#include "fields/forms/feldform.h"
#include "fields/lines/feldlinie.h"
#include "fields/picture/feldgrafik.h"
#include "fields/picture/feldpassepartout.h"
#include "fields/shapes/feldshape.h"
#include "fills/passepartout/passepartoutinfo.h"
#include "widgets/bitmapgrid.h"
#include "outlines/frames/rahmeninfos.h"

#include <functional>

namespace panelstest {

// Per polygon or star form: the label of its count, the count's ends, and which of sharpness and rounding the user
// gets.
struct PolygonBoundsRow {
    TFormTyp typ;
    const char* label;
    int min, max;
    bool schaerfe, abrundung;
};
inline constexpr PolygonBoundsRow PolygonBounds[] = {
    {ftPolygon, "Anzahl der Ecken:", 3, 99, false, false},
    {ftStern, "Anzahl der Spitzen:", 5, 99, false, false},
    {ftSternPoly, "Anzahl der Spitzen:", 3, 99, true, false},
    {ftSternKonkav, "Anzahl der Spitzen:", 3, 99, true, false},
    {ftSternWeihn, "Anzahl der Spitzen:", 3, 99, true, false},
    {ftSternAbger, "Anzahl der Spitzen:", 3, 99, true, true},
    {ftStern3D, "Anzahl der Spitzen:", 3, 8, true, false},
};

struct ObjectPanelTest : PanelTest {
    TFeldForm* form(TFormTyp Typ = ftRechteck)
    {
        auto* feld = listed(new TFeldForm(bereich(0), &window, 0, 0));
        feld->FormInfos()->Form().SetForm(Typ);
        return feld;
    }
    TFeldLinie* line(bool Muster = false)
    {
        auto* feld = listed(new TFeldLinie(bereich(0), &window, 0, 0), 200, 300, 800, 50);
        feld->SetMuster(Muster);
        if (Muster)
            feld->SetMusterType(mtOval);
        return feld;
    }
    TFeldGrafik* graphic() { return listed(new TFeldGrafik(bereich(0), &window, 0, 0)); }
    TFeldShape* shape(TGPExtShapeForm Form = esfRectangle)
    {
        auto* feld = listed(new TFeldShape(bereich(0), &window, 0, 0));
        feld->SetOuterForm(Form);
        return feld;
    }
    TFeldPassepartout* passepartout(TPassepartoutTyp Outer = pptRoundRect, TPassepartoutTyp Inner = pptOval)
    {
        auto* feld = listed(new TFeldPassepartout(bereich(0), &window, 0, 0));
        feld->OuterForm()->SetPPTyp(Outer);
        feld->InnerForm()->SetPPTyp(Inner);
        return feld;
    }
    // Shows Feld and acts on its frame of FrameClass: one step with Caption, the layout modified, one repaint, the
    // snapshot renewed, and undo giving the record back byte for byte; showing alone recorded nothing.
    void expectOneStep(TFeldBasis* Feld, const char* FrameClass, const char* Caption,
                       const std::function<void(QWidget* Frame)>& Act)
    {
        undo.Clear();
        show(Feld);
        QWidget* f = frame(QString::fromLatin1(FrameClass));
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->isVisible());
        LayoutModified = false;
        const QByteArray before = record(Feld);
        EXPECT_EQ(record(props->OldFeld()), before);
        EXPECT_EQ(undo.UndoCount(), 0);

        Act(f);

        ASSERT_EQ(undo.UndoCount(), 1);
        EXPECT_EQ(lastStep(), QString::fromUtf8(Caption));
        EXPECT_TRUE(LayoutModified);
        EXPECT_EQ(window.Repaints, 1);
        const QByteArray after = record(Feld);
        EXPECT_NE(after, before);
        EXPECT_EQ(record(props->OldFeld()), after);

        QList<TFeldBasis*> sel;
        undo.Undo(sel);
        EXPECT_EQ(record(Feld), before);
        props->ShowPropsClear(true, false);
    }
    // Opens the closed groups of a set, so that every frame of it is shown.
    void openAll(TFieldPropGroups& Set)
    {
        for (int i = 0; i < Set.Count(); ++i)
            Set.Items(i)->SetOpen(true);
    }
};

// The user clicks the cell that holds Value.
inline void clickCellOf(TBitmapGrid* Grid, qintptr Value)
{
    int index = -1;
    for (int i = 0; i < Grid->ItemCount() && index < 0; ++i)
        if (Grid->GetData(i % Grid->ColCount(), i / Grid->ColCount()) == Value)
            index = i;
    ASSERT_GE(index, 0) << "no cell holds " << Value;
    const QModelIndex cell = Grid->model()->index(index / Grid->ColCount(), index % Grid->ColCount());
    Grid->scrollTo(cell);
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Grid->visualRect(cell).center());
}

} // namespace panelstest
