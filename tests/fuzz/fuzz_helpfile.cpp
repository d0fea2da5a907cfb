// Fuzz target: arbitrary bytes opened as a help file, either as the whole archive or as its streams.
#include "helpviewer/helpmodel.h"

#include <QByteArray>
#include <QDir>

#include <zip.h>

#include <cstddef>
#include <cstdint>

using namespace helpviewer;

namespace {

// Packs the parts into a ZIP archive with stored entries, so that the fuzzer reaches the stream readers
// instead of failing the archive's checksums.
QByteArray archiveOf(const QList<QPair<QString, QByteArray>>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    QByteArray result;
    if (!source)
        return result;
    zip_source_keep(source);
    zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    if (archive) {
        for (const auto& [name, bytes] : entries) {
            zip_source_t* data = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
            const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), data, 0);
            if (index < 0)
                zip_source_free(data);
            else
                zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        if (zip_close(archive) != 0)
            zip_discard(archive);
        else if (zip_source_open(source) == 0) {
            zip_source_seek(source, 0, SEEK_END);
            const zip_int64_t size = zip_source_tell(source);
            zip_source_seek(source, 0, SEEK_SET);
            if (size > 0) {
                result.resize(qsizetype(size));
                if (zip_source_read(source, result.data(), zip_uint64_t(size)) != size)
                    result.clear();
            }
            zip_source_close(source);
        }
    }
    zip_source_free(source);
    zip_error_fini(&error);
    return result;
}

// The valid options stream: magic, version 1, seven texts, two flags (browse sequences on), no trailing block.
QByteArray validOptions()
{
    QByteArray bytes;
    bytes.append(char(6)).append(char(7)).append("@@TTD@@");
    bytes.append(char(2)).append(char(1));
    for (int i = 0; i < 7; ++i)
        bytes.append(char(6)).append(char(0));
    bytes.append(char(9)).append(char(9));
    bytes.append(char(2)).append(char(0));
    return bytes;
}

void exercise(THelpModel& model)
{
    TTopicList found;
    model.Topics.Search(QStringLiteral("a"), true, true, found);
    model.Keywords.SearchTopics(QStringLiteral("a"), false, found);
    QString filter = QStringLiteral("A");
    model.Keywords.TreeNodes(filter);
    model.Content.TreeNodes();
    for (int i = 0; i < model.Macros.Count(); ++i)
        model.Macros.GetMacro(i)->GetDispText();
    for (int i = 0; i < model.Content.Count(); ++i)
        model.Content.GetNextItem(model.Content.Item(i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const QString folder = QDir::temp().filePath(QStringLiteral("fuzz_helpfile_nothing_here"));
    THelpModel model;
    model.LocalMakerFolder = folder;
    model.UserDataFolder = folder;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1) {
        model.OpenHelpBuffer(input, QStringLiteral("fuzz.ttx"));
    } else {
        // The rest holds the data streams one after the other, each preceded by a one-byte length unit
        // (length = unit * 16); the last stream takes what is left.
        static const char* const names[] = {"Macros",  "Keywords",  "ALinks", "Windows", "Topics",
                                            "content", "Sequenzes", "Popups", "Buttons"};
        QList<QPair<QString, QByteArray>> entries = {{QStringLiteral("Options.data"), validOptions()}};
        qsizetype pos = 0;
        for (int i = 0; i < 9; ++i) {
            qsizetype length = input.size() - pos;
            if (i < 8 && pos < input.size()) {
                length = qMin<qsizetype>(qsizetype(uint8_t(input[pos])) * 16, input.size() - pos - 1);
                ++pos;
            }
            entries.append({QString::fromLatin1(names[i]) + QStringLiteral(".data"), input.mid(pos, length)});
            pos += qMax<qsizetype>(length, 0);
        }
        entries.append({QStringLiteral("topics\\1.html"), input.right(64)});
        model.OpenHelpBuffer(archiveOf(entries), QStringLiteral("fuzz.ttx"));
    }
    exercise(model);
    return 0;
}
