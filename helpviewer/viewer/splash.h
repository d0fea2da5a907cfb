// The splash picture a help file shows by macro: frameless, on top, centred, gone after its time or a click.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace helpviewer {

class THelpFile;

class TFrmSplash : public QWidget {
    Q_OBJECT
public:
    // Shows the help file's picture for DisplayTime seconds at DisplaySize percent; nullptr (nothing shown) when
    // the file holds no such picture or it cannot be read. The window deletes itself when it closes.
    static TFrmSplash* ShowSplash(const THelpFile& helpFile, const QString& imageFile, int displayTime,
                                  int displaySize);

    const QTimer& Timer() const { return FTimer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    explicit TFrmSplash(const QImage& image);
    QImage FBitmap;
    QTimer FTimer;
};

} // namespace helpviewer
