// The messages between the viewer and its print service: framed, each frame's kind and length checked before its
// bytes are taken, as every other input from outside.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QPageLayout>

#include <initializer_list>
#include <optional>

namespace helpviewer {

enum class TPrintMessage : quint8 {
    // viewer → service
    pmLoad = 1,     // the document's HTML text (UTF-8): the service lays it out for print
    pmPages,        // a page layout: the service makes the laid-out document into PDF pages
    pmResourceData, // the answer to pmResource: one byte (1 found, 0 not) and the bytes found
    // service → viewer
    pmLoaded,  // the document is ready to print: its title (UTF-8)
    pmPdf,     // the pages as PDF (empty: they could not be made)
    pmResource // the document asks for a resource of the help file: its URL (UTF-8)
};

// One message: its kind, the number of the request it belongs to, its bytes.
struct TPrintFrame {
    TPrintMessage Kind = TPrintMessage::pmLoad;
    quint32 Id = 0;
    QByteArray Data;
};

// Kind (1 byte), id and length (4 bytes each, little-endian), then the bytes.
inline constexpr qsizetype PrintFrameHeader = 9;
// The most a frame of that kind may hold: documents, pages and resources up to 1 GiB, texts far less.
qsizetype MaxPrintFrameBytes(TPrintMessage kind);

QByteArray PrintFrame(TPrintMessage kind, quint32 id, QByteArrayView data);

// Gathers the bytes of one side's messages as they come and hands out the frames they complete. Only the kinds
// given are taken; anything else (an unknown kind, a length beyond that kind's most) makes the stream garbage for
// good.
class TPrintFrameReader {
public:
    explicit TPrintFrameReader(std::initializer_list<TPrintMessage> accepted);

    void Add(QByteArrayView bytes) { FPending.append(bytes); }
    // The next whole frame; nothing while it is incomplete, or once the stream failed.
    std::optional<TPrintFrame> Next();
    bool Failed() const { return FFailed; }
    // Bytes taken but not yet handed out.
    qsizetype Pending() const { return FPending.size(); }

private:
    QList<TPrintMessage> FAccepted;
    QByteArray FPending;
    bool FFailed = false;
};

// A page layout as the pmPages message carries it, and back; nothing when the bytes are no layout within sense.
QByteArray PageLayoutData(const QPageLayout& layout);
std::optional<QPageLayout> PageLayoutFromData(const QByteArray& data);

} // namespace helpviewer
