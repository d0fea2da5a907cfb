// The texture picker box without its controls: items, selection rules, adding a picture file, item painting.
#pragma once

#include "fills/textures/textures.h"
#include "platform/wintypes.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QPainter;

// One entry of the add-file dialog's filter list: its caption and its masks.
struct TPictureFilter {
    QString Caption;
    QStringList Masks;
};

// The control that hosts this (a combo box of the textures with a sample each, and the button
// "Hinzufügen ...") mirrors Items and Selected and forwards the user's clicks to the handlers.
class TGPMusterBoxState {
public:
    // The program's texture list unless a test gives its own.
    explicit TGPMusterBoxState(TGPTextures& Textures = GPTextures());

    // The combo box's items: the textures in name order, each with its name.
    const TStringObjects<TGPTexture>& Items() const { return FItems; }
    // The combo box's selection, -1 for none.
    int Selected() const { return FSelected; }

    // Fills the items from the texture list and shows the first; ItemIndex stays.
    void Reload();
    // Adds the picture file to the texture list and an item at its place in the name order, selects it
    // and notifies. Raises the file error when the picture cannot be read; nothing is added then.
    TGPTexture* LoadAndAddBitmap(const QString& FileName);

    // The selected item's name, empty when none is selected. Writing selects the item of that name
    // (letter case ignored); no match changes nothing. No notification.
    QString Text() const;
    void SetText(const QString& Value);
    // The selected texture, the placeholder when none is selected. Writing selects that texture's item.
    TGPTexture* Texture() const;
    void SetTexture(const TGPTexture* Value);
    // The index last reported to the owner. A negative value or one past the items is ignored.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);

    bool AutoLoad() const { return FAutoLoad; }
    void SetAutoLoad(bool Value) { FAutoLoad = Value; }
    // The folder that added pictures are copied into, with a trailing separator.
    const QString& Path() const { return FPath; }
    void SetPath(const QString& Value) { FPath = Value; }

    // The user picked item Index in the combo box.
    void SelectionClicked(int Index);
    // The user clicked "Hinzufügen ...": with AutoLoad and a Path the add-file dialog runs (ChooseFile),
    // then OnBtnClick.
    void ButtonClicked();
    // What the add-file dialog does with the chosen file: a file from elsewhere is copied into Path under
    // a free name (name1, name2 ... when taken), then added as a texture.
    TGPTexture* AddPictureFile(const QString& ChosenFile);

    // The add-file dialog: its title and filter list, and the buttons' captions.
    static QString DialogTitle();
    static const QList<TPictureFilter>& DialogFilters();
    static QString DialogOkCaption();
    static QString DialogCancelCaption();

    // Runs the add-file dialog and answers the chosen file, empty when cancelled.
    std::function<QString()> ChooseFile;
    std::function<void()> OnChange;
    std::function<void()> OnBtnClick;

private:
    int IndexOfText(const QString& text) const;
    void Notify();

    TGPTextures& FTextures;
    TStringObjects<TGPTexture> FItems;
    int FSelected = -1;
    int FItemIndex = 0;
    bool FAutoLoad = false;
    bool FDoNotify = true;
    QString FPath;
};

// Paints a combo item into R: R in the canvas's brush, a 57-pixel sample of the texture's top left corner,
// then the name 60 pixels in, vertically centred, cut with an ellipsis, in the canvas's font and pen.
void DrawMusterBoxItem(QPainter& Canvas, const TRect& R, const TGPTexture* Texture, const QString& Text);
