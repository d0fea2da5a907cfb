// The main window's help: the help-viewer link as the program's help, F1 on controls with a help context, the help
// menu, the message about a missing viewer, and the hint event that prepares every tooltip.
#include "app/frmmain.h"

#include "app/frminfobox.h"
#include "app/textpool.h"
#include "app/ttxviewer.h"
#include "foundation/zentral.h"
#include "widgets/appservices.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>

namespace {

constexpr int HelpContextContents = 92;
constexpr int HelpContextDirect = 130;

// F1 on a control (in a dialog, say) shows the help of its own or its nearest parent's help context; the main
// window's F1 is the shortcut of its help contents.
class THelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(Event)->key() != Qt::Key_F1
            || static_cast<QKeyEvent*>(Event)->modifiers() != Qt::NoModifier)
            return false;
        auto* control = qobject_cast<QWidget*>(Watched);
        int context = control ? FindHelpContext(control) : 0;
        // A dialog without a topic of its own still answers F1: with the help's contents.
        if (context == 0 && control && qobject_cast<QDialog*>(control->window()))
            context = HelpContextContents;
        if (context == 0)
            return false;
        ShowHelpContext(context);
        return true;
    }
};

} // namespace

void TFrmMain::createHelpCommands()
{
    setupMessage(MsgNoHelpViewer, mtWarning, QStringLiteral("Hilfe anzeigen ..."),
                 {QStringLiteral("Die Programm-Hilfe kann nicht angezeigt werden,"),
                  QStringLiteral("da der notwendige \"Orvel's Hilfe Viewer\" nicht unter"), QStringLiteral("\"%s\""),
                  QStringLiteral("gefunden werden kann."), QString(),
                  QStringLiteral("Eventuell installieren Sie die aktuelle Anwendung neu.")});

    FHelpViewer = std::make_unique<TTTX_Viewer>(QCoreApplication::applicationName());
    FHelpViewer->OnHelp = [this](uint16_t Command, intptr_t Data) { return ApplicationEvents1Help(Command, Data); };
    SetAppHelpService(FHelpViewer.get());
    qApp->installEventFilter(new THelpKeyFilter(this));
    qApp->installEventFilter(new THintFilter([this](QString& HintStr) { DoShowHint(HintStr); }, this));

    addAction(QStringLiteral("MIDirekteHilfe"), QStringLiteral("Direkte &Hilfe"));
    if (auto* hilfe = findChild<QMenu*>(QStringLiteral("MIHilfe"))) {
        const QList<QAction*> items = hilfe->actions();
        const qsizetype contents = items.indexOf(Action(QStringLiteral("MIHilfeInhalt")));
        hilfe->insertAction(contents >= 0 && contents + 1 < items.size() ? items[contents + 1] : nullptr,
                            Action(QStringLiteral("MIDirekteHilfe")));
    }
    wire(QStringLiteral("MIHilfeInhalt"), [] { ShowHelpContext(HelpContextContents); });
    wire(QStringLiteral("MIDirekteHilfe"), [] { ShowHelpContext(HelpContextDirect); });
    wire(QStringLiteral("MIHilfeInfo"), [] { TFrmInfobox::Execute(); });
    createOnlineCommands();
}

bool TFrmMain::ApplicationEvents1Help(uint16_t Command, intptr_t Data)
{
    if (!FHelpViewer->ShowHelp(Command, Data) && FHelpViewer->NoViewer())
        MsgNoHelpViewer.ExecuteParams(QStringList{FHelpViewer->ViewerPath()});
    // The platform's own help is never asked.
    return true;
}

void TFrmMain::DoShowHint(QString& HintStr)
{
    TextPool().ShowHint(HintStr);
}
