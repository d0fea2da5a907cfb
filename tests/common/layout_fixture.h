// A whole layout for the layout-file fuzz target, its seed writer and the layout-file benchmark: the card, the
// program's field list, which knows every field kind, and a panel section installed as the program's own while it
// lives: a stand-in where the tests link no panel, the program's own (tests/fuzz/program_layout.h) where they do.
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

template <class TPanelSection>
struct TLayoutFixtureWith {
    // Reading sets the program-wide versions and the mail-merge source; both go back when the layout goes.
    TFileVersionGuard versions{FileProgVersion, FileVersion};
    TNullPreview preview;
    TLayoutKarte karte{&preview};
    TFWKFelder felder{&preview};
    TPanelSection panel;
    TLayoutFile datei{karte, felder};
    const TCurrentDocumentGuard document;

    TLayoutFixtureWith()
    {
        InstallFeldSchatten();
        Layout = &karte;
        Felder = &felder;
        SetPanelGroupsSection(&panel);
    }
    ~TLayoutFixtureWith()
    {
        // The layers point at the fields: they go first.
        karte.Clear();
        felder.ClearList();
        SetPanelGroupsSection(nullptr);
        SetFeldSchattenFactory(nullptr);
        GetSeriendruckInfo().Reset();
    }
    TLayoutFixtureWith(const TLayoutFixtureWith&) = delete;
    TLayoutFixtureWith& operator=(const TLayoutFixtureWith&) = delete;
};

using TLayoutFixture = TLayoutFixtureWith<TPanelSectionStub>;
