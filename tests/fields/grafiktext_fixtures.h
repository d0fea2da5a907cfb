// A graphic font of lettered glyph pictures and a graphic-text field that uses it, with the text on a free curve.
#pragma once

#include "tests/document/textpath_support.h"
#include "tests/fields/textfields_fixtures.h"
#include "tests/text/graphicfont_support.h"

#include "fields/text/feldgrafiktext.h"
#include "texteffects/textinfo.h"

#include <QFont>

namespace grafiktexttest {

// The body colour of every glyph; the letter is white on it.
inline const QColor GlyphColor(40, 160, 60);

// A w × h picture of one letter: a green body with the letter in white.
inline QByteArray letterPng(QChar Letter, int w = 40, int h = 60)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(GlyphColor);
    QPainter painter(&image);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(h * 2 / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QString(Letter));
    painter.end();
    return gftest::pngBytes(image);
}

// Capitals A to Z in their slots; small letters fall back on them.
inline std::unique_ptr<TGraphicFont> letterFont()
{
    auto font = std::make_unique<TGraphicFont>();
    font->SetFilename(QStringLiteral("Buchstaben"));
    for (int slot = 0; slot < 26; ++slot)
        font->SetCharInfo(slot, gftest::glyph(letterPng(GraphicFontSlotChar(slot))));
    font->CalcMetrics();
    return font;
}

// A wave from the middle of the left edge to the middle of the right one.
inline const TTextPointList Wave{{0, 0.5f}, {0.33f, 0.2f}, {0.66f, 0.8f}, {1, 0.5f}};

struct GrafikTextTest : textfieldstest::TextFieldsTest {
    std::unique_ptr<TGraphicFont> font = letterFont();
    TFeldGrafikText* feld = nullptr;

    // A 700 × 300 field with the font and its text on the wave.
    void make(const QString& Text, float Angle = 0)
    {
        feld = place<TFeldGrafikText>(bereich(0), 200, 200, 700, 300);
        feld->EndChanging();
        feld->SetIstNeu(false);
        feld->SetGraphicFont(font.get());
        feld->Text = Text;
        feld->FontSize = 120;
        TTextInfo* info = feld->TextInfo();
        info->SetTextRichtung(trGeschwungen);
        info->SetTextPfadTyp(tptKurve);
        info->SetCurvePts(Wave);
        info->SetRotateChars(false);
        if (Angle != 0)
            feld->SetFldAngle(Angle);
    }

    // Positions in the editor's text rectangle, which its last drawing set.
    TGPPointF at(float fx, float fy) const { return textpathtest::At(*feld, feld->TextRect(), fx, fy); }
    TGPPointF onCurve() const { return textpathtest::OnCurve(*feld, *feld->TextInfo(), feld->TextRect()); }
};

} // namespace grafiktexttest
