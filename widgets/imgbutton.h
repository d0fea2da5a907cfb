// The push button of every dialog: glyph and caption, preset kinds, a drop-down menu and the form's modal result.
#pragma once

#include "widgets/imgbuttonkinds.h"
#include "widgets/myimagelist.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>

class QAction;

enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };

// Where a button's glyph comes from for its current state.
struct TGlyphChoice {
    const TCustomImageList* List = nullptr;
    int Index = -1;
    // The Enabled input of the glyph drawing: false lets the list grey (or the drawing emboss) the glyph.
    bool Enabled = true;
};

// The image list of the standard images for a size; the 18-pixel size has an enabled and a disabled list.
const TCustomImageList* StandardImages(TBtnDefaultSize Size, bool EnabledLook);

// The glyph settings both image buttons share: a kind's standard image, standard images by index, or own lists
// whose changes repaint the owner.
class TButtonGlyphs {
public:
    explicit TButtonGlyphs(QWidget* Owner) : FOwner(Owner) {}

    TImgButtonKind Kind = bkCustom;
    bool DefaultImages = false;
    TBtnDefaultSize DefaultSize = dsImages22;
    int EnabledIndex = -1;
    int DisabledIndex = -1;

    TCustomImageList* EnabledImages() const { return FEnabledImages; }
    TCustomImageList* DisabledImages() const { return FDisabledImages; }
    // Own lists, with a change link that repaints the owner.
    void SetEnabledImages(TCustomImageList* List);
    void SetDisabledImages(TCustomImageList* List);
    // The disabled index follows while it equals the enabled one.
    void SetEnabledIndex(int Value);
    // All five stored directly, without change links.
    void SetLists(bool DefaultImages, TCustomImageList* EnabledImages, TCustomImageList* DisabledImages,
                  int EnabledIndex, int DisabledIndex);

    // The glyph for the button's enabled state.
    TGlyphChoice Choice(bool Enabled) const;
    // The glyph size callers reserve: the 18-pixel list for a kind or standard images, else the enabled list;
    // (0, 0) without a list or with a negative index.
    QSize ImageSize() const;

private:
    void Link(QPointer<TCustomImageList>& Field, QMetaObject::Connection& Connection, TCustomImageList* List);

    QWidget* FOwner;
    QPointer<TCustomImageList> FEnabledImages;
    QPointer<TCustomImageList> FDisabledImages;
    QMetaObject::Connection FEnabledChangeLink;
    QMetaObject::Connection FDisabledChangeLink;
};

// The image index an action carries for the buttons linked to it (property "ImageIndex"; -1 when unset).
int ActionImageIndex(const QAction* Action);
void SetActionImageIndex(QAction* Action, int Index);

class TImgButton : public QPushButton {
    Q_OBJECT
public:
    explicit TImgButton(QWidget* Parent = nullptr);
    // The caption's size with the glyph beside (or above) it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // A kind sets Default, Cancel, ModalResult and the caption (loading keeps a stored non-empty caption).
    void SetKind(TImgButtonKind Value, bool Loading = false);
    // The kind; when Default, Cancel or ModalResult no longer match its presets it turns into bkCustom for good.
    TImgButtonKind Kind();
    TImgButtonKind StoredKind() const { return FGlyphs.Kind; }

    QString Caption() const { return text(); }
    void SetCaption(const QString& Value) { setText(Value); }
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int Value) { FModalResult = Value; }

    TButtonStyle Style() const { return FStyle; }
    void SetStyle(TButtonStyle Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    int Margin() const { return FMargin; }
    // Values below -1 are refused.
    void SetMargin(int Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

    bool DefaultImages() const { return FGlyphs.DefaultImages; }
    void SetDefaultImages(bool Value);
    TBtnDefaultSize DefaultSize() const { return FGlyphs.DefaultSize; }
    void SetDefaultSize(TBtnDefaultSize Value);
    TCustomImageList* EnabledImages() const { return FGlyphs.EnabledImages(); }
    void SetEnabledImages(TCustomImageList* Value);
    TCustomImageList* DisabledImages() const { return FGlyphs.DisabledImages(); }
    void SetDisabledImages(TCustomImageList* Value);
    int EnabledIndex() const { return FGlyphs.EnabledIndex; }
    void SetEnabledIndex(int Value);
    int DisabledIndex() const { return FGlyphs.DisabledIndex; }
    void SetDisabledIndex(int Value);
    // Stores all five at once, the kind unchanged.
    void SetImages(bool DefaultImages, TCustomImageList* EnabledImages, TCustomImageList* DisabledImages,
                   int EnabledIndex, int DisabledIndex);

    // Size of the glyph the message dialog reserves: the 18-pixel list for a kind or standard images.
    int GetImageWidth() const;
    int GetImageHeight() const;
    TGlyphChoice GlyphChoice() const { return FGlyphs.Choice(isEnabled()); }

    QMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(QMenu* Menu)
    {
        FDropDownMenu = Menu;
        update();
    }

    // Takes caption, enabled state, hint, visibility and image index from the action and runs it on a click.
    void SetAction(QAction* Action);
    QAction* Action() const { return FAction; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    void DoClick();
    void ActionChange();

    TButtonGlyphs FGlyphs{this};
    bool FDefault = false;
    bool FCancel = false;
    int FModalResult = 0;
    TButtonStyle FStyle = bsAutoDetect;
    TButtonLayout FLayout = blGlyphLeft;
    int FSpacing = 4;
    int FMargin = -1;
    bool FWordWrap = false;
    bool FMouseInControl = false;
    QPointer<QMenu> FDropDownMenu;
    QPointer<QAction> FAction;
};
