// The open dialog's enlarged preview: a frameless window over the screen's centre with a button to take the file.
#pragma once

#include "widgets/modaldialog.h"

#include <QImage>
#include <QSize>

class QPushButton;

class TDlgOpenFileZoom : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgOpenFileZoom(QWidget* Parent = nullptr);

    // The one form, made at first use and kept until the application ends.
    static TDlgOpenFileZoom& Instance();

    // Shows the picture of the file (a layout's stored preview when Layout); True when the user took the file. A file
    // without a picture gives False and shows nothing.
    bool Execute(const QString& Filename, bool Layout);
    // Loads the picture and sizes the window; False without a picture (the run's first step).
    bool Prepare(const QString& Filename, bool Layout);
    // The window size for a picture of PictureSize on a screen of ScreenSize.
    static QSize WindowSize(const QSize& PictureSize, const QSize& ScreenSize);
    const QImage& Picture() const { return FPicture; }

    QPushButton* BtnSelect = nullptr;
    QPushButton* BtnClose = nullptr;

    void done(int Result) override;
    // Escape closes the preview as its close button does.
    QPushButton* CancelButton() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    QImage FPicture;
    bool FClosing = false;
};
