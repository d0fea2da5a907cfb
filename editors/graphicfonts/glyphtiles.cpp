// Picture files of a folder, file tiles, character slots and the drop rules of the glyph assignment.
#include "editors/graphicfonts/glyphtiles.h"

#include "drawing/images/picturepreview.h"
#include "drawing/images/pixelops.h"
#include "foundation/systemservices.h"
#include "text/graphicfonts/graphicfont.h"
#include "widgets/infolabel.h"
#include "widgets/paintbox.h"
#include "widgets/speedbuttons.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// Turns the picture files of a folder into thumbnail tiles and lets the user drag them onto
// character slots, or drag a glyph from one slot to another. CreateInfos collects the files, a
// file tile is bound to one of them with SetInfo, and its thumbnail is made on demand by
// LoadImage. A drag carries the object name of the dragged widget; the slot under it checks that
// name and the drop rules, and DropOnGlyphSlot then changes both sides. A slot remembers the tile
// its picture came from, so the character mark on the tile can follow the slot. Changes stay in
// the slots until StoreNewInfo hands them to the font.
const QString GlyphTileMimeType = QStringLiteral("application/x-fwk-glyph-tile");

namespace {

// UpdateColor compares this with glyph file names as a plain prefix, so it has to be set before
// the slots are coloured.
QString gGraphicsFontCharsPath;

// Lower case and without a dot, because CreateInfos compares them with the lower-cased suffix:
// "Star.PNG" is looked up as "png".
const QStringList& candidateExtensions()
{
    static const QStringList extensions{QStringLiteral("wmf"), QStringLiteral("emf"),  QStringLiteral("png"),
                                        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                                        QStringLiteral("bmp")};
    return extensions;
}

QSize scaledTile(int Width, int Height)
{
    // Only the outer size follows the screen resolution; the thumbnail side and the offsets inside
    // a tile are plain pixels, so the constructors centre the paint box from the scaled width.
    return QSize(ScaleToDpi(Width), ScaleToDpi(Height));
}

QLabel* newTileCharLabel(QWidget* Parent, int Width)
{
    auto* label = new QLabel(Parent);
    label->setObjectName(QStringLiteral("TxtChar"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // The 3 pixel margin on the left, right and top keeps the text clear of the outline, which
    // paintOutline draws 3 pixels wide.
    label->setGeometry(3, 3, Width - 6, 19);
    // Presses on the label go to the tile behind it, which does the hit test for a drag itself.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void setLabelColor(QLabel* Label, QRgb Color)
{
    QPalette palette = Label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(Color));
    Label->setPalette(palette);
}

void paintOutline(QWidget* Tile, QRgb Color)
{
    QPainter painter(Tile);
    painter.fillRect(Tile->rect(), Qt::white);
    QPen pen(QColor::fromRgba(Color), 3);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // The pen is centred on its path, so an inset of half its width keeps the whole 3 pixel stroke
    // inside the widget.
    painter.drawRect(QRectF(Tile->rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

void drawFitted(QPainter& Canvas, const QImage& Image, const QRect& Box)
{
    // Keeps the proportions and centres the rest: a 200 × 100 image in a 100 × 100 box becomes 100
    // × 50 and starts 25 pixels below the top. Callers test for a null image first.
    const QSize fitted = Image.size().scaled(Box.size(), Qt::KeepAspectRatio);
    const QRect target(Box.left() + (Box.width() - fitted.width()) / 2,
                       Box.top() + (Box.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    Canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    Canvas.drawImage(target, Image);
}

void startTileDrag(QWidget* Tile)
{
    auto* mime = new QMimeData;
    mime->setData(GlyphTileMimeType, Tile->objectName().toUtf8());
    auto* drag = new QDrag(Tile);
    drag->setMimeData(mime);
    // Blocks until the drag ends. The result is not needed, because the slot that takes the drop
    // updates both sides itself.
    drag->exec(Qt::MoveAction | Qt::CopyAction);
}

// The source is null when the drag comes from another program, so such data is refused even if it
// has the right format. The name must also match the source widget.
bool isTileDrag(const QMimeData* Mime, const QObject* Source)
{
    return Mime && Source && Mime->hasFormat(GlyphTileMimeType)
           && QString::fromUtf8(Mime->data(GlyphTileMimeType)) == Source->objectName();
}

} // namespace

QImage GlyphThumbnail(const QImage& Picture)
{
    if (Picture.isNull())
        return {};
    return CreateFittedBitmap(Picture, GlyphThumbSide, GlyphThumbSide);
}

bool TGraphicsFontCharsInfo::LoadImage()
{
    if (FTried)
        return false;
    // Set before the file is read, so a file that gives no picture is not read again on later
    // calls. The returned true means that an attempt was made now, not that a picture came out of
    // it.
    FTried = true;
    FImage = GlyphThumbnail(LoadPreviewPicture(FFilename, QSize(GlyphThumbSide, GlyphThumbSide)));
    return true;
}

bool TGraphicsFontCharsInfos::CreateInfos(const QString& Path)
{
    // Frees the infos of the previous folder. Tiles hold plain pointers to them, so they must be
    // rebound or cleared with the list.
    FInfos.clear();
    const QFileInfoList files = QDir(Path).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& file : files)
        if (candidateExtensions().contains(file.suffix().toLower()) && !file.isHidden())
            FInfos.push_back(std::make_unique<TGraphicsFontCharsInfo>(file.absoluteFilePath()));
    // The paths share one folder, so comparing them whole orders by file name. Names that differ
    // only in case keep the order of the directory listing.
    std::stable_sort(FInfos.begin(), FInfos.end(), [](const auto& A, const auto& B) {
        return QString::compare(A->Filename(), B->Filename(), Qt::CaseInsensitive) < 0;
    });
    return !FInfos.empty();
}

// Compares whole paths, so the caller passes the absolute path as CreateInfos stored it, not just
// the file name.
TGraphicsFontCharsInfo* TGraphicsFontCharsInfos::FindInfo(const QString& Filename) const
{
    for (const auto& info : FInfos)
        if (QString::compare(info->Filename(), Filename, Qt::CaseInsensitive) == 0)
            return info.get();
    return nullptr;
}

const QString& GraphicsFontCharsPath()
{
    return gGraphicsFontCharsPath;
}

void SetGraphicsFontCharsPath(const QString& Value)
{
    gGraphicsFontCharsPath = Value;
}

// ---- file tile ----

QSize TFraGraphicFontFile::TileSize()
{
    return scaledTile(118, 154);
}

TFraGraphicFontFile::TFraGraphicFontFile(QWidget* Parent) : QWidget(Parent)
{
    const QSize size = TileSize();
    setFixedSize(size);
    setFocusPolicy(Qt::ClickFocus);
    PaintBox1 = new TPaintBox(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    // Centres the thumbnail: at a width of 118 it starts at (118 - 100) / 2 = 9.
    PaintBox1->setGeometry((size.width() - GlyphThumbSide) / 2, 24, GlyphThumbSide, GlyphThumbSide);
    PaintBox1->setAttribute(Qt::WA_TransparentForMouseEvents);
    PaintBox1->OnPaint = [this](QPainter& Canvas) { paintThumb(Canvas); };
    InfoLabel1 = new TInfoLabel(this);
    InfoLabel1->setObjectName(QStringLiteral("InfoLabel1"));
    InfoLabel1->SetAlignment(taCenter);
    InfoLabel1->setGeometry(5, size.height() - 26, size.width() - 10, 20);
    InfoLabel1->setAttribute(Qt::WA_TransparentForMouseEvents);
    TxtChar = newTileCharLabel(this, size.width());
    TxtChar->hide();
}

void TFraGraphicFontFile::SetInfo(int Index, TGraphicsFontCharsInfo* CharInfo)
{
    SetChar(QChar());
    FIndex = Index;
    FCharInfo = CharInfo;
    InfoLabel1->SetCaption(CharInfo ? QFileInfo(CharInfo->Filename()).fileName() : QString());
    if (CharInfo)
        CharInfo->Frame = this;
    setEnabled(CharInfo != nullptr);
    setVisible(CharInfo != nullptr);
    PaintBox1->update();
}

void TFraGraphicFontFile::ClearInfo()
{
    // Goes first, because SetChar and SetSelected drop their state when the tile has no file.
    FCharInfo = nullptr;
    SetChar(QChar());
    SetSelected(false);
    setEnabled(false);
    hide();
}

void TFraGraphicFontFile::LoadImage()
{
    if (FCharInfo && FCharInfo->LoadImage())
        PaintBox1->update();
}

bool TFraGraphicFontFile::InVisibleRect(int VisibleTop, int VisibleHeight) const
{
    // Both values are in the parent's coordinates. A tile at 300 with height 154 still shows its
    // last 54 pixels when the view starts at 400, and counts as hidden once the view starts at
    // 454.
    const int top = y() - VisibleTop;
    return top + height() > 0 && top < VisibleHeight;
}

void TFraGraphicFontFile::SetChar(QChar Ch)
{
    FChar = FCharInfo ? Ch : QChar();
    TxtChar->setText(FChar.isNull() ? QString() : QString(FChar));
    TxtChar->setVisible(!FChar.isNull());
    // Setting the selection to its present value again recomputes the outline and text colour for
    // the new mark.
    SetSelected(FSelected);
}

void TFraGraphicFontFile::SetSelected(bool Value)
{
    // A tile without a file cannot be selected. Red for the selection wins over green for a mark,
    // and a marked tile turns green again when the selection leaves it.
    FSelected = Value && FCharInfo;
    QRgb text = 0xFF000000;
    if (FSelected)
        FOutline = text = glyphcolors::Red;
    else if (!FChar.isNull())
        FOutline = text = glyphcolors::Green;
    else
        FOutline = glyphcolors::Gray;
    setLabelColor(TxtChar, text);
    update();
}

void TFraGraphicFontFile::paintEvent(QPaintEvent*)
{
    if (FCharInfo)
        paintOutline(this, FOutline);
}

void TFraGraphicFontFile::paintThumb(QPainter& Canvas)
{
    if (!FCharInfo)
        return;
    const QRect box(0, 0, PaintBox1->width(), PaintBox1->height());
    Canvas.fillRect(box, Qt::white);
    if (!FCharInfo->Image().isNull()) {
        drawFitted(Canvas, FCharInfo->Image(), box);
        return;
    }
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    Canvas.setFont(font);
    Canvas.setPen(QColor::fromRgb(glyphcolors::Gray));
    // Stands both for a thumbnail not made yet and for a file that gave no picture.
    Canvas.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
}

void TFraGraphicFontFile::mousePressEvent(QMouseEvent* Event)
{
    if (!FCharInfo)
        return;
    FPressPos = Event->position().toPoint();
    // The children are transparent for the mouse, so the tile compares the position with the paint
    // box itself. Only a left press on the thumbnail can begin a drag.
    FPressedOnThumb = Event->button() == Qt::LeftButton && PaintBox1->geometry().contains(FPressPos);
    if (OnMouseDown)
        OnMouseDown(this);
    setFocus();
}

void TFraGraphicFontFile::mouseMoveEvent(QMouseEvent* Event)
{
    if (!FCharInfo || !FPressedOnThumb || !(Event->buttons() & Qt::LeftButton))
        return;
    // Small movements during a click do not start a drag. The distance is horizontal plus
    // vertical: 6 across and 4 down count as 10.
    if ((Event->position().toPoint() - FPressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the blocking drag, so one press starts at most one drag.
    FPressedOnThumb = false;
    startTileDrag(this);
}

// ---- character slot ----

TFraGraphicFontChar::TFraGraphicFontChar(QWidget* Parent) : QWidget(Parent)
{
    const QSize size = scaledTile(116, 134);
    setFixedSize(size);
    setAcceptDrops(true);
    TxtChar = newTileCharLabel(this, size.width());
    PaintBox1 = new TPaintBox(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry((size.width() - GlyphThumbSide) / 2, 26, GlyphThumbSide, GlyphThumbSide);
    PaintBox1->setAttribute(Qt::WA_TransparentForMouseEvents);
    PaintBox1->OnPaint = [this](QPainter& Canvas) { paintThumb(Canvas); };
    BtnDelete = new TImgSpeedBtn(this);
    BtnDelete->setObjectName(QStringLiteral("BtnDelete"));
    BtnDelete->SetDefaultImages(true);
    BtnDelete->SetEnabledIndex(12);
    BtnDelete->SetFlat(true);
    BtnDelete->setGeometry(size.width() - 27, 3, 24, 24);
    BtnDelete->setToolTip(QStringLiteral("Entfernt\ndie Grafik"));
    BtnDelete->hide();
    // Clear does not report the change itself, so the button does it afterwards, when the slot is
    // already empty.
    connect(BtnDelete, &TCustomSpeedBtn::clicked, this, [this] {
        Clear();
        if (OnChanged)
            OnChanged(this);
    });
}

// Defined here, where TGFCharInfo is complete; the header only forward declares it, and the
// unique_ptr needs the full type to delete it.
TFraGraphicFontChar::~TFraGraphicFontChar() = default;

void TFraGraphicFontChar::SetInfo(int Index, QChar Ch)
{
    FIndex = Index;
    FChar = Ch;
    TxtChar->setText(QString(Ch));
}

void TFraGraphicFontChar::makeThumb()
{
    // A glyph assigned here hides the font's own one. UpdateColor and CurrentFilename follow the
    // same order.
    const TGFCharInfo* glyph = FNewInfo ? FNewInfo.get() : FCharInfo;
    FImage = glyph ? GlyphThumbnail(PreviewPictureFromBytes(glyph->Stream(), QSize(GlyphThumbSide, GlyphThumbSide)))
                   : QImage();
    PaintBox1->update();
}

void TFraGraphicFontChar::SetCharInfo(TGFCharInfo* CharInfo)
{
    // Forgets the tile without removing its mark; unmarkSource is the way that also clears the
    // mark.
    FSource = nullptr;
    FNewInfo.reset();
    FCharInfo = CharInfo;
    makeThumb();
    BtnDelete->setVisible(CharInfo != nullptr);
    UpdateColor();
}

void TFraGraphicFontChar::SetNewInfo(const TGraphicsFontCharsInfo* CharInfo)
{
    // FCharInfo stays as it was behind the new glyph, so FreeNewInfo makes the font's glyph the
    // current one again.
    FNewInfo = std::make_unique<TGFCharInfo>();
    FNewInfo->SetFilename(CharInfo->Filename());
    makeThumb();
    FOutline = glyphcolors::Green;
    update();
}

void TFraGraphicFontChar::StoreNewInfo(TGraphicFont& Font)
{
    if (FNewInfo) {
        // Must precede the move, after which FNewInfo is empty.
        FNewInfo->FChanged = true;
        Font.SetCharInfo(FIndex, std::move(FNewInfo));
    } else if (!FCharInfo) {
        Font.SetCharInfo(FIndex, nullptr);
    }
    // Read back from the font, since the pointer held so far may belong to a glyph that was just
    // replaced.
    FCharInfo = Font.CharInfo(FIndex);
    FImage = QImage();
}

void TFraGraphicFontChar::FreeNewInfo()
{
    FNewInfo.reset();
    FImage = QImage();
}

QString TFraGraphicFontChar::CurrentFilename() const
{
    if (FNewInfo)
        return FNewInfo->Filename();
    return FCharInfo ? FCharInfo->Filename() : QString();
}

void TFraGraphicFontChar::unmarkSource()
{
    // FSource is a QPointer and turns null when the tile is destroyed, so a vanished tile is
    // simply skipped.
    if (FSource)
        FSource->SetChar(QChar());
    FSource = nullptr;
}

void TFraGraphicFontChar::Clear()
{
    FNewInfo.reset();
    FImage = QImage();
    // Only lets go of the font's glyph, which the slot does not own. The font gives it up when
    // StoreNewInfo finds the slot empty.
    FCharInfo = nullptr;
    BtnDelete->hide();
    UpdateColor();
    unmarkSource();
    PaintBox1->update();
}

void TFraGraphicFontChar::UpdateColor()
{
    const TGFCharInfo* glyph = FNewInfo ? FNewInfo.get() : FCharInfo;
    if (!glyph) {
        FOutline = glyphcolors::Gray;
    } else {
        const QString& name = glyph->Filename();
        const QString& folder = GraphicsFontCharsPath();
        // Green needs a file that exists below the folder shown, subfolders included; a glyph from
        // elsewhere, or one whose file is gone, is blue. The slash at the end of the folder keeps
        // "/pics/a/" from matching "/pics/ab/x.png".
        FOutline = !folder.isEmpty() && name.startsWith(folder, Qt::CaseSensitive) && QFileInfo::exists(name)
                       ? glyphcolors::Green
                       : glyphcolors::Blue;
    }
    update();
}

void TFraGraphicFontChar::paintEvent(QPaintEvent*)
{
    paintOutline(this, FOutline);
}

void TFraGraphicFontChar::paintThumb(QPainter& Canvas)
{
    const QRect box(0, 0, PaintBox1->width(), PaintBox1->height());
    Canvas.fillRect(box, Qt::white);
    if (!FImage.isNull()) {
        drawFitted(Canvas, FImage, box);
        return;
    }
    // Without a picture the slot shows its own character, large and gray, as a placeholder.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(60);
    Canvas.setFont(font);
    Canvas.setPen(QColor::fromRgb(glyphcolors::Gray));
    Canvas.drawText(box, Qt::AlignCenter, QString(FChar));
}

void TFraGraphicFontChar::mousePressEvent(QMouseEvent* Event)
{
    FPressPos = Event->position().toPoint();
    FPressedOnThumb = Event->button() == Qt::LeftButton && PaintBox1->geometry().contains(FPressPos);
}

void TFraGraphicFontChar::mouseMoveEvent(QMouseEvent* Event)
{
    // A slot without a glyph has nothing to hand over.
    if (!HasGlyph() || !FPressedOnThumb || !(Event->buttons() & Qt::LeftButton))
        return;
    if ((Event->position().toPoint() - FPressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    FPressedOnThumb = false;
    startTileDrag(this);
}

void TFraGraphicFontChar::dragEnterEvent(QDragEnterEvent* Event)
{
    if (isTileDrag(Event->mimeData(), Event->source()) && CanDropOnGlyphSlot(Event->source(), this))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TFraGraphicFontChar::dragMoveEvent(QDragMoveEvent* Event)
{
    // Checked again on each move, with the same rules as on entering.
    if (isTileDrag(Event->mimeData(), Event->source()) && CanDropOnGlyphSlot(Event->source(), this))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TFraGraphicFontChar::dropEvent(QDropEvent* Event)
{
    if (!isTileDrag(Event->mimeData(), Event->source())) {
        Event->ignore();
        return;
    }
    // Tells the drag that the slot dealt with the data, even if OnDropAccept then refuses the
    // change.
    Event->acceptProposedAction();
    DropOnGlyphSlot(Event->source(), this);
}

// ---- drop rules ----

bool CanDropOnGlyphSlot(const QObject* Source, const TFraGraphicFontChar* Target)
{
    if (!Target)
        return false;
    if (const auto* file = qobject_cast<const TFraGraphicFontFile*>(Source))
        return file->CharInfo() != nullptr;
    // A slot is no target for itself: the move would end by clearing the slot it had just filled.
    if (const auto* slot = qobject_cast<const TFraGraphicFontChar*>(Source))
        return slot != Target && slot->HasGlyph();
    return false;
}

void AssignFileToGlyphSlot(TFraGraphicFontFile* File, TFraGraphicFontChar* Target, QChar Shown)
{
    // Before the new mark is set: if File is already the slot's source, unmarking afterwards would
    // wipe the mark again. File must have a CharInfo, as SetNewInfo reads its file name.
    Target->unmarkSource();
    Target->SetNewInfo(File->CharInfo());
    File->SetChar(Shown);
    Target->FSource = File;
    Target->BtnDelete->show();
    if (Target->OnChanged)
        Target->OnChanged(Target);
}

bool DropOnGlyphSlot(QObject* Source, TFraGraphicFontChar* Target)
{
    if (!CanDropOnGlyphSlot(Source, Target))
        return false;
    // The question comes before anything is changed, and only when there is a glyph to lose.
    if (Target->HasGlyph() && Target->OnDropAccept && !Target->OnDropAccept(Target, Target->Ch()))
        return false;
    if (auto* file = qobject_cast<TFraGraphicFontFile*>(Source)) {
        AssignFileToGlyphSlot(file, Target, Target->Ch());
        return true;
    }
    auto* slot = static_cast<TFraGraphicFontChar*>(Source);
    Target->unmarkSource();
    Target->FImage = QImage();
    // The tile link moves along with the glyph. If a picture goes from slot A to slot B, its tile
    // now shows B; the old slot's link is cut before its Clear, which would otherwise remove that
    // fresh mark.
    Target->FSource = slot->FSource;
    if (Target->FSource)
        Target->FSource->SetChar(Target->Ch());
    slot->FSource = nullptr;
    // An assigned glyph is moved over, but the font's own is copied, because the font still owns
    // the original. CanDropOnGlyphSlot has made sure that one of the two exists.
    Target->FNewInfo = slot->FNewInfo ? std::move(slot->FNewInfo) : std::make_unique<TGFCharInfo>(*slot->FCharInfo);
    slot->Clear();
    Target->makeThumb();
    Target->UpdateColor();
    Target->BtnDelete->show();
    if (Target->OnChanged)
        Target->OnChanged(Target);
    // Both slots are in their final state before either reports, the target first.
    if (slot->OnChanged)
        slot->OnChanged(slot);
    return true;
}
