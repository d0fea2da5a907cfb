// Tests of the options file: line rules, typed values, encodings, binary values and control states.
#include "foundation/inifile.h"

#include "foundation/errors.h"

#include "tests/foundation/sandbox.h"
#include "tests/common/test_support.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLocale>
#include <QSplitter>
#include <QTabWidget>
#include <QWidget>

#include <unistd.h>

namespace {

// Exercises TMyMemIniFile, an options store that keeps sections and lines in memory. Loading
// parses bytes into lines, the Read calls convert a value or fall back to the caller's default,
// the Write calls change the lines, and the disk is touched only by UpdateFile. The plain tests
// load bytes or write values and look at the text that results; the IniFileTest fixture uses
// sandbox files and compares their bytes, with Utf16LE building the expected ones, mark included.
// For widgets the owner's object name gives the section and the control's own name the key.
QByteArray Utf16LE(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        // Low byte first: U+03A9 becomes A9 03. A character above U+FFFF arrives as two QChars,
        // which are written one after the other.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

TMyMemIniFile Loaded(const QByteArray& bytes)
{
    TMyMemIniFile ini{QString()};
    ini.LoadFromBytes(bytes);
    return ini;
}

TEST(IniFile, SectionsAndKeysIgnoreCaseBlanksAndComments)
{
    // The input mixes \r\n, \n and a lone \r as line ends. Orphan stands before the first section
    // and is dropped; [STATUS] is merged into [Status], which keeps its first spelling and its
    // place.
    TMyMemIniFile ini = Loaded("Orphan=1\r\n  [ Status ]  \n ; comment\n\n  Lineal  =  0  \rplain line\n"
                               "[Other]\nA=1=2\n[STATUS]\nMore=x");
    EXPECT_EQ(ini.ReadSections(), QStringList({"Status", "Other"}));
    EXPECT_EQ(ini.ReadSectionValues("status"), QStringList({"Lineal=0", "plain line", "More=x"}));
    // The default is true, so false shows that the stored 0 was found in spite of the other
    // spelling.
    EXPECT_FALSE(ini.ReadBool("status", "LINEAL", true));
    // Only the first equals sign splits key and value.
    EXPECT_EQ(ini.ReadString("Other", "A", ""), "1=2");
    EXPECT_EQ(ini.ReadString("Other", "B", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Missing", "A", "dflt"), "dflt");
    // The text comes out in a normal form: \r\n as line end, an empty line after each section,
    // comments and blanks gone. A line without an equals sign is kept.
    EXPECT_EQ(ini.Text(), "[Status]\r\nLineal=0\r\nplain line\r\nMore=x\r\n\r\n[Other]\r\nA=1=2\r\n\r\n");
}

TEST(IniFile, WritesReplaceInPlaceOrAppend)
{
    TMyMemIniFile ini = Loaded("[Status]\nLineal=0\nEntwurf=1\n[Main]\nX=1\n");
    // A replaced line stays where it was but takes the caller's spelling of the key, whereas the
    // section keeps its own. New keys go to the end of their section, new sections to the end of
    // the text.
    ini.WriteBool("status", "LINEAL", true);
    ini.WriteString("Status", "New", "v");
    ini.WriteInteger("Added", "N", -5);
    EXPECT_EQ(ini.Text(), "[Status]\r\nLINEAL=1\r\nEntwurf=1\r\nNew=v\r\n\r\n[Main]\r\nX=1\r\n\r\n"
                          "[Added]\r\nN=-5\r\n\r\n");
    EXPECT_TRUE(ini.SectionExists("added"));
    ini.EraseSection("MAIN");
    EXPECT_FALSE(ini.SectionExists("Main"));
    ini.WriteString("Empty", "K", "");
    EXPECT_EQ(ini.ReadString("Empty", "K", "x"), "");
}

TEST(IniFile, BadTypedValuesFallBackToTheDefault)
{
    TMyMemIniFile ini = Loaded("[T]\nhex=0x1F\nx=0x\ndollar=$FFFFFFFF\nbad=12a\nneg=-12\nbig=2147483648\n"
                               "f1=0,5\nf2=0.5\nf3=1E-5\nf4=1,2.3\nb=2\nd1=2024-03-01\nd2=01.03.2024\nd3=yesterday\n");
    struct IntCase {
        const char* key;
        int expected;
    };
    // Hex values are read as a 32-bit pattern, so $FFFFFFFF is -1, while the decimal 2147483648 is
    // one above the int range and gives the default 7. So do 0x without digits and 12a.
    for (const IntCase& c : {IntCase{"hex", 31}, IntCase{"x", 7}, IntCase{"dollar", -1}, IntCase{"bad", 7},
                             IntCase{"neg", -12}, IntCase{"big", 7}, IntCase{"none", 7}}) {
        EXPECT_EQ(ini.ReadInteger("T", c.key, 7), c.expected) << c.key;
    }
    // Comma and dot both serve as decimal sign, but a value with both, such as 1,2.3, is rejected
    // and gives the default.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("T", "f1", 9), 0.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("T", "f2", 9), 0.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("T", "f3", 9), 1e-5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("T", "f4", 9), 9);
    // A stored 2 counts as true, not just 1.
    EXPECT_TRUE(ini.ReadBool("T", "b", false));
    EXPECT_EQ(ini.ReadDate("T", "d1", QDate()), QDate(2024, 3, 1));
    EXPECT_EQ(ini.ReadDate("T", "d2", QDate()), QDate(2024, 3, 1));
    EXPECT_EQ(ini.ReadDate("T", "d3", QDate(1899, 12, 30)), QDate(1899, 12, 30));
}

TEST(IniFile, FloatsAndDatesFollowTheLocaleAndReadBack)
{
    // Holds the process-wide default locale, which is put back at the end; otherwise later tests
    // would go on with German number and date formats.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TMyMemIniFile ini{QString()};
    struct Case {
        double value;
        const char* text;
    };
    // At most 15 significant digits are written, so 123456789012345678 is rounded to
    // 1,23456789012346E17. Between 0.0001 and 1e-5 the form changes from plain digits to an
    // exponent.
    for (const Case& c :
         {Case{double(0.1f), "0,100000001490116"}, Case{10, "10"}, Case{-2.5, "-2,5"}, Case{1e-5, "1E-5"},
          Case{1e20, "1E20"}, Case{0.0001, "0,0001"}, Case{123456789012345678.0, "1,23456789012346E17"}}) {
        ini.WriteFloat("F", "v", c.value);
        EXPECT_EQ(ini.ReadString("F", "v", ""), QString::fromUtf8(c.text));
    }
    ini.WriteFloat("F", "step", double(0.1f));
    // A float needs nine significant digits to read back exactly, so the 15 written ones give 0.1f
    // again after the cast.
    EXPECT_EQ(float(ini.ReadFloat("F", "step", 0)), 0.1f);
    ini.WriteDate("F", "d", QDate(2026, 12, 13));
    EXPECT_EQ(ini.ReadString("F", "d", ""), "13.12.2026");
    EXPECT_EQ(ini.ReadDate("F", "d", QDate()), QDate(2026, 12, 13));
    QLocale::setDefault(old);
}

TEST(IniFile, BinaryValuesAreWrittenAsHexPairs)
{
    TMyMemIniFile ini{QString()};
    const uint8_t two[2] = {0x01, 0xAB};
    ini.WriteData("B", "two", two, 2);
    EXPECT_EQ(ini.ReadString("B", "two", ""), "01AB");
    EXPECT_EQ(ini.GetDataSize("B", "two"), 2);
    ini.WriteString("B", "three", "ABC");
    // Two digits make one byte: of the three digits in ABC the odd last one is not counted.
    EXPECT_EQ(ini.GetDataSize("B", "three"), 1);
    EXPECT_EQ(ini.GetDataSize("B", "missing"), 0);
    uint8_t buffer[4] = {9, 9, 9, 9};
    // The size asked for must match the stored one. Four bytes against two fails and leaves the
    // buffer as it was.
    EXPECT_FALSE(ini.ReadData("B", "two", buffer, 4));
    EXPECT_EQ(buffer[0], 9);
    EXPECT_TRUE(ini.ReadData("B", "two", buffer, 2));
    EXPECT_EQ(buffer[1], 0xAB);
    ini.WriteString("B", "junk", "0Z");
    // The size of one byte fits here, but Z is not a hex digit, so the read still fails.
    EXPECT_FALSE(ini.ReadData("B", "junk", buffer, 1));

    ini.WriteListAsIntegers("B", "list", {7, -1});
    // The count comes first, then the numbers, each as four bytes with the low one first: 2, 7 and
    // -1 give 02000000, 07000000 and FFFFFFFF.
    EXPECT_EQ(ini.ReadString("B", "list", ""), "0200000007000000FFFFFFFF");
    // The 42 must not survive: reading replaces the list, and a missing key leaves it empty
    // instead of keeping old entries.
    QList<int32_t> list{42};
    ini.ReadListAsIntegers("B", "list", list);
    EXPECT_EQ(list, (QList<int32_t>{7, -1}));
    ini.WriteString("B", "short", "05000000010000000200000003"); // claims 5, holds 2 whole words
    // The stored count is limited by the data that is there, and the loose byte 03 at the end is
    // ignored.
    ini.ReadListAsIntegers("B", "short", list);
    EXPECT_EQ(list, (QList<int32_t>{1, 2}));
    ini.ReadListAsIntegers("B", "missing", list);
    EXPECT_TRUE(list.isEmpty());
}

TEST(IniFile, FontKeys)
{
    TMyMemIniFile ini = Loaded("[Font]\nName=Liberation Sans\nStyle=5\n");
    TIniFont font;
    // The section has no Size, so the last argument supplies it; the missing Color becomes 0.
    ini.ReadFont("Font", font, 12);
    EXPECT_EQ(font.Name, "Liberation Sans");
    EXPECT_EQ(font.Size, 12);
    EXPECT_EQ(font.Style, 5);
    EXPECT_EQ(font.Color, 0u);
    font.Color = 0x80000005; // a system colour
    ini.WriteFont("Font2", font);
    // The colour is stored as a signed number: 0x80000005 less 2^32 is -2147483643. Reading turns
    // it back into the same unsigned value.
    EXPECT_EQ(ini.ReadSectionValues("Font2"),
              QStringList({"Name=Liberation Sans", "Size=12", "Style=5", "Color=-2147483643"}));
    TIniFont back;
    ini.ReadFont("Font2", back, 0);
    EXPECT_EQ(back.Color, 0x80000005u);
    // A missing section overwrites the font with defaults, so the name read before does not
    // linger.
    ini.ReadFont("None", back, 9);
    EXPECT_EQ(back.Name, "Arial");
}

// List view without a window. WriteListView and ReadListView reach a view through the
// TListViewColumns interface, where StateOwnerName gives the section and StateName the key.
// Columns is open so that the tests can check what was set.
class FakeListView : public TListViewColumns {
public:
    struct Column {
        int width, maxWidth;
    };
    explicit FakeListView(QList<Column> columns) : Columns(std::move(columns)) {}
    QString StateOwnerName() const override { return "FrmBrowser"; }
    QString StateName() const override { return "LvFiles"; }
    int ColumnCount() const override { return int(Columns.size()); }
    int ColumnWidth(int i) const override { return Columns[i].width; }
    void SetColumnWidth(int i, int w) override { Columns[i].width = w; }
    int ColumnMaxWidth(int i) const override { return Columns[i].maxWidth; }
    void SetColumnMaxWidth(int i, int w) override { Columns[i].maxWidth = w; }
    QList<Column> Columns;
};

TEST(IniFile, ListViewColumnsAndSortState)
{
    TMyMemIniFile ini{QString()};
    FakeListView view({{100, 0}, {0, 80}, {60, 0}});
    ini.WriteListView(view, -1, false);
    // Count 3, then 100, -80 and 60, low byte first. A column of width 0 is stored as its negated
    // maximum width, so that 80 is not lost: -80 is B0FFFFFF. With sort column -1 no sort value
    // follows.
    EXPECT_EQ(ini.ReadString("FrmBrowser", "LvFiles", ""), "0300000064000000B0FFFFFF3C000000");

    FakeListView read({{1, 0}, {1, 0}, {1, 0}});
    // Start values that differ from the expected ones, to show that reading resets both when no
    // sort state is stored.
    int sortCol = 5;
    bool sortInv = true;
    ini.ReadListView(read, sortCol, sortInv);
    EXPECT_EQ(read.Columns[0].width, 100);
    EXPECT_EQ(read.Columns[1].width, 0);
    EXPECT_EQ(read.Columns[1].maxWidth, 80);
    EXPECT_EQ(read.Columns[2].width, 60);
    EXPECT_EQ(sortCol, -1);
    EXPECT_FALSE(sortInv);

    ini.WriteListView(view, 2, true);
    FakeListView two({{1, 0}, {1, 0}}); // fewer columns than stored: the rest is skipped, the sort column too big
    ini.ReadListView(two, sortCol, sortInv);
    EXPECT_EQ(two.Columns[1].maxWidth, 80);
    // Column 2 does not exist in a view of two, so sorting falls back to column 0, unlike a
    // missing sort value, which gives -1. The stored direction is kept.
    EXPECT_EQ(sortCol, 0);
    EXPECT_TRUE(sortInv);

    ini.WriteString("FrmBrowser", "LvFiles", "09000000"); // claims nine columns, holds none
    ini.ReadListView(two, sortCol, sortInv);
    EXPECT_EQ(sortCol, -1);
}

class IniFileTest : public SandboxTest {};

TEST_F(IniFileTest, EncodingsAreKeptByteForByte)
{
    // UpdateFile writes the whole text in its normal form, so the sample must already have that
    // form, with \r\n and the empty line at the end, or the byte comparison would fail.
    const QString text = QString::fromUtf8("[Main]\r\nLayoutPath=C:\\Karten\\Grüße\\\r\n\r\n");
    struct Case {
        const char* name;
        QByteArray bytes;
        TIniEncoding encoding;
    };
    QByteArray utf16be("\xFE\xFF", 2);
    for (QChar c : text) {
        utf16be.append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() & 0xFF));
    }
    // The Ansi literal is broken off after \xDF because a hex escape takes in the hex digits that
    // follow it, and the e of Grüße is one.
    for (const Case& c :
         {Case{"utf8", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), TIniEncoding::Utf8},
          Case{"utf16le", Utf16LE(text), TIniEncoding::Utf16LE}, Case{"utf16be", utf16be, TIniEncoding::Utf16BE},
          Case{"ansi",
               QByteArray("[Main]\r\nLayoutPath=C:\\Karten\\Gr\xFC\xDF"
                          "e\\\r\n\r\n"),
               TIniEncoding::Ansi}}) {
        const QString file = Path(QString::fromLatin1(c.name) + ".opt");
        WriteFile(file, c.bytes);
        TMyMemIniFile ini(file);
        EXPECT_EQ(ini.Encoding(), c.encoding) << c.name;
        EXPECT_EQ(ini.ReadString("Main", "LayoutPath", ""), QString::fromUtf8("C:\\Karten\\Grüße\\")) << c.name;
        ASSERT_NO_THROW(ini.UpdateFile());
        EXPECT_EQ(ReadFile(file), c.bytes) << c.name;
    }
}

TEST_F(IniFileTest, NewAndEmptyFilesAreWrittenAsUtf16WithMark)
{
    // Neither a missing file nor one of zero bytes has an encoding to keep, so both cases lead to
    // the same default.
    for (const char* name : {"new.opt", "empty.opt"}) {
        const QString file = Path(name);
        if (QByteArray(name) == "empty.opt")
            WriteFile(file, QByteArray());
        TMyMemIniFile ini(file);
        ini.WriteString("History", "1", QString::fromUtf8("/home/a/Привет.fwl"));
        ASSERT_NO_THROW(ini.UpdateFile());
        EXPECT_EQ(ReadFile(file), Utf16LE(QString::fromUtf8("[History]\r\n1=/home/a/Привет.fwl\r\n\r\n"))) << name;
        EXPECT_EQ(TMyMemIniFile(file).ReadString("History", "1", ""), QString::fromUtf8("/home/a/Привет.fwl"));
    }
}

TEST_F(IniFileTest, AnAnsiFileGoesOverToUtf16RatherThanLoseAName)
{
    const QString file = Path("ansi.opt");
    WriteFile(file, "[Main]\r\nA=1\r\n");
    TMyMemIniFile ini(file);
    // The capital omega has no place in the file's one-byte encoding, so the whole file changes
    // over instead of storing a substitute character.
    ini.WriteString("Main", "B", QString::fromUtf8("Ωmega"));
    ASSERT_NO_THROW(ini.UpdateFile());
    EXPECT_TRUE(ReadFile(file).startsWith("\xFF\xFE"));
    EXPECT_EQ(TMyMemIniFile(file).ReadString("Main", "B", ""), QString::fromUtf8("Ωmega"));
}

TEST_F(IniFileTest, UnreadableFilesGiveAnEmptyStoreAndFlushesReplaceTheFileWhole)
{
    MakeFolder("dir.opt");
    // A folder in place of the file makes reading fail quietly, and only the later UpdateFile
    // throws. Callers therefore have to expect the error on saving, not on opening.
    TMyMemIniFile folder(Path("dir.opt"));
    EXPECT_TRUE(folder.ReadSections().isEmpty());
    EXPECT_THROW(folder.UpdateFile(), EWriteError);

    // The flush writes a new file and renames it over the old one: a second link to the old file still sees the
    // old content whole, so the old file is never truncated in place.
    const QString file = Path("keep.opt");
    WriteFile(file, "[A]\r\nx=1\r\n");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(Path("keep.link")).constData()), 0);
    TMyMemIniFile ini(file);
    ini.WriteString("A", "x", "2");
    ASSERT_NO_THROW(ini.UpdateFile());
    EXPECT_EQ(ReadFile(Path("keep.link")), "[A]\r\nx=1\r\n");
    // The text now ends with an empty line that the old file did not have: the store is written
    // out anew, not patched.
    EXPECT_EQ(ReadFile(file), "[A]\r\nx=2\r\n\r\n");

    // Binary junk loads without complaint.
    WriteFile(Path("junk.opt"), QByteArray("\x00\x01[\x02=\xFF\xFE", 8));
    TMyMemIniFile junk(Path("junk.opt"));
    EXPECT_EQ(junk.ReadInteger("x", "y", 3), 3);
}

TEST_F(IniFileTest, WideStringFileConstructor)
{
    const QString file = Path("wide.opt");
    WriteFile(file, Utf16LE("[S]\r\nk=v\r\n") + "\x41"); // an odd last byte is ignored
    auto ini = TMyMemIniFile::CreateFromWideStringFile(file);
    EXPECT_EQ(ini->ReadString("S", "k", ""), "v");
    EXPECT_EQ(ini->FileName(), file);
    // This way of loading reads the marked UTF-16 text but does not record its encoding.
    EXPECT_EQ(ini->Encoding(), TIniEncoding::None);
    // A missing file still gives a usable, empty store rather than a null pointer or an exception.
    auto missing = TMyMemIniFile::CreateFromWideStringFile(Path("none.opt"));
    EXPECT_TRUE(missing->ReadSections().isEmpty());
}

TEST(IniFileControls, FormStateAndControls)
{
    TMyMemIniFile ini{QString()};
    QWidget form;
    form.setObjectName("FrmMain");
    form.setGeometry(100, 80, 400, 300);
    ini.WriteFormState(&form);
    EXPECT_EQ(ini.ReadSectionValues("FrmMain"),
              QStringList({"WinState=0", "WinLeft=100", "WinTop=80", "WinHeight=300", "WinWidth=400"}));

    QWidget other;
    other.setObjectName("FrmMain");
    other.resize(50, 50);
    // The second widget has the same object name and so reads the section written by the first.
    ini.WriteInteger("FrmMain", "WinState", 1); // minimised comes back normal
    ini.ReadFormState(&other);
    EXPECT_EQ(other.geometry(), QRect(100, 80, 400, 300));
    EXPECT_EQ(other.windowState(), Qt::WindowNoState);

    ini.WriteInteger("FrmMain", "WinLeft", -8); // centred, the stored size ignored
    QWidget centred;
    centred.setObjectName("FrmMain");
    centred.resize(50, 40);
    ini.ReadFormState(&centred);
    EXPECT_EQ(centred.size(), QSize(50, 40));

    QWidget owner;
    owner.setObjectName("DlgOptions");
    auto* box = new QCheckBox(&owner);
    box->setObjectName("CbBackup");
    auto* combo = new QComboBox(&owner);
    combo->setObjectName("CoKind");
    combo->addItems({"Alpha", "Beta"});
    auto* pages = new QTabWidget(&owner);
    pages->setObjectName("PcPages");
    for (int i = 0; i < 3; ++i)
        pages->addTab(new QWidget, QString::number(i));
    auto* frame = new QWidget(&owner);
    frame->setObjectName("FraInner");
    // The property makes this frame the owner for the controls inside it, so CbInner is stored
    // under FraInner and not under DlgOptions, the outermost widget.
    frame->setProperty("stateOwner", true);
    auto* inner = new QCheckBox(frame);
    inner->setObjectName("CbInner");

    box->setChecked(true);
    ini.WriteCheckBox(box);
    ini.WriteCheckBox(inner);
    EXPECT_EQ(ini.ReadString("DlgOptions", "CbBackup", ""), "1");
    EXPECT_EQ(ini.ReadString("FraInner", "CbInner", ""), "0");
    box->setChecked(false);
    // The box and the default are both off here, so a checked box can only come from the stored 1.
    ini.ReadCheckBox(box, false);
    EXPECT_TRUE(box->isChecked());

    ini.WriteString("DlgOptions", "CoKind", "gamma");
    // The default Beta stands in for a missing value only; a stored text that the list lacks does
    // not bring it back.
    ini.ReadComboBox(combo, "Beta");
    EXPECT_EQ(combo->currentIndex(), -1); // a list-only box without the text selects nothing
    ini.WriteString("DlgOptions", "CoKind", "beta");
    ini.ReadComboBox(combo, "");
    // The stored beta finds the entry Beta, as case is ignored.
    EXPECT_EQ(combo->currentIndex(), 1);
    combo->setEditable(true);
    ini.WriteString("DlgOptions", "CoKind", "free text");
    ini.ReadComboBox(combo, "");
    EXPECT_EQ(combo->currentText(), "free text");

    ini.WriteInteger("DlgOptions", "PcPages", 7);
    // Page 7 lies beyond the three pages, 0 to 2, so the default page 1 is taken; the valid 2
    // below is used as stored.
    ini.ReadPageControl(pages, 1);
    EXPECT_EQ(pages->currentIndex(), 1);
    ini.WriteInteger("DlgOptions", "PcPages", 2);
    ini.ReadPageControl(pages, 1);
    EXPECT_EQ(pages->currentIndex(), 2);

    uint8_t states[9] = {1, 0, 1, 0, 1, 0, 1, 0, 1};
    ini.WriteCheckBoxes(box, states, "");
    uint8_t back[9] = {};
    // The array starts as zeros, so the 1 in its last place must come from the store. Nothing was
    // written under Other, hence the false below.
    EXPECT_TRUE(ini.ReadCheckBoxes(box, back, ""));
    EXPECT_EQ(back[8], 1);
    EXPECT_FALSE(ini.ReadCheckBoxes(box, back, "Other"));
}

TEST(IniFileControls, SplitterShareInPercent)
{
    TMyMemIniFile ini{QString()};
    QWidget owner;
    owner.setObjectName("FrmMain");
    auto* splitter = new QSplitter(Qt::Horizontal, &owner);
    splitter->setObjectName("SplLeft");
    splitter->addWidget(new QWidget);
    splitter->addWidget(new QWidget);
    // Without a handle the two parts fill the whole 400 pixels, so 100 of 400 is exactly 25
    // percent.
    splitter->setHandleWidth(0);
    splitter->resize(400, 100);
    splitter->setSizes({100, 300});
    ini.WriteSplitter(splitter);
    EXPECT_EQ(ini.ReadInteger("FrmMain", "SplLeft", 0), 25);
    ini.WriteInteger("FrmMain", "SplLeft", 50);
    // The stored 50 percent wins over the default of 10 and is taken from the current width: half
    // of 400 is 200.
    ini.ReadSplitter(splitter, 10);
    EXPECT_EQ(splitter->sizes().first(), 200);
}

} // namespace
