// Test-side graphic fonts: glyph pictures drawn with QPainter, fonts built from them, bytes of a font.
#pragma once

#include "foundation/filer.h"
#include "text/graphicfonts/graphicfont.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <memory>

namespace gftest {

inline QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A w × h PNG: a coloured body with a dark bar at its base line row (percent from the bottom).
inline QByteArray glyphPng(int w, int h, QColor color = QColor(30, 90, 200), float baseLine = 0)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, w, h), color);
    painter.setPen(Qt::white);
    painter.drawRect(QRect(0, 0, w - 1, h - 1));
    if (baseLine > 0)
        painter.fillRect(QRect(0, int(float(h) * (1 - baseLine / 100)), w, 1), Qt::black);
    painter.end();
    return pngBytes(image);
}

inline std::unique_ptr<TGFCharInfo> glyph(const QByteArray& bytes, float baseLine = 0, float lOffset = 0,
                                          float rOffset = 0, const QString& fileName = QString())
{
    auto charInfo = std::make_unique<TGFCharInfo>(bytes);
    charInfo->FBaseLine = baseLine;
    charInfo->FLOffset = lOffset;
    charInfo->FROffset = rOffset;
    if (!fileName.isEmpty())
        charInfo->SetFilename(fileName);
    return charInfo;
}

inline QByteArray fontBytes(TGraphicFont& font)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter writer(&buffer, 1024);
        font.WriteFont(&buffer, writer);
    }
    return bytes;
}

// Reads bytes as a font; the result of the read goes to ok.
inline std::unique_ptr<TGraphicFont> readFont(const QByteArray& bytes, bool& ok)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    auto font = std::make_unique<TGraphicFont>();
    TReader reader(&buffer, 1024);
    ok = font->ReadFont(reader);
    return font;
}

// A font whose slots hold plain glyphs of the given size; metrics computed as when saving.
inline std::unique_ptr<TGraphicFont> fontWithSlots(std::initializer_list<int> slotList, int w = 20, int h = 40,
                                                   const QString& name = QStringLiteral("Test"))
{
    auto font = std::make_unique<TGraphicFont>();
    font->SetFilename(name);
    int i = 0;
    for (int slot : slotList)
        font->SetCharInfo(slot, glyph(glyphPng(w, h, QColor::fromHsv((i++ * 47) % 360, 180, 220))));
    font->CalcMetrics();
    return font;
}

} // namespace gftest
