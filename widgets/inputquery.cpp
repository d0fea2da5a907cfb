// The text input query: layout by the texts' widths, OK only for non-blank text.
#include "widgets/inputquery.h"

#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/textmetrics.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <limits>

namespace {

// Asks for one line of text in a modal dialog with either OK/Cancel or Yes/No buttons. Both public
// functions go through RunQuery, which builds the form on the stack, runs it and writes to the
// caller's string only after mrOk. The form's constructor does the whole layout: the client width
// is fixed first, then prompt, edit field and buttons each take their top from the control above
// them.
constexpr int ButtonWidth = 110;
constexpr int ButtonHeight = 30;

bool RunQuery(const QString& ACaption, const QString& APrompt, QString& Value, int MinWidth, int MaxLength, bool YesNo)
{
    TDlgForm form(ACaption, APrompt, Value, MinWidth, MaxLength, YesNo);
    if (RunModal(&form) != mrOk)
        return false;
    // A value longer than MaxLength that the user left as it showed stays whole.
    const QString typed = form.Edit()->text();
    // With Value "abcdef" and MaxLength 4 the field shows "abcd". If "abcd" comes back, it equals
    // the first 4 characters and Value keeps "abcdef"; "abcx" replaces the whole value.
    if (typed != QStringView(Value).left(form.Edit()->maxLength()))
        Value = typed;
    return true;
}

} // namespace

TDlgForm::TDlgForm(const QString& ACaption, const QString& APrompt, const QString& Value, int MinWidth, int MaxLength,
                   bool YesNo)
    : TModalDialog(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("DlgForm"));
    setWindowTitle(ACaption);
    // The font of the active form; without one the application's.
    setFont(QApplication::activeWindow() ? QApplication::activeWindow()->font() : QApplication::font());
    // The form's font must be set before this, because the widths below are measured with it.
    const TFontTextMetrics metrics(font());

    int minimum = std::max(MinWidth, metrics.TextWidth(ACaption) + 70);
    // Room for both buttons is the lower bound: MinWidth 200 and a caption 150 wide give max(200,
    // 220) = 220, which is raised here to 2 * 110 + 30 = 250.
    minimum = std::max(minimum, 2 * ButtonWidth + 30);
    const bool multiLine = APrompt.contains(u'\r') || APrompt.contains(u'\n');
    const int promptWidth = multiLine ? metrics.TextExtent(APrompt, 0).width() : metrics.TextWidth(APrompt);
    // The label gets clientWidth - 16, so a prompt that decides the width still has 4 pixels to
    // spare and is not wrapped.
    const int clientWidth = std::max(minimum, promptWidth + 20);

    FPrompt = new QLabel(APrompt, this);
    FPrompt->setObjectName(QStringLiteral("FPrompt"));
    FPrompt->setTextFormat(Qt::PlainText);
    FPrompt->setWordWrap(true);
    FPrompt->setGeometry(8, 8, clientWidth - 16, FPrompt->heightForWidth(clientWidth - 16));

    FEdit = new QLineEdit(this);
    FEdit->setObjectName(QStringLiteral("FEdit"));
    QFont editFont(QStringLiteral("Arial"));
    editFont.setPointSize(10);
    FEdit->setFont(editFont);
    // Zero or a negative MaxLength means no limit. The limit is set before the text, so that
    // setText already cuts to it.
    FEdit->setMaxLength(MaxLength > 0 ? MaxLength : std::numeric_limits<int>::max());
    FEdit->setText(Value);
    FEdit->selectAll();
    FEdit->setGeometry(8, FPrompt->y() + FPrompt->height() + 8, clientWidth - 16, FEdit->sizeHint().height());

    const int buttonTop = FEdit->y() + FEdit->height() + 8;
    // Centres the pair with its gap of 8: a width of 250 gives (250 - 220 - 8) / 2 = 11 on the
    // left and the same on the right.
    const int firstLeft = (clientWidth - 2 * ButtonWidth - 8) / 2;
    FBtnOK = new TImgButton(this);
    FBtnOK->setObjectName(QStringLiteral("FBtnOK"));
    FBtnOK->SetKind(YesNo ? bkYes : bkOK);
    FBtnOK->SetModalResult(mrOk);
    FBtnOK->setGeometry(firstLeft, buttonTop, ButtonWidth, ButtonHeight);
    // The textChanged connection is made only further down, so the state for the starting text has
    // to be set by hand.
    FBtnOK->setEnabled(!Value.trimmed().isEmpty());
    FBtnCancel = new TImgButton(this);
    FBtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    FBtnCancel->SetKind(YesNo ? bkNo : bkCancel);
    FBtnCancel->setGeometry(firstLeft + ButtonWidth + 8, buttonTop, ButtonWidth, ButtonHeight);

    connect(FEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { FBtnOK->setEnabled(!text.trimmed().isEmpty()); });
    setFixedSize(clientWidth, buttonTop + ButtonHeight + 8);
    if (parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        move(owner.x() + (owner.width() - this->width()) / 2, owner.y() + (owner.height() - height()) / 2);
    }
    FEdit->setFocus();
}

bool ExtInputQuery(const QString& ACaption, const QString& APrompt, QString& Value, int MinWidth, int MaxLength)
{
    return RunQuery(ACaption, APrompt, Value, MinWidth, MaxLength, false);
}

bool ExtInputQueryYesNo(const QString& ACaption, const QString& APrompt, QString& Value, int MinWidth, int MaxLength)
{
    return RunQuery(ACaption, APrompt, Value, MinWidth, MaxLength, true);
}
