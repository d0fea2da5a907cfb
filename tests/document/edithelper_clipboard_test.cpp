// The clipboard copy of fields: format, progress, the records and their framing, groups with their members, the
// old content kept after a failure, and damaged clipboard bytes read back safely.
#include "tests/document/layer_fixtures.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/editing/editservices.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/fieldbase/feldtextbasis.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "drawing/images/extclipboard.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace doctest;

namespace {

// A text field as the concrete text class frames it.
class ClipTextFeld : public TFeldTextBasis {
public:
    // The type is set here since the base constructor receives only area, preview and position.
    ClipTextFeld(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
        : TFeldTextBasis(Bereich, Preview, PosX, PosY)
    {
        SetFeldType(ftText);
    }
    // Writes True and the stream ID ahead of the base data. readFields takes exactly these two off
    // again before it calls _Read, so both sides have to agree on their order.
    void _Write(TWriter& Writer) override
    {
        Writer.WriteBoolean(true);
        Writer.WriteInteger(int32_t(FeldStreamID(ftText)));
        TFeldTextBasis::_Write(Writer);
    }
};

// An area field that only claims to be special, which sends the copy to the format passed in.
class SpecialFeld : public TFeldFlaeche {
public:
    using TFeldFlaeche::TFeldFlaeche;
    bool IsSpecial() const override { return true; }
};

// Throws before it writes a byte, which stands for a write error in the middle of a selection.
class FailingFeld : public TFeldFlaeche {
public:
    using TFeldFlaeche::TFeldFlaeche;
    void _Write(TWriter& Writer) override { throw EWriteError(QStringLiteral("Schreibfehler")); }
};

// Keeps the status calls in order as text, such as "hide|1", so one list comparison checks calls,
// arguments and sequence.
struct StatusRecorder : TEditWindowBasis {
    void SelectionCleared() override {}
    void ShowStatus(const QString& Msg, int MaxValue) override
    {
        Calls << QStringLiteral("%1|%2").arg(Msg).arg(MaxValue);
    }
    void HideStatus(bool NoAnimation) override { Calls << QStringLiteral("hide|%1").arg(NoAnimation); }
    QStringList Calls;
};

// Reads clipboard bytes as the field list's paste does: a field record while the leading Boolean is True.
std::vector<std::unique_ptr<TFeldBasis>> readFields(const QByteArray& Bytes)
{
    // Reads at the versions currently set for writing; otherwise reader and writer could disagree
    // about the records.
    TFileVersionGuard guard(WriteProgVersion, WriteFileVersion);
    // QBuffer wants a modifiable array, and this copy outlives the reader.
    QByteArray data = Bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    std::vector<std::unique_ptr<TFeldBasis>> fields;
    // The False after the last record ends the loop. Bytes that break off before it end in an
    // exception instead.
    while (reader.ReadBoolean()) {
        const int id = reader.ReadInteger();
        // Fields are built without area and preview; the owning pointers free them if a later
        // record throws.
        std::unique_ptr<TFeldBasis> feld;
        if (id == FeldStreamID(ftGruppe))
            feld = std::make_unique<TFeldGruppe>(static_cast<TPreviewBasis*>(nullptr));
        else if (id == FeldStreamID(ftFlaeche))
            feld = std::make_unique<TFeldFlaeche>(nullptr, nullptr, 0, 0);
        else if (id == FeldStreamID(ftText))
            feld = std::make_unique<ClipTextFeld>(nullptr, nullptr, 0, 0);
        else
            throw EReadError(UnbekannterFeldtypText());
        // The flag and the ID are already consumed, so _Read starts at the field's own data.
        feld->_Read(reader);
        fields.push_back(std::move(feld));
    }
    return fields;
}

QByteArray framing(int StreamID)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TWriter writer(&buffer);
    writer.WriteBoolean(true);
    writer.WriteInteger(int32_t(StreamID));
    // The writer collects bytes of its own; without the flush, buffer.data() could still lack
    // them.
    writer.FlushBuffer();
    return buffer.data();
}

struct ClipboardTest : ::testing::Test {
    LayerEnv env;
    TLayers layers{nullptr, 1, nullptr};
    TLayer* layer = nullptr;
    StatusRecorder status;
    // Taken when the fixture is constructed, so before SetUp overwrites the globals; TearDown puts
    // these four values back.
    QString oldZlm = CFZLMField;
    QString oldFwk = CFFWKField;
    int oldFileVersion = WriteFileVersion;
    int oldProgVersion = WriteProgVersion;

    void SetUp() override
    {
        layer = layers.Empty();
        layers.ActivateLayer(layer);
        AktLayers = &layers;
        Layout = &env.layout;
        EditWindow = &status;
        // Two different names, so a test can tell which of the formats was filled.
        CFZLMField = QStringLiteral("TQM: ZLM-Field");
        CFFWKField = QStringLiteral("TQM: FWK-Field");
        // Fixed versions keep the written bytes independent of what the globals held before.
        WriteFileVersion = 37;
        WriteProgVersion = 19;
    }

    void TearDown() override
    {
        // status is a member of the fixture, so the global must let go of it before the fixture is
        // destroyed.
        EditWindow = nullptr;
        CFZLMField = oldZlm;
        CFFWKField = oldFwk;
        WriteFileVersion = oldFileVersion;
        WriteProgVersion = oldProgVersion;
    }

    template <typename Feld>
    Feld* add(float x, float y)
    {
        auto* feld = new Feld(env.layout.Area(0, 0), nullptr, x, y);
        feld->SetWidth(300);
        feld->SetHeight(200);
        layer->AddFeld(feld, nullptr);
        return feld;
    }

    // A field marked as an object field, the kind the copy leaves out.
    TestFeld* objekt()
    {
        TestFeld* feld = env.Field(env.layout.Area(0, 0), 50, 50);
        feld->FFeldType = ftObjekt;
        layer->AddFeld(feld, nullptr);
        return feld;
    }

    void select(std::initializer_list<TFeldBasis*> fields) { env.helper.SelectFields(fields); }

    static QByteArray clipboard(const QString& Format)
    {
        QByteArray bytes;
        ExtClipboard().GetMemoryStream(Format, bytes);
        return bytes;
    }

    // The expected bytes come from the field's own _Write, framing included, so the tests check
    // which records the copy holds and in what order rather than their inner layout.
    static QByteArray record(TFeldBasis& Feld)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TWriter writer(&buffer);
        Feld._Write(writer);
        writer.FlushBuffer();
        return buffer.data();
    }
};

} // namespace

TEST_F(ClipboardTest, RecordsWithoutObjectFieldsThenFalse)
{
    auto* text = add<ClipTextFeld>(100, 100);
    text->SetText(QStringLiteral("Hallo\rWelt"));
    TestFeld* ole = objekt();
    auto* flaeche = add<TFeldFlaeche>(500, 100);
    select({text, ole, flaeche});
    // The passed format counts only with a special field in the selection; here the records go to
    // CFZLMField.
    env.helper.ClipboardCopy(CFFWKField);

    EXPECT_FALSE(ExtClipboard().HasFormat(CFFWKField));
    const QByteArray bytes = clipboard(CFZLMField);
    const QByteArray textRecord = record(*text);
    const QByteArray areaRecord = record(*flaeche);
    // Checked separately, since the comparison below would also hold for records written without
    // their framing.
    ASSERT_TRUE(textRecord.startsWith(framing(FeldStreamID(ftText))));
    ASSERT_TRUE(areaRecord.startsWith(framing(FeldStreamID(ftFlaeche))));
    EXPECT_EQ(bytes, textRecord + areaRecord + QByteArray(1, char(vaFalse)));
    // The object field counts towards the progress all the same.
    EXPECT_EQ(status.Calls, (QStringList{"Kopieren in Zwischenablage ...|3", "hide|1"}));
}

TEST_F(ClipboardTest, ASpecialFieldTakesTheFormatPassedIn)
{
    auto* special = add<SpecialFeld>(100, 100);
    TestFeld* ole = objekt();
    // The object field comes first, so a choice of format made by the first field alone would miss
    // the special one.
    select({ole, special});
    env.helper.ClipboardCopy(CFFWKField);
    EXPECT_EQ(clipboard(CFFWKField), record(*special) + QByteArray(1, char(vaFalse)));
    EXPECT_FALSE(ExtClipboard().HasFormat(CFZLMField));
}

TEST_F(ClipboardTest, NothingSelectedLeavesTheClipboardAlone)
{
    ExtClipboard().SetAsText(QStringLiteral("vorher"));
    env.helper.ClipboardCopy(CFFWKField);
    EXPECT_EQ(ExtClipboard().GetAsText(), "vorher");
    // Even the progress display is not touched when there is nothing to copy.
    EXPECT_TRUE(status.Calls.isEmpty());
}

TEST_F(ClipboardTest, AFailingRecordKeepsTheOldContentAndHidesTheStatus)
{
    ExtClipboard().SetAsText(QStringLiteral("vorher"));
    auto* ok = add<TFeldFlaeche>(100, 100);
    // Comes second, so a complete record is already written when the exception arrives.
    auto* failing = add<FailingFeld>(500, 100);
    select({ok, failing});
    EXPECT_THROW(env.helper.ClipboardCopy(CFFWKField), EWriteError);
    EXPECT_EQ(ExtClipboard().GetAsText(), "vorher");
    EXPECT_FALSE(ExtClipboard().HasFormat(CFZLMField));
    // The display has to be hidden on the way out of the exception as well, else it would stay up.
    EXPECT_EQ(status.Calls.last(), "hide|1");
}

TEST_F(ClipboardTest, GroupsTravelWithTheirMembersAndWriteAgainIdentically)
{
    auto* a = add<TFeldFlaeche>(100, 100);
    auto* b = add<ClipTextFeld>(500, 100);
    b->SetText(QStringLiteral("innen"));
    auto* c = add<TFeldFlaeche>(100, 500);
    auto* d = add<TFeldFlaeche>(900, 900);
    TFeldGruppe* inner = TFeldGruppe::Create({a, b});
    ASSERT_NE(inner, nullptr);
    // A group within a group: the two selected entries outer and d stand for six records.
    TFeldGruppe* outer = TFeldGruppe::Create({inner, c});
    ASSERT_NE(outer, nullptr);
    select({outer, d});
    EXPECT_EQ(env.helper.SelCount(), 2);
    env.helper.ClipboardCopy(CFFWKField);
    const QByteArray bytes = clipboard(CFZLMField);
    // Members first, nested ones too: a, b, inner, c, outer, then d.
    EXPECT_EQ(bytes, record(*a) + record(*b) + record(*inner) + record(*c) + record(*outer) + record(*d)
                         + QByteArray(1, char(vaFalse)));
    // The 4 matches the plain fields a, b, c and d, neither the six records nor the two selected
    // entries.
    EXPECT_EQ(status.Calls.first(), "Kopieren in Zwischenablage ...|4");

    // Read back at the writer's version into a list of their own, the groups find their members again, and the
    // top-level fields write the same bytes.
    auto fields = readFields(bytes);
    ASSERT_EQ(fields.size(), 6u);
    TestFelder pasted;
    // The groups look up their members through the global list, so it has to point at the pasted
    // fields until the last check.
    Felder = &pasted;
    for (auto& feld : fields)
        pasted.Add(feld.release());
    QList<TFeldBasis*> top;
    // Runs only after all fields are in the list, so each group can find its members there.
    for (int i = 0; i < pasted.Count(); ++i)
        pasted.GetFeld(i)->UpdateGruppenFelder();
    // Fields outside any group are outer and d; FieldsStream adds the members by itself.
    for (int i = 0; i < pasted.Count(); ++i)
        if (!pasted.GetFeld(i)->Gruppe())
            top.append(pasted.GetFeld(i));
    EXPECT_EQ(top.size(), 2);
    EXPECT_EQ(TEditHelper::FieldsStream(top), bytes);
    // Index 1 is b, the second record, so the cast fits.
    EXPECT_EQ(static_cast<ClipTextFeld*>(pasted.GetFeld(1))->Text(), "innen");
    // Back to the fixture's list before pasted is destroyed.
    Felder = &env.felder;
}

TEST_F(ClipboardTest, DamagedBytesReadAsReadErrorOrFields)
{
    auto* text = add<ClipTextFeld>(100, 100);
    text->SetText(QStringLiteral("Text"));
    auto* a = add<TFeldFlaeche>(500, 100);
    auto* b = add<TFeldFlaeche>(100, 500);
    TFeldGruppe* gruppe = TFeldGruppe::Create({a, b});
    ASSERT_NE(gruppe, nullptr);
    const QByteArray bytes = TEditHelper::FieldsStream({text, gruppe});
    // Lets only EReadError pass; any other exception reaches EXPECT_NO_THROW and fails the test.
    const auto survives = [](const QByteArray& Damaged) {
        try {
            readFields(Damaged);
        } catch (const EReadError&) {
        }
    };
    // Tries every length short of the full one, from the empty array on.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        EXPECT_NO_THROW(survives(bytes.left(n))) << "cut at " << n;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QByteArray damaged = bytes;
        // One bit per byte, moving on with the index: bit 0 in byte 0, bit 1 in byte 1, bit 0
        // again in byte 8.
        damaged[i] = char(damaged[i] ^ (1 << (i % 8)));
        EXPECT_NO_THROW(survives(damaged)) << "bit flipped at " << i;
    }
}
