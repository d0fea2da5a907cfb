// The card dialog: the list of the 24 card kinds and the acceptance that lays the layout out for the chosen kind.
#include "properties/dlglayoutkarte.h"

#include "fields/card/layoutkarte.h"
#include "foundation/zentral.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

const TKartenArt TDlgLayoutKarte::ListOrder[KartenArtCount] = {
    kaA4_A4_Hochformat, kaA4_A4_Querformat, kaA4_A4_GedritteltH, kaA4_A4_GedritteltQ, kaA4_A5_Hochformat,
    kaA4_A5_Querformat, kaA4_A5_KlappHoch,  kaA4_A5_KlappQuer,   kaA4_DL_KlappHochZ,  kaA4_DL_KlappQuerZ,
    kaA4_DL_KlappHochN, kaA4_DL_KlappQuerN, kaA4_A6_FaltKHoch,   kaA4_A6_FaltKQuer,   kaA4_A6_FaltLHoch,
    kaA4_A6_FaltLQuer,  kaA4_A6_KlappKHoch, kaA4_A6_KlappKQuer,  kaA4_A6_KlappLHoch,  kaA4_A6_KlappLQuer,
    kaA5_A5_Hochformat, kaA5_A5_Querformat, kaA5_A6_KlappHoch,   kaA5_A6_KlappQuer,
};

TDlgLayoutKarte::TDlgLayoutKarte(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgLayoutKarte"));
    setWindowTitle(QStringLiteral("Layout-Infos zum kompletten Blatt"));

    auto* group = new QGroupBox(QStringLiteral("Kartenart:"), this);
    group->setObjectName(QStringLiteral("GBKartenArt"));
    CBKartenArt = new QComboBox(group);
    CBKartenArt->setObjectName(QStringLiteral("CBKartenArt"));
    CBKartenArt->setMaxVisibleItems(KartenArtCount);
    for (TKartenArt art : ListOrder)
        CBKartenArt->addItem(KartenArtName(art), int(art));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(CBKartenArt);

    BtnUebernehmen = new TImgButton(this);
    BtnUebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    BtnUebernehmen->setText(QStringLiteral("&Übernehmen"));
    static_cast<TImgButton*>(BtnUebernehmen)->SetDefault(true);
    static_cast<TImgButton*>(BtnUebernehmen)->SetModalResult(mrYes);
    BtnVerwerfen = new TImgButton(this);
    BtnVerwerfen->setObjectName(QStringLiteral("BtnVerwerfen"));
    BtnVerwerfen->setText(QStringLiteral("&Verwerfen"));
    static_cast<TImgButton*>(BtnVerwerfen)->SetCancel(true);
    static_cast<TImgButton*>(BtnVerwerfen)->SetModalResult(mrNo);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnVerwerfen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(420, 160);

    connect(CBKartenArt, &QComboBox::currentIndexChanged, this, [this] { kartenArtChanged(); });
}

void TDlgLayoutKarte::selectKartenArt(TKartenArt KartenArt)
{
    CBKartenArt->setCurrentIndex(CBKartenArt->findData(int(KartenArt)));
    kartenArtChanged();
}

void TDlgLayoutKarte::kartenArtChanged()
{
    const int index = CBKartenArt->currentIndex();
    FNewKartenArt = index >= 0 ? TKartenArt(CBKartenArt->itemData(index).toInt()) : kaUnbekannt;
    // A new layout cannot be accepted before a kind is chosen.
    BtnUebernehmen->setEnabled(FNewKartenArt != kaUnbekannt);
}

bool TDlgLayoutKarte::Execute(TLayoutKarte* Layout, bool Neu)
{
    if (!Layout)
        return false;
    TDlgLayoutKarte dialog;
    dialog.FOldKartenArt = Neu ? kaUnbekannt : Layout->KartenArt();
    dialog.selectKartenArt(dialog.FOldKartenArt);
    if (RunModal(&dialog) != mrYes || dialog.FNewKartenArt == kaUnbekannt)
        return false;
    // Laid out anew also when the kind stayed: the geometry follows the layout's other settings.
    Layout->SetDefault(dialog.FNewKartenArt);
    LayoutModified = true;
    return true;
}
