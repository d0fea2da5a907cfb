// The main window's online entries: the update check of the first start pass, the texture announcement after the
// window shows, "Nach Updates suchen ...", the update settings and the texture download. Without a service
// address they stay greyed and nothing is asked of the network.
#include "app/frmmain.h"

#include "app/online/dlgprogupdate.h"
#include "app/online/dlgtexturedownload.h"
#include "app/online/onlinechooser.h"
#include "app/online/onlinesettings.h"
#include "app/online/progupdate.h"
#include "app/welcome.h"
#include "foundation/options.h"
#include "foundation/zentral.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void TFrmMain::createOnlineCommands()
{
    setupMessage(MsgNoUpdates, mtInformation, QStringLiteral("Nach Updates suchen ..."),
                 {QStringLiteral("Es liegen keine Updates vor."), QString(),
                  QStringLiteral("Sie benutzen die neuste Version"), QStringLiteral("von %s.")});
    addAction(QStringLiteral("MIVerwDwnlTexturen"), QStringLiteral("Download: Füllmuster ..."));
    addAction(QStringLiteral("MIUpdSearch"), QStringLiteral("Nach Updates suchen ..."));
    addAction(QStringLiteral("MIUpdEinstellungen"), QStringLiteral("Update-Einstellungen ..."));
    if (auto* verwaltung = menuBar()->findChild<QMenu*>(QStringLiteral("MIVerwaltung"))) {
        const QList<QAction*> items = verwaltung->actions();
        // After the graphic fonts, before the standard folder.
        verwaltung->insertAction(items.size() > 1 ? items[1] : nullptr, Action(QStringLiteral("MIVerwDwnlTexturen")));
    }
    if (auto* hilfe = menuBar()->findChild<QMenu*>(QStringLiteral("MIHilfe"))) {
        const QList<QAction*> items = hilfe->actions();
        QAction* info = Action(QStringLiteral("MIHilfeInfo"));
        QAction* before = items.contains(info) ? info : nullptr;
        hilfe->insertAction(before, Action(QStringLiteral("MIUpdSearch")));
        hilfe->insertAction(before, Action(QStringLiteral("MIUpdEinstellungen")));
        hilfe->insertSeparator(before);
    }
    wire(QStringLiteral("MIVerwDwnlTexturen"), [this] { MIVerwDwnlTexturenClick(); });
    wire(QStringLiteral("MIUpdSearch"), [this] { MIUpdSearchClick(); });
    wire(QStringLiteral("MIUpdEinstellungen"), [] { TDlgProgUpdateEinst::Execute(); });
    updateOnlineActions();
}

void TFrmMain::updateOnlineActions()
{
    const bool online = OnlineServiceConfigured();
    for (const char* name : {"MIVerwDwnlTexturen", "MIUpdSearch", "MIUpdEinstellungen"})
        enable(QLatin1String(name), online);
}

bool TFrmMain::checkUpdateAtStart()
{
    if (!OnlineServiceConfigured())
        return true;
    // The welcome window stays on top; it would hide a question of the check.
    TProgOptionen& options = GetProgOptionen();
    options.ReadOptUpdate();
    if (FWelcome && (options.UpdIntervall == uiUnbekannt || IsUpdateDue()))
        FWelcome->hide();
    // The check of texture packages runs beside the start; its result is announced after the window shows.
    StartTextureCheck();
    // An accepted update would end the program here; as nothing downloaded is started, none is.
    return !CheckProgUpdateAtStart();
}

void TFrmMain::announceTextures()
{
    if (OnlineServiceConfigured())
        guarded([] { TDlgTextureDownload::Execute(true); });
}

void TFrmMain::MIUpdSearchClick()
{
    if (!AskSaveChanges())
        return;
    // A server that cannot be reached is told as such, not as "no updates".
    if (!CheckOnlineConnection(QStringLiteral("Internetverbindung wird hergestellt ... ")))
        return;
    if (!SearchProgUpdate())
        MsgNoUpdates.ExecuteParams(QStringList{ProgDisplayName});
}

void TFrmMain::MIVerwDwnlTexturenClick()
{
    if (CheckOnlineConnection(QStringLiteral("Internetverbindung wird hergestellt ... ")))
        TDlgTextureDownload::Execute(false);
}
