// The open-file dialog over the platform's file chooser.
#include "app/openfile/dlgopenfile.h"

#include "app/mainstate.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

#include <QFileDialog>

int TDlgOpenFile::Execute(bool NoLayout, bool StartMode, const QString& TemplateFolder, QIODevice* Stream,
                          QString& FileName, QWidget* Parent)
{
    // The previews, the start view and the online templates come with the dialog's own window.
    Q_UNUSED(NoLayout);
    Q_UNUSED(StartMode);
    Q_UNUSED(TemplateFolder);
    Q_UNUSED(Stream);
    QFileDialog dialog(Parent, QStringLiteral("Layout öffnen ..."), LastLayoutDir,
                       QStringLiteral("Layout-Dateien (*.fwl)"));
    dialog.setObjectName(QStringLiteral("DlgOpenFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return mrCancel;
    FileName = dialog.selectedFiles().first();
    return mrYes;
}
