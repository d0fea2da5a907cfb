// The closing buttons every frame dialog ends with.
#include "properties/dialogs/dialogbuttons.h"

#include "properties/frames/framekit.h"
#include "widgets/appservices.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

using namespace framekit;

// Creates the three buttons with Dialog as their parent, so the dialog owns them, and appends them
// to Row in a fixed order. The returned pointers are for wiring and enabling; the caller must not
// delete through them.
TDialogButtons AddDialogButtons(QDialog* Dialog, QBoxLayout* Row, int HelpContext)
{
    auto* ok = Named(new TImgButton(Dialog), "BtnUebernehmen");
    ok->setText(QStringLiteral("&Übernehmen"));
    ok->SetModalResult(mrYes);
    ok->SetDefault(true);
    auto* cancel = Named(new TImgButton(Dialog), "BtnVerwerfen");
    cancel->setText(QStringLiteral("&Verwerfen"));
    cancel->SetModalResult(mrNo);
    cancel->SetCancel(true);
    auto* help = Named(new TImgButton(Dialog), "BtnHilfe");
    help->setText(QStringLiteral("&Hilfe"));
    // HelpContext is captured by value because a click comes long after this function has
    // returned.
    QObject::connect(help, &QPushButton::clicked, Dialog, [HelpContext] { ShowHelpContext(HelpContext); });
    Row->addWidget(ok);
    Row->addWidget(cancel);
    Row->addWidget(help);
    return {ok, cancel, help};
}
