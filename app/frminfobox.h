// The about box: the welcome window's picture, the version and the program's copyright line.
#pragma once

#include "widgets/modaldialog.h"

#include <memory>

class QLabel;
class TGPBitmap;
class TPaintBox;

class TFrmInfobox : public TModalDialog {
    Q_OBJECT
public:
    explicit TFrmInfobox(QWidget* Parent = nullptr);
    ~TFrmInfobox() override;

    // Shows the about box modally, centred over the main window while a window of the program is active.
    static void Execute();
    // The program's copyright line.
    static QString CopyrightText();

    TPaintBox* PaintBox1;
    QLabel* LbVersion;
    QLabel* LbCopyright;

protected:
    // The box has no buttons: Escape closes it.
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void PaintBox1Paint(QPainter& Canvas);

    std::unique_ptr<TGPBitmap> FGraphic;
};
