// The building blocks of the property frames.
#include "properties/frames/framekit.h"

#include "foundation/systemservices.h"
#include "widgets/extdialog.h"
#include "widgets/pagecontrols.h"

#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace framekit {

QLabel* Label(QWidget* Parent, const QString& Caption, const char* Name)
{
    auto* label = new QLabel(Caption, Parent);
    if (Name)
        label->setObjectName(QString::fromLatin1(Name));
    return label;
}

TFloatInput* FloatInput(QWidget* Parent, const char* Name, double Min, double Max, double Increment, int Precision)
{
    auto* input = Named(new TFloatInput(Parent), Name);
    input->SetAutoRange(false);
    input->SetAcceptReturn(false);
    input->SetWrap(false);
    input->SetPrecision(TPrecision(Precision));
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetIncrement(Increment);
    input->setFixedSize(ScaleToDpi(72), ScaleToDpi(24));
    return input;
}

bool InputShows(const TFloatInput* Input, double Value)
{
    return std::abs(Input->Value() - Value) < 0.5 * std::pow(10.0, -Input->Precision());
}

TIntInput* IntInput(QWidget* Parent, const char* Name, int Min, int Max, int Increment)
{
    auto* input = Named(new TIntInput(Parent), Name);
    input->SetAutoRange(false);
    input->SetAcceptReturn(false);
    input->SetWrap(false);
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetIncrement(Increment);
    input->setFixedSize(ScaleToDpi(60), ScaleToDpi(24));
    return input;
}

namespace {

void fixFrameSize(QWidget* Frame, bool Grow)
{
    int width = ScaleToDpi(FrameWidth);
    int height = Frame->sizeHint().height();
    if (QLayout* layout = Frame->layout()) {
        layout->activate();
        // A frame whose captions need more than the panel's width takes it rather than cutting them.
        if (Grow)
            width = std::max(width, layout->totalMinimumSize().width());
        // Wrapping captions need the height they take at the frame's width.
        height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    }
    Frame->setFixedSize(width, height);
}

} // namespace

void FixFrameSize(QWidget* Frame)
{
    fixFrameSize(Frame, true);
}

void FixPanelFrameSize(QWidget* Frame)
{
    fixFrameSize(Frame, false);
}

namespace {

// The height the frame's layout asks for at its width, every widget from the page control up asked anew (the
// layouts keep what their items asked for last).
void fitShownPagesHeight(QWidget* Frame, QWidget* Pages)
{
    for (QWidget* widget = Pages; widget; widget = widget == Frame ? nullptr : widget->parentWidget()) {
        if (QLayout* layout = widget->layout())
            layout->invalidate();
        if (widget != Frame)
            widget->updateGeometry();
    }
    QLayout* layout = Frame->layout();
    // A frame whose height the window around it sets (a dialog's page) is left to that window.
    if (!layout || Frame->minimumHeight() != Frame->maximumHeight())
        return;
    layout->activate();
    Frame->setFixedHeight(layout->hasHeightForWidth() ? layout->totalHeightForWidth(Frame->width())
                                                      : layout->totalSizeHint().height());
}

// A tab widget is as high as the tab it shows: it asks for the tallest tab's room, less what that tab takes more.
void askForShownTab(QTabWidget* Tabs)
{
    const auto pageHeight = [](const QWidget* Page) {
        return std::max(Page->sizeHint().height(), Page->minimumSizeHint().height());
    };
    int tallest = 0;
    for (int i = 0; i < Tabs->count(); ++i)
        tallest = std::max(tallest, pageHeight(Tabs->widget(i)));
    if (const QWidget* shown = Tabs->currentWidget())
        Tabs->setFixedHeight(Tabs->sizeHint().height() - tallest + pageHeight(shown));
}

} // namespace

void FitHeightToShownPages(QWidget* Frame)
{
    const QList<TMyPageControl*> controls = Frame->findChildren<TMyPageControl*>();
    for (TMyPageControl* pages : controls) {
        pages->SetHeightOfActivePage(true);
        QObject::connect(pages, &TMyPageControl::ActivePageChanged, Frame,
                         [Frame, pages] { fitShownPagesHeight(Frame, pages); });
    }
    const QList<QTabWidget*> tabWidgets = Frame->findChildren<QTabWidget*>();
    for (QTabWidget* tabs : tabWidgets) {
        askForShownTab(tabs);
        QObject::connect(tabs, &QTabWidget::currentChanged, Frame, [Frame, tabs] {
            askForShownTab(tabs);
            fitShownPagesHeight(Frame, tabs);
        });
    }
    for (TMyPageControl* pages : controls)
        fitShownPagesHeight(Frame, pages);
    for (QTabWidget* tabs : tabWidgets)
        fitShownPagesHeight(Frame, tabs);
}

void FitHeightToShownStackPage(QWidget* Frame, QStackedWidget* Pages)
{
    // The shown page may just have shown or hidden some of its parts: each asks anew, the deepest first.
    if (QWidget* shown = Pages->currentWidget()) {
        const QList<QWidget*> parts = shown->findChildren<QWidget*>();
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
            (*part)->updateGeometry();
        shown->updateGeometry();
    }
    // A stack asks for the room of its tallest page, bar those that ask for none.
    for (int i = 0; i < Pages->count(); ++i) {
        QWidget* page = Pages->widget(i);
        const QSizePolicy::Policy wanted =
            page == Pages->currentWidget() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        if (page->sizePolicy().verticalPolicy() != wanted) {
            QSizePolicy policy = page->sizePolicy();
            policy.setVerticalPolicy(wanted);
            page->setSizePolicy(policy);
        }
    }
    fitShownPagesHeight(Frame, Pages);
}

} // namespace framekit
