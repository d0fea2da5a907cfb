// Helpers of the widget tests: recorded help and beeps, fixed text metrics, pictures of widgets.
#pragma once

#include "common/test_support.h"
#include "widgets/appservices.h"
#include "widgets/textmetrics.h"

#include <QWidget>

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

} // namespace widgetstest
