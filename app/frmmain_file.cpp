// The main window's side of the layout file: reading with its messages and what a failure leaves, opening by name,
// saving with the name and old-version questions, and the preview picture at the file's head.
#include "app/frmmain.h"

#include "app/mainstate.h"
#include "app/openfile/dlgopenfile.h"
#include "document/painter/painter.h"
#include "document/docstate.h"
#include "document/fwkedithelper.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbereich.h"
#include "drawing/mygraphics.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/layoutfile/layoutfile.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/options.h"
#include "foundation/paintmode.h"
#include "foundation/zentral.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/layoutwindow.h"
#include "widgets/frmstatus.h"
#include "widgets/filedialog.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"
#include "widgets/pagecontrols.h"
#include "widgets/paintbox.h"
#include "widgets/zoomtrackbar.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QBuffer>
#include <QFileInfo>

namespace {

QString withoutExtension(const QString& FileName)
{
    const QFileInfo info(FileName);
    return info.path() + QLatin1Char('/') + info.completeBaseName();
}

// The German reason a file could not be opened.
QString openFailureReason(const QFile& File)
{
    if (!QFileInfo::exists(File.fileName()))
        return QStringLiteral("Die Datei existiert nicht.");
    if (QFileInfo(File.fileName()).isDir())
        return QStringLiteral("Der Name bezeichnet einen Ordner.");
    if (File.error() == QFileDevice::PermissionsError)
        return QStringLiteral("Der Zugriff wurde verweigert.");
    return File.errorString();
}

// Marks the layout as being read for the whole read, also when it fails.
struct TLoadingFlag {
    bool& Flag;
    explicit TLoadingFlag(bool& Value) : Flag(Value) { Flag = true; }
    ~TLoadingFlag() { Flag = false; }
};

} // namespace

void TFrmMain::showStatus(const QString& Text, int Max)
{
    if (!isVisible())
        return;
    FrmStatus().ShowStatus(Text, Max);
}

void TFrmMain::hideStatus()
{
    if (FrmStatus().isVisible())
        FrmStatus().Hide(true);
}

// --- What the edit helper asks of the window

void TFrmMain::SelectionCleared()
{
    // Asked in the middle of an edit command: the commands are refreshed once it is done.
    PostMainWindowMessage(WM_FWK_CHECKITEMS);
}

void TFrmMain::FieldLeaving(const TFelderBasis& List, TFeldBasis* Feld)
{
    if (Leaves(List, Feld, FHitFeld))
        FHitFeld = nullptr;
}

void TFrmMain::ShowStatus(const QString& Msg, int MaxValue)
{
    showStatus(Msg, MaxValue);
}

void TFrmMain::HideStatus(bool NoAnimation)
{
    if (FrmStatus().isVisible())
        FrmStatus().Hide(NoAnimation);
}

bool TFrmMain::ReadLayout(QIODevice& Stream, const QString& FileName, bool Template)
{
    // The layout brings its own data source.
    if (!AskDataEdits())
        return false;
    TLoadingFlag loading(FLoading);
    // No click before the layout came is the first of a double click on it.
    FOwnClick = false;
    const QString name = QFileInfo(FileName).completeBaseName();
    showStatus(QLatin1Char('"') + name + QStringLiteral("\" wird geladen ..."), 100);
    const auto tell = [this](const TLayoutReadStatus& Status) {
        if (Status.Result == TLayoutReadResult::lrFehlerInDatei)
            MsgReadError.Execute();
        else
            MsgLayoutError.ExecuteParams(QStringList{Status.Grund});
    };
    // A file that cannot be read leaves the open layout as it was, its selection and undo steps included: the file
    // is read whole beside it first (the pictures' bytes passed over, their lengths checked), and only then into
    // it. A file is read twice from where it starts (a save replaces a layout by renaming, so the open file keeps
    // its bytes); only a stream that cannot go back is first taken into memory, which for a layout of photographs
    // would hold all of them once more.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QIODevice* source = &Stream;
    if (Stream.isSequential()) {
        bytes = Stream.readAll();
        buffer.open(QIODevice::ReadOnly);
        source = &buffer;
    }
    const qint64 start = source->pos();
    if (const TLayoutReadStatus trial = FLayoutFile->TryRead(*source); !trial.Ok()) {
        hideStatus();
        tell(trial);
        return false;
    }
    if (!source->seek(start)) {
        hideStatus();
        MsgReadError.Execute();
        return false;
    }

    LayoutName = name;
    // The undo steps go before the layout: they hold pictures of the pools its clearing empties.
    FUndoRedo->Clear();
    ClearLayout();
    // The panel groups' states come with the layout (the controller is the file's panel group section).
    const TLayoutReadStatus status = FLayoutFile->ReadLayout(*source, Template);
    const bool ok = status.Ok();
    if (ok && AktLayers) {
        FShownLayers = nullptr;
        showLayers(AktLayers);
    }
    hideStatus();
    if (!ok)
        tell(status);
    resetAfterRead(ok);
    if (ok) {
        LayoutFileBase = withoutExtension(FileName);
        // Under the name a save writes: the history keeps only files it finds again, and lists each file once.
        if (!Template)
            AddToHistory(LayoutFileBase + LayoutExt);
        CheckMovedDataFile();
        LoadSeriendruckDaten();
    }
    return ok;
}

void TFrmMain::resetAfterRead(bool Ok)
{
    UpdateKartenArt();
    if (Ok)
        guarded([this] { takeLayoutSheet(); });
    AktSeitenTyp = stSeite1;
    SetAktBereich(FKarte->GetBereich(stSeite1));
    {
        const QSignalBlocker blocker(TCPreview->TabBar());
        TCPreview->SetTabIndex(FTabTypes.isEmpty() ? -1 : 0);
    }
    TCPreviewChange();
    if (!Ok) {
        LayoutName.clear();
        LayoutFileBase.clear();
        AktFeld = nullptr;
        FFelder->ClearList();
        UpdateKartenArt();
        PBLayout->update();
        GetSeriendruckInfo().Reset();
        UpdateHistoryMenu();
    }
    UpdateCaption();
    FEditHelper->ClearSelBuffer();
    UpdateLayoutSize();
    LayoutUpdate();
    ZTBZoom->SetPosition(100);
    if (Painter)
        Painter->SetZoomed(false);
    CheckItems();
    LayoutModified = false;
}

bool TFrmMain::LoadLayoutFile(const QString& FileName, bool Template)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened is told, not passed over in silence; the open layout stays.
        MsgCannotOpen.ExecuteParams(QStringList{FileName, openFailureReason(file)});
        return false;
    }
    if (!Template)
        TLayoutFile::RemoveLeftovers(FileName);
    try {
        return ReadLayout(file, FileName, Template);
    } catch (...) {
        FFelder->ClearList();
        return false;
    }
}

bool TFrmMain::OpenLayout(const QString& FileName)
{
    QString chosen = FileName.isEmpty() ? QString() : MakeLayoutFileName(FileName);
    if (chosen.isEmpty()) {
        const int result = TDlgOpenFile::Execute(LayoutName.isEmpty(), false, QString(), nullptr, chosen, this);
        // The dialog may have taken entries out of the history.
        UpdateHistoryMenu();
        if (result != mrYes)
            return false;
        LastLayoutDir = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
    }
    return LoadLayoutFile(chosen, false);
}

void TFrmMain::AcDateiOeffnenExecute()
{
    if (AskSaveChanges())
        OpenLayout(QString());
}

bool TFrmMain::SaveLayout(bool AskName)
{
    const QString current = LayoutFileBase + LayoutExt;
    bool askName = AskName || LayoutName.isEmpty();
    if (!AskName && !LayoutName.isEmpty() && FileProgVersion < WriteProgVersion) {
        const int answer = DlgLayoutDatei.ExecuteParams(QStringList{current});
        if (answer == 2)
            askName = true;
        else if (answer != 1)
            return false;
    }
    // The window takes a new name only once the layout is saved under it.
    QString name = LayoutName;
    QString fileBase = LayoutFileBase;
    QString folder = LastLayoutDir;
    if (askName) {
        QString chosen;
        for (;;) {
            QFileDialog dialog(this, QStringLiteral("Speichern unter ..."), LastLayoutDir,
                               QStringLiteral("Layout-Dateien (*.fwl)"));
            PrepareFileDialog(dialog);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(QStringLiteral("fwl"));
            if (!LayoutName.isEmpty())
                dialog.selectFile(LastLayoutDir + LayoutName + LayoutExt);
            if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return false;
            chosen = dialog.selectedFiles().first();
            if (!chosen.endsWith(LayoutExt, Qt::CaseInsensitive))
                chosen += LayoutExt;
            if (FileProgVersion >= WriteProgVersion
                || QFileInfo(chosen).absoluteFilePath() != QFileInfo(current).absoluteFilePath())
                break;
            const int answer = DlgLayoutDatei.ExecuteParams(QStringList{current});
            if (answer == 1)
                break;
            if (answer != 2)
                return false;
        }
        name = QFileInfo(chosen).completeBaseName();
        folder = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
        fileBase = withoutExtension(chosen);
    }
    int dropped = 0;
    {
        setEnabled(false);
        showStatus(QLatin1Char('"') + name + QStringLiteral("\" wird gespeichert ..."), FFelder->Count() + 5);
        struct TRestore {
            TFrmMain* Form;
            ~TRestore()
            {
                if (!Form)
                    return;
                Form->hideStatus();
                Form->setEnabled(true);
            }
        } restore{this};
        // The panel groups' states go with the layout (the controller is the file's panel group section). A save
        // that fails says which file and why; the window keeps its name and the layout stays changed.
        const bool earlier = QFileInfo::exists(fileBase + LayoutExt);
        try {
            dropped = FLayoutFile->SaveLayout(fileBase, GetProgOptionen().BackupFile);
        } catch (const EStreamError& e) {
            restore.Form = nullptr;
            hideStatus();
            setEnabled(true);
            // The closing line tells of the earlier file, where there is one.
            const QStringList lines = MsgNotSaved.Info();
            if (!earlier)
                MsgNotSaved.SetInfo(lines.mid(0, lines.size() - 2));
            MsgNotSaved.ExecuteParams(QStringList{fileBase + LayoutExt, e.Message()});
            MsgNotSaved.SetInfo(lines);
            return false;
        }
        LayoutName = name;
        LastLayoutDir = folder;
        LayoutFileBase = fileBase;
        UpdateCaption();
        LayoutModified = false;
        AddToHistory(LayoutFileBase + LayoutExt);
        FileProgVersion = WriteProgVersion;
    }
    // Object fields are no longer saved: the card still shows them, the file no longer holds them.
    if (dropped > 0)
        MsgObjekteNichtGespeichert.ExecuteParams(QStringList{LayoutName, QString::number(dropped)});
    return true;
}

void TFrmMain::PaintLayoutPreview(TMyGraphics& Graphics)
{
    const TPaintModeGuard output(true);
    // The fields as the printed card stacks them.
    const auto felder = [&Graphics](TFWKBereich* Bereich) {
        if (auto* seite = dynamic_cast<TKartenSeite*>(Bereich->Seite()))
            seite->Print(Graphics, Bereich);
    };
    TFWKBereich* front = FKarte->GetBereich(stSeite1);
    // The picture is the front alone: the outside page's fill where the front lies on the sheet, not the page's
    // other areas.
    if (front)
        FKarte->PaintHintergrundAS(Graphics, front);
    if (KlappKartenArten.Contains(FKarte->KartenArt())) {
        if (TFWKBereich* back = FKarte->GetBereich(stSeite4)) {
            // The back lies beside the front on the sheet, or above it turned about the fold: shifted by its width
            // it stays off the picture, so only what reaches over the fold shows, as on the card.
            const TGraphicsState state = Graphics.Save();
            if (back->FlipShow()) {
                Graphics.TranslateTransform(back->Breite(), 0);
                Graphics.ScaleTransform(-1, -1);
            } else {
                Graphics.TranslateTransform(-back->Breite(), 0);
            }
            back->PaintHintergrund(Graphics);
            back->MoveToOffset();
            felder(back);
            back->MoveBack();
            Graphics.Restore(state);
        }
    }
    if (front) {
        front->PaintHintergrund(Graphics);
        felder(front);
    }
}

void TFrmMain::CheckMovedDataFile()
{
    TSeriendruckInfo& info = GetSeriendruckInfo();
    if (info.FileType == sdft_None || info.FileName.isEmpty() || QFileInfo::exists(info.FileName))
        return;
    // The stored name may come from another system: its last part after either separator is the bare name.
    QString bare = info.FileName;
    bare = bare.mid(std::max(bare.lastIndexOf(QLatin1Char('/')), bare.lastIndexOf(QLatin1Char('\\'))) + 1);
    const QString moved = DataPath + bare;
    if (bare.isEmpty() || DataPath.isEmpty() || !QFileInfo(moved).isFile())
        return;
    if (DlgSameSDFile.ExecuteParams(QStringList{info.FileName, bare}) == mrYes) {
        info.FileName = moved;
        LayoutModified = true;
    }
}
