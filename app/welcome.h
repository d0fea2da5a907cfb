// The welcome window shown while the program starts: a drawn picture and the version.
#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QPainter;
class TPaintBox;

class TFrmWillkommen : public QWidget {
    Q_OBJECT
public:
    explicit TFrmWillkommen(QWidget* Parent = nullptr);

    // Shows centred on the screen, fading in when the desktop animates tooltips.
    void ShowCentred();
    // Hides, fading out when the desktop animates tooltips.
    void FadeOut();
    // The picture the paint box draws, made once, showing the picture's name or the name given.
    static QImage WelcomePicture(const QSize& Size);
    static QImage WelcomePicture(const QSize& Size, const QString& Name);
    // The picture in parts, for drawing it beside the start: the sky filled into a premultiplied ARGB picture of the
    // picture's size (false where it could not be), then the cards and the name painted over it with antialiased
    // painters. Together the same picture, pixel for pixel.
    static bool PaintWelcomeSky(QImage& Picture);
    static void PaintWelcomeCards(QPainter& Painter);
    static void PaintWelcomeName(QPainter& Painter, const QSize& Size, const QString& Name);
    // Lays the name out and rasterises it once on a picture of its own, so that painting it afterwards on the same
    // thread finds its font, layout and glyphs ready.
    static void WarmWelcomeName(const QSize& Size, const QString& Name);
    // The name the picture shows: the program's display name, "Festwerk" while that is not set.
    static QString PictureName();
    // The size of the window and its picture.
    static constexpr QSize PictureSize{600, 424};
    // The program's welcome picture resource; drawn anew where the resources are not registered.
    static QImage ResourcePicture();

    TPaintBox* PaintBox1;
    QLabel* LbVersion;

private:
    QImage FGraphic;
};
