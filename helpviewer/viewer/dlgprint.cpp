// The choice before printing a contents heading: the selected topic alone, or with every topic below it.
#include "helpviewer/viewer/dlgprint.h"

#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

namespace helpviewer {

TDlgPrint::TDlgPrint(QWidget* parent) : TModalDialog(parent)
{
    setObjectName(QStringLiteral("DlgPrint"));
    setWindowTitle(QStringLiteral("Themen drucken:"));
    setFixedSize(350, 183);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    setFont(tahoma);
    auto* label = new QLabel(QStringLiteral("Sie können das ausgewählte Thema oder alle Themen\n"
                                            "unter der ausgewählten Überschrift drucken.\n\n"
                                            "Was soll gedruckt werden?"),
                             this);
    label->setGeometry(12, 8, 330, 64);
    RBOnlyCurrent = new QRadioButton(QStringLiteral("Nur ausgwewähltes Thema drucken"), this);
    RBOnlyCurrent->setObjectName(QStringLiteral("RBOnlyCurrent"));
    RBOnlyCurrent->setGeometry(12, 78, 330, 20);
    RBAllTopics = new QRadioButton(QStringLiteral("Ausgewähltes Thema und alle Unterthemen drucken"), this);
    RBAllTopics->setObjectName(QStringLiteral("RBAllTopics"));
    RBAllTopics->setGeometry(12, 100, 330, 20);
    RBOnlyCurrent->setChecked(true);
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 130, 334, 2);
    BtnOK = new TImgButton(this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetKind(bkOK);
    BtnOK->setGeometry(126, 142, 104, 30);
    BtnCancel = new TImgButton(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->SetKind(bkCancel);
    BtnCancel->setGeometry(238, 142, 104, 30);
}

bool TDlgPrint::Execute(QWidget* owner)
{
    if (owner) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - rect().center());
    }
    return RunModal(this) == mrOk;
}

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
