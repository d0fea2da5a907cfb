// The dialog that asks for a replacement when a layout names a graphic font that is not installed.
#pragma once

#include <QDialog>

#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TGraphicFont;
class TGraphicsFontsPool;

class TDlgGraphicFont : public QDialog {
    Q_OBJECT
public:
    // Fills the list from the pool (the program's pool when none is given) and names the missing font.
    TDlgGraphicFont(const QString& fontName, const QString& text, const TGraphicsFontsPool* pool = nullptr,
                    QWidget* parent = nullptr);

    // Beeps, asks and returns the chosen font (nullptr with an empty pool), however the dialog closed.
    static TGraphicFont* Execute(const QString& fontName, const QString& text);

    // The font of the selected item, nullptr when nothing is selected.
    TGraphicFont* SelectedFont() const;

private:
    QLabel* FLSchrift;
    QPlainTextEdit* TBText;
    QComboBox* CBSchrift;
    QPushButton* BtnOK;
    std::vector<std::pair<QString, TGraphicFont*>> FFonts;
};
