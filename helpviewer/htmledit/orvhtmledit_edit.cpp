// Edit mode of the topic display: settings the page's marks follow, behaviours, and the events the edit
// layer reports (keys it held back ask here and get their answer back).
#include "helpviewer/htmledit/orvhtmledit.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace helpviewer {

// Keeps the edit-mode switches in fields, sends changes of them to the page, and turns the events
// the page reports into the host's handlers. editOptions builds the whole set, while the setters
// send just the option that changed. Events enter through deliverEditEvent, which picks a branch
// by kind and reads the arguments from the data map. Some branches send a result back with a
// further CallEdit, such as the answer to a target deletion or a painted image.
QVariantMap TOrvHTMLEdit::editOptions() const
{
    // A handler itself cannot cross to the page, so only whether one is assigned is sent: an
    // assigned OnUndo gives true, an empty one false.
    QVariantMap handlers{
        {QStringLiteral("OnDelete"), bool(OnDelete)},
        {QStringLiteral("OnDeleteTarget"), bool(OnDeleteTarget)},
        {QStringLiteral("OnDeleteTargets"), bool(OnDeleteTargets)},
        {QStringLiteral("OnShortcut"), bool(OnShortcut)},
        {QStringLiteral("OnUndo"), bool(OnUndo)},
        {QStringLiteral("OnRedo"), bool(OnRedo)},
    };
    return {
        {QStringLiteral("autoTargets"), FAutoTargets},
        {QStringLiteral("autoZeroBorders"), FAutoZeroBorders},
        {QStringLiteral("showParaBr"), FShowParaBr},
        {QStringLiteral("showTargets"), FShowTargets},
        {QStringLiteral("showZeroBorders"), FShowZeroBorders},
        {QStringLiteral("spellCheck"), FSpellCheck},
        {QStringLiteral("handlers"), handlers},
    };
}

// The flags are a snapshot. After a handler is assigned or cleared, the page keeps the old flag
// until they are sent again. Taking them from editOptions keeps one list of handler names for both
// paths.
void TOrvHTMLEdit::SyncHandlers()
{
    CallEdit(QStringLiteral("setOptions"),
             {QVariantMap{{QStringLiteral("handlers"), editOptions().value(QStringLiteral("handlers"))}}});
}

void TOrvHTMLEdit::setEditOption(const QString& name, bool value)
{
    CallEdit(QStringLiteral("setOptions"), {QVariantMap{{name, value}}});
}

// An unchanged value makes no call to the page. The field is set before the call, so editOptions
// already agrees with what is being sent.
void TOrvHTMLEdit::SetShowParaBr(bool value)
{
    if (value == FShowParaBr)
        return;
    FShowParaBr = value;
    setEditOption(QStringLiteral("showParaBr"), value);
}

void TOrvHTMLEdit::SetShowTargets(bool value)
{
    if (value == FShowTargets)
        return;
    FShowTargets = value;
    setEditOption(QStringLiteral("showTargets"), value);
}

void TOrvHTMLEdit::SetShowZeroBorders(bool value)
{
    if (value == FShowZeroBorders)
        return;
    FShowZeroBorders = value;
    setEditOption(QStringLiteral("showZeroBorders"), value);
}

void TOrvHTMLEdit::UpdateBehaviors(const std::function<void()>& done)
{
    voidCall(QStringLiteral("updateBehaviors"), {}, done);
}

void TOrvHTMLEdit::UpdateImages()
{
    CallEdit(QStringLiteral("updateImages"), {});
}

namespace {

// Calling an empty std::function throws, so each plain event goes through this test.
void RaiseIf(const std::function<void()>& handler)
{
    if (handler)
        handler();
}

} // namespace

// Kinds are compared exactly, including case: "beforecopy" is all lower case while "beforePaste"
// is not. A kind that matches no branch has no effect.
void TOrvHTMLEdit::deliverEditEvent(const QString& kind, const QVariantMap& data)
{
    if (kind == QLatin1String("beforeDelete"))
        RaiseIf(OnBeforeDelete);
    else if (kind == QLatin1String("afterDelete"))
        RaiseIf(OnAfterDelete);
    else if (kind == QLatin1String("delete"))
        RaiseIf(OnDelete);
    else if (kind == QLatin1String("beforecopy"))
        RaiseIf(OnBeforeCopy);
    else if (kind == QLatin1String("beforecut"))
        RaiseIf(OnBeforeCut);
    else if (kind == QLatin1String("copy"))
        RaiseIf(OnCopy);
    else if (kind == QLatin1String("cut"))
        RaiseIf(OnCut);
    else if (kind == QLatin1String("drop"))
        RaiseIf(OnDrop);
    else if (kind == QLatin1String("undo"))
        RaiseIf(OnUndo);
    else if (kind == QLatin1String("redo"))
        RaiseIf(OnRedo);
    else if (kind == QLatin1String("dblClick"))
        RaiseIf(OnDblClick);
    else if (kind == QLatin1String("beforePaste"))
        RaiseIf(OnBeforePaste);
    else if (kind == QLatin1String("paste"))
        RaiseIf(OnPaste);
    else if (kind == QLatin1String("afterPaste")) {
        if (OnAfterPaste)
            OnAfterPaste(TMarkupPointer{data.value(QStringLiteral("start")).toInt()},
                         TMarkupPointer{data.value(QStringLiteral("end")).toInt()});
    } else if (kind == QLatin1String("deleteTarget")) {
        // Starts as false, so without a handler the target is reported as not to be deleted.
        bool del = false;
        if (OnDeleteTarget)
            OnDeleteTarget(THtmlElementRef::FromVariant(data.value(QStringLiteral("target"))), del);
        // The answer goes out with or without a handler. The request value is returned untouched,
        // so that the page can match the answer to its question.
        CallEdit(QStringLiteral("answerDelete"), {data.value(QStringLiteral("request")), del});
    } else if (kind == QLatin1String("deleteTargets")) {
        if (OnDeleteTargets)
            OnDeleteTargets(data.value(QStringLiteral("names")).toStringList());
    } else if (kind == QLatin1String("shortcut")) {
        bool handled = false;
        if (OnShortcut) {
            // Ctrl and Shift are set for each shortcut and only Alt is read from the data, so alt
            // = true arrives as Ctrl+Shift+Alt.
            Qt::KeyboardModifiers shift = Qt::ControlModifier | Qt::ShiftModifier;
            if (data.value(QStringLiteral("alt")).toBool())
                shift |= Qt::AltModifier;
            OnShortcut(data.value(QStringLiteral("key")).toInt(), shift, handled);
        }
    } else if (kind == QLatin1String("drawImage")) {
        if (!OnDrawImage)
            return;
        // A missing size reads as 0 and is turned away below. At the upper limit of 8192 by 8192,
        // with 4 bytes a pixel, the image takes 256 MB.
        const int width = data.value(QStringLiteral("width")).toInt();
        const int height = data.value(QStringLiteral("height")).toInt();
        // A picture larger than any screen is no image worth painting.
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
            return;
        const THtmlElementRef element = THtmlElementRef::FromVariant(data.value(QStringLiteral("element")));
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; without the fill, whatever the handler leaves
        // unpainted would show as noise.
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the image is saved, as painting has to be finished
            // by then.
            QPainter painter(&image);
            OnDrawImage(element, painter, QRect(0, 0, width, height));
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        CallEdit(QStringLiteral("setImage"), {element.Handle, QStringLiteral("data:image/png;base64,")
                                                                  + QString::fromLatin1(buffer.data().toBase64())});
    } else if (kind == QLatin1String("toggleStyle")) {
        // A field other than these three is ignored.
        const QString field = data.value(QStringLiteral("field")).toString();
        if (field == QLatin1String("fsBold"))
            ToggleBold();
        else if (field == QLatin1String("fsItalic"))
            ToggleItalic();
        else if (field == QLatin1String("fsUnderline"))
            ToggleUnderline();
    } else if (kind == QLatin1String("spellWords")) {
        answerSpellWords(data);
    } else if (kind == QLatin1String("spellMenu")) {
        if (FSpellCheck)
            showSpellMenu(data);
    } else if (kind == QLatin1String("spellCheckDue")) {
        SpellCheckDocument(false, false);
    } else if (kind == QLatin1String("spellMove")) {
        // FCheckOnMove works once: it is cleared before the check starts, so further moves do
        // nothing here until it is set again.
        if (!FSpellCheck || !FCheckOnMove)
            return;
        FCheckOnMove = false;
        SpellCheckDocument(true, data.value(QStringLiteral("key")).toInt() != 0);
    } else if (kind == QLatin1String("keywordScan")) {
        // The last message can carry words as well as the done flag, so the batch is handed over
        // before the scan is closed.
        if (FScanBatch)
            FScanBatch(data.value(QStringLiteral("words")).toStringList());
        if (data.value(QStringLiteral("done")).toBool()) {
            // Both callbacks are taken out of the fields before the end is reported. The finished
            // callback may therefore start a new scan without its callbacks being wiped
            // afterwards.
            auto finished = std::move(FScanDone);
            FScanBatch = {};
            FScanDone = {};
            if (finished)
                finished(data.value(QStringLiteral("slices")).toInt(),
                         data.value(QStringLiteral("longest")).toDouble());
        }
    }
}

} // namespace helpviewer
