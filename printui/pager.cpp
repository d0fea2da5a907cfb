// The record pager: lays its buttons out from its width and the page count, and jumps between pages.
#include "printui/pager.h"

#include "foundation/systemservices.h"
#include "widgets/speedbuttons.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace {

// Shows a row of page buttons centred in the panel and raises OnChange when the page or the page
// count changes. SetPages and a resize run BuildLayout, which settles the button width, the number
// of slots and the navigation buttons; with more than one page it ends in UpdateButtons, which a
// mere change of page calls directly. UpdateButtons spreads pages and ellipses over the slots.
// Each button keeps its target in the Tag property, and a click passes it to SetPageIndex. Page
// indices count from 0, captions from 1.
constexpr int PagerHeight = 30;
// Images of the default 18-pixel button list.
constexpr int ImageFirst = 42;
constexpr int ImagePrev = 24;
constexpr int ImageNext = 25;
constexpr int ImageLast = 43;
const TColor PagerHotLight = 0xCC6600;

// The base button width grows with the digits of the page numbers.
int baseButtonWidth(int Pages)
{
    if (Pages < 100)
        return 30;
    return Pages < 1000 ? 34 : 38;
}

QFont boldFont(QFont Font)
{
    Font.setBold(true);
    return Font;
}

} // namespace

TPager::TPager(QWidget* Parent) : TCustomOrvPanel(Parent)
{
    SetBevelOuter(bvNone);
    SetFlat(true);
    resize(300, PagerHeight);
    setMinimumHeight(PagerHeight);
    const auto navButton = [this](int Image, const QString& Hint, auto Click) {
        TImgSpeedBtn* button = makeButton(Hint);
        button->SetDefaultImages(true);
        button->SetDefaultSize(dsImages18);
        button->SetEnabledIndex(Image);
        connect(button, &TCustomSpeedBtn::clicked, this, Click);
        return button;
    };
    // The handlers may ask for a page out of range, such as -1 from the first page; SetPageIndex
    // limits it.
    FBtnFirst = navButton(ImageFirst, QStringLiteral("Erste"), [this] { SetPageIndex(0); });
    FBtnPrev = navButton(ImagePrev, QStringLiteral("Vorherige"), [this] { SetPageIndex(FPageIndex - 1); });
    FBtnNext = navButton(ImageNext, QStringLiteral("Nächste"), [this] { SetPageIndex(FPageIndex + 1); });
    FBtnLast = navButton(ImageLast, QStringLiteral("Letzte"), [this] { SetPageIndex(FPages - 1); });
    FBtnFirst->setObjectName(QStringLiteral("BtnFirst"));
    FBtnPrev->setObjectName(QStringLiteral("BtnPrev"));
    FBtnNext->setObjectName(QStringLiteral("BtnNext"));
    FBtnLast->setObjectName(QStringLiteral("BtnLast"));
    FBtnEllipsisL = makeButton(QString());
    FBtnEllipsisR = makeButton(QString());
    FBtnEllipsisL->setObjectName(QStringLiteral("BtnEllipsisL"));
    FBtnEllipsisR->setObjectName(QStringLiteral("BtnEllipsisR"));
    for (TImgSpeedBtn* ellipsis : {FBtnEllipsisL, FBtnEllipsisR}) {
        ellipsis->SetCaption(QStringLiteral("..."));
        // The target is read at the click, because each update of the buttons may store another
        // one.
        connect(ellipsis, &TCustomSpeedBtn::clicked, this, [this, ellipsis] { SetPageIndex(Target(ellipsis)); });
    }
    FCurrent = new QLabel(this);
    FCurrent->setObjectName(QStringLiteral("Current"));
    FCurrent->setAlignment(Qt::AlignCenter);
    FCurrent->setFont(boldFont(font()));
    QPalette palette = FCurrent->palette();
    palette.setColor(QPalette::WindowText, ColorToQColor(PagerHotLight));
    FCurrent->setPalette(palette);
    // Level with the page buttons, so its number stands on their captions' line.
    FCurrent->setGeometry(0, 0, 30, PagerHeight);
    FCurrent->hide();
    for (size_t i = 0; i < FPageBtns.size(); ++i) {
        TImgSpeedBtn* button = makeButton(QString());
        button->setObjectName(QStringLiteral("PageBtn%1").arg(i));
        button->setProperty("Tag", int(i));
        connect(button, &TCustomSpeedBtn::clicked, this, [this, button] { SetPageIndex(Target(button)); });
        FPageBtns[i] = button;
    }
    FBtnWidth = ScaleToDpi(30);
}

TImgSpeedBtn* TPager::makeButton(const QString& Hint)
{
    auto* button = new TImgSpeedBtn(this);
    button->SetFlat(true);
    button->setFont(boldFont(font()));
    button->setToolTip(Hint);
    button->resize(30, PagerHeight);
    button->hide();
    return button;
}

int TPager::Target(const TImgSpeedBtn* Button) const
{
    return Button->property("Tag").toInt();
}

void TPager::SetPages(int Value)
{
    if (Value == FPages)
        return;
    FPages = Value;
    // Set directly and not through SetPageIndex, so that OnChange comes once, after the layout is
    // done, and also when the page was 0 before.
    FPageIndex = 0;
    BuildLayout();
    if (OnChange)
        OnChange(this);
}

void TPager::SetPageIndex(int Value)
{
    // The lower limit is applied last: without pages, min gives at most -1 and max lifts it to 0.
    // std::clamp may not be given an upper limit below the lower one.
    Value = std::max(std::min(Value, FPages - 1), 0);
    if (Value == FPageIndex)
        return;
    FPageIndex = Value;
    if (FPages > 0)
        UpdateButtons();
    if (OnChange)
        OnChange(this);
}

void TPager::resizeEvent(QResizeEvent* Event)
{
    TCustomOrvPanel::resizeEvent(Event);
    BuildLayout();
}

void TPager::changeEvent(QEvent* Event)
{
    TCustomOrvPanel::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        ApplyFontSize();
}

void TPager::ApplyFontSize()
{
    const auto sized = [this](QWidget* Control) {
        // Only the size is taken over, so the control's bold face stays. A font set in points
        // reports -1 as its pixel size, which the test below relies on.
        QFont f = Control->font();
        if (font().pixelSize() > 0)
            f.setPixelSize(font().pixelSize());
        else
            f.setPointSizeF(font().pointSizeF());
        Control->setFont(f);
    };
    sized(FBtnEllipsisL);
    sized(FBtnEllipsisR);
    sized(FCurrent);
    for (TImgSpeedBtn* button : FPageBtns)
        sized(button);
}

void TPager::BuildLayout()
{
    FBtnEllipsisL->hide();
    FBtnEllipsisR->hide();
    FCurrent->hide();
    if (FPages <= 1) {
        for (TImgSpeedBtn* nav : {FBtnFirst, FBtnPrev, FBtnNext, FBtnLast})
            nav->hide();
        FMaxPageBtns = 0;
        FBtnWidth = ScaleToDpi(30);
        for (TImgSpeedBtn* button : FPageBtns)
            button->hide();
        return;
    }
    // With two pages, first and last would only repeat previous and next.
    const bool outer = FPages > 2;
    const int navCount = outer ? 4 : 2;
    FBtnWidth = ScaleToDpi(baseButtonWidth(FPages));
    for (TImgSpeedBtn* button : FPageBtns)
        button->resize(FBtnWidth, PagerHeight);
    FBtnEllipsisL->resize(FBtnWidth, PagerHeight);
    FBtnEllipsisR->resize(FBtnWidth, PagerHeight);
    FCurrent->resize(FBtnWidth, PagerHeight);

    const int navWidth = navCount * FBtnWidth;
    // The current page is shown however narrow the pager is.
    FMaxPageBtns = std::clamp((width() - navWidth) / FBtnWidth, 1, std::min(MaxPageButtons, FPages));
    // With 300 pixels, 50 pages and an unscaled width of 30, navWidth is 120 and six slots fit; x
    // is 0, the slots start at 60, next stands at 240 and last at 270. In a very narrow pager x
    // turns negative and the row sticks out on both sides.
    int x = (width() - navWidth - FMaxPageBtns * FBtnWidth) / 2;
    FBtnFirst->setVisible(outer);
    FBtnLast->setVisible(outer);
    FBtnPrev->show();
    FBtnNext->show();
    if (outer) {
        FBtnFirst->setGeometry(x, 0, FBtnWidth, PagerHeight);
        x += FBtnWidth;
    }
    FBtnPrev->setGeometry(x, 0, FBtnWidth, PagerHeight);
    FPBOffset = x + FBtnWidth;
    const int next = x + FBtnWidth * (FMaxPageBtns + 1);
    FBtnNext->setGeometry(next, 0, FBtnWidth, PagerHeight);
    FBtnLast->setGeometry(next + FBtnWidth, 0, FBtnWidth, PagerHeight);
    UpdateButtons();
}

void TPager::UpdateButtons()
{
    const int p = FPages;
    // Counts the slots between previous and next, ellipses included; no branch below fills more
    // than these.
    const int m = FMaxPageBtns;
    const int h = m / 2;
    FBtnFirst->setEnabled(FPageIndex > 0);
    FBtnPrev->setEnabled(FPageIndex > 0);
    FBtnNext->setEnabled(FPageIndex < p - 1);
    FBtnLast->setEnabled(FPageIndex < p - 1);
    FCurrent->hide();
    FBtnEllipsisL->hide();
    FBtnEllipsisR->hide();
    const int x = FPBOffset;
    if (m <= 0) {
        FillSlots(x, 0, 0);
        return;
    }
    if (m >= p) {
        FillSlots(x, 0, p);
        return;
    }
    if (m < 3) {
        // No room for an ellipsis beside the current page: the pages around it, as many as fit.
        FillSlots(x, std::clamp(FPageIndex - (m - 1) / 2, 0, p - m), m);
        return;
    }
    // The right ellipsis covers the pages after the slots; the left one those before them.
    const auto right = [&](int s, int slotX) {
        int lo = s == 0 ? s + m : s + m - 2;
        int hi = lo + m - 3;
        // A range running past the end is moved back to it, which keeps the target on an existing
        // page: with m = 3 it is (2p - 1) / 2 = p - 1, the last index.
        if (hi >= p) {
            hi = p;
            lo = p - m + 2;
        }
        PlaceEllipsis(FBtnEllipsisR, slotX, (lo + hi) / 2, lo, hi);
    };
    const auto left = [&](int s) {
        const int a = std::max(1, s - m + 3);
        const int t = a + h - 2;
        if (t <= h)
            PlaceEllipsis(FBtnEllipsisL, x, t, 1, m - 1);
        else
            PlaceEllipsis(FBtnEllipsisL, x, t, a, s);
    };
    // Near the start, m - 1 pages come before the right ellipsis: m = 6 shows pages 1 to 5 for the
    // indices 0 to 3.
    if (FPageIndex <= h) {
        right(0, FillSlots(x, 0, m - 1));
    } else if (FPageIndex < p - h) {
        // Keeps the current page near the middle: with m = 6 and index 20, s is 18 and the four
        // slots stand for pages 19 to 22.
        const int s = FPageIndex - h + 1;
        left(s);
        right(s, FillSlots(x + FBtnWidth, s, m - 2));
    } else {
        // Near the end the last m - 1 pages follow the left ellipsis: 50 pages and m = 6 give
        // pages 46 to 50.
        const int s = p - m + 1;
        left(s);
        FillSlots(x + FBtnWidth, s, m - 1);
    }
}

// Goes through all the buttons and not just Count of them, so that those left from a wider layout
// are hidden.
int TPager::FillSlots(int X, int First, int Count)
{
    for (int i = 0; i < MaxPageButtons; ++i) {
        TImgSpeedBtn* button = FPageBtns.at(size_t(i));
        if (i >= Count) {
            button->hide();
            continue;
        }
        const int page = First + i;
        const int slotX = X + i * FBtnWidth;
        // The label takes the current page's slot in place of its button.
        if (page == FPageIndex) {
            button->hide();
            FCurrent->setText(QString::number(page + 1));
            FCurrent->move(slotX, 0);
            FCurrent->show();
        } else {
            button->SetCaption(QString::number(page + 1));
            button->setProperty("Tag", page);
            button->move(slotX, 0);
            button->show();
        }
    }
    return X + std::max(Count, 0) * FBtnWidth;
}

// Target is an index from 0, as SetPageIndex takes it; Low and High go into the tool tip
// unchanged.
void TPager::PlaceEllipsis(TImgSpeedBtn* Button, int X, int Target, int Low, int High)
{
    Button->setProperty("Tag", Target);
    Button->setToolTip(QStringLiteral("%1\u2026%2").arg(Low).arg(High));
    Button->move(X, 0);
    Button->show();
}
