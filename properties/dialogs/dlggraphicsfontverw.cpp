// The graphic-font manager on the program's pool of graphic fonts.
#include "properties/dialogs/dlggraphicsfontverw.h"

#include "drawing/mygraphics.h"
#include "editors/graphicfonts/dlggraphicfonts.h"
#include "text/graphicfonts/graphicfont.h"
#include "text/graphicfonts/graphicfontspool.h"
#include "widgets/appservices.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/paintbox.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int FontRole = Qt::UserRole + 1;

TImgButton* managerButton(QWidget* Parent, const QString& Name, const QString& Caption)
{
    auto* button = new TImgButton(Parent);
    button->setObjectName(Name);
    button->setText(Caption);
    return button;
}

} // namespace

TDlgGraphicsFontVerw::TDlgGraphicsFontVerw(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgGraphicsFontVerw"));
    setWindowTitle(QStringLiteral("Verwaltung der Grafikschriften:"));
    SetHelpContext(this, HelpContextId);
    LbSchriften = new QLabel(QStringLiteral("Verfügbare Grafikschriften:"), this);
    LBSchriften = new QListWidget(this);
    LBSchriften->setObjectName(QStringLiteral("LBSchriften"));
    LbSchriften->setBuddy(LBSchriften);
    GBSchrift = new QGroupBox(QStringLiteral("Ausgewählte Schrift:"), this);
    PBSchrift = new TPaintBox(GBSchrift);
    PBSchrift->setObjectName(QStringLiteral("PBSchrift"));
    PBSchrift->setMinimumSize(360, 60);
    PBSchrift->OnPaint = [this](QPainter& Canvas) { PBSchriftPaint(Canvas); };
    auto* groupLayout = new QVBoxLayout(GBSchrift);
    groupLayout->addWidget(PBSchrift);
    BtnNeu = managerButton(this, QStringLiteral("BtnNeu"), QStringLiteral("&Hinzufügen"));
    BtnAendern = managerButton(this, QStringLiteral("BtnAendern"), QStringLiteral("&Bearbeiten"));
    BtnSchliessen = managerButton(this, QStringLiteral("BtnSchliessen"), QStringLiteral("&Schließen"));
    BtnSchliessen->SetModalResult(mrCancel);
    BtnSchliessen->SetCancel(true);
    BtnHilfe = managerButton(this, QStringLiteral("BtnHilfe"), QStringLiteral("&Hilfe"));

    auto* buttons = new QVBoxLayout;
    for (TImgButton* button : {BtnNeu, BtnAendern, BtnSchliessen, BtnHilfe})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(LbSchriften);
    left->addWidget(LBSchriften, 1);
    left->addWidget(GBSchrift);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(LBSchriften, &QListWidget::itemSelectionChanged, this, [this] { LBSchriftenClick(); });
    connect(BtnNeu, &TImgButton::clicked, this, [this] { BtnNeuClick(); });
    connect(BtnAendern, &TImgButton::clicked, this, [this] { BtnAendernClick(); });
    connect(BtnHilfe, &TImgButton::clicked, this, [] { ShowHelpContext(HelpContextId); });
}

TDlgGraphicsFontVerw* TDlgGraphicsFontVerw::Instance()
{
    static QPointer<TDlgGraphicsFontVerw> instance;
    if (!instance)
        instance = new TDlgGraphicsFontVerw(QApplication::activeWindow());
    return instance;
}

bool TDlgGraphicsFontVerw::Execute(TGraphicFont*)
{
    TDlgGraphicsFontVerw* dialog = Instance();
    dialog->Prepare();
    return RunModal(dialog) == mrYes;
}

void TDlgGraphicsFontVerw::Prepare()
{
    const QSignalBlocker blocker(LBSchriften);
    LBSchriften->clear();
    if (const TGraphicsFontsPool* pool = GraphicFontsPool())
        for (const auto& [name, font] : pool->FillStrings()) {
            auto* item = new QListWidgetItem(name, LBSchriften);
            item->setData(FontRole, QVariant::fromValue(static_cast<void*>(font)));
        }
    FGraphicFont = nullptr;
    BtnAendern->setEnabled(false);
    PBSchrift->update();
}

void TDlgGraphicsFontVerw::LBSchriftenClick()
{
    const QListWidgetItem* item = LBSchriften->currentItem();
    FGraphicFont = item && item->isSelected() ? static_cast<TGraphicFont*>(item->data(FontRole).value<void*>())
                                              : nullptr;
    BtnAendern->setEnabled(FGraphicFont != nullptr);
    PBSchrift->update();
}

void TDlgGraphicsFontVerw::PBSchriftPaint(QPainter& Canvas)
{
    const QRect client = PBSchrift->rect();
    if (!FGraphicFont) {
        Canvas.fillRect(client, QColor(192, 192, 192));
        return;
    }
    Canvas.fillRect(client, Qt::white);
    TMyGraphics graphics(&Canvas, false, true);
    FGraphicFont->DrawChars(graphics, TRect{client.left(), client.top(), client.right() + 1, client.bottom() + 1});
}

void TDlgGraphicsFontVerw::BtnNeuClick()
{
    auto font = std::make_unique<TGraphicFont>();
    if (!TDlgGraphicFonts::Execute(font.get()))
        return;
    TGraphicFont* added = font.get();
    TGraphicsFontsPool* pool = GraphicFontsPool();
    if (!pool || !pool->AddNewFont(std::move(font)))
        added = pool ? pool->FindFont(added->Filename()) : nullptr;
    Prepare();
    selectFont(added);
}

void TDlgGraphicsFontVerw::BtnAendernClick()
{
    if (FGraphicFont && TDlgGraphicFonts::Execute(FGraphicFont))
        PBSchrift->update();
}

void TDlgGraphicsFontVerw::selectFont(TGraphicFont* Font)
{
    for (int i = 0; i < LBSchriften->count(); ++i)
        if (LBSchriften->item(i)->data(FontRole).value<void*>() == Font) {
            LBSchriften->setCurrentRow(i);
            LBSchriften->item(i)->setSelected(true);
        }
    LBSchriftenClick();
}
