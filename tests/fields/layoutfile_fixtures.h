// The layout file over a card layout with the field list: a stand-in for the panel group section, and helpers
// that write and read whole files.
#pragma once

#include "tests/fields/felder_fixtures.h"

#include "fields/layoutfile/layoutfile.h"
#include "foundation/filer.h"
#include "printing/mailmerge/seriendruckinfo.h"

#include <QBuffer>

namespace feldertest {

// The panel's group states stand in as one Integer.
class TestPanelSection : public TLayoutFileSection {
public:
    void Read(TReader& Reader) override { Value = Reader.ReadInteger(); }
    void Write(TWriter& Writer) override { Writer.WriteInteger(Value); }
    int32_t Value = 7;
};

struct LayoutFileTest : FelderTest {
    TestPanelSection panel;
    TLayoutFile datei{karte, felder};
    int oldProgVersion = FileProgVersion;
    int oldFileVersion = FileVersion;

    void SetUp() override
    {
        FelderTest::SetUp();
        SetPanelGroupsSection(&panel);
        GetSeriendruckInfo().Reset();
    }
    void TearDown() override
    {
        SetPanelGroupsSection(nullptr);
        GetSeriendruckInfo().Reset();
        FileProgVersion = oldProgVersion;
        FileVersion = oldFileVersion;
        FelderTest::TearDown();
    }

    QByteArray file(bool Preview = true)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        datei.WriteLayout(buffer, Preview);
        return buffer.data();
    }

    TLayoutReadStatus readFile(QByteArray Data)
    {
        QBuffer buffer(&Data);
        buffer.open(QIODevice::ReadOnly);
        return datei.ReadLayout(buffer, false);
    }
};

} // namespace feldertest
