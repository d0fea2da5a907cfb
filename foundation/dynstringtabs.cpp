// The dynamic string table: rows packed into blocks.
#include "foundation/dynstringtabs.h"

#include "foundation/errors.h"
#include "foundation/lookup3.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Keeps a table of strings with one 32-bit entry per row in FRows: the position of a packed body,
// plus SelectedBit. store appends bodies at FEnd, and the readers find them again through at and
// parseBody. New values for a row get a new body while the old one stays behind unused. rewriteAll
// copies the live rows into fresh blocks when the columns change or the positions run out, and
// raises FGeneration so that rows taken out earlier are refused. Bodies do not hold their column
// count, so FColCount must match the one they were written with.
const QStringView RowColumnEnd = u"\r\n";
constexpr uint8_t WideRow = 1;

// Must agree with putVarint, because store reserves space by it: 127 takes one byte, 128 takes
// two.
size_t varintSize(size_t Value)
{
    size_t n = 1;
    while (Value >= 0x80) {
        Value >>= 7;
        ++n;
    }
    return n;
}

// Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes AC 02.
uint8_t* putVarint(uint8_t* Out, size_t Value)
{
    while (Value >= 0x80) {
        *Out++ = uint8_t(Value | 0x80);
        Value >>= 7;
    }
    *Out++ = uint8_t(Value);
    return Out;
}

// Returns the address after the length read. There is no end check, so In must stand at a length
// that putVarint wrote.
const uint8_t* getVarint(const uint8_t* In, size_t& Value)
{
    Value = 0;
    int shift = 0;
    while (*In & 0x80) {
        Value |= size_t(*In++ & 0x7F) << shift;
        shift += 7;
    }
    Value |= size_t(*In++) << shift;
    return In;
}

// A row body: its kind, the lengths of its values, then the values, UTF-16 ones at an even address.
struct TRowBody {
    bool wide = false;
    // Still encoded; readers walk the lengths a second time to find each value.
    const uint8_t* lengths = nullptr;
    const uint8_t* data = nullptr;
};

// The start of the data is found only by walking all lengths, so Cols must be the count the body
// was written with.
TRowBody parseBody(const uint8_t* Body, int Cols)
{
    TRowBody body;
    body.wide = (Body[0] & WideRow) != 0;
    body.lengths = Body + 1;
    const uint8_t* p = body.lengths;
    for (int i = 0; i < Cols; ++i) {
        size_t length;
        p = getVarint(p, length);
    }
    // Mirrors the padding in store, which depends on the real address. A body copied byte by byte
    // to an address of other parity would be misread.
    if (body.wide && (reinterpret_cast<uintptr_t>(p) & 1))
        ++p;
    body.data = p;
    return body;
}

// Ends each value with a line break and counts missing ones as empty: {"a"} with two columns gives
// the same text as {"a", ""}. Values beyond Cols are ignored.
QString hashText(std::span<const QStringView> Values, int Cols)
{
    QString text;
    for (int i = 0; i < Cols; ++i) {
        if (size_t(i) < Values.size())
            text += Values[size_t(i)];
        text += RowColumnEnd;
    }
    return text;
}

} // namespace

TDynStringTabs::TDynStringTabs() = default;
TDynStringTabs::~TDynStringTabs() = default;

const uint8_t* TDynStringTabs::at(uint32_t Position) const
{
    // The high bits pick the block and the low bits the offset, which relies on BlockSize being a
    // power of two.
    return FBlocks[Position >> BlockBits] + (Position & (BlockSize - 1));
}

// Packs one row and returns its position without touching FRows itself, unless space runs out.
// Missing values are stored as empty and surplus ones dropped. Values must not point into this
// table's own blocks, since a rewrite on the way frees them.
uint32_t TDynStringTabs::store(std::span<const QStringView> Values)
{
    const size_t used = std::min(Values.size(), size_t(std::max(FColCount, 0)));
    bool wide = false;
    size_t chars = 0;
    size_t header = 1;
    for (int i = 0; i < FColCount; ++i) {
        const size_t length = size_t(i) < used ? size_t(Values[size_t(i)].size()) : 0;
        header += varintSize(length);
        chars += length;
        // One character above U+00FF makes the whole row UTF-16; otherwise each character takes a
        // single byte.
        if (!wide && size_t(i) < used)
            wide = std::any_of(Values[size_t(i)].begin(), Values[size_t(i)].end(),
                               [](QChar c) { return c.unicode() > 0xFF; });
    }
    // The extra byte for wide rows is the possible padding, which may turn out not to be needed.
    const size_t need = header + (wide ? 1 + 2 * chars : chars);
    uint64_t offset = FEnd & (BlockSize - 1);
    // False for an empty table, and also when the last body ended exactly at the end of the last
    // block.
    const bool inBlock = (FEnd >> BlockBits) < FBlocks.size();
    if (!inBlock || offset + need > BlockSize) {
        // A body that does not fit leaves the rest of the block unused and begins at the next one.
        const uint64_t start = inBlock ? ((FEnd >> BlockBits) + 1) << BlockBits : FEnd;
        const uint64_t blocks = std::max<uint64_t>(1, (need + BlockSize - 1) / BlockSize);
        // Positions share their 32 bits with the selection, so they must stay below SelectedBit.
        if (start + blocks * BlockSize > SelectedBit) {
            // Rows changed many times leave old bodies behind: written anew the table fits again.
            if (FEnd > 0 && !FRows.empty()) {
                rewriteAll(FColCount, {});
                return store(Values);
            }
            throw std::bad_alloc();
        }
        // An ordinary block is allocated whole to leave room for later rows; a larger body gets
        // just the bytes it needs.
        const size_t size = blocks == 1 ? BlockSize : need;
        FAllocations.push_back(std::make_unique_for_overwrite<uint8_t[]>(size));
        FAllocated += qsizetype(size);
        uint8_t* base = FAllocations.back().get();
        // Each block number gets an entry, even inside one large allocation, so that block numbers
        // keep matching positions.
        for (uint64_t b = 0; b < blocks; ++b)
            FBlocks.push_back(base + b * BlockSize);
        FEnd = start;
        offset = 0;
    }
    const uint32_t position = uint32_t(FEnd);
    uint8_t* out = FBlocks[position >> BlockBits] + offset;
    uint8_t* p = out;
    *p++ = wide ? WideRow : 0;
    for (int i = 0; i < FColCount; ++i)
        p = putVarint(p, size_t(i) < used ? size_t(Values[size_t(i)].size()) : 0);
    if (wide) {
        // The data must begin at an even address to be read as char16_t.
        if (reinterpret_cast<uintptr_t>(p) & 1)
            *p++ = 0;
        for (size_t i = 0; i < used; ++i) {
            if (Values[i].isEmpty())
                continue; // an empty string's data may be null, which memcpy must not be given
            memcpy(p, Values[i].data(), size_t(Values[i].size()) * 2);
            p += Values[i].size() * 2;
        }
    } else {
        for (size_t i = 0; i < used; ++i)
            for (const QChar c : Values[i])
                *p++ = uint8_t(c.unicode());
    }
    // Counts the bytes really written, one fewer than need when the padding was left out.
    const uint64_t end = FEnd + uint64_t(p - out);
    // A row of its own allocation ends its blocks.
    FEnd = need > BlockSize ? ((end + BlockSize - 1) >> BlockBits) << BlockBits : end;
    return position;
}

// Wide values are viewed directly in the block, Latin-1 ones are widened into Scratch. The views
// therefore hold only while Scratch is unchanged and the blocks still exist. RowIdx is not
// checked.
void TDynStringTabs::decode(int RowIdx, std::vector<QStringView>& Views, QString& Scratch) const
{
    Views.clear();
    const TRowBody body = parseBody(at(position(RowIdx)), FColCount);
    const uint8_t* lengths = body.lengths;
    if (body.wide) {
        const auto* data = reinterpret_cast<const char16_t*>(body.data);
        for (int i = 0; i < FColCount; ++i) {
            size_t length;
            lengths = getVarint(lengths, length);
            Views.emplace_back(data, qsizetype(length));
            data += length;
        }
        return;
    }
    // The lengths are read first so that Scratch is sized once; a resize after views were taken
    // could move the text under them.
    QVarLengthArray<size_t, 16> sizes(FColCount);
    size_t total = 0;
    for (int i = 0; i < FColCount; ++i) {
        lengths = getVarint(lengths, sizes[i]);
        total += sizes[i];
    }
    Scratch.resize(qsizetype(total));
    QChar* out = Scratch.data();
    for (size_t k = 0; k < total; ++k)
        out[k] = QChar(char16_t(body.data[k]));
    size_t from = 0;
    for (int i = 0; i < FColCount; ++i) {
        Views.emplace_back(out + from, qsizetype(sizes[i]));
        from += sizes[i];
    }
}

namespace {

// Where one value of a row lies in its body: its bytes (Latin-1) or units (UTF-16) and how many there are.
struct TValueSpan {
    bool wide = false;
    const uint8_t* data = nullptr;
    size_t length = 0;
};

// Col must lie within 0 to Cols - 1, which the callers check.
TValueSpan valueSpan(const uint8_t* Body, int Cols, int Col)
{
    const TRowBody body = parseBody(Body, Cols);
    const uint8_t* lengths = body.lengths;
    size_t before = 0;
    size_t length = 0;
    for (int i = 0; i <= Col; ++i) {
        // Adds the previous length before reading the next. For lengths 3, 5, 2 and Col 2 this
        // ends with 8 before and a length of 2, so wide data begins at byte 16.
        before += length;
        lengths = getVarint(lengths, length);
    }
    return {body.wide, body.data + (body.wide ? 2 * before : before), length};
}

} // namespace

// Reads one value without decoding the row. The view points into the block or into Scratch, so
// both must outlive it. A negative Limit means the whole value; otherwise only that many
// characters are widened.
QStringView TDynStringTabs::ValueView(int ColIdx, int RowIdx, QString& Scratch, qsizetype Limit) const
{
    if (ColIdx < 0 || ColIdx >= FColCount || RowIdx < 0 || RowIdx >= RowCount())
        return {};
    const TValueSpan value = valueSpan(at(position(RowIdx)), FColCount, ColIdx);
    const size_t length = Limit >= 0 ? std::min(value.length, size_t(Limit)) : value.length;
    if (value.wide)
        return QStringView(reinterpret_cast<const char16_t*>(value.data), qsizetype(length));
    Scratch.resize(qsizetype(length));
    QChar* out = Scratch.data();
    for (size_t k = 0; k < length; ++k)
        out[k] = QChar(char16_t(value.data[k]));
    return Scratch;
}

// Compares in place, without a scratch text. A cell outside the table counts as empty, as it does
// in ValueView.
bool TDynStringTabs::ValueEquals(int ColIdx, int RowIdx, QStringView Text) const
{
    if (ColIdx < 0 || ColIdx >= FColCount || RowIdx < 0 || RowIdx >= RowCount())
        return Text.isEmpty();
    const TValueSpan value = valueSpan(at(position(RowIdx)), FColCount, ColIdx);
    if (value.length != size_t(Text.size()))
        return false;
    if (value.wide)
        return QStringView(reinterpret_cast<const char16_t*>(value.data), qsizetype(value.length)) == Text;
    const QChar* text = Text.data();
    // Latin-1 bytes equal their UTF-16 units, so a plain comparison is enough and a character
    // above U+00FF cannot match.
    for (size_t k = 0; k < value.length; ++k)
        if (text[k].unicode() != value.data[k])
            return false;
    return true;
}

QString TDynStringTabs::GetValue(int ColIdx, int RowIdx) const
{
    QString scratch;
    const QStringView view = ValueView(ColIdx, RowIdx, scratch);
    // Equal addresses mean the view already lies in scratch, which is then returned without a
    // second copy.
    return view.data() == scratch.constData() ? scratch : view.toString();
}

QStringList TDynStringTabs::RowValues(int RowIdx) const
{
    QStringList values;
    if (RowIdx < 0 || RowIdx >= RowCount())
        return values;
    // Each value made once from the row's body: a value of megabytes is not decoded twice.
    const TRowBody body = parseBody(at(position(RowIdx)), FColCount);
    const uint8_t* lengths = body.lengths;
    const uint8_t* data = body.data;
    values.reserve(FColCount);
    for (int i = 0; i < FColCount; ++i) {
        size_t length;
        lengths = getVarint(lengths, length);
        // Both branches make copies of their own, so the list survives a rewrite of the blocks;
        // SetValues depends on that.
        if (body.wide) {
            values.append(QString(reinterpret_cast<const QChar*>(data), qsizetype(length)));
            data += 2 * length;
        } else {
            values.append(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(length)));
            data += length;
        }
    }
    return values;
}

int32_t TDynStringTabs::HashOf(std::span<const QStringView> Values, int Cols)
{
    const QString text = hashText(Values, Cols);
    return HashUtf16(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

int32_t TDynStringTabs::HashID(int RowIdx) const
{
    // Without columns the hash is 0 and the body is not read.
    if (FColCount == 0)
        return 0;
    std::vector<QStringView> views;
    QString scratch;
    decode(RowIdx, views, scratch);
    return HashOf(views, FColCount);
}

// Changes only the flag in the entry, not the body. RowIdx must be valid, as it is not checked.
void TDynStringTabs::SetSelected(int RowIdx, bool Value)
{
    uint32_t& row = FRows[size_t(RowIdx)];
    row = Value ? row | SelectedBit : row & ~SelectedBit;
}

void TDynStringTabs::SetValues(int RowIdx, const QStringList& Values)
{
    if (RowIdx < 0 || RowIdx >= RowCount())
        return;
    // The values kept come from the row as it is; given ones take their places.
    const QStringList values = Values.size() >= FColCount ? QStringList() : RowValues(RowIdx);
    std::vector<QStringView> views(size_t(std::max(FColCount, 0)));
    for (int i = 0; i < FColCount; ++i)
        views[size_t(i)] = i < Values.size() ? QStringView(Values.at(i)) : QStringView(values.at(i));
    // The new entry starts without the flag, so the selection is carried over by hand.
    const uint32_t selected = FRows[size_t(RowIdx)] & SelectedBit;
    FRows[size_t(RowIdx)] = store(views) | selected;
}

void TDynStringTabs::SetValue(int ColIdx, int RowIdx, const QString& Value)
{
    if (ColIdx < 0 || ColIdx >= FColCount || RowIdx < 0 || RowIdx >= RowCount())
        return;
    // The whole row is stored again for one value, so several changes to a row are better passed
    // to SetValues together.
    QStringList values = RowValues(RowIdx);
    values[ColIdx] = Value;
    SetValues(RowIdx, values);
}

// Stores each row anew with NewColCount columns, after Edit, if given, has changed its values.
// Selections and row order stay.
void TDynStringTabs::rewriteAll(int NewColCount, const std::function<void(QStringList&)>& Edit)
{
    // Positions from before this point no longer mean anything, so rows held by RowTake must
    // become invalid.
    ++FGeneration;
    // The old allocations are held until the function returns, because rows are still read from
    // them; old and new data exist side by side meanwhile.
    std::vector<uint8_t*> oldBlocks = std::move(FBlocks);
    std::vector<std::unique_ptr<uint8_t[]>> oldAllocations = std::move(FAllocations);
    const int oldCols = FColCount;
    FBlocks.clear();
    FAllocations.clear();
    FEnd = 0;
    FAllocated = 0;
    std::vector<QStringView> views;
    QString scratch;
    for (size_t r = 0; r < FRows.size(); ++r) {
        // Read from the old blocks with the old column count, written with the new.
        std::swap(FBlocks, oldBlocks);
        FColCount = oldCols;
        decode(int(r), views, scratch);
        QStringList values;
        for (const QStringView view : views)
            values.append(view.toString());
        // From here the new blocks are current again, so store appends to them and not to the old
        // ones.
        std::swap(FBlocks, oldBlocks);
        FColCount = NewColCount;
        if (Edit)
            Edit(values);
        const std::vector<QStringView> newViews(values.cbegin(), values.cend());
        // Until this assignment the entry holds the old position, which decode needed above.
        FRows[r] = store(newViews) | (FRows[r] & SelectedBit);
    }
    // Needed for a table without rows, where the loop never sets the count.
    FColCount = NewColCount;
}

void TDynStringTabs::SetColCount(int Value)
{
    Value = std::max(Value, 0);
    if (Value == FColCount)
        return;
    // No edit is needed: store drops the columns beyond the new count and fills added ones with
    // empty text.
    rewriteAll(Value, {});
}

// The column count stays; rows taken out before can no longer be put back.
void TDynStringTabs::Clear()
{
    ++FGeneration;
    FRows.clear();
    FBlocks.clear();
    FAllocations.clear();
    FEnd = 0;
    FAllocated = 0;
}

void TDynStringTabs::RowAppend()
{
    // New rows begin selected.
    FRows.push_back(store({}) | SelectedBit);
}

void TDynStringTabs::RowAppend(std::span<const QStringView> Values)
{
    FRows.push_back(store(Values) | SelectedBit);
}

// AllowEnd admits the index just past the last row, which is valid for inserting but not for
// deleting or taking.
void TDynStringTabs::checkRow(int Index, bool AllowEnd) const
{
    if (Index < 0 || Index > RowCount() || (!AllowEnd && Index == RowCount()))
        throw EListError(errmsg::ListIndexError(), Index);
}

void TDynStringTabs::RowInsert(int Index)
{
    checkRow(Index, true);
    // Stored before the entry is inserted, so that a rewrite inside store meets only rows that
    // have a body.
    const uint32_t row = store({}) | SelectedBit;
    FRows.insert(FRows.begin() + Index, row);
}

void TDynStringTabs::RowDelete(int Index)
{
    checkRow(Index, false);
    // Only the entry goes; the bytes of the body remain until a rewrite or Clear.
    FRows.erase(FRows.begin() + Index);
}

TDynStringTabs::TTakenRow TDynStringTabs::RowTake(int Index)
{
    checkRow(Index, false);
    // The body stays where it lies until the bodies are dropped.
    const TTakenRow row{FRows[size_t(Index)], FGeneration};
    FRows.erase(FRows.begin() + Index);
    return row;
}

bool TDynStringTabs::RowPutBack(int Index, const TTakenRow& Row)
{
    checkRow(Index, true);
    // After a rewrite or Clear the kept position would lead to other data or none. The table is
    // left unchanged, and the caller has to insert the values itself.
    if (Row.Generation != FGeneration)
        return false;
    // The entry returns as it was taken, selection included.
    FRows.insert(FRows.begin() + Index, Row.Entry);
    return true;
}

void TDynStringTabs::ColAppend()
{
    rewriteAll(FColCount + 1, [](QStringList& Values) { Values.append(QString()); });
}

void TDynStringTabs::ColInsert(int Index)
{
    if (Index < 0 || Index > FColCount)
        throw EListError(errmsg::ListIndexError(), Index);
    // The index was checked beforehand because the edit runs once per row, with the rewrite
    // already under way.
    rewriteAll(FColCount + 1, [Index](QStringList& Values) { Values.insert(Index, QString()); });
}

void TDynStringTabs::ColDelete(int Index)
{
    if (Index < 0 || Index >= FColCount)
        throw EListError(errmsg::ListIndexError(), Index);
    rewriteAll(FColCount - 1, [Index](QStringList& Values) { Values.removeAt(Index); });
}

qsizetype TDynStringTabs::MemoryUsed() const
{
    // Abandoned bodies and unused block ends count too, since whole allocations are summed.
    return FAllocated + qsizetype(FRows.size() * sizeof(uint32_t)) + qsizetype(FBlocks.capacity() * sizeof(void*));
}
