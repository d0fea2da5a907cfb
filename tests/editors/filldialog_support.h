// Helpers of the fill dialog tests: running the dialog with an answer and picturing its preview.
#pragma once

#include "editors/fill/dlgfuellung.h"
#include "fills/fillinfo.h"
#include "tests/editors/editors_support.h"
#include "widgets/modalresults.h"
#include "widgets/paintbox.h"

#include <QImage>
#include <QPainter>

#include <functional>

namespace filltest {

// Runs Execute; Act works on the fill dialog and answers it, other dialogs are cancelled.
inline bool runDialog(TFillInfo& info, const std::function<int(TDlgFuellung*)>& act)
{
    editorstest::TAnswerRunner runner([&](QDialog* dialog) -> int {
        if (auto* fill = dynamic_cast<TDlgFuellung*>(dialog)) {
            fill->activateWindow();
            return act(fill);
        }
        return mrCancel;
    });
    return TDlgFuellung::Execute(&info, nullptr);
}

inline QImage previewPicture(TDlgFuellung* dialog)
{
    QImage image(dialog->Preview->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    dialog->PaintPreview(painter, image.size());
    painter.end();
    return image;
}

} // namespace filltest
