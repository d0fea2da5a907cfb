// libFuzzer target: the input as a formula, an automatic text and a text part (UTF-8).
#include "printing/autotext.h"
#include "printing/expression.h"
#include "printing/textpart.h"
#include "printing/textsources.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The initializer of a static runs once, on the first input. Fixed time and random values make
    // an input give the same result on every run; a request for 6 yields 5, and for 1 or less 0.
    static const bool pinned = [] {
        SetClockSource([] { return 46049.5; });
        SetRandomSource([](int n) { return n > 1 ? n - 1 : 0; });
        return true;
    }();
    (void)pinned;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    TExpressionEvaluator evaluator;
    evaluator.Calculate(text, error);
    ExpandAutoText(text);
    // Halves by UTF-16 units: 7 units split into 3 and 4.
    const qsizetype half = text.size() / 2;
    ExpandTextPart(text.left(half), text.mid(half));
    ExpandTextPart(QString(QChar(kTextPartValueMark)) + text);
    return 0;
}
