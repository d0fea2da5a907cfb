// The layer-delete question: move the layer's fields to another layer, or delete them with it.
#include "app/dlglayerloeschen.h"

#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "widgets/datacombobox.h"
#include "widgets/modalresults.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Asks what becomes of the fields on a layer that is to go and reports the answer, without moving
// or deleting anything itself. Execute builds the window, lets Prepare fill in the count and the
// other layers, runs it modally and reads the answer through ChosenLayer. The answer is one
// pointer: a target layer, or null for deleting the fields too. Prepare has to run before the
// window is shown, as the constructor leaves the text and the list empty.
TDlgLayerLoeschen::TDlgLayerLoeschen(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgLayerLoeschen"));
    setWindowTitle(QStringLiteral("Ebene löschen ..."));
    auto* column = new QVBoxLayout(this);
    FLText = new QLabel(this);
    FLText->setObjectName(QStringLiteral("FLText"));
    column->addWidget(FLText);
    RBObjekteVerschieben =
        new QRadioButton(QStringLiteral("Alle Objekte dieser Ebene zu folgender Ebene verschieben:"), this);
    RBObjekteVerschieben->setObjectName(QStringLiteral("RBObjekteVerschieben"));
    RBObjekteVerschieben->setChecked(true);
    column->addWidget(RBObjekteVerschieben);
    CBLayer = new TDataComboBox(this);
    CBLayer->setObjectName(QStringLiteral("CBLayer"));
    auto* indent = new QHBoxLayout;
    indent->addSpacing(20);
    indent->addWidget(CBLayer, 1);
    column->addLayout(indent);
    RBObjekteLoeschen = new QRadioButton(QStringLiteral("Alle Objekte dieser Ebene ebenfalls löschen."), this);
    RBObjekteLoeschen->setObjectName(QStringLiteral("RBObjekteLoeschen"));
    column->addWidget(RBObjekteLoeschen);
    // Both start enabled and checked, so they agree before the first toggle. The radio buttons
    // share a parent, which makes them exclude each other without a button group.
    connect(RBObjekteVerschieben, &QRadioButton::toggled, CBLayer, &QWidget::setEnabled);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    column->addLayout(buttons);
    connect(BtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TDlgLayerLoeschen::Prepare(const TLayers& Layers, const TLayer& DelLayer)
{
    FLText->setText(QStringLiteral("Auf der Ebene, die Sie löschen wollen, befinden sich noch %1 Objekte.\n"
                                   "Was soll mit diesen Objekten beim Löschen passieren?")
                        .arg(DelLayer.Count()));
    TStringObjects<TLayer> others;
    Layers.FillStrings(others, &DelLayer);
    CBLayer->clear();
    for (const auto& entry : others)
        CBLayer->AddItem(entry.first, entry.second);
    // With no other layer in the list there is nothing to select, hence -1.
    CBLayer->setCurrentIndex(CBLayer->count() > 0 ? 0 : -1);
}

TLayer* TDlgLayerLoeschen::ChosenLayer() const
{
    // The cast holds because Prepare stores TLayer pointers as the entries' data. The layers are
    // merely referred to here and must outlive the dialog.
    return RBObjekteVerschieben->isChecked() ? static_cast<TLayer*>(CBLayer->Data()) : nullptr;
}

bool TDlgLayerLoeschen::Execute(const TLayers& Layers, const TLayer& DelLayer, TLayer*& ToLayer, QWidget* Parent)
{
    TDlgLayerLoeschen dialog(Parent);
    dialog.Prepare(Layers, DelLayer);
    // On any result but OK, ToLayer keeps what the caller had in it.
    if (RunModal(&dialog) != mrOk)
        return false;
    ToLayer = dialog.ChosenLayer();
    return true;
}
