// The scene of the properties-panel benchmarks: one page with an area field (blend fill, outline, shadow) and an
// image field, the fields a benchmark adds, and a docked, expanded panel.
#pragma once

#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbasis.h"
#include "document/layout/layoutblatt.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/undo/undoredo.h"
#include "fields/felder/felder.h"
#include "fields/picture/feldbild.h"
#include "fields/schatten/feldschatten.h"
#include "fills/fillinfo.h"
#include "properties/fieldprops.h"
#include "properties/panel/fraeigenschaften.h"

#include "tests/common/null_preview.h"

#include <QHBoxLayout>
#include <QImage>
#include <QWidget>

#include <memory>

namespace benchpanel {

// Just enough of a layout to carry the page. Clone returns nullptr, so a benchmark on this scene
// must not need a copy of the layout.
class SceneLayout : public TLayoutBasis {
public:
    TLayoutBereich* GetBereichAlt(int) const override { return nullptr; }
    std::unique_ptr<TLayoutBasis> Clone() const override { return nullptr; }
};

// A benchmark constructs the scene, adds its own fields with Add and then calls Dock. As the scene
// installs itself in the program-wide Felder and UndoRedo, two scenes must not live at the same
// time.
struct PanelScene {
    TNullPreview preview{QTransform::fromScale(96.0 / 254.0, 96.0 / 254.0)};
    SceneLayout layout;
    std::unique_ptr<TFelder> felder;
    std::unique_ptr<TLayoutSeite> seite;
    TUndoRedo undo{100};
    QWidget window;
    QWidget* dock = nullptr;
    TLayoutBereich* bereich = nullptr;
    TLayer* layer = nullptr;
    // The raw pointers from here and above are borrowed: the fields go with the field list, the
    // area and the layer with the page.
    TFeldFlaeche* flaeche = nullptr;
    TFeldBild* bild = nullptr;
    std::unique_ptr<TFieldProps> props;

    PanelScene()
    {
        // Must come before the first field is made: the cast to TFeldSchatten further down finds a
        // shadow to switch on when the field got its shadow from this library.
        InstallFeldSchatten();
        felder = std::make_unique<TFelder>(&preview);
        Felder = felder.get();
        UndoRedo = &undo;
        TLayoutBlatt* blatt = layout.AddBlattArt(0);
        seite = std::make_unique<TLayoutSeite>(&preview, &layout, blatt, 0, QStringLiteral("Seite"));
        bereich = new TLayoutBereich(0, seite.get(), 40, QString(), QStringLiteral("Vorderseite"));
        // An area of 210 × 148 mm in tenths of a millimetre, about 794 × 559 pixels at the
        // preview's scale.
        bereich->SetValues(2100, 1480, 0, 0);
        seite->AddBereich(bereich);
        layer = seite->Layers()->AktLayer();
        flaeche = new TFeldFlaeche(bereich, &preview, 200, 200);
        flaeche->SetFeldType(ftFlaeche);
        flaeche->SetWidth(600);
        flaeche->SetHeight(400);
        flaeche->InnerFill()->ChangeBGTo(bfDiagTL, 0xFFFFC000, 0xFF008040);
        flaeche->SetDoOuterFill(true);
        if (auto* schatten = dynamic_cast<TFeldSchatten*>(flaeche->Schatten()))
            schatten->SetArt(saSchatten);
        QImage picture(320, 240, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        bild = new TFeldBild(picture, bereich, &preview, 900, 200);
        Add(flaeche);
        Add(bild);
    }

    void Add(TFeldBasis* feld)
    {
        // Into the owning list first, then onto the layer, which refers to the field.
        felder->Add(feld);
        layer->AddFeld(feld, nullptr);
    }

    // Docks and expands the panel, once the benchmark's own fields are in.
    void Dock()
    {
        // The layouts and the dock get a parent widget and are deleted with it.
        auto* row = new QHBoxLayout(&window);
        dock = new QWidget(&window);
        new QHBoxLayout(dock);
        row->addWidget(dock);
        TFraEigenschaften::DockTo(dock);
        props = std::make_unique<TFieldProps>();
        props->CreateGroups(&window);
        // The window has its size and is shown before the panel expands, so the expansion happens
        // in a laid-out window.
        window.resize(500, 900);
        window.show();
        FraEigenschaften()->Expand();
    }

    ~PanelScene()
    {
        // Taken down by hand because the order matters: the panel's groups first, then the undo
        // steps, then the layers' references, and the fields last. The page outlives the fields,
        // so its layers must be emptied before the fields are destroyed.
        props.reset();
        undo.Clear();
        UndoRedo = nullptr;
        seite->Layers()->Clear();
        felder.reset();
        Felder = nullptr;
    }
};

} // namespace benchpanel
