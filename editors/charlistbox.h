// The character grid: the 224 characters 32..255 of one font in 32 columns and 7 rows, one of them picked.
#pragma once

#include <QImage>
#include <QWidget>

class TCharListBox : public QWidget {
    Q_OBJECT
public:
    explicit TCharListBox(QWidget* Parent = nullptr);

    // The picked code, 0 while none is.
    QChar SelChar() const { return FSelChar; }
    void SetSelChar(QChar Value);
    QString Fontname() const { return FFontName; }
    void SetFontname(const QString& Value);

    int CellWidth() const { return FCellWidth; }
    int CellHeight() const { return FCellHeight; }
    // The cell of a code 32..255 in client coordinates.
    QRect CellRect(int Code) const;
    // The code of the cell under a client point; 0 outside the cells.
    int CodeAt(const QPoint& Pos) const;
    // What the grid shows, as painted last.
    const QImage& Buffer() const { return FBuffer; }

    QSize sizeHint() const override { return size(); }

signals:
    void selCharChanged();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    void paintBuffer();

    QImage FBuffer;
    QChar FSelChar;
    QString FFontName = QStringLiteral("Arial");
    int FCellWidth;
    int FCellHeight;
};

// The next picked code for an arrow key (Qt::Key_Left … Key_Down) from the current one; other keys keep it.
int CharListStep(int Code, int Key);
