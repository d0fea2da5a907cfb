// A layout of editing pages and a main window stand-in for the undo and edit-helper tests.
#include "tests/document/undo_fixtures.h"

#include "document/docstate.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/grid/fuehrungslinie.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutblatt.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "foundation/zentral.h"

namespace doctest {

PageLayout::PageLayout(TPreviewBasis* Preview, int Pages)
{
    TLayoutBlatt* blatt = AddBlattArt(0);
    for (int p = 0; p < Pages; ++p) {
        // Indexes count from 0 but names from 1, so Page(1) is called "Seite 2"; the caption tests
        // rely on this.
        auto seite = std::make_unique<TLayoutSeite>(Preview, this, blatt, p, QStringLiteral("Seite %1").arg(p + 1));
        for (int typ = 0; typ < 2; ++typ) {
            auto* bereich = new TLayoutBereich(TBereichTyp(typ), seite.get(), 40 + typ, QString(),
                                               QStringLiteral("Bereich %1").arg(typ + 1));
            bereich->ChangeSize(2000, 1500);
            seite->AddBereich(bereich);
        }
        blatt->AddSeite(std::move(seite));
    }
}

std::unique_ptr<TLayoutBasis> PageLayout::Clone() const
{
    // With 0 pages the constructor adds only sheet kind 0 and skips the page loop; Assign then
    // fills in the values.
    auto layout = std::make_unique<PageLayout>(nullptr, 0);
    layout->Assign(*this);
    return layout;
}

TLayoutSeite* PageLayout::Page(int Index) const
{
    return static_cast<TLayoutSeite*>(GetSeite(0, Index));
}

void TestMainWindow::ActivatePageLayers(TLayoutSeite* Seite)
{
    // Switches the layers alone: AktSeite, the grid and the guide lines stay as they were.
    LayerRequests.append(Seite);
    SetAktLayers(Seite->Layers());
}

void TestMainWindow::ActivatePage(TLayoutSeite* Seite)
{
    PageRequests.append(Seite);
    // The request is logged even for the page already shown, but then the active layers and
    // AktBereich stay untouched.
    if (AktSeite == Seite)
        return;
    AktSeite = Seite;
    SetAktLayers(Seite->Layers());
    AktGitter = Seite->Gitter();
    AktFuehrungslinien = Seite->FLinien();
    AktBereich = nullptr;
}

void TestMainWindow::AddLayer(TLayer* NewLayer, TLayer* /*FieldsFromLayer*/)
{
    AktLayers->ActivateLayer(NewLayer);
    AktLayers->ShowLayers();
}

void TestMainWindow::DeleteLayer(TLayer* DelLayer, TLayer* NewAktLayer)
{
    AktLayers->DeleteLayer(DelLayer, NewAktLayer);
    AktLayers->ShowLayers();
}

void TestMainWindow::ChangeFeld(TFeldBasis* NewFeld, bool ClearSelBuffer, bool DoMark, bool DoEdit)
{
    AktFeld = NewFeld;
    ChangeFeldFlags.append({ClearSelBuffer, DoMark, DoEdit});
}

UndoEnv::UndoEnv(int Pages) : layout(&preview, Pages)
{
    Layout = &layout;
    FrmMain = &main;
    // Page 0 is shown at once, so Pages must be at least 1.
    main.ActivatePage(layout.Page(0));
}

UndoEnv::~UndoEnv()
{
    env.undo.Clear();
    env.felder.ClearList();
    FrmMain = nullptr;
    AktSeite = nullptr;
    SetAktLayers(nullptr);
}

TestFeld* UndoEnv::Field(int Page, float X, float Y, TLayer* Layer)
{
    TestFeld* feld = env.Field(layout.Area(Page, 0), X, Y);
    feld->SetFeldType(ftFlaeche);
    // The colour follows from the place, which lets State tell fields apart: (100, 80) gives 780,
    // hence 0xFF00030C. X * 7 + Y must not be negative, as it is cast to unsigned.
    feld->FColor = 0xFF000000u | uint32_t(X * 7 + Y);
    (Layer ? Layer : Layers(Page)->AktLayer())->AddFeld(feld, nullptr);
    return feld;
}

TLayer* UndoEnv::Layer(int Page, int Index) const
{
    return Layers(Page)->GetLayer(Index);
}

TLayers* UndoEnv::Layers(int Page) const
{
    return layout.Page(Page)->Layers();
}

namespace {

// A group member's selection flag is not shown: the group is what is selected.
QString fieldState(const TFeldBasis* Feld, bool Member = false)
{
    QString s = QStringLiteral("%1@%2,%3 %4x%5")
                    .arg(Feld->ID())
                    .arg(Feld->PosX())
                    .arg(Feld->PosY())
                    .arg(Feld->Width())
                    .arg(Feld->Height());
    if (const auto* test = dynamic_cast<const TestFeld*>(Feld))
        s += QStringLiteral(" c%1").arg(test->FColor, 0, 16);
    if (Feld->Selected() && !Member)
        s += QStringLiteral(" sel");
    // Calls itself for the members, so nested groups are written out in nested brackets.
    if (const auto* gruppe = dynamic_cast<const TFeldGruppe*>(Feld)) {
        s += QStringLiteral(" [");
        for (int i = 0; i < gruppe->AnzFelder(false); ++i)
            s += fieldState(gruppe->GetFeld(i), true) + u';';
        s += u']';
    }
    return s;
}

} // namespace

QString UndoEnv::State(int Page) const
{
    const TLayoutSeite* seite = layout.Page(Page);
    const TLayers* layers = seite->Layers();
    QString s;
    for (int i = 0; i < layers->Count(); ++i) {
        const TLayer* layer = layers->GetLayer(i);
        s += QStringLiteral("L%1 %2 %3%4%5{")
                 .arg(layer->LayerID())
                 .arg(layer->Name())
                 .arg(layer->Sichtbar() ? u'v' : u'-')
                 .arg(layer->Druckbar() ? u'p' : u'-')
                 .arg(layer == layers->AktLayer() ? QStringLiteral(" akt") : QString());
        // Fields appear in layer order, so a wrong drawing order after undo shows up as a
        // different string.
        for (int f = 0; f < layer->Count(); ++f)
            s += fieldState(layer->GetFeld(f)) + QStringLiteral("; ");
        s += QStringLiteral("} ");
    }
    const TGitter* gitter = seite->Gitter();
    s += QStringLiteral("G%1,%2,%3 ").arg(gitter->GitterX).arg(gitter->GitterY).arg(gitter->Sichtbar);
    const TFuehrungslinien* linien = seite->FLinien();
    for (int i = 0; i < linien->Count(); ++i)
        s += QStringLiteral("F%1@%2,%3/%4 ")
                 .arg(linien->Linie(i)->ID())
                 .arg(linien->Linie(i)->DrehPosX())
                 .arg(linien->Linie(i)->DrehPosY())
                 .arg(linien->Linie(i)->Drehung());
    // 0 stands for no active line.
    s += QStringLiteral("aktF%1").arg(linien->AktLinie() ? linien->AktLinie()->ID() : 0);
    return s;
}

} // namespace doctest
