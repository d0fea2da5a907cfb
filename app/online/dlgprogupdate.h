// The dialogs of the program update: the offer with the change notes, its settings and the first-run question,
// and the entry points the main window calls at start and from its menu.
#pragma once

#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

#include <QDate>
#include <QTextBrowser>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

// Shows server HTML as text only: it loads no resource (pictures, style sheets) and follows no link.
class TNewsBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit TNewsBrowser(QWidget* Parent = nullptr);
    // Shows the notes without their scripts and style sheets: a browser would run or apply them, this one would
    // run the text after them into the paragraph before.
    void SetNotes(const QString& Html);
    QVariant loadResource(int Type, const QUrl& Name) override;
    // Requests of resources refused so far (tests).
    int RefusedResources() const { return FRefused; }

protected:
    void doSetSource(const QUrl& Name, QTextDocument::ResourceType Type) override;

private:
    int FRefused = 0;
};

// The radio group of the update interval, shared by the settings and the first-run question.
QGroupBox* CreateUpdateIntervalGroup(QWidget* Parent, QButtonGroup*& Buttons);

class TDlgProgUpdate : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgProgUpdate(QWidget* Parent = nullptr);

    // False without showing anything when NewVersion is no valid version; otherwise fills the form and the notes.
    bool Prepare(const QString& NewVersion);
    // Offers the update; True when the dialog closed with Yes, which it never does: the package is installed by the
    // user, so the program need not end.
    static bool Execute(const QString& NewVersion);

    // "Update laden ...": downloads and checks the package; kept: its folder is opened (when ticked) or named, and
    // the offer closes with No.
    void BtnUpdateClick();
    void BtnDownloadPathClick();

    QLabel* FLbText;
    TNewsBrowser* WebBrowser1;
    QLabel* LbDownloadPath;
    QLabel* TxtDownloadPath;
    QPushButton* BtnDownloadPath;
    QCheckBox* CBAutoSetup;
    QPushButton* BtnUpdate;
    QPushButton* BtnAbbrechen;
    QPushButton* BtnHilfe;
    TExtDialog MsgDownloadOK;
    TExtDialog MsgDownloadError;

    QString FNewVersion;
    int FNewMajor = -1;
    int FNewMinor = -1;
};

class TDlgProgUpdateEinst : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgProgUpdateEinst(QWidget* Parent = nullptr);

    // Shows the stored settings (after ReadOptUpdate).
    void Prepare();
    // "Übernehmen" stores the interval and the folder and writes the options; "Verwerfen" stores nothing.
    void Finish(int Result);
    static void Execute();
    void BtnDownloadPathClick();

    QLabel* TxtLastSearch;
    QGroupBox* RGIntervall;
    QButtonGroup* FIntervall;
    QLabel* TxtDownloadPath;
    QPushButton* BtnDownloadPath;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;
    QPushButton* BtnHilfe;

private:
    QString FFolder;
};

// "Noch nie", "Heute", "Gestern" or the date in the short date format.
QString LastUpdateSearchText(const QDate& LastSearch, const QDate& Today = QDate::currentDate());

class TDlgProgUpdateStart : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgProgUpdateStart(QWidget* Parent = nullptr);

    // Stores the chosen interval however the question was closed.
    static void Execute();

    QGroupBox* RGIntervall;
    QButtonGroup* FIntervall;
    QPushButton* BtnOK;
};

// The first idle pass: the first-run question when no interval was chosen, then, when due, the search and the
// offer. True would end the program; it is always False, as nothing downloaded is started. Without a service
// address nothing happens.
bool CheckProgUpdateAtStart();
// The menu's "Nach Updates suchen ...": False when no newer version was found (the caller says so), True when one
// was offered.
bool SearchProgUpdate();
