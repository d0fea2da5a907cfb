// Texture picker box state: items in name order, selection rules, the add-file step and the painting of an item.
#include "fills/textures/texturepicker.h"

#include "drawing/mygraphics.h"
#include "fills/textures/picturescan.h"
#include "foundation/filestuff.h"

#include <QFontMetrics>
#include <QPainter>

// Holds what the box shows as a snapshot of the texture list, plus two positions: FSelected, the
// item on display, and FItemIndex, the one last reported to the owner. Reload takes the snapshot
// and LoadAndAddBitmap extends it in place. The items point to textures that the list owns, so
// after the list is loaded anew or a texture is deleted from it, Reload must run before the items
// are used again. User actions end in Notify, while the setters change the positions silently.
TGPMusterBoxState::TGPMusterBoxState(TGPTextures& Textures) : FTextures(Textures) {}

void TGPMusterBoxState::Reload()
{
    FTextures.FillItems(FItems);
    FSelected = FItems.isEmpty() ? -1 : 0;
}

TGPTexture* TGPMusterBoxState::LoadAndAddBitmap(const QString& FileName)
{
    // This comes first because it raises for an unreadable file, at a point where items and
    // selection are still unchanged.
    TGPTexture* texture = FTextures.AddItem(FileName);
    int index = 0;
    // Stepping past equal names too puts the new item behind them: adding "b" to "a", "b", "c"
    // gives index 2. The scan relies on FItems already being in CompareFillNames order.
    while (index < FItems.size() && CompareFillNames(FItems.at(index).first, texture->Name()) <= 0)
        ++index;
    FItems.insert(index, {texture->Name(), texture});
    FSelected = index;
    FItemIndex = index;
    Notify();
    return texture;
}

int TGPMusterBoxState::IndexOfText(const QString& text) const
{
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems.at(i).first.compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TGPMusterBoxState::Text() const
{
    return FSelected >= 0 ? FItems.at(FSelected).first : QString();
}

void TGPMusterBoxState::SetText(const QString& Value)
{
    const int index = IndexOfText(Value);
    if (index < 0)
        return;
    FSelected = index;
    FItemIndex = index;
}

TGPTexture* TGPMusterBoxState::Texture() const
{
    return FSelected >= 0 ? FItems.at(FSelected).second : TGPTextures::Placeholder();
}

void TGPMusterBoxState::SetTexture(const TGPTexture* Value)
{
    for (int i = 0; i < FItems.size(); ++i) {
        // Textures are matched by address, not by name or content; one that is not among the items
        // leaves the selection as it was.
        if (FItems.at(i).second == Value) {
            FSelected = i;
            FItemIndex = i;
            return;
        }
    }
}

void TGPMusterBoxState::SetItemIndex(int Value)
{
    if (Value < 0 || Value >= FItems.size() || Value == FSelected)
        return;
    FItemIndex = Value;
    FSelected = Value;
}

void TGPMusterBoxState::SelectionClicked(int Index)
{
    if (Index < 0 || Index >= FItems.size())
        return;
    FSelected = Index;
    // The click is compared with the reported index, not with the previous selection. After a
    // Reload that shows item 0 while FItemIndex is still 2, a click on item 0 therefore notifies.
    if (FSelected != FItemIndex) {
        FItemIndex = FSelected;
        Notify();
    }
}

void TGPMusterBoxState::ButtonClicked()
{
    if (FAutoLoad && !FPath.isEmpty() && ChooseFile) {
        const QString chosen = ChooseFile();
        if (!chosen.isEmpty())
            AddPictureFile(chosen);
    }
    // This runs after a cancelled dialog as well, but not when AddPictureFile raises.
    if (OnBtnClick)
        OnBtnClick();
}

TGPTexture* TGPMusterBoxState::AddPictureFile(const QString& ChosenFile)
{
    // A file that is no picture is refused before anything is copied into the folder.
    ReadPictureFileBytes(ChosenFile);
    QString name = ExtractFileName(ChosenFile);
    // The folders are compared as exact text, so FPath needs its trailing separator. The name goes
    // into the copy as a variable because the copy may have to use another free name, and the load
    // below must open that one.
    if (ExtractFilePath(ChosenFile) != FPath)
        CopyFileUnique(ChosenFile, FPath, name);
    return LoadAndAddBitmap(FPath + name);
}

void TGPMusterBoxState::Notify()
{
    if (FDoNotify && OnChange)
        OnChange();
}

QString TGPMusterBoxState::DialogTitle()
{
    return QStringLiteral("Musterdatei hinzufügen:");
}

const QList<TPictureFilter>& TGPMusterBoxState::DialogFilters()
{
    static const QList<TPictureFilter> filters = {
        {QStringLiteral("Alle Dateien (*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.tiff)"),
         {"*.bmp", "*.png", "*.jpg", "*.jpeg", "*.gif", "*.tif", "*.tiff"}},
        {QStringLiteral("Bitmaps (*.bmp)"), {"*.bmp"}},
        {QStringLiteral("Portable Network Graphics (*.png)"), {"*.png"}},
        {QStringLiteral("JPEG Bilddateien (*.jpg;*.jpeg)"), {"*.jpg", "*.jpeg"}},
        {QStringLiteral("GIF Bilddateien (*.gif)"), {"*.gif"}},
        {QStringLiteral("TIFF Bilddateien (*.tif, *.tiff)"), {"*.tif", "*.tiff"}},
    };
    return filters;
}

QString TGPMusterBoxState::DialogOkCaption()
{
    return QStringLiteral("&Hinzufügen");
}

QString TGPMusterBoxState::DialogCancelCaption()
{
    return QStringLiteral("&Abbrechen");
}

void DrawMusterBoxItem(QPainter& Canvas, const TRect& R, const TGPTexture* Texture, const QString& Text)
{
    const QRect area = R.toQRect();
    Canvas.fillRect(area, Canvas.brush());
    if (Texture) {
        Canvas.save();
        {
            // The inner block ends the graphics object before the painter it draws on is restored.
            TMyGraphics graphics(&Canvas, false, true);
            graphics.TranslateTransform(float(R.Left), float(R.Top));
            // The sample shows the texture's top left corner.
            Texture->Fill(&graphics, TGPRectF(0, 0, 57, float(R.Height())), false);
        }
        Canvas.restore();
    }
    // The text begins 3 pixels after the 57-pixel sample, so an item 200 pixels wide leaves 140
    // for the name. The indent stays without a texture, which keeps the names aligned.
    const QRect textArea = area.adjusted(60, 0, 0, 0);
    const QString shown = QFontMetrics(Canvas.font()).elidedText(Text, Qt::ElideRight, textArea.width());
    Canvas.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
