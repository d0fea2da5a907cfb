// Services of higher subsystems that foundation code calls: each is an interface its owner implements and registers.
#pragma once

#include <QString>
#include <QStringList>

// The program's progress line and the status window that owns it: long folder operations advance it.
class TProgressService {
public:
    virtual ~TProgressService() = default;
    // Restarts the counted progress with a new maximum, position 0.
    virtual void InitProgress(int MaxValue) = 0;
    // Advances by one step and lets pending window messages through; never fails, does nothing past the maximum.
    virtual void OneStep() = 0;
    // Advances by one step without letting window messages through: painting and saving must not run user input
    // in between. Does nothing unless the line implements it.
    virtual void CountStep() {}
    // Shows a position of the running work (a reader's stream position) on the line.
    virtual void PaintLine(qint64 Position) {}
};

// The program's extended message dialog: formats its text with the arguments ("%s" in order) and shows it modally.
class TParamDialog {
public:
    virtual ~TParamDialog() = default;
    // Returns the modal result (the button pressed).
    virtual int ExecuteParams(const QStringList& Args) = 0;
};

// Tells the user of a failure the program carries on after, through the extended message dialog.
class TUserMessageService {
public:
    virtual ~TUserMessageService() = default;
    virtual void ShowError(const QString& Message) = 0;
};

// What the messages need of the program-wide printer.
class TPrinterService {
public:
    virtual ~TPrinterService() = default;
    // True when the selected printer (the system default is selected first) can be used for printing.
    virtual bool PrinterHasDevMode() = 0;
    virtual QString SelectedPrinterName() = 0;
    // Selects the first usable printer whose name does not contain "fax"; True when one was found.
    virtual bool SelectFirstNonFaxPrinter() = 0;
};

// The program-wide texture and structure lists of the fills.
class TFillFolderService {
public:
    virtual ~TFillFolderService() = default;
    // Empties the texture list and starts loading Path's files with these suffixes (without the point) in the background.
    virtual void LoadTextures(const QString& Path, const QStringList& Suffixes) = 0;
    // Empties the structure list and loads Path's files matching "*." + suffix, suffix by suffix.
    virtual void LoadStructures(const QString& Path, const QStringList& Suffixes) = 0;
};

// Registration: the owning subsystem registers its implementation at start and removes it (nullptr) at the end.
// Without a registered service the foundation code simply skips the call.
void SetProgressService(TProgressService* Service);
TProgressService* ProgressService();
void SetPrinterService(TPrinterService* Service);
TPrinterService* PrinterService();
void SetFillFolderService(TFillFolderService* Service);
TFillFolderService* FillFolderService();
void SetUserMessageService(TUserMessageService* Service);
TUserMessageService* UserMessageService();

// Help contexts of the colour chooser's pages "Erweitert", "Farbkreis" and "Standard"; 0 until the start-up sets them.
// The colour dialog shows its help button only when all three are non-zero.
extern int ColorDlgHelpContexts[3];
