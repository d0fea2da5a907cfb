// The variable-text frame as the user meets it: the record bar over five addresses, the bars and editor without
// records or source, the formatting buttons with mixed selections, the size box, and fields chosen on a variable.
#include "tests/properties/vartext_fixtures.h"

#include "text/formtext/formtextattributes.h"
#include "text/formtext/formtexteditrange.h"
#include "text/formtext/formtextparagraph.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace vartexttest;

struct VarTextFrameTest : VarTextTest {
    QWidget host;
    TFraObjVarText* frame = nullptr;
    int textChanges = 0;
    int serChanges = 0;

    void SetUp() override
    {
        VarTextTest::SetUp();
        auto* column = new QVBoxLayout(&host);
        frame = new TFraObjVarText(&host);
        column->addWidget(frame);
        frame->OnTextChanged = [this](QObject*) { ++textChanges; };
        frame->OnSerChanged = [this](QObject*) { ++serChanges; };
        host.show();
        host.activateWindow();
        QApplication::processEvents();
    }
    TMyFormTextEdit* edit() const { return frame->TextEdit; }
    TMyFormTextAttributes* attributes() const { return edit()->RangeTextAttributes(); }
    void bind(TFeldVarText* Feld)
    {
        frame->SetInfos(Feld, nullptr);
        edit()->setFocus();
        QApplication::processEvents();
    }
    QAction* fieldItem(const QString& Name) const
    {
        for (QAction* item : frame->SerNav->PMFields->actions())
            if (item->text() == Name)
                return item;
        ADD_FAILURE() << Name.toStdString();
        return nullptr;
    }
    // The user types into the size box and presses Enter.
    void enterSize(const QString& Text)
    {
        QLineEdit* box = frame->CBSize->lineEdit();
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, Text);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }
    QList<bool> navEnabled() const
    {
        const TSerienNavigation* nav = frame->SerNav;
        return {nav->TBSDFirst->isEnabled(), nav->TBSDPrev->isEnabled(), nav->TBSDNext->isEnabled(),
                nav->TBSDLast->isEnabled()};
    }
};

TEST_F(VarTextFrameTest, RecordBarStepsThroughFiveRecordsAndChangesNoField)
{
    addresses(5);
    TFeldVarText* feld = varText();
    bind(feld);
    const QByteArray before = record(feld);
    TSerienNavigation* nav = frame->SerNav;
    EXPECT_EQ(nav->TBSerInsert->text(), QStringLiteral("Seriendruckfeld     "));
    EXPECT_EQ(nav->TBSerInsert->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(nav->PMFields->actions().size(), 2);
    EXPECT_TRUE(nav->TBSDEdit->isEnabled());
    EXPECT_EQ(nav->NESDRecNo->value(), 1);
    EXPECT_EQ(navEnabled(), (QList<bool>{false, false, true, true}));

    nav->TBSDNext->click();
    EXPECT_EQ(info.FilteredNo(), 1);
    EXPECT_EQ(nav->NESDRecNo->value(), 2);
    EXPECT_EQ(navEnabled(), (QList<bool>{true, true, true, true}));
    nav->TBSDLast->click();
    EXPECT_EQ(info.FilteredNo(), 4);
    EXPECT_EQ(nav->NESDRecNo->value(), 5);
    EXPECT_EQ(navEnabled(), (QList<bool>{true, true, false, false}));
    nav->TBSDPrev->click();
    nav->TBSDFirst->click();
    EXPECT_EQ(info.FilteredNo(), 0);
    EXPECT_EQ(navEnabled(), (QList<bool>{false, false, true, true}));

    // A typed number, Enter: the record, and the focus back in the editor.
    nav->NESDRecNo->setFocus();
    nav->NESDRecNo->selectAll();
    QTest::keyClicks(nav->NESDRecNo, QStringLiteral("3"));
    QTest::keyClick(nav->NESDRecNo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(info.FilteredNo(), 2);
    EXPECT_TRUE(edit()->hasFocus());
    // Numbers outside the records never reach the model.
    for (const auto& [asked, taken] : {std::pair{99, 4}, std::pair{-3, 0}, std::pair{5, 4}}) {
        nav->MoveTo(asked);
        EXPECT_EQ(info.FilteredNo(), taken) << asked;
        EXPECT_EQ(nav->NESDRecNo->value(), taken + 1) << asked;
    }

    // The view mode: values shown while the button is down.
    EXPECT_FALSE(nav->TBSDEditMode->isChecked());
    nav->TBSDEditMode->click();
    EXPECT_FALSE(info.EditMode());
    nav->TBSDEditMode->click();
    EXPECT_TRUE(info.EditMode());

    // The record editor: afterwards the records are shown anew.
    nav->TBSDEdit->click();
    EXPECT_EQ(dialogs.Opened, QStringList{QStringLiteral("DlgDQBearbeiten")});

    // Every move was reported as a new record to show, none as a change of the field.
    EXPECT_EQ(serChanges, 11);
    EXPECT_EQ(textChanges, 0);
    EXPECT_EQ(record(feld), before);
    savePicture(frame, QStringLiteral("vartext-frame-source.png"));
}

TEST_F(VarTextFrameTest, BarsAndEditorFollowRecordsAndSource)
{
    // Nothing passes the filter: the record bar is off, fields can still be inserted.
    addresses(5);
    info.Conditions[0] = TSDCondition{0, QString(), sdct_EQ, false, QStringLiteral("Niemand"), sdco_AND};
    info.SetUseFilter(true);
    ASSERT_EQ(info.FilteredCount(), 0);
    TFeldVarText* feld = varText();
    bind(feld);
    TSerienNavigation* nav = frame->SerNav;
    EXPECT_TRUE(nav->TBSerDruck1->isEnabled());
    EXPECT_FALSE(nav->TBSerDruck2->isEnabled());
    for (QWidget* control : std::initializer_list<QWidget*>{nav->TBSDFirst, nav->TBSDPrev, nav->TBSDNext, nav->TBSDLast,
                                                            nav->NESDRecNo, nav->TBSDEditMode})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(edit()->isEnabled());

    // The record editor only for an own data file.
    info.SetUseFilter(false);
    for (const auto& [type, editable] :
         {std::pair{sdft_Data, true}, std::pair{sdft_Text, false}, std::pair{sdft_Word, false}}) {
        info.FileType = type;
        frame->UpdateSeriendruck();
        EXPECT_EQ(nav->TBSDEdit->isEnabled(), editable) << int(type);
    }

    // No data row: the editor is off behind the red notice until the frame is filled again with rows.
    info.Reset();
    bind(feld);
    EXPECT_FALSE(nav->TBSerDruck1->isEnabled());
    EXPECT_FALSE(nav->TBSerDruck2->isEnabled());
    EXPECT_TRUE(edit()->NoSource());
    EXPECT_FALSE(edit()->isEnabled());
    savePicture(frame, QStringLiteral("vartext-frame-nosource.png"));
    addresses(2);
    frame->UpdateSeriendruck();
    EXPECT_TRUE(edit()->NoSource());
    EXPECT_TRUE(nav->TBSerDruck2->isEnabled());
    bind(feld);
    EXPECT_FALSE(edit()->NoSource());
    EXPECT_TRUE(edit()->isEnabled());
    EXPECT_EQ(textChanges, 0);
}

TEST_F(VarTextFrameTest, MixedSelectionsShowMixedAndAButtonAppliesToAll)
{
    addresses(5);
    TFeldVarText* feld = varText(QStringLiteral("Hallo Welt"));
    bind(feld);
    caretTo(edit(), 0, 5);
    frame->TBFett->click();
    EXPECT_EQ(attributes()->Bold(), bsTrue);
    EXPECT_GT(textChanges, 0);

    // Bold and plain: "Fett" mixed; a click makes all of it bold.
    key(edit(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(frame->TBFett->State(), 2);
    savePicture(frame->ToolBar1, QStringLiteral("vartext-toolbar-mixed.png"));
    frame->TBFett->click();
    EXPECT_EQ(frame->TBFett->State(), 1);
    key(edit(), Qt::Key_End);
    key(edit(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(attributes()->Bold(), bsTrue);
    EXPECT_EQ(frame->TBFett->State(), 1);
    frame->TBFett->click();
    EXPECT_EQ(attributes()->Bold(), bsFalse);

    // Underline: none is up, single is down.
    frame->TBUnterstr->click();
    EXPECT_EQ(attributes()->Underline(), mftuSingle);
    frame->TBUnterstr->click();
    EXPECT_EQ(attributes()->Underline(), mftuNone);

    // Hard block justification has no button: all four show mixed; a click picks one.
    feld->VarText()->GetPara(0)->SetJustification(btjustHard);
    bind(feld);
    key(edit(), Qt::Key_A, Qt::ControlModifier);
    for (TTriStateToolButton* button : {frame->TBLinks, frame->TBZentriert, frame->TBRechts, frame->TBBlock})
        EXPECT_EQ(button->State(), 2) << button->objectName().toStdString();
    frame->TBZentriert->click();
    EXPECT_EQ(edit()->RangeParaAttributes()->Justification(), btjustCenter);
    EXPECT_EQ(frame->TBZentriert->State(), 1);
    EXPECT_EQ(frame->TBLinks->State(), 0);
    // The group keeps one button down.
    frame->TBZentriert->click();
    EXPECT_EQ(frame->TBZentriert->State(), 1);
    EXPECT_EQ(feld->VarText()->GetPara(0)->Justification(), btjustCenter);
}

TEST_F(VarTextFrameTest, SizeBoxTakesTypedAndChosenSizesWithinSixToFortyEight)
{
    addresses(5);
    TFeldVarText* feld = varText(QStringLiteral("Hallo Welt"));
    bind(feld);
    caretTo(edit(), 0, 5);
    enterSize(QStringLiteral("20"));
    EXPECT_EQ(attributes()->FontSize(), 20.0f);
    EXPECT_TRUE(edit()->hasFocus());
    EXPECT_EQ(frame->CBSize->currentText(), QStringLiteral("20,0"));

    // Mixed sizes: an empty box; leaving it as it is sets 8.
    key(edit(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(frame->CBSize->currentText().isEmpty());
    frame->CBSize->lineEdit()->setFocus();
    QApplication::processEvents();
    edit()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(attributes()->FontSize(), 8.0f);

    struct TCase {
        const char* Typed;
        float Size;
    } const cases[] = {{"72", 48}, {"3", 6}, {"0", 6}, {"12,5", 12.5f}, {"1x4", 14}};
    for (const TCase& c : cases) {
        enterSize(QString::fromLatin1(c.Typed));
        EXPECT_EQ(attributes()->FontSize(), c.Size) << c.Typed;
    }
    // A size chosen from the list.
    frame->CBSize->lineEdit()->setFocus();
    frame->CBSize->setCurrentIndex(frame->CBSize->findText(QStringLiteral("36")));
    emit frame->CBSize->activated(frame->CBSize->currentIndex());
    EXPECT_EQ(attributes()->FontSize(), 36.0f);
    EXPECT_TRUE(frame->CBSize->lineEdit()->hasFocus());
}

TEST_F(VarTextFrameTest, AFieldChosenOnAVariableAsksToReplaceOrInsert)
{
    addresses(5);
    TFeldVarText* feld = varText(QStringLiteral("Hallo »Name«"));
    bind(feld);
    const QString start = shown(feld);
    ASSERT_EQ(start, QStringLiteral("Hallo «Name»"));
    caretTo(edit(), 6);
    ASSERT_NE(frame->VarPart(), nullptr);

    dialogs.Answers = {mrCancel};
    fieldItem(QStringLiteral("Ort"))->trigger();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].startsWith(QStringLiteral("Soll die ausgewählte Variable \"Ort\"")));
    EXPECT_TRUE(dialogs.Messages[0].contains(QStringLiteral("die markierte Variable \"Name\" ersetzen")));
    EXPECT_EQ(shown(feld), start);

    // "Einfügen" puts the new variable before the marked one.
    dialogs.Answers = {mrNo};
    fieldItem(QStringLiteral("Ort"))->trigger();
    edit()->FlushChange();
    EXPECT_EQ(shown(feld), QStringLiteral("Hallo «Ort»«Name»"));

    // "Ersetzen" renames the marked one.
    caretTo(edit(), 7);
    ASSERT_NE(frame->VarPart(), nullptr);
    dialogs.Answers = {mrYes};
    fieldItem(QStringLiteral("Ort"))->trigger();
    edit()->FlushChange();
    EXPECT_EQ(shown(feld), QStringLiteral("Hallo «Ort»«Ort»"));
    EXPECT_EQ(dialogs.Messages.size(), 3);

    // Away from a variable the field is inserted at the caret without a question.
    caretTo(edit(), 0);
    fieldItem(QStringLiteral("Name"))->trigger();
    edit()->FlushChange();
    EXPECT_EQ(shown(feld), QStringLiteral("«Name»Hallo «Ort»«Ort»"));
    EXPECT_EQ(dialogs.Messages.size(), 3);
    EXPECT_TRUE(edit()->hasFocus());
    EXPECT_GT(textChanges, 0);
}

TEST_F(VarTextFrameTest, AlignmentListAndHyphenWriteTheField)
{
    addresses(5);
    TFeldVarText* feld = varText(QStringLiteral("Silbentrennung"));
    bind(feld);
    EXPECT_EQ(frame->CBVertAusrichtung->count(), 3);
    EXPECT_EQ(frame->CBVertAusrichtung->currentText(), QStringLiteral("Oben"));
    frame->CBVertAusrichtung->setCurrentIndex(2);
    EXPECT_EQ(int(feld->AlignmentV()), 2);
    EXPECT_EQ(textChanges, 1);

    caretTo(edit(), 6);
    frame->TBTrennstelle->click();
    edit()->FlushChange();
    EXPECT_EQ(shown(feld), QStringLiteral("Silben¦trennung"));

    // A field shown with another alignment selects its entry.
    TFeldVarText* other = varText();
    other->SetAlignmentV(TStringAlignment(1));
    bind(other);
    EXPECT_EQ(frame->CBVertAusrichtung->currentText(), QStringLiteral("Mitte"));
    EXPECT_EQ(frame->VarPart(), nullptr);
}

} // namespace
