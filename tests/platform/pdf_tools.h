// PDF files as a reader sees them, through poppler's tools: page count and sizes (pdfinfo), pages as pictures
// (pdftoppm), and where the ink lies on them.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace pdftools {

// Standard output of a tool that ran to a clean end; nothing when it is missing, fails or takes over 60 s.
inline std::optional<QByteArray> run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// The size of every page in points.
inline std::vector<QSizeF> pageSizes(const QString& file)
{
    std::vector<QSizeF> sizes;
    const auto out = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                     QStringLiteral("9999"), file});
    if (!out)
        return sizes;
    static const QRegularExpression line(QStringLiteral(R"(Page\s+\d+\s+size:\s+([\d.]+)\s+x\s+([\d.]+)\s+pts)"));
    for (const QString& text : QString::fromUtf8(*out).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch())
            sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

// One page at the given resolution rendered by Tool (pdftoppm or pdftocairo); a null picture when poppler cannot read
// the file.
inline QImage renderPage(const QString& tool, const QString& file, int dpi, int page)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("seite"));
    if (!run(tool, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                    file, prefix}))
        return QImage();
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// One page at the given resolution; a null picture when poppler cannot read the file.
inline QImage rasterise(const QString& file, int dpi, int page = 1)
{
    return renderPage(QStringLiteral("pdftoppm"), file, dpi, page);
}

// One page at the given resolution as cairo renders it: edges of fills where they lie, not moved to whole pixels.
inline QImage rasteriseExact(const QString& file, int dpi, int page = 1)
{
    return renderPage(QStringLiteral("pdftocairo"), file, dpi, page);
}

// A part of a page: Area in pixels at the given resolution (pdftoppm renders only that part).
inline QImage rasteriseArea(const QString& file, int dpi, int page, const QRect& area)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("teil"));
    if (!run(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
              QStringLiteral("-l"), QString::number(page), QStringLiteral("-x"), QString::number(area.x()),
              QStringLiteral("-y"), QString::number(area.y()), QStringLiteral("-W"), QString::number(area.width()),
              QStringLiteral("-H"), QString::number(area.height()), QStringLiteral("-png"),
              QStringLiteral("-singlefile"), file, prefix}))
        return QImage();
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

inline bool dark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// The box of the dark pixels; an empty rectangle without any.
inline QRect inkBox(const QImage& image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (dark(row[x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace pdftools
