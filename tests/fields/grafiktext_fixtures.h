// A graphic font of lettered glyph pictures and a graphic-text field that uses it, with the text on a free curve.
#pragma once

#include "tests/fields/textfields_fixtures.h"
#include "tests/text/graphicfont_support.h"

#include "drawing/gphelpers.h"
#include "fields/text/feldgrafiktext.h"
#include "platform/gdiplus/gppath.h"
#include "texteffects/textinfo.h"

#include <QFont>

#include <cmath>
#include <numbers>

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
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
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
        feld->FontSize = 80;
        TTextInfo* info = feld->TextInfo();
        info->SetTextRichtung(trGeschwungen);
        info->SetTextPfadTyp(tptKurve);
        info->SetCurvePts(Wave);
        info->SetRotateChars(false);
        if (Angle != 0)
            feld->SetFldAngle(Angle);
    }

    // The layout position of a point given as a fraction of the editor's text rectangle, turned with the field.
    TGPPointF at(float fx, float fy) const
    {
        const TGPRectF& r = feld->TextRect();
        const TGPPointF c = RectFCenter(feld->OrgRect());
        const TGPPointF p(c.X + r.X + r.Width * fx, c.Y + r.Y + r.Height * fy);
        if (feld->Angle() == 0)
            return p;
        return RotatePointF(feld->Center(), p, -double(feld->Angle()) * std::numbers::pi / 180);
    }

    // A point on the free curve half way across, turned with the field.
    TGPPointF onCurve() const
    {
        auto path = feld->TextInfo()->CreatePath(feld->TextRect(), 0);
        path->Flatten(nullptr, 0.25f);
        const TGPRectF& r = feld->TextRect();
        const float midX = r.X + r.Width * 0.495f;
        TGPPointF best = path->Points().front();
        for (const TGPPointF& p : path->Points())
            if (std::abs(p.X - midX) < std::abs(best.X - midX))
                best = p;
        return at((best.X - r.X) / r.Width, (best.Y - r.Y) / r.Height);
    }
};

} // namespace grafiktexttest
