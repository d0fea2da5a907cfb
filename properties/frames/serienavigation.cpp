// The text frames' mail-merge controls: field menu, record bar and the notice without a source.
#include "properties/frames/serienavigation.h"

#include "document/docstate.h"
#include "fields/felder/fwkfelder.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/dlgdqbearbeiten.h"
#include "printui/mergefields.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace {

// Builds and drives two mail-merge bars, one whose menu offers the data source's fields and one
// that steps through the filtered records. Both read the model behind GetSeriendruckInfo() and
// keep no position of their own. The move buttons and the number box end in MoveTo, which changes
// the model, refreshes the controls from it and then calls OnRecordChanged. UpdateSeriendruck
// brings both bars in line with the model. FUpdating is set while it and ShowRecordNo write to the
// controls, so that signals raised by this are not taken for user input.
enum TSerNavPicture { snpFirst, snpPrev, snpNext, snpLast, snpEditMode, snpEdit };

// The bar's pictures, drawn in code: triangles for the moves, an eye for the view mode, a pencil for the records.
QIcon serNavIcon(TSerNavPicture Kind)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(30, 60, 120);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // Tip and Base are x positions around the axis y = 8; a tip left of its base points left, so
    // (4, 11) is the previous arrow and (12, 5) the next one.
    auto triangle = [&](double Tip, double Base) {
        QPainterPath path;
        path.moveTo(Tip, 8);
        path.lineTo(Base, 3);
        path.lineTo(Base, 13);
        path.closeSubpath();
        painter.drawPath(path);
    };
    switch (Kind) {
    case snpFirst:
        painter.drawRect(QRectF(3, 3, 2, 10));
        triangle(5, 12);
        break;
    case snpPrev: triangle(4, 11); break;
    case snpNext: triangle(12, 5); break;
    case snpLast:
        triangle(11, 4);
        painter.drawRect(QRectF(11, 3, 2, 10));
        break;
    case snpEditMode:
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ink, 1.5));
        painter.drawEllipse(QRectF(1.5, 4.5, 13, 7));
        painter.setBrush(ink);
        painter.drawEllipse(QRectF(6, 6, 4, 4));
        break;
    case snpEdit:
        painter.setBrush(QColor(230, 180, 40));
        // The pencil is drawn upright around the origin and turned by 45 degrees about the
        // picture's middle; its dark end at y = 6.5 lands near (3.4, 12.6), at the lower left.
        painter.translate(8, 8);
        painter.rotate(45);
        painter.drawRect(QRectF(-2, -7, 4, 11));
        painter.setBrush(ink);
        painter.drawRect(QRectF(-2, 4, 4, 2.5));
        break;
    }
    return QIcon(QPixmap::fromImage(image));
}

QToolButton* serNavButton(QWidget* Parent, const char* Name, const QString& Hint, TSerNavPicture Picture)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setToolTip(Hint);
    button->setIcon(serNavIcon(Picture));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The bars are children of Parent, not of this object, and go into no layout here, so the caller
// has to place them. Fields and records appear only once UpdateSeriendruck has run.
TSerienNavigation::TSerienNavigation(QWidget* Parent) : QObject(Parent)
{
    setObjectName(QStringLiteral("SerienNavigation"));
    TBSerDruck1 = new QWidget(Parent);
    TBSerDruck1->setObjectName(QStringLiteral("TBSerDruck1"));
    auto* row1 = new QHBoxLayout(TBSerDruck1);
    row1->setContentsMargins(0, 0, 0, 0);
    TBSerInsert = new QToolButton(TBSerDruck1);
    TBSerInsert->setObjectName(QStringLiteral("TBSerInsert"));
    TBSerInsert->setText(QStringLiteral("Seriendruckfeld     "));
    TBSerInsert->setToolTip(QStringLiteral("Seriendruckfeld einfügen"));
    TBSerInsert->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBSerInsert->setPopupMode(QToolButton::MenuButtonPopup);
    TBSerInsert->setFocusPolicy(Qt::NoFocus);
    PMFields = new QMenu(TBSerInsert);
    PMFields->setObjectName(QStringLiteral("PMFields"));
    TBSerInsert->setMenu(PMFields);
    // The face opens the menu as well: a field is always chosen from it.
    connect(TBSerInsert, &QToolButton::clicked, TBSerInsert, &QToolButton::showMenu);
    row1->addWidget(TBSerInsert);
    row1->addStretch(1);

    TBSerDruck2 = new QWidget(Parent);
    TBSerDruck2->setObjectName(QStringLiteral("TBSerDruck2"));
    auto* row2 = new QHBoxLayout(TBSerDruck2);
    row2->setContentsMargins(0, 0, 0, 0);
    row2->setSpacing(1);
    TBSDEditMode =
        serNavButton(TBSerDruck2, "TBSDEditMode", QStringLiteral("Seriendruckfelder mit Inhalt anzeigen"), snpEditMode);
    TBSDEditMode->setCheckable(true);
    TBSDFirst = serNavButton(TBSerDruck2, "TBSDFirst", QStringLiteral("Erster Datensatz"), snpFirst);
    TBSDPrev = serNavButton(TBSerDruck2, "TBSDPrev", QStringLiteral("Vorheriger Datensatz"), snpPrev);
    NESDRecNo = new QSpinBox(TBSerDruck2);
    NESDRecNo->setObjectName(QStringLiteral("NESDRecNo"));
    NESDRecNo->setAlignment(Qt::AlignRight);
    NESDRecNo->setButtonSymbols(QAbstractSpinBox::NoButtons);
    NESDRecNo->setKeyboardTracking(false);
    NESDRecNo->setRange(0, 0);
    NESDRecNo->setValue(0);
    NESDRecNo->setFixedWidth(48);
    NESDRecNo->setToolTip(QStringLiteral("Aktueller Datensatz"));
    TBSDNext = serNavButton(TBSerDruck2, "TBSDNext", QStringLiteral("Nächster Datensatz"), snpNext);
    TBSDLast = serNavButton(TBSerDruck2, "TBSDLast", QStringLiteral("Letzter Datensatz"), snpLast);
    TBSDEdit = serNavButton(TBSerDruck2, "TBSDEdit", QStringLiteral("Datensätze bearbeiten"), snpEdit);
    for (QWidget* item :
         std::initializer_list<QWidget*>{TBSDEditMode, TBSDFirst, TBSDPrev, NESDRecNo, TBSDNext, TBSDLast, TBSDEdit})
        row2->addWidget(item);
    row2->addStretch(1);

    connect(TBSDFirst, &QToolButton::clicked, this, [this] { navigate(0); });
    connect(TBSDPrev, &QToolButton::clicked, this, [this] { navigate(1); });
    connect(TBSDNext, &QToolButton::clicked, this, [this] { navigate(2); });
    connect(TBSDLast, &QToolButton::clicked, this, [this] { navigate(3); });
    // A click raises this signal but setChecked does not, so UpdateSeriendruck can set the button
    // without switching the mode.
    connect(TBSDEditMode, &QToolButton::clicked, this, [this] { editModeClick(); });
    connect(TBSDEdit, &QToolButton::clicked, this, [this] { editRecordsClick(); });
    connect(NESDRecNo, &QSpinBox::editingFinished, this, [this] { recNoEntered(); });
    // The filter sees Enter before the number box does, which lets eventFilter pass the focus on.
    NESDRecNo->installEventFilter(this);
}

bool TSerienNavigation::HasFieldSource()
{
    const TSeriendruckInfo& info = GetSeriendruckInfo();
    return info.FileType != sdft_None && info.FieldCount() > 0;
}

QString TSerienNavigation::NoSourceNotice()
{
    return QStringLiteral("Es muss zunächst eine Seriendruck-\nDatenquelle ausgewählt werden\n"
                          "und mind. 1 Datensatz vorhanden sein!");
}

// Rebuilds the menu and rereads the controls' states from the model. The record bar has to be
// enabled or disabled before UpdateNavButtons, which derives the four move buttons from it.
void TSerienNavigation::UpdateSeriendruck()
{
    // Disabling the bar can take the focus from the number box, whose editingFinished then reaches
    // recNoEntered; the flag makes it return there. The rollback restores the earlier value, so
    // the nested one in ShowRecordNo does not clear the flag too soon.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    const TSeriendruckInfo& info = GetSeriendruckInfo();
    PMFields->clear();
    CreateFieldMenu(info, *PMFields, [this](int Field) {
        if (OnFieldClick)
            OnFieldClick(Field);
    });
    TBSerDruck1->setEnabled(info.FieldCount() > 0);
    TBSerDruck2->setEnabled(info.FilteredCount() > 0);
    ShowRecordNo();
    // The button is the opposite of the model's flag: pressed shows the contents, which is
    // EditMode() false. editModeClick turns it round in the same way.
    TBSDEditMode->setChecked(!info.EditMode());
    TBSDEdit->setEnabled(info.CanWriteBack());
    UpdateNavButtons();
}

void TSerienNavigation::ShowRecordNo()
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    const TSeriendruckInfo& info = GetSeriendruckInfo();
    const int count = info.FilteredCount();
    // Without records the box shows 0 and takes nothing else.
    NESDRecNo->setRange(std::min(1, count), std::max(0, count));
    // The model counts from 0 and the box from 1, so the last of 5 records is 4 there and 5 here.
    // The range comes first because setValue would cut the number to the old range, such as 0 to 0
    // from the constructor.
    NESDRecNo->setValue(count > 0 ? info.FilteredNo() + 1 : 0);
}

void TSerienNavigation::UpdateNavButtons()
{
    const TSeriendruckInfo& info = GetSeriendruckInfo();
    // Asks for the bar's own state below its parent, so a window that is disabled for the moment
    // does not count.
    const bool on = TBSerDruck2->isEnabledTo(TBSerDruck2->parentWidget());
    TBSDFirst->setEnabled(on && !info.IsFirstFiltered());
    TBSDPrev->setEnabled(on && !info.IsFirstFiltered());
    TBSDNext->setEnabled(on && !info.IsLastFiltered());
    TBSDLast->setEnabled(on && !info.IsLastFiltered());
}

// FilteredNo counts from 0 within the filtered records. OnRecordChanged comes last, when model and
// controls agree, and it is also called when clamping left the position as it was.
void TSerienNavigation::MoveTo(int FilteredNo)
{
    TSeriendruckInfo& info = GetSeriendruckInfo();
    const int count = info.FilteredCount();
    // An empty set would also give std::clamp an upper bound of -1 below its lower bound 0, which
    // is undefined.
    if (count <= 0)
        return;
    // The model takes any number; a typed one may lie outside the records.
    info.SetFilteredNo(std::clamp(FilteredNo, 0, count - 1));
    ShowRecordNo();
    UpdateNavButtons();
    if (OnRecordChanged)
        OnRecordChanged(this);
}

// The ends are not checked here: previous on position 0 asks for -1, and MoveTo makes it 0 again.
void TSerienNavigation::navigate(int Move)
{
    const TSeriendruckInfo& info = GetSeriendruckInfo();
    switch (Move) {
    case 0: MoveTo(0); break;
    case 1: MoveTo(info.FilteredNo() - 1); break;
    case 2: MoveTo(info.FilteredNo() + 1); break;
    default: MoveTo(info.FilteredCount() - 1); break;
    }
}

void TSerienNavigation::recNoEntered()
{
    if (FUpdating)
        return;
    const TSeriendruckInfo& info = GetSeriendruckInfo();
    const int typed = NESDRecNo->value();
    // Leaving the box without a new number moves nothing.
    if (info.FilteredCount() <= 0 || typed - 1 == info.FilteredNo())
        return;
    MoveTo(typed - 1);
}

bool TSerienNavigation::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == NESDRecNo && Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && FEditor) {
            // Enter goes on to the editor; leaving the box takes the number.
            NESDRecNo->interpretText();
            recNoEntered();
            // Losing the focus makes the box finish editing once more; by then the model has the
            // typed number, so the second recNoEntered finds no difference and the record moves
            // only once.
            FEditor->setFocus();
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}

void TSerienNavigation::editModeClick()
{
    if (FUpdating)
        return;
    // The button has already switched when the click arrives, so isChecked() is the new state.
    GetSeriendruckInfo().SetEditMode(!TBSDEditMode->isChecked());
    if (OnRecordChanged)
        OnRecordChanged(this);
}

void TSerienNavigation::editRecordsClick()
{
    if (FUpdating)
        return;
    TSeriendruckInfo& info = GetSeriendruckInfo();
    TDlgDQBearbeiten::Execute(info, TBSerDruck2->window());
    ShowRecordNo();
    UpdateNavButtons();
    // The cast gives null when ::Felder is null or of another class, and the reset is then left
    // out. It stands before the callback so that the listener runs after the texts were reset.
    if (auto* felder = dynamic_cast<TFWKFelder*>(::Felder))
        felder->ResetSerienTexte();
    if (OnRecordChanged)
        OnRecordChanged(this);
}
