// A card layout with the program's field list, text fields on its pages and a mail-merge source to switch.
#pragma once

#include "tests/common/filer_support.h"
#include "tests/fields/card_fixtures.h"

#include "document/docstate.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutseite.h"
#include "drawing/mygraphics.h"
#include "fields/felder/fwkfelder.h"
#include "fields/schatten/feldschatten.h"
#include "fields/text/feldtext.h"
#include "fields/text/feldvartext.h"
#include "foundation/zentral.h"
#include "printing/sdvaluesource.h"

#include <QBuffer>
#include <QImage>
#include <QHash>

namespace textfieldstest {

// The mail merge as the fields see it: an edit mode, a printing flag and one record (or none).
class TestMailMerge : public TMergeValueSource {
public:
    bool Edit = false;
    bool Printing = false;
    bool HasRecord = true;
    QHash<QString, QString> Record;

    bool IsPrinting() const override { return Printing; }
    bool EditMode() const override { return Edit; }
    SD_ValueError GetFieldValue(const QString& name, QString& value) const override
    {
        if (!HasRecord)
            return sdveNoRecord;
        if (!Record.contains(name))
            return sdveFieldError;
        value = Record.value(name);
        return sdveNoError;
    }
};

struct TextFieldsTest : cardtest::CardTest {
    TFWKFelder felder{&preview};
    TestMailMerge mailMerge;

    void SetUp() override
    {
        CardTest::SetUp();
        // The running program's versions, as the program sets them at start.
        WriteProgVersion = 19;
        WriteFileVersion = 37;
        InstallFeldSchatten();
        karte.SetDefault(kaA4_A5_KlappHoch);
        Layout = &karte;
        Felder = &felder;
        SetMergeValueSource(&mailMerge);
    }
    void TearDown() override
    {
        SetMergeValueSource(nullptr);
        karte.Clear();
        felder.ClearList();
        SetFeldSchattenFactory(nullptr);
        CardTest::TearDown();
    }

    TLayoutBereich* bereich(int Seite, int Index = 0) const { return karte.GetSeite(Seite)->GetBereiche(Index); }
    TLayer* aktLayer(int Seite) const
    {
        return static_cast<TLayoutSeite*>(karte.GetSeite(Seite))->Layers()->AktLayer();
    }

    // A listed field of type T on the active layer of its page.
    template <typename T>
    T* place(TLayoutBereich* Bereich, float X, float Y, float W = 300, float H = 200)
    {
        auto* feld = new T(Bereich, &preview, 0, 0);
        feld->SetPosX(X);
        feld->SetPosY(Y);
        feld->SetWidth(W);
        feld->SetHeight(H);
        felder.Add(feld);
        felder.AddToLayer(feld);
        return feld;
    }

    // The area's fields painted on white at a quarter of their size, as the page pictures paint them.
    QImage paintArea(TLayoutBereich* Bereich)
    {
        QImage image(600, 800, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            TMyGraphics g(&image, false, true);
            g.ScaleTransform(0.25f, 0.25f);
            static_cast<TKartenSeite*>(Bereich->Seite())->Print(g, Bereich);
        }
        return image;
    }
    // The pixel of a quarter-size picture at the centre of a field.
    static QRgb centreOf(const QImage& Image, const TFeldBasis& Feld)
    {
        const TGPRectF r = Feld.WinRect();
        return Image.pixel(int((r.X + r.Width / 2) * 0.25f), int((r.Y + r.Height / 2) * 0.25f));
    }

    static QByteArray record(TFeldBasis& Feld)
    {
        TFileVersionGuard version(WriteProgVersion, WriteFileVersion);
        return fwktest::written([&](TWriter& w) { Feld._Write(w); });
    }

    // A field of the stream ID read from the record behind its True and stream ID; answers the bytes left.
    template <typename T>
    static qint64 readRecord(T& Feld, QByteArray Data, int ProgVersion, int FileVers, int Skip = 0)
    {
        TFileVersionGuard version(ProgVersion, FileVers);
        QBuffer buffer(&Data);
        buffer.open(QIODevice::ReadOnly);
        buffer.seek(Skip);
        TReader reader(&buffer);
        Feld._Read(reader);
        return reader.BytesLeft();
    }
};

} // namespace textfieldstest
