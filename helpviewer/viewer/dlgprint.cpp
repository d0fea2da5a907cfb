// The choice before printing a contents heading: the selected topic alone, or with every topic below it.
#include "helpviewer/viewer/dlgprint.h"

#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

namespace helpviewer {

// Builds the print choice in code and reports it in two steps: Execute tells whether the reader
// confirmed, and PrintAllTopics then reads the radio buttons. The shared dialog from DlgPrint
// keeps its widgets between runs, so the first option is preselected only when the dialog is
// created.
TDlgPrint::TDlgPrint(QWidget* parent) : TModalDialog(parent)
{
    setObjectName(QStringLiteral("DlgPrint"));
    setWindowTitle(QStringLiteral("Themen drucken:"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    setFont(tahoma);
    // Laid out, not placed: a font that stands in for Tahoma may be wider, and no line may be cut.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 8, 10);
    layout->setSpacing(4);
    auto* label = new QLabel(QStringLiteral("Sie können das ausgewählte Thema oder alle Themen\n"
                                            "unter der ausgewählten Überschrift drucken.\n\n"
                                            "Was soll gedruckt werden?"),
                             this);
    label->setObjectName(QStringLiteral("TxtInfo"));
    layout->addWidget(label);
    layout->addSpacing(4);
    RBOnlyCurrent = new QRadioButton(QStringLiteral("Nur ausgwewähltes Thema drucken"), this);
    RBOnlyCurrent->setObjectName(QStringLiteral("RBOnlyCurrent"));
    layout->addWidget(RBOnlyCurrent);
    RBAllTopics = new QRadioButton(QStringLiteral("Ausgewähltes Thema und alle Unterthemen drucken"), this);
    RBAllTopics->setObjectName(QStringLiteral("RBAllTopics"));
    layout->addWidget(RBAllTopics);
    // Radio buttons with the same parent exclude each other in Qt, so no button group is needed.
    RBOnlyCurrent->setChecked(true);
    layout->addSpacing(6);
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bevel);
    // Created without a parent; addLayout below hands it over to the main layout.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The stretch takes the spare width and pushes both buttons to the right.
    buttons->addStretch(1);
    BtnOK = new TImgButton(this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetKind(bkOK);
    BtnOK->setFixedSize(104, 30);
    buttons->addWidget(BtnOK);
    BtnCancel = new TImgButton(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->SetKind(bkCancel);
    BtnCancel->setFixedSize(104, 30);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    // Has to come last, as the hint covers only what has been added by then. Width and height are
    // raised separately: a hint of 400 x 170 gives 400 x 183.
    setFixedSize(layout->sizeHint().expandedTo(QSize(350, 183)));
}

bool TDlgPrint::Execute(QWidget* owner)
{
    if (owner) {
        // move() on a window needs screen coordinates, so the owner's centre is converted first.
        // Without an owner the position is left alone.
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - rect().center());
    }
    return RunModal(this) == mrOk;
}

// Tells the current choice whether or not the dialog was confirmed, so check Execute first.
bool TDlgPrint::PrintAllTopics() const
{
    return RBAllTopics->isChecked();
}

TDlgPrint& DlgPrint()
{
    static QPointer<TDlgPrint> dialog;
    if (!dialog)
        dialog = new TDlgPrint; // lives to the end of the program
    return *dialog;
}

} // namespace helpviewer
