// The record pager: first, previous, next and last buttons, up to ten numbered pages and two ellipsis jumps.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/orvpanel.h"

#include <array>

class QLabel;
class TImgSpeedBtn;

class TPager : public TCustomOrvPanel {
    Q_OBJECT
public:
    static constexpr int MaxPageButtons = 10;

    explicit TPager(QWidget* Parent = nullptr);

    int Pages() const { return FPages; }
    // A new count starts at the first page and raises OnChange; the same count changes nothing.
    void SetPages(int Value);
    int PageIndex() const { return FPageIndex; }
    // Limited to the pages (and to 0 or more); a change updates the buttons and raises OnChange.
    void SetPageIndex(int Value);

    int BtnWidth() const { return FBtnWidth; }
    int MaxPageBtns() const { return FMaxPageBtns; }

    TImgSpeedBtn* BtnFirst() const { return FBtnFirst; }
    TImgSpeedBtn* BtnPrev() const { return FBtnPrev; }
    TImgSpeedBtn* BtnNext() const { return FBtnNext; }
    TImgSpeedBtn* BtnLast() const { return FBtnLast; }
    TImgSpeedBtn* BtnEllipsisL() const { return FBtnEllipsisL; }
    TImgSpeedBtn* BtnEllipsisR() const { return FBtnEllipsisR; }
    TImgSpeedBtn* PageBtn(int Index) const { return FPageBtns.at(size_t(Index)); }
    QLabel* Current() const { return FCurrent; }
    // The page a page or ellipsis button jumps to.
    int Target(const TImgSpeedBtn* Button) const;

    TNotifyEvent OnChange;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    TImgSpeedBtn* makeButton(const QString& Hint);
    void BuildLayout();
    void UpdateButtons();
    // n slots from page s, starting at the pixel X; returns the x after them.
    int FillSlots(int X, int First, int Count);
    void PlaceEllipsis(TImgSpeedBtn* Button, int X, int Target, int Low, int High);
    void ApplyFontSize();

    int FPages = 0;
    int FPageIndex = 0;
    TImgSpeedBtn* FBtnFirst;
    TImgSpeedBtn* FBtnPrev;
    TImgSpeedBtn* FBtnNext;
    TImgSpeedBtn* FBtnLast;
    TImgSpeedBtn* FBtnEllipsisL;
    TImgSpeedBtn* FBtnEllipsisR;
    QLabel* FCurrent;
    int FBtnWidth = 30;
    std::array<TImgSpeedBtn*, MaxPageButtons> FPageBtns{};
    int FMaxPageBtns = 0;
    int FPBOffset = 0;
};
