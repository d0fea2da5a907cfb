// A whole layout for the layout-file fuzz target, its seed writer and the layout-file benchmark: the card, the
// program's field list, which knows every field kind, and a stand-in for the panel section, installed as the
// program's own while it lives.
#pragma once

#include "document/docstate.h"
#include "document/fieldbase/feldschattenbasis.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/layoutfile/layoutfile.h"
#include "fields/schatten/feldschatten.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "tests/common/null_preview.h"

#include <cstdint>

class TPanelSectionStub : public TLayoutFileSection {
public:
    void Read(TReader& Reader) override { FValue = Reader.ReadInteger(); }
    void Write(TWriter& Writer) override { Writer.WriteInteger(FValue); }

private:
    int32_t FValue = 0;
};

struct TLayoutFixture {
    // Reading sets the program-wide versions and the mail-merge source; both go back when the layout goes.
    TFileVersionGuard versions{FileProgVersion, FileVersion};
    TNullPreview preview;
    TLayoutKarte karte{&preview};
    TFWKFelder felder{&preview};
    TPanelSectionStub panel;
    TLayoutFile datei{karte, felder};
    const TCurrentDocumentGuard document;

    TLayoutFixture()
    {
        InstallFeldSchatten();
        Layout = &karte;
        Felder = &felder;
        SetPanelGroupsSection(&panel);
    }
    ~TLayoutFixture()
    {
        // The layers point at the fields: they go first.
        karte.Clear();
        felder.ClearList();
        SetPanelGroupsSection(nullptr);
        SetFeldSchattenFactory(nullptr);
        GetSeriendruckInfo().Reset();
    }
    TLayoutFixture(const TLayoutFixture&) = delete;
    TLayoutFixture& operator=(const TLayoutFixture&) = delete;
};
