// The image-source dialog: where a picture comes from, its cut-out and its chain of filters, with a zoomable preview.
#pragma once

#include "drawing/imagefilter/bildfilter.h"
#include "drawing/images/paintboxshow.h"
#include "platform/wintypes.h"
#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

#include <QImage>
#include <QPointer>

#include <memory>

class QLabel;
class QMenu;
class QScrollArea;
class TDragablePanel;
class TDragablePanelGroup;
class TFraBFAusgabe;
class TFraBFFilter;
class TFraBFOriginal;
class TImageInfos;
class TImgButton;
class TImgSpeedBtn;
class TMyRadioButton;
class TMyUpDown;
class TOrvColorBox;
class TPaintBox;

enum TShowImage { siOriginal, siEffekt, siAusgabe };

class TDlgBildQuelle : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgBildQuelle(QWidget* Parent = nullptr);
    ~TDlgBildQuelle() override;

    // The program's one instance, made on first use.
    static TDlgBildQuelle* Instance();
    // Edits a copy of the picture description; only "Übernehmen" writes it back (True).
    static bool Execute(TImageInfos* ImageInfos);

    // The steps of Execute around the modal run; EndRun frees the copy and the filter panels and may run twice.
    void Prepare(const TImageInfos& ImageInfos);
    bool Finish(int Result, TImageInfos& ImageInfos);
    void EndRun();

    // State a test reads.
    TImageInfos* WorkingCopy() const { return FImageInfos.get(); }
    bool Changed() const { return FChanged; }
    TShowImage ShowImage() const { return FShowImage; }
    double Zoom() const { return FZoom; }
    const TRect& BmpRect() const { return FBmpRect; }
    const TRect& PicRect() const { return FPicRect; }
    TBildFilterBasis* AktEffekt() const { return FAktEffekt; }
    TBildFilterBasis* ColPickEffekt() const { return FColPickEffekt; }
    TFraBFOriginal* FraBFOriginal() const { return FFraBFOriginal; }
    TFraBFAusgabe* FraBFAusgabe() const { return FFraBFAusgabe; }
    // The paint-box point of a picture pixel in the current view.
    QPoint PicturePointToBox(int X, int Y) const;

    void SetShowImage(TShowImage Value);
    void AddEffektClick(int Tag);
    void BtnVerwerfenClick();
    void BtnUebernehmenClick();
    void UDZoomChange();

    TMyRadioButton* RBOriginal;
    TMyRadioButton* RBEffekt;
    TMyRadioButton* RBAusgabe;
    QLabel* TxtZoom;
    TMyUpDown* UDZoom;
    TImgButton* BtnHelp;
    QScrollArea* SBBild;
    TPaintBox* PBBild;
    TImgButton* BtnAddEffekt;
    TDragablePanelGroup* DPGEffekte;
    TImgButton* BtnUebernehmen;
    TImgButton* BtnVerwerfen;
    QMenu* PMAddEffekt;
    TExtDialog DlgDeleteFilter;
    TExtDialog DlgDoCancel;

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TDragablePanel* CreateEffektPanel(TBildFilterBasis* Step);
    void CreateEffektPanels();
    void SetColPickEffekt(TBildFilterBasis* Value);
    void ColorPickerChanged(TImgSpeedBtn* Button, TOrvColorBox* ColorBox, TBildFilterBasis* Effekt);
    void EffektChanged();
    void ImageChanged();
    void UpdateBitmapInfo();
    void UpdateZoom();
    void UpdatePasteButton();
    void DPGEffektePanelSelected(TDragablePanel* Panel);
    void DPGEffektePanelCanDeleted(TDragablePanel* Panel, bool& Allowed);
    void DPGEffektePanelDelete(TDragablePanel* Panel);
    void DPGEffektePanelDraged(TDragablePanel* Panel);
    void PBBildPaint(QPainter& Canvas);
    void PBBildMouseDown(QMouseEvent* Event);
    void PBBildMouseMove(QMouseEvent* Event);
    void PBBildMouseUp(QMouseEvent* Event);
    void EndColorPick();
    void PickMove(QPoint Pos);
    // Drops the cached picture of the view and repaints.
    void InvalidatePreview();
    // The picture the current view shows, computed when it is missing.
    QImage ViewBitmap();
    TRect FitPicRect(const QImage& Bitmap) const;
    TPoint BoxToPicture(QPoint Pos) const;
    TRect PicFrame() const;
    TRect ClampToPicture(TRect Rect) const;
    void StoreAusschnitt();

    std::unique_ptr<TImageInfos> FImageInfos;
    bool FChanged = false;
    TShowImage FShowImage = siOriginal;
    QImage FOrgBitmap;
    int FBmpWidth = 0;
    int FBmpHeight = 0;
    TRect FBmpRect;
    TRect FPicRect;
    int FHitArea = 0;
    int FMouseX = -1;
    int FMouseY = -1;
    double FFaktorX = 1;
    double FFaktorY = 1;
    double FZoom = 1.0;
    TBildFilterBasis* FAktEffekt = nullptr;
    QPointer<TImgSpeedBtn> FColorPicker;
    QPointer<TOrvColorBox> FColorBox;
    TBildFilterBasis* FColPickEffekt = nullptr;
    TFraBFOriginal* FFraBFOriginal;
    TFraBFAusgabe* FFraBFAusgabe;
    // The picture of the selected-step or final view, kept until something changes.
    QImage FViewBitmap;
    bool FViewValid = false;
    // The reduced picture the preview shows, kept while neither the picture nor the box changes.
    TPreviewPicture FPreview;
    bool FNewFrame = false;
    QMetaObject::Connection FClipboardWatch;
};
