// Test fixture for print texts: a pinned clock, recorded random draws, German settings, clean program-wide state.
#pragma once

#include "printing/autotext.h"
#include "foundation/datetime.h"
#include "foundation/regionalsettings.h"
#include "printing/sdvaluesource.h"
#include "printing/textsources.h"
#include "printing/variables.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>

#include <deque>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

class PrintTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRegionalSettings(TRegionalSettings::German());
        SetNow(QDate(2026, 1, 27), 14, 5, 9);
        SetClockSource([this] { return FNow; });
        SetRandomSource([this](int n) {
            FRandomLimits.append(n);
            if (FDraws.empty())
                return 0;
            const int value = FDraws.front();
            FDraws.pop_front();
            return value;
        });
        AutoTextValues() = TAutoTextValues();
    }

    void TearDown() override
    {
        SetClockSource({});
        SetRandomSource({});
        SetMergeValueSource(nullptr);
        SetRegionalSettings(TRegionalSettings::German());
        AutoTextValues() = TAutoTextValues();
        ProgramVariables().Clear();
    }

    void SetNow(const QDate& date, int h = 0, int m = 0, int s = 0)
    {
        FNow = EncodeDateTime(date, ((h * 60 + m) * 60 + s) * 1000);
    }

    TDateTime FNow = 0;
    std::deque<int> FDraws;   // what the random source answers, in order
    QList<int> FRandomLimits; // the n of every draw asked for
};

// A mail-merge source that answers from fixed values.
class FixedValueSource : public TMergeValueSource {
public:
    bool Printing = false;
    SD_ValueError Result = sdveNoError;
    QString Value;
    QString AskedName;

    bool IsPrinting() const override { return Printing; }
    SD_ValueError GetFieldValue(const QString& name, QString& value) const override
    {
        const_cast<FixedValueSource*>(this)->AskedName = name;
        value = Value;
        return Result;
    }
};
