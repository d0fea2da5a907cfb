// Helpers of the widget tests: recorded help and beeps, fixed text metrics, pictures of widgets.
#pragma once

#include "tests/common/test_support.h"
#include "widgets/appservices.h"
#include "widgets/modaldialog.h"
#include "widgets/textmetrics.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

namespace widgetstest {

// Records what the controls ask of the application's help and beep while installed.
class TRecordingServices : public TAppHelpService, public TBeepService {
public:
    TRecordingServices()
    {
        SetAppHelpService(this);
        SetBeepService(this);
    }
    ~TRecordingServices() override
    {
        SetAppHelpService(nullptr);
        SetBeepService(nullptr);
    }
    void HelpContext(int Context) override { HelpContexts.push_back(Context); }
    void MessageBeep(uint32_t Type) override { Beeps.push_back(Type); }

    std::vector<int> HelpContexts;
    std::vector<uint32_t> Beeps;
};

// Every character 7 pixels wide, lines 15 pixels high: layouts come out as exact numbers.
class TFixedMetrics : public TTextMetrics {
public:
    int TextWidth(const QString& Line) const override { return 7 * int(Line.size()); }
    int LineHeight() const override { return 15; }
};

// What the widget shows, children included.
inline QImage Picture(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

inline bool SaveWidgetPng(QWidget& widget, const QString& fileName)
{
    return fwktest::savePng(Picture(widget), fileName);
}

// Answers modal dialogs while installed: shows the dialog without a nested loop, lets the test look at it, clicks
// the button with the given caption and returns the dialog's result.
class TClickRunner : public TModalRunner {
public:
    explicit TClickRunner(QString caption = QString()) : Caption(std::move(caption)) { SetModalRunner(this); }
    ~TClickRunner() override { SetModalRunner(nullptr); }

    int RunModal(QDialog* Dialog) override
    {
        ++Calls;
        Dialog->setResult(0);
        Dialog->show();
        if (Inspect)
            Inspect(Dialog);
        for (QPushButton* button : Dialog->findChildren<QPushButton*>())
            if (button->text() == Caption) {
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        return Dialog->result();
    }

    QString Caption;
    int Calls = 0;
    std::function<void(QDialog*)> Inspect;
};

} // namespace widgetstest
