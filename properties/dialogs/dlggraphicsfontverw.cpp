// The graphic-font manager.
#include "properties/dialogs/dlggraphicsfontverw.h"

#include "editors/dialogbuttons.h"
#include "editors/graphicfonts/dlggraphicfonts.h"
#include "platform/gdiplus/gpgraphics.h"
#include "properties/frames/graphicfontbox.h"
#include "text/graphicfonts/graphicfont.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/frameedges.h"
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

// The selection in the list drives the rest: LBSchriftenClick stores the chosen font, and the edit
// button and the preview follow from that pointer. The dialog only refers to the fonts and never
// deletes one.
TDlgGraphicsFontVerw::TDlgGraphicsFontVerw(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgGraphicsFontVerw"));
    setWindowTitle(QStringLiteral("Verwaltung der Grafikschriften:"));
    SetHelpContext(this, HelpContextId);
    auto* column = new QVBoxLayout(this);

    LbSchriften = new QLabel(QStringLiteral("Verfügbare Grafikschriften:"), this);
    LbSchriften->setObjectName(QStringLiteral("LbSchriften"));
    LBSchriften = new QListWidget(this);
    LBSchriften->setObjectName(QStringLiteral("LBSchriften"));
    // Setting a delegate does not hand over ownership in Qt, so the list is also made its parent
    // and deletes it.
    LBSchriften->setItemDelegate(new TGraphicFontItemDelegate(LBSchriften));
    LBSchriften->setSelectionMode(QAbstractItemView::SingleSelection);
    // Room for five rows of the delegate's height; taking the constant from the delegate keeps
    // both in step.
    LBSchriften->setFixedHeight(5 * TGraphicFontItemDelegate::ItemHeight + 4);
    KeepFrameEdgesWhole(LBSchriften);
    column->addWidget(LbSchriften);
    column->addWidget(LBSchriften);

    GBSchrift = new QGroupBox(QStringLiteral("Ausgewählte Schrift:"), this);
    GBSchrift->setObjectName(QStringLiteral("GBSchrift"));
    auto* preview = new QVBoxLayout(GBSchrift);
    PBSchrift = new TPaintBox(GBSchrift);
    PBSchrift->setObjectName(QStringLiteral("PBSchrift"));
    PBSchrift->setFixedHeight(2 * 44 + 8);
    PBSchrift->OnPaint = [this](QPainter& Canvas) { PBSchriftPaint(Canvas); };
    preview->addWidget(PBSchrift);
    column->addWidget(GBSchrift);

    auto* row = new QHBoxLayout();
    BtnNeu = AddDialogButton(this, row, "BtnNeu", QStringLiteral("&Hinzufügen"));
    BtnAendern = AddDialogButton(this, row, "BtnAendern", QStringLiteral("&Bearbeiten"));
    row->addStretch(1);
    BtnSchliessen = AddDialogButton(this, row, "BtnSchliessen", QStringLiteral("&Schließen"), mrCancel, false, true);
    BtnHilfe = AddDialogButton(this, row, "BtnHilfe", QStringLiteral("&Hilfe"));
    column->addLayout(row);
    setFixedWidth(520);
    // The height is fixed only now because sizeHint needs the finished layout.
    setFixedHeight(sizeHint().height());

    // The selection signal covers mouse, keyboard and selection by code, which a click signal
    // would not.
    connect(LBSchriften, &QListWidget::itemSelectionChanged, this, [this] { LBSchriftenClick(); });
    connect(BtnNeu, &QAbstractButton::clicked, this, [this] { BtnNeuClick(); });
    connect(BtnAendern, &QAbstractButton::clicked, this, [this] { BtnAendernClick(); });
    connect(BtnHilfe, &QAbstractButton::clicked, this, [] { ShowHelpContext(HelpContextId); });
}

// The dialog belongs to the window active at the first call and is destroyed with it. The QPointer
// then turns null by itself, and the next call builds a new dialog instead of using a dangling
// pointer.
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

// The dialog outlives its runs, so the font of the last run must be forgotten. The pointer is
// cleared after the list is refilled, so that a selection signal raised by the refill cannot leave
// a font behind.
void TDlgGraphicsFontVerw::Prepare()
{
    FillGraphicFontList(LBSchriften);
    FGraphicFont = nullptr;
    BtnAendern->setEnabled(false);
    PBSchrift->update();
}

void TDlgGraphicsFontVerw::LBSchriftenClick()
{
    const QList<QListWidgetItem*> selected = LBSchriften->selectedItems();
    // The list allows a single selection, so the first entry is the only one; an empty selection
    // gives null, which disables editing and greys the preview.
    FGraphicFont = selected.isEmpty() ? nullptr : GraphicFontOfItem(LBSchriften->indexFromItem(selected.first()));
    BtnAendern->setEnabled(FGraphicFont != nullptr);
    PBSchrift->update();
}

void TDlgGraphicsFontVerw::PBSchriftPaint(QPainter& Canvas)
{
    const QRect client = PBSchrift->rect();
    if (!FGraphicFont) {
        Canvas.fillRect(client, QColor(0xC0, 0xC0, 0xC0));
        return;
    }
    Canvas.fillRect(client, palette().color(QPalette::Window));
    TGPGraphics graphics(&Canvas);
    FGraphicFont->DrawChars(graphics, TRect::fromQRect(client));
}

// Finds the row by comparing font pointers, not names. If no row matches, the selection stays as
// it is.
void TDlgGraphicsFontVerw::selectFont(TGraphicFont* Font)
{
    for (int i = 0; i < LBSchriften->count(); ++i)
        if (GraphicFontOfItem(LBSchriften->model()->index(i, 0)) == Font) {
            LBSchriften->setCurrentRow(i);
            break;
        }
    // Called directly because setCurrentRow raises no signal when the selection does not change,
    // and the stored font must match the list in either case.
    LBSchriftenClick();
}

void TDlgGraphicsFontVerw::BtnNeuClick()
{
    TGraphicFont* added = NewGraphicFontFromEditor();
    if (!added)
        return;
    // The list is a copy of the pool and does not notice a new font by itself. It is rebuilt, and
    // the new font is then found again by its pointer.
    FillGraphicFontList(LBSchriften);
    selectFont(added);
}

void TDlgGraphicsFontVerw::BtnAendernClick()
{
    if (FGraphicFont && TDlgGraphicFonts::Execute(FGraphicFont)) {
        // The font is edited in place, so rows and selection stay valid and only the drawing is
        // out of date. The viewport is updated because a scroll area paints its contents there.
        LBSchriften->viewport()->update();
        PBSchrift->update();
    }
}
