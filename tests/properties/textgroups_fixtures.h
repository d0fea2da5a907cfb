// The panel showing forms, shapes, rich text and graphic text, with a graphic font in the program's pool.
#pragma once

#include "tests/editors/graphicfonteditor_support.h"
#include "tests/properties/objectframes_fixtures.h"

#include "fields/shapes/feldshape.h"
#include "fields/text/feldgrafiktext.h"
#include "fields/text/feldmengentext.h"
#include "text/graphicfonts/graphicfont.h"
#include "text/graphicfonts/graphicfontspool.h"

#include <QPainter>

#include <functional>

namespace panelstest {

// The main window's two actions as the panel reaches them, counted.
struct CountingMainWindow : TPropsMainWindow {
    int TextRect = 0;
    int TextPath = 0;
    void UpdateTextRectAction() override { ++TextRect; }
    void UpdateTextPathAction() override { ++TextPath; }
};

struct TextPanelTest : ObjectPanelTest {
    CountingMainWindow mainActions;

    void SetUp() override
    {
        ObjectPanelTest::SetUp();
        SetPropsMainWindow(&mainActions);
        // The tests start from a pool without fonts of the folder.
        GraphicFontsPool()->Clear();
    }
    void TearDown() override
    {
        SetPropsMainWindow(nullptr);
        ObjectPanelTest::TearDown();
        GraphicFontsPool()->Clear();
    }

    // A font named Name in the pool with a glyph for "a" and one for "b".
    TGraphicFont* poolFont(const QString& Name, QColor Color = Qt::red)
    {
        auto font = std::make_unique<TGraphicFont>();
        font->SetFilename(Name);
        for (int slot = 0; slot < TGraphicFont::SlotCount; ++slot) {
            const QChar ch = GraphicFontSlotChar(slot);
            if (ch == QLatin1Char('a') || ch == QLatin1Char('A'))
                font->SetCharInfo(slot, std::make_unique<TGFCharInfo>(gfeditortest::pngBytes(Color, 40, 50)));
            else if (ch == QLatin1Char('b') || ch == QLatin1Char('B'))
                font->SetCharInfo(slot,
                                  std::make_unique<TGFCharInfo>(gfeditortest::pngBytes(Color.darker(150), 30, 50)));
        }
        font->CalcMetrics();
        TGraphicFont* raw = font.get();
        EXPECT_TRUE(GraphicFontsPool()->AddNewFont(std::move(font)));
        return raw;
    }

    TFeldForm* textForm(TFormTyp Typ, const QString& Text)
    {
        TFeldForm* feld = form(Typ);
        feld->SetText(Text);
        return feld;
    }
    TFeldShape* shape(const QString& Text)
    {
        auto* feld = listed(new TFeldShape(bereich(0), &window, 0, 0));
        feld->SetText(Text);
        return feld;
    }
    // A rich-text field whose inner width is InnerWidth tenths of a millimetre.
    TFeldMengenText* richText(const QByteArray& Rtf, float InnerWidth = 500)
    {
        auto* feld = listed(new TFeldMengenText(bereich(0), &window, 0, 0));
        feld->SetMengenText(Rtf);
        feld->SetWidth(feld->Width() + InnerWidth - feld->InnerWidth());
        return feld;
    }
    TFeldGrafikText* graphicText(const QString& Text, TGraphicFont* Font = nullptr)
    {
        auto* feld = listed(new TFeldGrafikText(bereich(0), &window, 0, 0));
        feld->Text = Text;
        if (Font)
            feld->SetGraphicFont(Font);
        return feld;
    }
};

} // namespace panelstest
