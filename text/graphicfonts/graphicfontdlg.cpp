// Replacement graphic font dialog: the missing name, the field's text and a list of installed fonts.
#include "text/graphicfonts/graphicfontdlg.h"

#include "text/graphicfonts/graphicfont.h"
#include "text/graphicfonts/graphicfontspool.h"
#include "widgets/modaldialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

// Lets the user pick a substitute for a graphic font that could not be found. The dialog's
// constructor copies the pool's names and font pointers into FFonts and adds one combo box item
// per entry, so an item's row is also its index in that vector. The list delegate and the closed
// box both paint from this vector through DrawListItem, and SelectedFont() turns the current row
// back into a font. The fonts stay the pool's, so it must keep them while the dialog or its result
// is in use.
constexpr int ItemHeight = 40;

// Paints each font of the list as its first glyph and its name.
class TGraphicFontItemDelegate : public QStyledItemDelegate {
public:
    TGraphicFontItemDelegate(const std::vector<std::pair<QString, TGraphicFont*>>& fonts, QObject* parent)
        : QStyledItemDelegate(parent), FFonts(fonts)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A row without an entry paints nothing. The base paint is not called, so a selected row
        // shows only through the flag handed to DrawListItem.
        const int row = index.row();
        if (row < 0 || size_t(row) >= FFonts.size())
            return;
        FFonts[size_t(row)].second->DrawListItem(*painter, TRect::fromQRect(option.rect),
                                                 option.state.testFlag(QStyle::State_Selected));
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the height is replaced: each row is 40 pixels high, while the width still follows
        // the item's text.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight);
    }

private:
    // A reference to the dialog's vector, not a copy: it must outlive every paint and keep the
    // order of the box's items.
    const std::vector<std::pair<QString, TGraphicFont*>>& FFonts;
};

// Shows the chosen font in the closed box the same way as in the open list.
class TGraphicFontComboBox : public QComboBox {
public:
    TGraphicFontComboBox(const std::vector<std::pair<QString, TGraphicFont*>>& fonts, QWidget* parent)
        : QComboBox(parent), FFonts(fonts)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // The style draws frame and arrow without a name, since DrawListItem paints glyph and name
        // into the edit field afterwards.
        option.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const int index = currentIndex();
        // currentIndex() is -1 with an empty list; the bare frame is then all that shows.
        if (index < 0 || size_t(index) >= FFonts.size())
            return;
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        FFonts[size_t(index)].second->DrawListItem(painter, TRect::fromQRect(field), hasFocus());
    }

private:
    const std::vector<std::pair<QString, TGraphicFont*>>& FFonts;
};

} // namespace

TDlgGraphicFont::TDlgGraphicFont(const QString& fontName, const QString& text, const TGraphicsFontsPool* pool,
                                 QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Grafikschrift nicht gefunden!"));
    QFont dialogFont(QStringLiteral("Tahoma"));
    // Set before the labels exist, so their adjustSize() measures with this font. A size in pixels
    // matches the fixed pixel geometry below.
    dialogFont.setPixelSize(13);
    setFont(dialogFont);
    setFixedSize(326, 292);

    FLSchrift = new QLabel(this);
    FLSchrift->setObjectName(QStringLiteral("FLSchrift"));
    FLSchrift->setWordWrap(true);
    FLSchrift->setGeometry(8, 8, 286, 32);
    // arg() inserts the name as it stands, so a "%" in it is shown literally.
    FLSchrift->setText(
        QStringLiteral("Die Grafikschrift \"%1\" konnte auf diesem Rechner nicht gefunden werden!").arg(fontName));

    auto* label1 = new QLabel(
        QStringLiteral("Diese Grafikschrift wird bei dem Grafiktext\nmit dem folgendem Text verwendet:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->move(8, 56);
    label1->adjustSize();

    TBText = new QPlainTextEdit(this);
    TBText->setObjectName(QStringLiteral("TBText"));
    TBText->setReadOnly(true);
    TBText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TBText->setGeometry(8, 92, 310, 65);
    TBText->setPlainText(text);

    auto* label2 =
        new QLabel(QStringLiteral("Wählen Sie die Grafikschrift aus, die alternativ\nverwendet werden soll:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->move(8, 163);
    label2->adjustSize();

    // Without a pool argument this may be the first call for the program's pool, which then reads
    // the whole fonts folder here.
    const TGraphicsFontsPool* fonts = pool ? pool : GraphicFontsPool();
    FFonts = fonts->FillStrings();
    CBSchrift = new TGraphicFontComboBox(FFonts, this);
    CBSchrift->setObjectName(QStringLiteral("CBSchrift"));
    CBSchrift->setItemDelegate(new TGraphicFontItemDelegate(FFonts, CBSchrift));
    CBSchrift->setGeometry(8, 199, 310, ItemHeight + 4);
    for (const auto& entry : FFonts)
        CBSchrift->addItem(entry.first);
    // With at least one font something is selected from the start, so SelectedFont() gives nullptr
    // only for an empty list.
    CBSchrift->setCurrentIndex(FFonts.empty() ? -1 : 0);

    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setGeometry(110, 259, 105, 30);
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
}

TGraphicFont* TDlgGraphicFont::SelectedFont() const
{
    const int index = CBSchrift->currentIndex();
    return index >= 0 && size_t(index) < FFonts.size() ? FFonts[size_t(index)].second : nullptr;
}

TGraphicFont* TDlgGraphicFont::Execute(const QString& fontName, const QString& text)
{
    QApplication::beep();
    TDlgGraphicFont dialog(fontName, text, nullptr, QApplication::activeWindow());
    // The modal result is not looked at: closing the window yields the current selection just as
    // OK does. The pointer outlives the local dialog because the pool owns the font.
    RunModal(&dialog);
    return dialog.SelectedFont();
}
