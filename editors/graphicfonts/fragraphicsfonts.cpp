// Glyph frame: picture loading by dialog or drop, the marker lines for base line and margins, and writing back.
#include "editors/graphicfonts/fragraphicsfonts.h"

#include "drawing/images/picturepreview.h"
#include "foundation/systemservices.h"
#include "text/graphicfonts/graphicfont.h"
#include "widgets/filedialog.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"
#include "widgets/orvpanel.h"
#include "widgets/paintbox.h"
#include "widgets/speedbuttons.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The folder of the last picture chosen in the open dialog, for this run.
QString gLastGraphicsFontsDir;

// Room kept free on the left, right and bottom of the picture area for the triangle marks, which
// reach 10 pixels out from the picture. The top has no marks and gets no margin.
constexpr int SliderMargin = 10;
// What the drop panel accepts. PictureFilters keeps its own list for the open dialog, so a new
// kind of picture has to be added in both places.
const QStringList GlyphFileExtensions{QStringLiteral(".wmf"), QStringLiteral(".emf"),  QStringLiteral(".png"),
                                      QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".bmp"),
                                      QStringLiteral(".tif")};
// Big enough for any picture a user means; a larger file is no glyph.
constexpr qint64 MaxGlyphFileBytes = qint64(256) * 1024 * 1024;

// The guard is needed for extreme shapes: a picture of 1 by 1000 pixels fitted into a height of 95
// gets a width of 95 * 1 / 1000 = 0, and its margins would otherwise be divided by zero.
double percentOf(int Part, int Whole)
{
    // A picture rectangle without extent has no proportions: the mark stays at 0.
    return Whole > 0 ? double(Part) * 100.0 / double(Whole) : 0.0;
}

// Uses whatever pen, brush and composition mode the painter has at the time, so the caller sets
// all three first.
void fillTriangle(QPainter& Canvas, QPoint A, QPoint B, QPoint C)
{
    const QPoint points[3] = {A, B, C};
    Canvas.drawPolygon(points, 3);
}

} // namespace

// SetCharInfo and LoadImage both decode through here, so a file accepted from disk shows the same
// way when its stored bytes are loaded again.
QImage DecodeGlyphPicture(const QByteArray& Bytes)
{
    return PreviewPictureFromBytes(Bytes, QSize());
}

// Only the bare file name goes into the text; the folder is dropped.
QString UnreadableGlyphMessage(const QString& FileName)
{
    return QStringLiteral("Die Datei \"%1\" enthält keine lesbare Grafik.").arg(QFileInfo(FileName).fileName());
}

QStringList TFraGraphicsFonts::PictureFilters()
{
    // Only the kinds a glyph's bytes decode from: a graphic font keeps the file's bytes as they are. The first
    // entry also lets icons through.
    return {QStringLiteral("Alle (*.tif *.png *.jpg *.jpeg *.bmp *.emf *.wmf) (*.tif *.png *.jpg *.jpeg *.bmp *.ico "
                           "*.emf *.wmf)"),
            QStringLiteral("Tag Image File Format (*.tif)"),
            QStringLiteral("Portable Network Graphics (*.png)"),
            QStringLiteral("JPEG-Grafikdatei (*.jpg)"),
            QStringLiteral("JPEG-Grafikdatei (*.jpeg)"),
            QStringLiteral("Bitmaps (*.bmp)"),
            QStringLiteral("Erweiterte Metadateien (*.emf)"),
            QStringLiteral("Metadateien (*.wmf)")};
}

TFraGraphicsFonts::TFraGraphicsFonts(QWidget* Parent) : QWidget(Parent)
{
    // The size has to stand before the children are placed, because their geometry is computed
    // from rect() and width().
    setFixedSize(ScaleToDpi(142), ScaleToDpi(142));
    DropFileTarget = new TDropFilesPanel(this);
    DropFileTarget->setObjectName(QStringLiteral("DropFileTarget"));
    DropFileTarget->setGeometry(rect());
    DropFileTarget->SetAllowedFileExt(GlyphFileExtensions);
    DropFileTarget->OnDropFiles = [this](QObject*) { takeFiles(DropFileTarget->DropedFiles()); };
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(12);
    DropFileTarget->setFont(arial);

    Label1 = new QLabel(QStringLiteral("Zeichen:"), DropFileTarget);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(6, 8, 52, 16);
    LbZeichen = new QLabel(QStringLiteral("!"), DropFileTarget);
    LbZeichen->setObjectName(QStringLiteral("LbZeichen"));
    QFont bold = arial;
    bold.setBold(true);
    bold.setPixelSize(15);
    LbZeichen->setFont(bold);
    LbZeichen->setGeometry(60, 6, 30, 20);

    BtnDatei = new TImgSpeedBtn(DropFileTarget);
    BtnDatei->setObjectName(QStringLiteral("BtnDatei"));
    BtnDatei->SetDefaultImages(true);
    BtnDatei->SetEnabledIndex(35);
    BtnDatei->setGeometry(width() - 62, 2, 28, 28);
    BtnDatei->setToolTip(QStringLiteral("Grafik laden ..."));
    connect(BtnDatei, &TCustomSpeedBtn::clicked, this, [this] { btnDateiClick(); });
    BtnLoeschen = new TImgSpeedBtn(DropFileTarget);
    BtnLoeschen->setObjectName(QStringLiteral("BtnLoeschen"));
    BtnLoeschen->SetDefaultImages(true);
    BtnLoeschen->SetEnabledIndex(13);
    BtnLoeschen->setGeometry(width() - 32, 2, 28, 28);
    BtnLoeschen->setEnabled(false);
    connect(BtnLoeschen, &TCustomSpeedBtn::clicked, this, [this] { btnLoeschenClick(); });

    PBZeichen = new TPaintBox(DropFileTarget);
    PBZeichen->setObjectName(QStringLiteral("PBZeichen"));
    PBZeichen->setGeometry(4, 32, width() - 8, 105);
    // Without tracking, Qt reports moves only while a button is held, and mouseMove could not pick
    // the mark under the pointer before the press.
    PBZeichen->setMouseTracking(true);
    PBZeichen->OnPaint = [this](QPainter& Canvas) { paintZeichen(Canvas); };
    PBZeichen->OnMouseDown = [this](QMouseEvent* Event) { mouseDown(Event); };
    PBZeichen->OnMouseMove = [this](QMouseEvent* Event) { mouseMove(Event); };

    DlgEntfernen.setParent(this);
    DlgEntfernen.SetTitle(QStringLiteral("Entfernen?"));
    DlgEntfernen.SetDialogType(mtConfirmation);
    DlgEntfernen.SetBtnSystem({mbYes, mbNo});
    // The %s is filled with the slot's character when btnLoeschenClick runs the dialog.
    DlgEntfernen.SetInfo(
        {QStringLiteral("Soll die Grafik für das Zeichen %s"), QStringLiteral("wirklich entfernt werden?")});
    // Comes last because it reads the size of PBZeichen. The first painting needs the rectangles
    // it sets, even for an empty tile.
    UpdateImgRect();
}

// Leaves FStream null, not merely empty: null is what HasPicture takes as "no picture". File name,
// metrics and marker lines are left to the caller.
void TFraGraphicsFonts::clearPicture()
{
    FStream = QByteArray();
    FImage = QImage();
}

void TFraGraphicsFonts::SetCharInfo(const TGFCharInfo* CharInfo)
{
    if (CharInfo) {
        FChanged = CharInfo->FChanged;
        FFilename = CharInfo->Filename();
        FBaseLine = CharInfo->FBaseLine;
        FLOffset = CharInfo->FLOffset;
        FROffset = CharInfo->FROffset;
        FStream = CharInfo->Stream();
        // A glyph without bytes still occupies its slot. The non-null array keeps HasPicture true,
        // so GetCharInfo writes a glyph back instead of emptying the slot.
        if (FStream.isNull())
            FStream = QByteArray("");
        FImage = FStream.isEmpty() ? QImage() : DecodeGlyphPicture(FStream);
        BtnLoeschen->setEnabled(true);
    } else {
        FChanged = false;
        FFilename.clear();
        FBaseLine = FLOffset = FROffset = 0;
        clearPicture();
        BtnLoeschen->setEnabled(false);
    }
    // Must follow the assignments above, since both the fitted rectangle and the marker lines are
    // derived from the picture and the metrics.
    UpdateImgRect();
    PBZeichen->update();
}

// A line that still stands where its stored metric puts it gives that metric back unchanged: a glyph the user left
// alone keeps its values, not the tile's pixel steps.
float TFraGraphicsFonts::BaseLine() const
{
    // With a picture 95 pixels high, a stored 21 % puts the line round(19.95) = 20 pixels above
    // the bottom. Computing back would give 20 * 100 / 95 = 21.05, so the stored value is returned
    // as long as the line is still there.
    if (FBLine == baseLineAt(FBaseLine))
        return FBaseLine;
    return float(percentOf(FImgRect.Bottom - FBLine, FImgRect.Height()));
}

float TFraGraphicsFonts::LOffset() const
{
    // Same rule as in BaseLine, measured from the left edge inward as a share of the fitted
    // picture's width.
    if (FLLine == leftLineAt(FLOffset))
        return FLOffset;
    return float(percentOf(FLLine - FImgRect.Left, FImgRect.Width()));
}

float TFraGraphicsFonts::ROffset() const
{
    // Measured from the right edge inward, so a larger value means a line further to the left.
    if (FRLine == rightLineAt(FROffset))
        return FROffset;
    return float(percentOf(FImgRect.Right - FRLine, FImgRect.Width()));
}

void TFraGraphicsFonts::GetCharInfo(TGraphicFont& Font) const
{
    // An empty tile clears its slot in the font. The marker lines mean nothing then and are not
    // read.
    if (!HasPicture()) {
        Font.SetCharInfo(FIndex, nullptr);
        return;
    }
    // Always a fresh glyph: the one it replaces leaves the picture cache with the old bytes.
    auto glyph = std::make_unique<TGFCharInfo>(FStream);
    glyph->SetFilename(FFilename);
    // Taken through the methods, not the fields: a drag moves only the marker lines, and
    // FBaseLine, FLOffset and FROffset still hold the values from loading.
    glyph->FBaseLine = BaseLine();
    glyph->FLOffset = LOffset();
    glyph->FROffset = ROffset();
    glyph->FChanged = FChanged;
    Font.SetCharInfo(FIndex, std::move(glyph));
}

bool TFraGraphicsFonts::LoadImage(const QString& Filename)
{
    QFile file(Filename);
    QByteArray bytes;
    // The size is checked before reading, so an oversized file never gets into memory. A file that
    // can't be opened, is too large or is empty leaves bytes empty and ends in the same message as
    // an undecodable one.
    if (file.open(QIODevice::ReadOnly) && file.size() <= MaxGlyphFileBytes)
        bytes = file.readAll();
    const QImage picture = bytes.isEmpty() ? QImage() : DecodeGlyphPicture(bytes);
    // Nothing in the tile has been touched up to here, so a refused file leaves the previous
    // picture and its metrics in place.
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        TExtDialog message;
        message.SetTitle(QStringLiteral("Fehler"));
        message.SetDialogType(mtError);
        message.SetInfo({UnreadableGlyphMessage(Filename)});
        message.Execute();
        return false;
    }
    // The file's own bytes are kept for the font; the decoded picture serves only for display and
    // proportions.
    FStream = bytes;
    FImage = picture;
    FFilename = Filename;
    // A new picture starts with the base line on its bottom edge and the margins on its sides.
    // This has to happen before UpdateImgRect, which places the lines from these values.
    FBaseLine = FLOffset = FROffset = 0;
    UpdateImgRect();
    PBZeichen->update();
    FChanged = true;
    BtnLoeschen->setEnabled(true);
    return true;
}

// Fits the picture into the area inside the margins, centred and with its proportions kept, then
// places the lines. In a paint box 134 wide and 105 high the area is 114 by 95; a picture of 200
// by 100 becomes 114 by 57, with Left 10, Top (95 - 57) / 2 = 19 and Bottom 76. Small pictures are
// enlarged the same way. Without a decoded picture the whole area is used.
void TFraGraphicsFonts::UpdateImgRect()
{
    const int w = PBZeichen->width();
    const int h = PBZeichen->height();
    FOutRect = {SliderMargin, 0, w - SliderMargin, h - SliderMargin};
    FImgRect = FOutRect;
    if (!FImage.isNull() && FImage.width() > 0 && FImage.height() > 0) {
        const QSize fitted = FImage.size().scaled(FOutRect.Width(), FOutRect.Height(), Qt::KeepAspectRatio);
        FImgRect.Left = FOutRect.Left + (FOutRect.Width() - fitted.width()) / 2;
        FImgRect.Top = FOutRect.Top + (FOutRect.Height() - fitted.height()) / 2;
        FImgRect.Right = FImgRect.Left + fitted.width();
        FImgRect.Bottom = FImgRect.Top + fitted.height();
    }
    // The lines are set back to the stored metrics, so a call after a drag discards the dragged
    // positions.
    FBLine = baseLineAt(FBaseLine);
    FLLine = leftLineAt(FLOffset);
    FRLine = rightLineAt(FROffset);
}

// Counts upward from the exclusive bottom, so 0 % lies one pixel below the last picture row.
// UpdateImgRect places the line with this method and BaseLine compares against it; both need the
// same rounding, or an untouched line would look moved.
int TFraGraphicsFonts::baseLineAt(float Percent) const
{
    return FImgRect.Bottom - int(std::nearbyint(FImgRect.Height() * Percent / 100.0));
}

int TFraGraphicsFonts::leftLineAt(float Percent) const
{
    return FImgRect.Left + int(std::nearbyint(FImgRect.Width() * Percent / 100.0));
}

// Counts leftward from the right edge: with Right 124 and a width of 114, 10 % is round(11.4) = 11
// pixels and the line stands at 113.
int TFraGraphicsFonts::rightLineAt(float Percent) const
{
    return FImgRect.Right - int(std::nearbyint(FImgRect.Width() * Percent / 100.0));
}

void TFraGraphicsFonts::paintZeichen(QPainter& Canvas)
{
    // Everything is drawn into an image first, because the inverting mode used for the lines is a
    // raster operation that not every paint device supports. The inner block ends the painter
    // before the image is copied to the canvas.
    QImage buffer(PBZeichen->size(), QImage::Format_ARGB32_Premultiplied);
    buffer.fill(palette().color(QPalette::Button));
    {
        QPainter painter(&buffer);
        const QRect imgRect(FImgRect.Left, FImgRect.Top, FImgRect.Width(), FImgRect.Height());
        // Bytes that don't decode leave FImage null while HasPicture is true. The tile then shows
        // the character as a placeholder but still gets its lines and marks.
        if (HasPicture() && !FImage.isNull()) {
            // White ground for pictures with transparent parts, which would otherwise show the
            // button colour.
            painter.fillRect(imgRect, Qt::white);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(imgRect, FImage);
        } else {
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(80);
            painter.setFont(font);
            painter.setPen(QColor(0x80, 0x80, 0x80));
            painter.drawText(QRect(FOutRect.Left, FOutRect.Top, FOutRect.Width(), FOutRect.Height()), Qt::AlignCenter,
                             LbZeichen->text());
        }
        if (HasPicture()) {
            // The lines invert what lies below them, so they show on any picture.
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            // White as source sets every colour bit in the exclusive or, which is what inverts the
            // pixels below.
            painter.setPen(QPen(Qt::white, 1));
            painter.drawLine(FImgRect.Left, FBLine, FImgRect.Right - 1, FBLine);
            painter.drawLine(FLLine, FImgRect.Top, FLLine, FImgRect.Bottom - 1);
            painter.drawLine(FRLine, FImgRect.Top, FRLine, FImgRect.Bottom - 1);
            // Has to be reset before the triangles: black combined by exclusive or changes
            // nothing, and the marks would be invisible.
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            const int l = FImgRect.Left;
            const int r = FImgRect.Right;
            const int y = FBLine;
            const int b = FImgRect.Bottom;
            // Each triangle has its tip one pixel outside the picture, pointing at its line, and
            // its base 10 pixels out.
            fillTriangle(painter, {l - 1, y}, {l - 10, y - 5}, {l - 10, y + 5});
            fillTriangle(painter, {r + 1, y}, {r + 10, y - 5}, {r + 10, y + 5});
            fillTriangle(painter, {FLLine, b + 1}, {FLLine - 5, b + 10}, {FLLine + 5, b + 10});
            fillTriangle(painter, {FRLine, b + 1}, {FRLine - 5, b + 10}, {FRLine + 5, b + 10});
        }
    }
    Canvas.drawImage(0, 0, buffer);
}

void TFraGraphicsFonts::mouseDown(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton)
        return;
    const QPoint p = Event->position().toPoint();
    // FSlider was chosen by the last move without a button. FDelta keeps the distance between
    // pointer and line, so the line doesn't jump when grabbed off centre: pressed at 83 with the
    // line at 80 gives 3, and a move to 70 puts the line at 67.
    switch (FSlider) {
    case fgfsBaseL:
    case fgfsBaseR: FDelta = p.y() - FBLine; break;
    case fgfsLeft: FDelta = p.x() - FLLine; break;
    case fgfsRight: FDelta = p.x() - FRLine; break;
    case fgfsNone: break;
    }
}

void TFraGraphicsFonts::mouseMove(QMouseEvent* Event)
{
    const QPoint p = Event->position().toPoint();
    if (!HasPicture())
        return;
    // The mark is picked only while no button is held. During a drag FSlider stays as it is, so
    // the line keeps following when the pointer leaves the mark.
    if (Event->buttons() == Qt::NoButton) {
        // The hit areas of the four marks, as drawn.
        const int l = FImgRect.Left;
        const int r = FImgRect.Right;
        const int b = FImgRect.Bottom;
        FBSliderL = QRect(QPoint(l - 10, FBLine - 4), QPoint(l - 1, FBLine + 4));
        FBSliderR = QRect(QPoint(r + 1, FBLine - 4), QPoint(r + 10, FBLine + 4));
        FLSlider = QRect(QPoint(FLLine - 4, b + 1), QPoint(FLLine + 4, b + 10));
        FRSlider = QRect(QPoint(FRLine - 4, b + 1), QPoint(FRLine + 4, b + 10));
        // The order decides where areas overlap: when both margin lines stand in the middle, the
        // left one is taken.
        if (FBSliderL.contains(p))
            FSlider = fgfsBaseL;
        else if (FBSliderR.contains(p))
            FSlider = fgfsBaseR;
        else if (FLSlider.contains(p))
            FSlider = fgfsLeft;
        else if (FRSlider.contains(p))
            FSlider = fgfsRight;
        else
            FSlider = fgfsNone;
        PBZeichen->setCursor(FSlider == fgfsNone                            ? Qt::ArrowCursor
                             : FSlider == fgfsBaseL || FSlider == fgfsBaseR ? Qt::SplitVCursor
                                                                            : Qt::SplitHCursor);
        return;
    }
    if (!(Event->buttons() & Qt::LeftButton) || FSlider == fgfsNone)
        return;
    // The middle of the picture is the limit for dragging: the base line stays in the lower half
    // and each margin in its own half, so the margins can't cross. With Top 19 and Bottom 76, midY
    // is 47; a drag to 40 stops at 47, one to 90 at 76. Stored metrics are not limited this way.
    const int midY = (FImgRect.Top + FImgRect.Bottom) / 2;
    const int midX = (FImgRect.Left + FImgRect.Right) / 2;
    switch (FSlider) {
    case fgfsBaseL:
    case fgfsBaseR: FBLine = std::max(std::min(p.y() - FDelta, FImgRect.Bottom), midY); break;
    case fgfsLeft: FLLine = std::min(std::max(p.x() - FDelta, FImgRect.Left), midX); break;
    case fgfsRight: FRLine = std::max(std::min(p.x() - FDelta, FImgRect.Right), midX); break;
    case fgfsNone: break;
    }
    PBZeichen->update();
    // Set for every drag step, even when the limit keeps the line where it was.
    FChanged = true;
}

// Shared by drop and open dialog. One file goes into this slot; several are handed on with this
// slot as the start and are ignored when no handler is set. An empty list does nothing.
void TFraGraphicsFonts::takeFiles(const QStringList& Files)
{
    if (Files.size() == 1)
        LoadImage(Files.constFirst());
    else if (Files.size() > 1 && OnMultiChars)
        OnMultiChars(Files, FIndex);
}

void TFraGraphicsFonts::btnDateiClick()
{
    QFileDialog dialog(window(), QStringLiteral("Grafik laden ..."), gLastGraphicsFontsDir);
    dialog.setObjectName(QStringLiteral("OpenPictureDialog1"));
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Allows choosing several files at once, which takeFiles then passes to the editor.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(PictureFilters());
    dialog.setDefaultSuffix(QStringLiteral("wmf"));
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return;
    // Remembered before loading, so the folder is kept even if the picture turns out to be
    // unreadable. A cancelled dialog leaves the old one.
    gLastGraphicsFontsDir = QFileInfo(files.constFirst()).absolutePath();
    takeFiles(files);
}

void TFraGraphicsFonts::btnLoeschenClick()
{
    if (DlgEntfernen.ExecuteParams(QStringList{LbZeichen->text()}) != mrYes)
        return;
    // The stored metrics stay as they are; without a picture GetCharInfo reads neither them nor
    // the lines, and LoadImage resets them for the next one.
    FBLine = FLLine = FRLine = 0;
    clearPicture();
    BtnLoeschen->setEnabled(false);
    PBZeichen->update();
    // Removing a picture counts as a change too; the slot in the font is emptied only when
    // GetCharInfo is called.
    FChanged = true;
}
