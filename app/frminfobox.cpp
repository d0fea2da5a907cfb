// The about box: the picture fitted into the form, the version large and bold, the copyright line below.
#include "app/frminfobox.h"

#include "app/welcome.h"
#include "drawing/mygraphics.h"
#include "foundation/formhelpers.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpbitmap.h"
#include "widgets/modalresults.h"
#include "widgets/paintbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace {
// The form has this fixed client size in pixels, and the label rectangles are worked out from it,
// so a change here moves the labels along with the right and bottom edges.
constexpr int InfoboxWidth = 480;
constexpr int InfoboxHeight = 339;
} // namespace

TFrmInfobox::TFrmInfobox(QWidget* Parent) : TModalDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmInfobox"));
    setWindowTitle(ProgTitle);
    setFixedSize(InfoboxWidth, InfoboxHeight);
    // The welcome window's picture, fitted into the form when painted.
    FGraphic = std::make_unique<TGPBitmap>(TFrmWillkommen::ResourcePicture());

    // The paint box covers the whole form and is made before the labels: Qt stacks later children
    // above earlier ones, so the picture would hide the texts if this came last.
    PaintBox1 = new TPaintBox(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(rect());
    PaintBox1->OnPaint = [this](QPainter& Canvas) { PaintBox1Paint(Canvas); };

    // A version text set by the program wins; only when it is empty is one made from the numbers
    // given here.
    LbVersion = new QLabel(ProgVersionText.isEmpty() ? MakeVersionText(5, 1) : ProgVersionText, this);
    LbVersion->setObjectName(QStringLiteral("LbVersion"));
    // Liberation Sans has the metrics of the font the form was laid out with.
    QFont versionFont(QStringLiteral("Liberation Sans"));
    versionFont.setPixelSize(26);
    versionFont.setBold(true);
    LbVersion->setFont(versionFont);
    LbVersion->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));
    LbVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbVersion->setGeometry(InfoboxWidth - 136, InfoboxHeight - 64, 120, 34);

    LbCopyright = new QLabel(CopyrightText(), this);
    LbCopyright->setObjectName(QStringLiteral("LbCopyright"));
    QFont copyrightFont(QStringLiteral("Liberation Sans"));
    copyrightFont.setPixelSize(11);
    LbCopyright->setFont(copyrightFont);
    // The transparent background lets the picture show behind the letters.
    LbCopyright->setStyleSheet(QStringLiteral("color: #F0F0F0; background: transparent;"));
    LbCopyright->setGeometry(12, InfoboxHeight - 24, InfoboxWidth - 24, 18);
}

TFrmInfobox::~TFrmInfobox() = default;

QString TFrmInfobox::CopyrightText()
{
    return QStringLiteral("© 2026 Festwerk-Team. Alle Rechte vorbehalten.");
}

void TFrmInfobox::PaintBox1Paint(QPainter& Canvas)
{
    TMyGraphics graphics(&Canvas, false, true);
    graphics.DrawScaledImage(FGraphic.get(), TRect{0, 0, PaintBox1->width(), PaintBox1->height()});
}

void TFrmInfobox::keyPressEvent(QKeyEvent* Event)
{
    // Only a plain Escape ends the box here, with mrCancel; with Shift, Ctrl or Alt held the key
    // goes to the base class like the others.
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        done(mrCancel);
        return;
    }
    TModalDialog::keyPressEvent(Event);
}

void TFrmInfobox::Execute()
{
    // The form lives on the stack, so it and its picture are freed when RunModal returns.
    TFrmInfobox form(MainForm());
    // With no active window of the program the box is centred in the work area of the primary
    // screen; if there is no screen either, it stays where it was put.
    if (QApplication::activeWindow()) {
        CenterFormOnMainForm(&form);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = form.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        form.move(frame.topLeft());
    }
    RunModal(&form);
}
