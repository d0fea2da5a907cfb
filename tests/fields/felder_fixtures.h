// A card layout with the program's field list installed, area fields on its pages, and section bytes.
#pragma once

#include "tests/common/filer_support.h"
#include "tests/fields/card_fixtures.h"

#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/feldschattenbasis.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutseite.h"
#include "fields/felder/felder.h"
#include "fields/schatten/feldschatten.h"
#include "foundation/zentral.h"

#include <QBuffer>

namespace feldertest {

struct FelderTest : cardtest::CardTest {
    TFelder felder{&preview};

    void SetUp() override
    {
        CardTest::SetUp();
        InstallFeldSchatten();
        karte.SetDefault(kaA4_A5_KlappHoch);
        Layout = &karte;
        Felder = &felder;
    }
    void TearDown() override
    {
        clearAll();
        SetFeldSchattenFactory(nullptr);
        CardTest::TearDown();
    }

    // Layers first: they point at the fields.
    void clearAll()
    {
        karte.Clear();
        felder.ClearList();
    }

    // An area of the outside (0) or inside (1) page.
    TLayoutBereich* bereich(int Seite, int Index = 0) const { return karte.GetSeite(Seite)->GetBereiche(Index); }
    TLayer* aktLayer(int Seite) const
    {
        return static_cast<TLayoutSeite*>(karte.GetSeite(Seite))->Layers()->AktLayer();
    }

    // A listed area field on the active layer of its page.
    TFeldFlaeche* flaeche(TLayoutBereich* Bereich, float X, float Y, float W = 300, float H = 200)
    {
        auto* feld = new TFeldFlaeche(Bereich, &preview, 0, 0);
        feld->SetPosX(X);
        feld->SetPosY(Y);
        feld->SetWidth(W);
        feld->SetHeight(H);
        felder.Add(feld);
        felder.AddToLayer(feld);
        return feld;
    }

    QByteArray section(int Version = 37)
    {
        TFileVersionGuard version(19, Version);
        return fwktest::written([&](TWriter& w) { felder._Write(w); });
    }

    // Reads a field section; answers the bytes left behind it.
    qint64 read(QByteArray Data, int Version = 37)
    {
        TFileVersionGuard version(Version < 13 ? 8 : 19, Version);
        QBuffer buffer(&Data);
        buffer.open(QIODevice::ReadOnly);
        TReader reader(&buffer);
        felder._Read(reader);
        return reader.BytesLeft();
    }

    QList<int> ids() const
    {
        QList<int> result;
        for (int i = 0; i < felder.Count(); ++i)
            result.append(felder.GetFeld(i)->ID());
        return result;
    }
};

} // namespace feldertest
