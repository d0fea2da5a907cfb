// The annotation dialog: the reader's note on the shown topic, saved, deleted, copied or filled from the clipboard.
#include "helpviewer/viewer/dlgannotate.h"

#include "widgets/imgbutton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>

namespace helpviewer {

namespace {

// Builds and runs the modal dialog in which one note is edited. The buttons that end it call
// done() with a result code, which Execute receives from RunModal; only saving writes the memo
// back to the caller's text. trimmedNote serves both the button states and the saved text, so a
// note that would be empty after trimming cannot be saved by the button. DlgAnnotate hands out one
// shared dialog, so Execute sets the memo and button states anew on each run.
TImgButton* annotateButton(QWidget* parent, const char* name, const QString& caption, int image, QRect place)
{
    auto* button = new TImgButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(caption);
    button->SetImages(true, nullptr, nullptr, image, image);
    button->setGeometry(place);
    return button;
}

// Blanks and control characters off both ends.
QString trimmedNote(const QString& text)
{
    // The limit 0x20 takes in tabs and line breaks as well as blanks; a no-break space (0xA0)
    // stays. A text of blanks alone ends with first equal to last and gives an empty note.
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

} // namespace

TDlgAnnotate::TDlgAnnotate(QWidget* parent) : TModalDialog(parent)
{
    setObjectName(QStringLiteral("DlgAnnotate"));
    setWindowTitle(QStringLiteral("Anmerken ..."));
    setFixedSize(442, 226);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    setFont(tahoma);
    Label1 = new QLabel(QStringLiteral("Aktuelle Anmerkung:"), this);
    Label1->setGeometry(8, 8, 300, 16);
    MmText = new QPlainTextEdit(this);
    MmText->setObjectName(QStringLiteral("MmText"));
    MmText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MmText->setGeometry(8, 28, 310, 190);
    BtnSave = annotateButton(this, "BtnSave", QStringLiteral("&Speichern"), 3, QRect(326, 28, 108, 28));
    BtnCancel = annotateButton(this, "BtnCancel", QStringLiteral("&Abbrechen"), 1, QRect(326, 60, 108, 28));
    BtnDelete = annotateButton(this, "BtnDelete", QStringLiteral("&Löschen"), 13, QRect(326, 92, 108, 28));
    BtnCopy = annotateButton(this, "BtnCopy", QStringLiteral("&Kopieren"), 40, QRect(326, 158, 108, 28));
    BtnPaste = annotateButton(this, "BtnPaste", QStringLiteral("Einfügen"), 41, QRect(326, 190, 108, 28));
    BtnSave->SetDefault(true);
    BtnCancel->SetCancel(true);
    connect(BtnSave, &QPushButton::clicked, this, [this] { done(mrAnnotateSave); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(mrAnnotateCancel); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { done(mrAnnotateDelete); });
    connect(BtnCopy, &QPushButton::clicked, this, [this] {
        // copy() takes only the selection, so everything is selected first. The selection remains,
        // and a paste straight afterwards replaces the whole note.
        MmText->selectAll();
        MmText->copy();
    });
    connect(BtnPaste, &QPushButton::clicked, this, [this] { MmText->paste(); });
    connect(MmText, &QPlainTextEdit::textChanged, this, &TDlgAnnotate::updateButtons);
    // Connected for the dialog's whole life; FInChain makes the handler ignore changes between
    // runs.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TDlgAnnotate::clipboardChanged);
}

int TDlgAnnotate::Execute(QString& text)
{
    // Must be set before clipboardChanged is called below, which otherwise returns at once and
    // leaves the paste button as it was.
    FInChain = true;
    // Depends on the note passed in, not on what is typed later: a new note has nothing to delete.
    BtnDelete->setEnabled(!text.isEmpty());
    // Notes keep their lines as the file has always had them: CR LF.
    MmText->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    updateButtons();
    // Clipboard changes since the last run were ignored, so the state is read once here.
    clipboardChanged();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    const int result = RunModal(this);
    // Cancel and delete leave text untouched; on delete the caller has to remove the note itself.
    // Trimming comes before the line breaks become CR LF again, so none is left at the end.
    if (result == mrAnnotateSave)
        text = trimmedNote(MmText->toPlainText()).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    FInChain = false;
    return result;
}

void TDlgAnnotate::updateButtons()
{
    const bool any = !trimmedNote(MmText->toPlainText()).isEmpty();
    BtnSave->setEnabled(any);
    BtnCopy->setEnabled(any);
}

void TDlgAnnotate::clipboardChanged()
{
    if (!FInChain)
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may offer no data object at all, hence the null test.
    BtnPaste->setEnabled(data && data->hasText());
}

TDlgAnnotate& DlgAnnotate()
{
    // The QPointer turns null if the dialog is destroyed, and the next call then makes a new one.
    static QPointer<TDlgAnnotate> dialog;
    if (!dialog)
        dialog = new TDlgAnnotate; // lives to the end of the program
    return *dialog;
}

} // namespace helpviewer
