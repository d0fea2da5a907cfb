// The mail-merge bars of the text frames. Moving between records changes no field: the frame is told, so that the
// layout shows the values anew without an undo step.
#include "properties/frames/serienavigation.h"

#include "document/docstate.h"
#include "fields/felder/fwkfelder.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/dlgdqbearbeiten.h"
#include "printui/mergefields.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/speedbuttons.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

namespace {

// Images of the default 18-pixel button list.
constexpr int NavImageFirst = 42;
constexpr int NavImagePrev = 24;
constexpr int NavImageNext = 25;
constexpr int NavImageLast = 43;
constexpr int NavImageEdit = 15;
constexpr int NavImageEditMode = 16;

TImgSpeedBtn* newNavButton(QWidget* Parent, const char* Name, const QString& Hint, int Image)
{
    auto* button = new TImgSpeedBtn(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setToolTip(Hint);
    button->SetDefaultImages(true);
    button->SetDefaultSize(dsImages18);
    button->SetEnabledIndex(Image);
    button->SetFlat(true);
    button->setFixedSize(24, 24);
    return button;
}

TOrvPanel* newBar(QWidget* Parent, const char* Name)
{
    auto* bar = new TOrvPanel(Parent);
    bar->setObjectName(QString::fromLatin1(Name));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    return bar;
}

} // namespace

QString KeineDatenquelleText()
{
    return QStringLiteral("Es muss zunächst eine Seriendruck-\nDatenquelle ausgewählt werden\n"
                          "und mind. 1 Datensatz vorhanden sein!");
}

TSerienNavigation::TSerienNavigation(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("PnSerDruck"));
    TBSerDruck1 = newBar(this, "TBSerDruck1");
    TBSerInsert = new QToolButton(TBSerDruck1);
    TBSerInsert->setObjectName(QStringLiteral("TBSerInsert"));
    TBSerInsert->setText(QStringLiteral("Seriendruckfeld     "));
    TBSerInsert->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBSerInsert->setPopupMode(QToolButton::MenuButtonPopup);
    PMFields = new QMenu(TBSerInsert);
    PMFields->setObjectName(QStringLiteral("PMFields"));
    TBSerInsert->setMenu(PMFields);
    TBSerDruck1->layout()->addWidget(TBSerInsert);
    // The button's face opens the same menu as its arrow.
    connect(TBSerInsert, &QToolButton::clicked, TBSerInsert, &QToolButton::showMenu);

    TBSerDruck2 = newBar(this, "TBSerDruck2");
    TBSDEditMode = newNavButton(TBSerDruck2, "TBSDEditMode", QStringLiteral("Datensatz-Werte anzeigen"),
                                NavImageEditMode);
    TBSDEditMode->SetGroupIndex(1);
    TBSDEditMode->SetAllowAllUp(true);
    TBSDFirst = newNavButton(TBSerDruck2, "TBSDFirst", QStringLiteral("Erster Datensatz"), NavImageFirst);
    TBSDPrev = newNavButton(TBSerDruck2, "TBSDPrev", QStringLiteral("Vorheriger Datensatz"), NavImagePrev);
    NESDRecNo = new TIntInput(TBSerDruck2);
    NESDRecNo->setObjectName(QStringLiteral("NESDRecNo"));
    NESDRecNo->Edit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NESDRecNo->SetBlankAllowed(false);
    NESDRecNo->SetAutoRange(true);
    NESDRecNo->SetValue(0);
    NESDRecNo->setFixedWidth(64);
    TBSDNext = newNavButton(TBSerDruck2, "TBSDNext", QStringLiteral("Nächster Datensatz"), NavImageNext);
    TBSDLast = newNavButton(TBSerDruck2, "TBSDLast", QStringLiteral("Letzter Datensatz"), NavImageLast);
    TBSDEdit = newNavButton(TBSerDruck2, "TBSDEdit", QStringLiteral("Datensätze bearbeiten"), NavImageEdit);
    for (QWidget* control : std::initializer_list<QWidget*>{TBSDEditMode, TBSDFirst, TBSDPrev, NESDRecNo, TBSDNext,
                                                            TBSDLast, TBSDEdit})
        TBSerDruck2->layout()->addWidget(control);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(TBSerDruck1);
    row->addStretch(1);
    row->addWidget(TBSerDruck2);

    connect(TBSDEditMode, &TCustomSpeedBtn::clicked, this, [this] { editModeClick(); });
    connect(TBSDFirst, &TCustomSpeedBtn::clicked, this, [this] { moveTo(0); });
    connect(TBSDPrev, &TCustomSpeedBtn::clicked, this, [this] { moveTo(Info().FilteredNo() - 1); });
    connect(TBSDNext, &TCustomSpeedBtn::clicked, this, [this] { moveTo(Info().FilteredNo() + 1); });
    connect(TBSDLast, &TCustomSpeedBtn::clicked, this, [this] { moveTo(Info().FilteredCount() - 1); });
    connect(TBSDEdit, &TCustomSpeedBtn::clicked, this, [this] { editRecords(); });
    NESDRecNo->OnExit = [this](QObject*) { recNoExit(); };
    NESDRecNo->OnBtnClick = [this](QObject*, TUDBtnType) { recNoExit(); };
    NESDRecNo->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
            return;
        Key = 0;
        if (OnRecNoEnter)
            OnRecNoEnter();
        else
            recNoExit();
    };
}

TSeriendruckInfo& TSerienNavigation::Info() const
{
    return GetSeriendruckInfo();
}

bool TSerienNavigation::HasFields() const
{
    return Info().FileType != sdft_None && Info().FieldCount() > 0;
}

void TSerienNavigation::UpdateSeriendruck()
{
    TSeriendruckInfo& info = Info();
    FUpdating = true;
    CreateFieldMenu(info, *PMFields, [this](int Field) {
        if (OnInsertField)
            OnInsertField(Field);
    });
    TBSerDruck1->setEnabled(info.FieldCount() > 0);
    TBSerDruck2->setEnabled(info.FilteredCount() > 0);
    showRecNo();
    TBSDEditMode->SetDown(!info.EditMode());
    TBSDEdit->setEnabled(info.FileType == sdft_Data);
    TBSerInsert->setEnabled(HasFields());
    FUpdating = false;
    UpdateNavButtons();
}

void TSerienNavigation::UpdateNavButtons()
{
    const TSeriendruckInfo& info = Info();
    const bool on = TBSerDruck2->isEnabled();
    TBSDFirst->setEnabled(on && !info.IsFirstFiltered());
    TBSDPrev->setEnabled(on && !info.IsFirstFiltered());
    TBSDNext->setEnabled(on && !info.IsLastFiltered());
    TBSDLast->setEnabled(on && !info.IsLastFiltered());
}

void TSerienNavigation::showRecNo()
{
    const TSeriendruckInfo& info = Info();
    const int count = info.FilteredCount();
    const bool was = FUpdating;
    FUpdating = true;
    NESDRecNo->SetMin(std::min(1, count));
    NESDRecNo->SetMax(std::max(count, 0));
    NESDRecNo->SetValue(info.FilteredNo() + 1);
    NESDRecNo->ResetChanged();
    FUpdating = was;
}

void TSerienNavigation::moveTo(int Position)
{
    TSeriendruckInfo& info = Info();
    const int count = info.FilteredCount();
    if (count <= 0)
        return;
    // Whatever was typed or clicked, the model only ever gets a position of the filtered list.
    info.SetFilteredNo(std::clamp(Position, 0, count - 1));
    showRecNo();
    UpdateNavButtons();
    report(sncRecord);
}

void TSerienNavigation::recNoExit()
{
    if (FUpdating || !TBSerDruck2->isEnabled())
        return;
    const int position = NESDRecNo->Value() - 1;
    if (position == Info().FilteredNo()) {
        showRecNo();
        return;
    }
    moveTo(position);
}

void TSerienNavigation::editModeClick()
{
    Info().SetEditMode(!TBSDEditMode->Down());
    report(sncEditMode);
}

void TSerienNavigation::editRecords()
{
    TSeriendruckInfo& info = Info();
    if (info.FieldCount() > 0)
        TDlgDQBearbeiten::Execute(info, window());
    showRecNo();
    UpdateNavButtons();
    report(sncRecordsEdited);
}

void TSerienNavigation::report(TSerNavChange Change)
{
    if (FUpdating)
        return;
    // Every field shows other values now, not only the one the frame edits.
    if (auto* felder = dynamic_cast<TFWKFelder*>(Felder))
        felder->ResetSerienTexte();
    if (OnChange)
        OnChange(Change);
}
