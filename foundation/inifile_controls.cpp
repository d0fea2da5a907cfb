// The options file's helpers for window placement and control states.
#include "foundation/inifile.h"

#include "foundation/basics.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

// The search begins at the parent, so a control that is itself a window or a state owner is still
// filed under the one around it. The nearest match wins, and its object name is returned even when
// it is empty. A null control, or one without such an ancestor, gives an empty string.
QString StateOwnerName(const QWidget* Control)
{
    for (const QWidget* w = Control ? Control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (w->isWindow() || w->property("stateOwner").toBool())
            return w->objectName();
    return QString();
}

namespace {

// The read and write methods for single controls take their section from here, so a value is
// looked up where it was stored. Moving a control to another owner therefore changes where its
// state is found.
QString Section(const QWidget* control)
{
    return StateOwnerName(control);
}

} // namespace

// A form is its own section, named after the form itself, while controls are filed under their
// owner. Missing sizes fall back to the form's current ones.
void TMyMemIniFile::ReadFormState(QWidget* Form) const
{
    const QString section = Form->objectName();
    const int state = ReadInteger(section, QStringLiteral("WinState"), 0);
    // The default of -1 marks a position that was not stored. The test below treats a negative
    // coordinate from the file the same way, so either one leads to centring.
    const int left = ReadInteger(section, QStringLiteral("WinLeft"), -1);
    const int top = ReadInteger(section, QStringLiteral("WinTop"), -1);
    const int height = ReadInteger(section, QStringLiteral("WinHeight"), Form->height());
    const int width = ReadInteger(section, QStringLiteral("WinWidth"), Form->width());
    if (left < 0 || top < 0) {
        // Centred on the desktop; the stored size and state are not used.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect desk = screen->availableGeometry();
            // Adding the desktop's origin keeps the form centred where the available area does not
            // start at 0. With an area 1920 wide starting at 0 and a form 800 wide, the left edge
            // is 560.
            Form->move(desk.x() + (desk.width() - Form->width()) / 2, desk.y() + (desk.height() - Form->height()) / 2);
        }
        return;
    }
    // The geometry is set before the window state, so that a maximised form has the stored
    // rectangle to return to.
    Form->setGeometry(left, top, width, height);
    // A form closed while minimised comes back in normal state.
    Form->setWindowState(state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
}

void TMyMemIniFile::WriteFormState(const QWidget* Form)
{
    const QString section = Form->objectName();
    const Qt::WindowStates states = Form->windowState();
    // Window states are flags and can be set together, so minimised is tested first. The stored 1
    // is read back as normal and 2 as maximised.
    const int state = states & Qt::WindowMinimized ? 1 : (states & Qt::WindowMaximized ? 2 : 0);
    // A maximised window's geometry() is the full-screen one, so the normal geometry is stored
    // where there is a valid one. An embedded form has none and gives its plain geometry.
    const QRect normal =
        Form->isWindow() && Form->normalGeometry().isValid() ? Form->normalGeometry() : Form->geometry();
    const TRect r = TRect::fromQRect(normal);
    WriteInteger(section, QStringLiteral("WinState"), state);
    WriteInteger(section, QStringLiteral("WinLeft"), r.Left);
    WriteInteger(section, QStringLiteral("WinTop"), r.Top);
    WriteInteger(section, QStringLiteral("WinHeight"), r.Bottom - r.Top);
    WriteInteger(section, QStringLiteral("WinWidth"), r.Right - r.Left);
}

// The array reference makes the compiler insist on exactly nine bytes. Ident replaces the object
// name as key, so reading and writing must pass the same one.
bool TMyMemIniFile::ReadCheckBoxes(const QWidget* Component, uint8_t (&Data)[9], const QString& Ident) const
{
    const QString key = Ident.isEmpty() ? Component->objectName() : Ident;
    return ReadData(Section(Component), key, Data, 9);
}

void TMyMemIniFile::WriteCheckBoxes(const QWidget* Component, const uint8_t (&Data)[9], const QString& Ident)
{
    const QString key = Ident.isEmpty() ? Component->objectName() : Ident;
    WriteData(Section(Component), key, Data, 9);
}

void TMyMemIniFile::ReadCategoryPanel(QWidget* Panel, bool Default) const
{
    Panel->setProperty("Collapsed", ReadBool(Section(Panel), Panel->objectName(), Default));
}

// A panel whose property was not set yields an invalid variant, which is stored as false.
void TMyMemIniFile::WriteCategoryPanel(const QWidget* Panel)
{
    WriteBool(Section(Panel), Panel->objectName(), Panel->property("Collapsed").toBool());
}

void TMyMemIniFile::ReadCheckBox(QAbstractButton* CheckBox, bool Default) const
{
    CheckBox->setChecked(ReadBool(Section(CheckBox), CheckBox->objectName(), Default));
}

void TMyMemIniFile::WriteCheckBox(const QAbstractButton* CheckBox)
{
    WriteBool(Section(CheckBox), CheckBox->objectName(), CheckBox->isChecked());
}

// Each button is stored as a flag of its own. In an exclusive group, checking one unchecks its
// siblings, while setting the checked one to false has no effect, so the button stored as true
// decides.
void TMyMemIniFile::ReadRadioButton(QAbstractButton* RadioButton, bool Default) const
{
    ReadCheckBox(RadioButton, Default);
}

void TMyMemIniFile::WriteRadioButton(const QAbstractButton* RadioButton)
{
    WriteCheckBox(RadioButton);
}

void TMyMemIniFile::ReadComboBox(QComboBox* ComboBox, const QString& Default) const
{
    const QString value = ReadString(Section(ComboBox), ComboBox->objectName(), Default);
    // The text is stored, not the index, so reordered items still match. The fixed-string search
    // ignores case. A text not in the list gives -1, which leaves nothing selected.
    if (ComboBox->isEditable())
        ComboBox->setEditText(value);
    else
        ComboBox->setCurrentIndex(ComboBox->findText(value, Qt::MatchFixedString));
}

void TMyMemIniFile::WriteComboBox(const QComboBox* ComboBox)
{
    WriteString(Section(ComboBox), ComboBox->objectName(), ComboBox->currentText());
}

void TMyMemIniFile::ReadRadioGroup(QWidget* RadioGroup, int Default) const
{
    RadioGroup->setProperty("ItemIndex", ReadInteger(Section(RadioGroup), RadioGroup->objectName(), Default));
}

void TMyMemIniFile::WriteRadioGroup(const QWidget* RadioGroup)
{
    WriteInteger(Section(RadioGroup), RadioGroup->objectName(), RadioGroup->property("ItemIndex").toInt());
}

void TMyMemIniFile::ReadTabControl(QTabBar* TabControl, int Default) const
{
    TabControl->setCurrentIndex(ReadInteger(Section(TabControl), TabControl->objectName(), Default));
}

void TMyMemIniFile::WriteTabControl(const QTabBar* TabControl)
{
    WriteInteger(Section(TabControl), TabControl->objectName(), TabControl->currentIndex());
}

void TMyMemIniFile::ReadTrackBar(QAbstractSlider* TrackBar, int Default) const
{
    // The slider clamps the value to its range, so minimum and maximum must be set before this
    // call.
    TrackBar->setValue(ReadInteger(Section(TrackBar), TrackBar->objectName(), Default));
}

void TMyMemIniFile::WriteTrackBar(const QAbstractSlider* TrackBar)
{
    WriteInteger(Section(TrackBar), TrackBar->objectName(), TrackBar->value());
}

void TMyMemIniFile::ReadPageControl(QTabWidget* PageControl, int Default) const
{
    const int index = ReadInteger(Section(PageControl), PageControl->objectName(), Default);
    // An index from a time with more pages is replaced by the default: with three pages, 5 is
    // refused and 2 accepted.
    PageControl->setCurrentIndex(index >= 0 && index < PageControl->count() ? index : Default);
}

void TMyMemIniFile::WritePageControl(const QTabWidget* PageControl)
{
    WriteInteger(Section(PageControl), PageControl->objectName(), PageControl->currentIndex());
}

namespace {

// This is the whole widget's extent, handles included. Reading and writing must share it, or the
// percentage would shift from one session to the next.
int SplitterExtent(const QSplitter* splitter)
{
    return splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
}

} // namespace

void TMyMemIniFile::ReadSplitter(QSplitter* Splitter, int Default) const
{
    QList<int> sizes = Splitter->sizes();
    const int total = SplitterExtent(Splitter);
    if (sizes.size() < 2 || total <= 0)
        return;
    const int percent = ReadInteger(Section(Splitter), Splitter->objectName(), Default);
    // With 30 percent of an extent of 400 the first pane gets 120. Panes of 200 and 196 then
    // become 120 and 276.
    const int first = RoundInt(double(percent) * total / 100.0);
    // The second pane gives or takes what the first one changes.
    sizes[1] = std::max(0, sizes[1] + sizes[0] - first);
    // This comes after the second pane's new size, which is worked out from the old first size.
    sizes[0] = first;
    Splitter->setSizes(sizes);
}

void TMyMemIniFile::WriteSplitter(const QSplitter* Splitter)
{
    const QList<int> sizes = Splitter->sizes();
    const int total = SplitterExtent(Splitter);
    if (sizes.isEmpty() || total <= 0)
        return;
    // Only a whole percentage is kept, so on a wide splitter the restored pane can be a few pixels
    // off. A first pane of 120 in 400 is stored as 30.
    WriteInteger(Section(Splitter), Splitter->objectName(), RoundInt(double(sizes.first()) * 100.0 / total));
}
