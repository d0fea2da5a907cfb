// The viewer window's page extras: pop-up layers over the topic, and the reader's annotation with its paper clip.
#include "helpviewer/viewer/helpview.h"

#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/model/popups.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/textroutines.h"
#include "helpviewer/viewer/dlgannotate.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/macroroutines.h"

#include "foundation/colornames.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QVariantMap>

namespace helpviewer {

namespace {

// A Windows colour value (0x00BBGGRR) as a CSS colour.
QString popupCssColor(int windowsColour)
{
    // The mask keeps the three colour bytes and drops whatever stands in the top one: 0x020000FF
    // becomes 0x0000FF, which is red.
    return ColorToHtmlColor(TColor(uint32_t(windowsColour) & 0xFFFFFF));
}

// A map as a script object literal.
QString JsObject(const QVariantMap& map)
{
    // JSON escapes quotes and line breaks, so a pop-up text with either still reaches the script
    // as one valid argument.
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

int mapInt(const QVariantMap& map, const char* key)
{
    // A key the page did not send reads as 0.
    return map.value(QString::fromLatin1(key)).toInt();
}

} // namespace

void TFrmHelpView::PopupLinkEvent(const QString& code)
{
    // An empty code yields a null character, which matches neither letter below, so at(0) is not
    // called on an empty string.
    const QChar kind = code.isEmpty() ? QChar() : code.at(0);
    if (kind != QLatin1Char('P') && kind != QLatin1Char('T'))
        return;
    ShowHtmlPopup(FMain.Model.PopupTexte.GetText(code), true);
}

bool TFrmHelpView::ShowHtmlPopup(TFormPopupText* text, bool fromEvent)
{
    // Refused before the timer is touched: a pop-up already pending or on screen keeps its delay
    // or timeout.
    if (!text || FAktTopic == NoTopic())
        return false;
    // A new request replaces a pending one and ends a running timeout.
    FPopupTimer->stop();
    FPendingPopup = nullptr;
    const TFormPopupStyle& style = text->Style ? *text->Style : BuiltInPopupStyle();
    // A delay of 0 builds at once and leaves FPendingPopup null; a delay of 300 starts the timer
    // for 300 ms. Both return true, which means the request was accepted; popupShown tells when
    // the layer is visible.
    if (style.Delay < 1) {
        buildPopup(text, fromEvent);
        return true;
    }
    // Only the pointer is kept, so the text must live until the delay has run out or
    // HidePagePopups has cleared it.
    FPendingPopup = text;
    FPendingPopupFromEvent = fromEvent;
    FPopupTimer->start(style.Delay);
    return true;
}

// Works in two round trips: the page builds the layer and reports its measurements, PlacePopup
// computes the position from them, and a second call has the page place the layer there. Both
// answers arrive through callbacks, after this method may have returned.
void TFrmHelpView::buildPopup(TFormPopupText* text, bool fromEvent)
{
    const TFormPopupStyle& style = text->Style ? *text->Style : BuiltInPopupStyle();
    QVariantMap p;
    p[QStringLiteral("title")] = text->Title;
    p[QStringLiteral("text")] = text->Text;
    p[QStringLiteral("tooltip")] = text->Tooltip;
    p[QStringLiteral("formatText")] = style.FormatText;
    p[QStringLiteral("captionFont")] = style.CaptionFont;
    p[QStringLiteral("capColor")] = popupCssColor(style.CapColor);
    p[QStringLiteral("backColor")] = PopupBackColor();
    p[QStringLiteral("deltaX")] = style.DeltaX;
    p[QStringLiteral("deltaY")] = style.DeltaY;
    p[QStringLiteral("fromEvent")] = fromEvent;
    const QString call = QStringLiteral("ttxAgent.buildPopup(%1)").arg(JsObject(p));
    // Remembered to recognise the page when the answer comes: if another one is loaded by then,
    // its measurements and its layer are no longer of use and nothing is placed.
    const QUrl page = FTTETopic->PageUrl();
    // Style values are copied: the layer is placed once the page has measured it.
    const TFormPopupStyle placed = style;
    FTTETopic->RunAgent(call, [this, page, placed](const QVariant& result) {
        const QVariantMap m = result.toMap();
        if (m.isEmpty() || page != FTTETopic->PageUrl())
            return;
        TPopupPlacementInput in;
        in.AtCorner = !m.value(QStringLiteral("fromEvent")).toBool();
        in.MouseX = mapInt(m, "mouseX");
        in.MouseY = mapInt(m, "mouseY");
        in.LayerWidth = mapInt(m, "layerWidth");
        in.LayerHeight = mapInt(m, "layerHeight");
        in.ShadowX = placed.ShadowX;
        in.ShadowY = placed.ShadowY;
        in.ContainerWidth = mapInt(m, "containerWidth");
        in.ContainerHeight = mapInt(m, "containerHeight");
        in.ContainerTop = mapInt(m, "containerTop");
        in.ScrollLeft = mapInt(m, "scrollLeft");
        in.ScrollTop = mapInt(m, "scrollTop");
        int left = 0, top = 0;
        PlacePopup(in, left, top);
        QVariantMap s;
        s[QStringLiteral("left")] = left;
        s[QStringLiteral("top")] = top;
        s[QStringLiteral("borderSize")] = placed.BorderSize;
        s[QStringLiteral("shadow")] = placed.Shadow;
        s[QStringLiteral("shadowColor")] = popupCssColor(placed.ShadowColor);
        s[QStringLiteral("opacity")] = placed.ShadowOpacity;
        s[QStringLiteral("shadowX")] = placed.Shadow ? placed.ShadowX : 0;
        s[QStringLiteral("shadowY")] = placed.Shadow ? placed.ShadowY : 0;
        const int timeout = placed.Timeout;
        // The "gen" number from the measuring answer goes back with the position, tying this call
        // to the layer that was measured.
        FTTETopic->RunAgent(QStringLiteral("ttxAgent.placePopup(%1, %2)").arg(mapInt(m, "gen")).arg(JsObject(s)),
                            [this, timeout](const QVariant& shown) {
                                if (!shown.toBool())
                                    return;
                                // The timeout counts from the moment the layer is placed, not from
                                // the request. With 0 or less no timer starts, and the pop-up is
                                // not closed by time.
                                if (timeout > 0)
                                    FPopupTimer->start(timeout);
                                emit popupShown();
                            });
    });
}

void TFrmHelpView::HidePagePopups()
{
    // Without the stop, a pop-up still waiting for its delay could open after the page's layers
    // were hidden.
    FPopupTimer->stop();
    FPendingPopup = nullptr;
    FTTETopic->RunAgent(QStringLiteral("ttxAgent.hidePopups()"));
}

void TFrmHelpView::ShowAnnotate()
{
    // The topic is fixed before the dialog runs: a command of the calling program meanwhile may show another
    // topic, and the note must stay with the one it was written for.
    TTopic* topic = FAktTopic;
    if (topic == NoTopic())
        return;
    const int topicNr = topic->TopicNr();
    TAnnotations& annotations = FMain.Model.Annotations;
    QString text;
    if (const PAnnotateText annotation = annotations.FindAnnotation(topicNr))
        text = annotation->atText;
    const int result = DlgAnnotate().Execute(text);
    if (result != mrAnnotateSave && result != mrAnnotateDelete)
        return;
    // Looked up again, so no pointer from before the dialog is used after it. Saving overwrites an
    // existing note and adds one only where none is found.
    PAnnotateText annotation = annotations.FindAnnotation(topicNr);
    if (result == mrAnnotateSave) {
        if (!annotation)
            annotation = annotations.AddAnnotation(topicNr);
        annotation->atText = text;
    } else if (annotation) {
        annotations.DeleteAnnotation(annotation);
    } else {
        // Deleting where no note exists changes nothing, so neither the clip nor the file is
        // touched.
        return;
    }
    // The clip belongs to the page on screen. If another topic is shown by now, the note is still
    // written, but that page's clip stays as it is.
    if (FAktTopic == topic)
        updatePaperclip();
    // Writing comes last: when it fails, the reader is told the file name, while the changed note
    // stays in memory and the clip already matches it.
    try {
        annotations.WriteAnnotations();
    } catch (const std::exception&) {
        FMain.MsgAnnotationNotSaved.ExecuteParams(QStringList{annotations.FileName()});
    }
}

// Needs a shown topic, as it reads the number of FAktTopic unchecked; ShowAnnotate has ruled out
// NoTopic before it calls.
void TFrmHelpView::updatePaperclip()
{
    // The clip is made anew, so its tip always shows the current first line.
    FTTETopic->RunAgent(QStringLiteral("ttxAgent.removePaperclip()"));
    // Without a note the removal above is the whole update, which is how a deleted note loses its
    // clip.
    if (const PAnnotateText annotation = FMain.Model.Annotations.FindAnnotation(FAktTopic->TopicNr()))
        FTTETopic->RunAgent(
            QStringLiteral("ttxAgent.insertPaperclip(%1)").arg(JsString(FirstLineEllipsis(annotation->atText))));
}

} // namespace helpviewer
