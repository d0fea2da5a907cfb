// Pictures the benchmarks load: incompressible noise saved as PNG, so picture sizes on disk are what they say.
#pragma once

#include <QImage>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

namespace benchpictures {

// A Side × Side picture of random opaque pixels (about 4 × Side² bytes as PNG), saved in Dir under a name of Seed.
inline QString SaveNoisePicture(const QTemporaryDir& Dir, int Seed, int Side)
{
    QImage image(Side, Side, QImage::Format_RGB32);
    QRandomGenerator random(quint32(Seed + 1));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    const QString name = Dir.filePath(QStringLiteral("bild%1.png").arg(Seed));
    image.save(name, "PNG", 100);
    return name;
}

} // namespace benchpictures
