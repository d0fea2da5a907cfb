// The consent and connection steps of the online choosers and the painting of their cells.
#include "app/online/onlinechooser.h"

#include "app/dmzentral.h"
#include "app/network/netloader.h"
#include "app/online/httpclient.h"
#include "app/online/onlinesettings.h"
#include "foundation/basics.h"
#include "platform/wintypes.h"
#include "widgets/extdialog.h"
#include "widgets/frmstatus.h"
#include "widgets/waitcursor.h"

#include <QPainter>

#include <algorithm>

// Leads the user from consent to a tested connection and paints the picture cells of the choosers.
// Consent and the connection test each answer with a bool, where False means the online step must
// not go on. The cell painting keeps no state; its margins and text line are the same numbers that
// the picture box calculation uses, so both must change together.
bool AskOnlineConsent(TExtDialog& Dialog, bool& Confirm)
{
    if (!Confirm)
        return true;
    Dialog.SetCheckBoxChecked(false);
    if (Dialog.ExecuteParams(QStringList{OnlineHost()}) != 1)
        return false;
    // Reached only after the dialog was accepted, so a box ticked before cancelling leaves Confirm
    // on.
    if (Dialog.CheckBoxChecked())
        Confirm = false;
    return true;
}

bool CheckOnlineConnection(const QString& StatusText)
{
    if (!OnlineServiceConfigured())
        return false;
    bool connected = false;
    {
        // The block limits the hourglass to the test and hides the status window before a message
        // box can open.
        THourGlass hourGlass;
        if (!StatusText.isEmpty())
            FrmStatus().ShowStatus(StatusText, true);
        connected = HTTPClient().CheckConnection();
        if (!StatusText.isEmpty())
            FrmStatus().Hide(true);
    }
    if (connected)
        return true;
    if (!NetModule()) {
        // Not the network's fault: the message names what is missing instead.
        TExtDialog message;
        message.SetDialogType(mtError);
        message.SetTitle(QStringLiteral("Keine Verbindung!"));
        message.SetInfo({QStringLiteral("Zum Server %1 kann keine Verbindung hergestellt werden:").arg(OnlineHost()),
                         NetModuleMissingText() + QLatin1Char('.')});
        message.SetAlignment(taCenter);
        message.SetPosition(poActiveCenter);
        message.Execute();
        return false;
    }
    EnsureDMZentral().MsgNoConnect.ExecuteParams(QStringList{OnlineHost()});
    return false;
}

// Takes off the 3-px margin on both sides and the 20-px text line: a CellSize of 150 gives 144 x
// 124. At least 1 x 1 remains for tiny cells.
QSize OnlineCellPictureBox(int CellSize)
{
    return QSize(std::max(1, CellSize - 6), std::max(1, CellSize - 6 - 20));
}

void PaintOnlineCell(QPainter& Canvas, const TRect& OutRect, const QImage& Image, const QString& Text, bool Selected)
{
    const QRect cell = OutRect.toQRect();
    Canvas.fillRect(cell, Selected ? QColor(255, 228, 225) : QColor(248, 248, 255));
    const QRect inner = cell.adjusted(3, 3, -3, -3);
    // QRect's bottom() is the last row inside, hence the + 1. In a 150-px cell at 0 the inner area
    // covers rows 3 to 146, the picture 3 to 126 and the text 127 to 146.
    const QRect textRect(inner.left(), inner.bottom() + 1 - 20, inner.width(), 20);
    const QRect pictureRect(inner.left(), inner.top(), inner.width(), std::max(0, inner.height() - 20));
    if (!Image.isNull() && !pictureRect.isEmpty()) {
        const TRect fitted =
            FitRectProportional(TRect{0, 0, Image.width(), Image.height()}, TRect::fromQRect(pictureRect));
        const QRect target = fitted.toQRect();
        // A picture that already has the target size is drawn at a point, without scaling.
        if (target.size() == Image.size())
            Canvas.drawImage(target.topLeft(), Image);
        else
            Canvas.drawImage(target, Image);
    }
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    Canvas.setFont(font);
    Canvas.setPen(Selected ? QColor(255, 0, 0) : QColor(128, 128, 128));
    Canvas.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, Text);
}
