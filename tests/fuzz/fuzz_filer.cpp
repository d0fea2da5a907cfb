// Fuzz target of the value reader: any bytes end in values or EReadError, never a crash, hang or huge allocation.
#include "foundation/errors.h"
#include "foundation/filer.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Takes every property as text, number or skipped value, so collections of any shape are read.
struct TAnyItem : TFilerCollectionItem {
    void WriteProperties(TWriter&) const override {}
    bool ReadProperty(const QString& name, TReader& reader) override
    {
        if (name.startsWith(QLatin1Char('S')))
            reader.ReadString();
        else if (name.startsWith(QLatin1Char('I')))
            reader.ReadInt64();
        else
            return false;
        return true;
    }
};

struct TAnyCollection : TFilerCollection {
    std::vector<std::unique_ptr<TAnyItem>> Items;
    int Count() const override { return int(Items.size()); }
    const TFilerCollectionItem& Item(int index) const override { return *Items.at(size_t(index)); }
    void Clear() override { Items.clear(); }
    TFilerCollectionItem& Add() override { return *Items.emplace_back(std::make_unique<TAnyItem>()); }
};

// Every successful read must write back and read again to the same value.
template <typename T, typename Write, typename Read>
void roundTrip(const T& value, Write write, Read read)
{
    QByteArray data;
    {
        QBuffer out(&data);
        out.open(QIODevice::WriteOnly);
        TWriter writer(&out, 64);
        write(writer, value);
    }
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    TReader reader(&in, 64);
    if (!(read(reader) == value))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the buffer size and whether values are typed or skipped.
    const uint8_t mode = data[0];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const int bufSizes[] = {16, 256, 1024, 4096};
    try {
        TReader reader(&buffer, bufSizes[mode & 3]);
        if (mode & 4) {
            while (reader.BytesLeft() > 0)
                reader.SkipValue();
            return 0;
        }
        // Typed reads: each step takes one raw selector byte, then the value it names.
        while (reader.BytesLeft() > 0) {
            uint8_t op;
            reader.Read(&op, 1);
            switch (op % 14) {
            case 0: reader.ReadBoolean(); break;
            case 1: {
                const int32_t v = reader.ReadInteger();
                roundTrip(
                    v, [](TWriter& w, int32_t x) { w.WriteInteger(x); }, [](TReader& r) { return r.ReadInteger(); });
                break;
            }
            case 2: {
                const int64_t v = reader.ReadInt64();
                roundTrip(
                    v, [](TWriter& w, int64_t x) { w.WriteInteger(x); }, [](TReader& r) { return r.ReadInt64(); });
                break;
            }
            case 3: {
                const double v = reader.ReadFloat();
                if (v == v)
                    roundTrip(
                        v, [](TWriter& w, double x) { w.WriteFloat(x); }, [](TReader& r) { return r.ReadFloat(); });
                break;
            }
            case 4: reader.ReadSingle(); break;
            case 5: reader.ReadDouble(); break;
            case 6:
                reader.ReadCurrency();
                reader.ReadDate();
                break;
            case 7: {
                const QString v = reader.ReadString();
                // Lone surrogates have no UTF-8 form; the writer's choice may not keep them.
                if (v.isValidUtf16())
                    roundTrip(
                        v, [](TWriter& w, const QString& x) { w.WriteString(x); },
                        [](TReader& r) { return r.ReadString(); });
                break;
            }
            case 8: reader.ReadChar(); break;
            case 9: reader.ReadIdent(); break;
            case 10: reader.ReadBinary(); break;
            case 11: {
                TAnyCollection collection;
                reader.CheckValue(vaCollection);
                reader.ReadCollection(collection);
                break;
            }
            case 12:
                reader.ReadListBegin();
                while (!reader.EndOfList())
                    reader.SkipValue();
                reader.ReadListEnd();
                break;
            default:
                reader.FlushBuffer();
                reader.NextValue();
                break;
            }
        }
    } catch (const EReadError&) {
        // The expected end of bad input.
    }
    return 0;
}
