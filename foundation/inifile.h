// The options file: an INI store kept in memory, loaded and written back in the encoding its byte order mark names.
#pragma once

#include "platform/wintypes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;
class QAbstractButton;
class QComboBox;
class QTabBar;
class QAbstractSlider;
class QTabWidget;
class QSplitter;

// The encoding a file was read in and is written back in.
enum class TIniEncoding { None, Ansi, Utf8, Utf16LE, Utf16BE };

// A font as the options file keeps it: four keys of one section.
struct TIniFont {
    QString Name = QStringLiteral("Arial");
    int Size = 0;
    int Style = 0;    // bit 0 bold, 1 italic, 2 underlined, 3 struck out
    TColor Color = 0; // platform colour value or system colour code
};

// What the options file needs of a list view to keep its columns; the program's list view implements it.
class TListViewColumns {
public:
    virtual ~TListViewColumns() = default;
    virtual QString StateOwnerName() const = 0; // the section: the list view's owner
    virtual QString StateName() const = 0;      // the key: the list view itself
    virtual int ColumnCount() const = 0;
    virtual int ColumnWidth(int Index) const = 0;
    virtual void SetColumnWidth(int Index, int Width) = 0;
    virtual int ColumnMaxWidth(int Index) const = 0;
    virtual void SetColumnMaxWidth(int Index, int Width) = 0;
};

// The section a control's state goes to: its owner, that is the nearest enclosing window, or a frame that marks
// itself as owner with the dynamic property "stateOwner" = true.
QString StateOwnerName(const QWidget* Control);

class TMyMemIniFile {
public:
    // Loads the file when it exists. A missing, unreadable or malformed file gives an empty store; nothing raises.
    explicit TMyMemIniFile(const QString& FileName);
    // Reads the file as UTF-16 text (first two bytes skipped) and attaches the name without loading again.
    static std::unique_ptr<TMyMemIniFile> CreateFromWideStringFile(const QString& FileName);

    QString FileName() const { return FFileName; }
    TIniEncoding Encoding() const { return FEncoding; }

    // The file's bytes: mark, encoding and line rules as on load.
    void LoadFromBytes(const QByteArray& Bytes);
    void SetText(const QString& Text);
    QString Text() const;
    QByteArray SaveToBytes() const;
    // Writes the whole store to the attached file, replacing it only once the new file is complete. Raises
    // EFCreateError when the file cannot be created and EWriteError when writing fails; the old file then stays.
    void UpdateFile();

    // Store operations
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const;
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;
    double ReadFloat(const QString& Section, const QString& Ident, double Default) const;
    QDate ReadDate(const QString& Section, const QString& Ident, const QDate& Default) const;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    void WriteBool(const QString& Section, const QString& Ident, bool Value);
    void WriteFloat(const QString& Section, const QString& Ident, double Value);
    void WriteDate(const QString& Section, const QString& Ident, const QDate& Value);
    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;
    QStringList ReadSectionValues(const QString& Section) const;
    QStringList ReadSections() const;
    void EraseSection(const QString& Section);

    // Binary values: every byte as two upper-case hexadecimal digits.
    int GetDataSize(const QString& Section, const QString& Ident) const;
    bool ReadData(const QString& Section, const QString& Ident, void* Buffer, int BufSize) const;
    void WriteData(const QString& Section, const QString& Ident, const void* Buffer, int BufSize);
    bool ReadBoolean(const QString& Section, const QString& Ident, bool Default) const
    {
        return ReadBool(Section, Ident, Default);
    }
    void WriteBoolean(const QString& Section, const QString& Ident, bool Value) { WriteBool(Section, Ident, Value); }

    void ReadFont(const QString& Section, TIniFont& Font, int DefaultSize) const;
    void WriteFont(const QString& Section, const TIniFont& Font);
    void ReadListAsIntegers(const QString& Section, const QString& Ident, QList<int32_t>& List) const;
    void WriteListAsIntegers(const QString& Section, const QString& Ident, const QList<int32_t>& List);

    void ReadListView(TListViewColumns& ListView, int& SortCol, bool& SortInv) const;
    void ReadListView(TListViewColumns& ListView) const;
    void WriteListView(const TListViewColumns& ListView, int SortCol, bool SortInv);

    // Window placement of a top-level form, in the section named like the form.
    void ReadFormState(QWidget* Form) const;
    void WriteFormState(const QWidget* Form);

    // Control states: section = the control's owner, key = the control's name.
    bool ReadCheckBoxes(const QWidget* Component, uint8_t (&Data)[9], const QString& Ident) const;
    void WriteCheckBoxes(const QWidget* Component, const uint8_t (&Data)[9], const QString& Ident);
    // Any widget with a Boolean property "Collapsed".
    void ReadCategoryPanel(QWidget* Panel, bool Default) const;
    void WriteCategoryPanel(const QWidget* Panel);
    void ReadCheckBox(QAbstractButton* CheckBox, bool Default) const;
    void WriteCheckBox(const QAbstractButton* CheckBox);
    void ReadRadioButton(QAbstractButton* RadioButton, bool Default) const;
    void WriteRadioButton(const QAbstractButton* RadioButton);
    void ReadComboBox(QComboBox* ComboBox, const QString& Default) const;
    void WriteComboBox(const QComboBox* ComboBox);
    // Any widget with an integer property "ItemIndex".
    void ReadRadioGroup(QWidget* RadioGroup, int Default) const;
    void WriteRadioGroup(const QWidget* RadioGroup);
    void ReadTabControl(QTabBar* TabControl, int Default) const;
    void WriteTabControl(const QTabBar* TabControl);
    void ReadTrackBar(QAbstractSlider* TrackBar, int Default) const;
    void WriteTrackBar(const QAbstractSlider* TrackBar);
    void ReadPageControl(QTabWidget* PageControl, int Default) const;
    void WritePageControl(const QTabWidget* PageControl);
    // The share of the splitter's first pane in percent of the whole.
    void ReadSplitter(QSplitter* Splitter, int Default) const;
    void WriteSplitter(const QSplitter* Splitter);

private:
    struct TSection {
        QString Name;
        QStringList Lines;
    };

    const TSection* FindSection(const QString& Section) const;
    TSection& SectionFor(const QString& Section);
    // Index of the line whose key is Ident (case ignored); -1 when none.
    static qsizetype IndexOfName(const QStringList& Lines, const QString& Ident);
    bool ReadBinary(const QString& Section, const QString& Ident, QByteArray& Data) const;
    void WriteBinary(const QString& Section, const QString& Ident, const QByteArray& Data);

    QString FFileName;
    TIniEncoding FEncoding = TIniEncoding::None;
    QList<TSection> FSections;
};

// Typed value forms, shared with other stored texts.
bool IniTextToInt(const QString& Text, int& Value);
// Either decimal separator; no thousands separators.
bool IniTextToFloat(const QString& Text, double& Value);
QString IniFloatToText(double Value);
