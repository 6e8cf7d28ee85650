/*
 * Checks that the bytes of a compiled help file hold a layout whose offsets, lengths and links all
 * stay inside the file, and returns a short description of the first thing found wrong, or an
 * empty string. Fault builds one Checker over the bytes, and Run calls its stages in a fixed
 * order, each only when every earlier one passed. headers records where the directory and data
 * lie. chunks walks every directory chunk, filling per-chunk kinds, listing links, index children
 * and an entry table keyed by name. The later stages check those tables, and they read bytes only
 * at offsets that earlier stages have already bounded.
 */
#include "helpviewer/ChmLayout.h"

#include <QHash>
#include <QSet>
#include <QVector>
#include <QtEndian>

#include <cstring>

namespace {
// Fixed byte lengths of the structures read; each stage compares stored lengths against these
// before it reads inside a structure.
constexpr quint64 ItsfV2Length = 0x58;
constexpr quint64 ItsfV3Length = 0x60;
constexpr quint64 ItspLength = 0x54;
constexpr quint64 PmglHeaderLength = 0x14;
constexpr quint64 PmgiHeaderLength = 0x08;
constexpr quint64 ResetTableLength = 0x28;
constexpr quint64 ControlDataMinLength = 0x18;
constexpr quint64 ControlDataMaxLength = 256;  // chmlib reads it into a buffer of this size
constexpr quint64 LzxFrameLength = 0x8000;
constexpr quint64 LzxFrameSlack = 6144;  // the most a compressed frame may exceed a frame by
constexpr quint64 MaxChunkLength = 0x10000;

// These are looked up by compression after being lowercased, because the entry table is keyed by
// lower-case name.
const QByteArray ResetTableName =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";
const QByteArray ContentName = "::DataSpace/Storage/MSCompressed/Content";
const QByteArray ControlDataName = "::DataSpace/Storage/MSCompressed/ControlData";

// True when [at, at + length) lies inside [0, size), without overflowing.
bool fits(quint64 at, quint64 length, quint64 size)
{
    // Comparing at with size first keeps size - at from wrapping below zero. For example, at 10,
    // length 5, size 12 gives 5 <= 2, which is false.
    return at <= size && length <= size - at;
}

// One directory entry. Section 0 entries are offsets into the data area; section 1 entries are
// checked against the uncompressed length the reset table gives.
struct Entry {
    quint64 space = 0;
    quint64 start = 0;
    quint64 length = 0;
};

class Checker {
public:
    // Holds only a reference to the bytes, so a Checker must not outlive them; Fault uses it only
    // as a temporary.
    explicit Checker(const QByteArray& bytes)
        : m_bytes(bytes)
        , m_size(static_cast<quint64>(bytes.size()))
    {
    }

    QString Run()
    {
        // Order matters. headers sets the offsets and chunk count the walk needs, chunks fills the
        // tables the remaining stages read, and entries bounds the section 0 entries before
        // compression reads inside them.
        QString fault = headers();
        if (fault.isEmpty())
            fault = chunks();
        if (fault.isEmpty())
            fault = listingChain();
        if (fault.isEmpty())
            fault = indexTree();
        if (fault.isEmpty())
            fault = entries();
        if (fault.isEmpty())
            fault = compression();
        return fault;
    }

private:
    // No bounds check is done here; callers read only at offsets a stage has already shown to lie
    // inside the bytes.
    quint32 u32(quint64 at) const { return qFromLittleEndian<quint32>(m_bytes.constData() + at); }
    qint32 i32(quint64 at) const { return qFromLittleEndian<qint32>(m_bytes.constData() + at); }
    quint64 u64(quint64 at) const { return qFromLittleEndian<quint64>(m_bytes.constData() + at); }
    const char* at(quint64 offset) const { return m_bytes.constData() + offset; }

    // An encoded integer inside [pos, end): 7 bits a byte, the high bit on all but the last.
    bool encoded(quint64& pos, quint64 end, quint64& value) const
    {
        // Example: bytes 0x81 0x05 give (1 << 7) | 5 = 133. It fails when there is no byte below
        // 0x80 before end or within ten bytes.
        value = 0;
        for (int n = 0; pos < end && n < 10; ++n) {
            const auto byte = static_cast<unsigned char>(m_bytes[static_cast<qsizetype>(pos++)]);
            value = (value << 7) | (byte & 0x7f);
            if (byte < 0x80)
                return true;
        }
        return false;
    }

    // A stored name inside [pos, end): its length, then that many bytes without a zero.
    bool name(quint64& pos, quint64 end, QByteArray& out) const
    {
        quint64 length = 0;
        // Zero-length names, and names longer than MaxPathLength or longer than the bytes left,
        // are refused before any copy is made.
        if (!encoded(pos, end, length) || length == 0 || length > ChmLayout::MaxPathLength || length > end - pos)
            return false;
        out = QByteArray(at(pos), static_cast<qsizetype>(length));
        pos += length;
        return !out.contains('\0');
    }

    QString headers()
    {
        if (m_size < ItsfV2Length || std::memcmp(at(0), "ITSF", 4) != 0)
            return QStringLiteral("no ITSF header");
        // A version 3 header is 0x60 bytes and carries the data offset at 0x58. In a version 2
        // header (0x58 bytes), the data follows the directory.
        const qint32 version = i32(4);
        const qint32 headerLength = i32(8);
        const quint64 wanted = version == 3 ? ItsfV3Length : ItsfV2Length;
        if ((version != 2 && version != 3) || m_size < wanted || headerLength < 0
            || static_cast<quint64>(headerLength) < wanted)
            return QStringLiteral("unknown ITSF header");
        m_dirOffset = u64(0x48);
        m_dirLength = u64(0x50);
        if (!fits(m_dirOffset, m_dirLength, m_size) || m_dirLength < ItspLength)
            return QStringLiteral("directory outside the file");
        m_dataOffset = version == 3 ? u64(0x58) : m_dirOffset + m_dirLength;
        if (m_dataOffset > m_size)
            return QStringLiteral("data outside the file");

        const quint64 itsp = m_dirOffset;
        if (std::memcmp(at(itsp), "ITSP", 4) != 0 || i32(itsp + 4) != 1 || i32(itsp + 8) != qint32(ItspLength))
            return QStringLiteral("no ITSP header");
        m_chunkLength = u32(itsp + 0x10);
        if (m_chunkLength < PmglHeaderLength + 1 || m_chunkLength > MaxChunkLength)
            return QStringLiteral("directory chunk length %1").arg(m_chunkLength);
        // Trailing bytes shorter than a chunk are ignored. A directory of 0x54 + 2 * 0x1000 + 10
        // bytes with 0x1000-byte chunks holds 2 chunks.
        m_chunkCount = (m_dirLength - ItspLength) / m_chunkLength;
        m_root = i32(itsp + 0x1c);
        m_head = i32(itsp + 0x20);
        // A negative root means the index walk starts from the head listing chunk instead.
        if (m_root <= -1)
            m_root = m_head;
        if (!isChunk(m_head) || !isChunk(m_root))
            return QStringLiteral("directory root or head outside the directory");
        return QString();
    }

    bool isChunk(qint64 index) const { return index >= 0 && static_cast<quint64>(index) < m_chunkCount; }
    quint64 chunkAt(quint64 index) const { return m_dirOffset + ItspLength + index * m_chunkLength; }

    QString chunks()
    {
        // A chunk that is neither PMGL nor PMGI keeps kind 0 and passes here; listingChain and
        // indexTree refuse it only if they reach it.
        m_kind.fill('\0', static_cast<qsizetype>(m_chunkCount));
        m_next.fill(-1, static_cast<qsizetype>(m_chunkCount));
        m_children.resize(static_cast<qsizetype>(m_chunkCount));
        for (quint64 i = 0; i < m_chunkCount; ++i) {
            const quint64 start = chunkAt(i);
            QString fault;
            if (std::memcmp(at(start), "PMGL", 4) == 0)
                fault = listingChunk(i, start);
            else if (std::memcmp(at(start), "PMGI", 4) == 0)
                fault = indexChunk(i, start);
            if (!fault.isEmpty())
                return QStringLiteral("chunk %1: %2").arg(i).arg(fault);
        }
        return QString();
    }

    QString listingChunk(quint64 index, quint64 start)
    {
        m_kind[static_cast<qsizetype>(index)] = 'L';
        const quint64 freeSpace = u32(start + 4);
        // With 0x1000-byte chunks and 0x100 free, entries are parsed in [start + 0x14, start +
        // 0xF00). Free space larger than the room after the header is refused, since end would
        // fall before the entries.
        if (freeSpace > m_chunkLength - PmglHeaderLength)
            return QStringLiteral("free space %1").arg(freeSpace);
        m_next[static_cast<qsizetype>(index)] = i32(start + 0x10);
        const quint64 end = start + m_chunkLength - freeSpace;
        for (quint64 pos = start + PmglHeaderLength; pos < end;) {
            QByteArray path;
            Entry entry;
            if (!name(pos, end, path) || !encoded(pos, end, entry.space) || !encoded(pos, end, entry.start)
                || !encoded(pos, end, entry.length))
                return QStringLiteral("entry runs past the chunk");
            if (entry.space > 1)
                return QStringLiteral("entry in section %1").arg(entry.space);
            // Names that differ only in case count as the same entry, so finding both is a fault.
            const QByteArray key = path.toLower();
            if (m_entries.contains(key))
                return QStringLiteral("entry stored twice: %1").arg(QString::fromUtf8(path));
            m_entries.insert(key, entry);
        }
        return QString();
    }

    QString indexChunk(quint64 index, quint64 start)
    {
        m_kind[static_cast<qsizetype>(index)] = 'I';
        const quint64 freeSpace = u32(start + 4);
        if (freeSpace > m_chunkLength - PmgiHeaderLength)
            return QStringLiteral("free space %1").arg(freeSpace);
        const quint64 end = start + m_chunkLength - freeSpace;
        for (quint64 pos = start + PmgiHeaderLength; pos < end;) {
            QByteArray path;
            quint64 child = 0;
            if (!name(pos, end, path) || !encoded(pos, end, child))
                return QStringLiteral("index entry runs past the chunk");
            // Here the child is only checked to be a chunk index; whether that chunk is a listing
            // or index chunk is left to indexTree.
            if (child >= m_chunkCount)
                return QStringLiteral("index entry points outside the directory");
            m_children[static_cast<qsizetype>(index)].append(static_cast<qint64>(child));
        }
        return QString();
    }

    // The listing chunks, followed from the head as chmlib enumerates them, end without a loop.
    QString listingChain() const
    {
        QSet<qint64> seen;
        // headers already bounded the head. Every following link must be -1 or another listing
        // chunk, and seen stops the walk at the first repeat.
        for (qint64 page = m_head; page != -1; page = m_next[static_cast<qsizetype>(page)]) {
            if (!isChunk(page) || m_kind[static_cast<qsizetype>(page)] != 'L')
                return QStringLiteral("listing chain leaves the listing chunks");
            if (seen.contains(page))
                return QStringLiteral("listing chain loops");
            seen.insert(page);
        }
        return QString();
    }

    // The index, walked from its root as chmlib looks names up, is a tree over real chunks.
    QString indexTree() const
    {
        QSet<qint64> seen;
        // After headers, m_root is a valid chunk index. A chunk reached twice, from one parent or
        // from two, is refused, so each chunk is popped at most once and the walk ends.
        QVector<qint64> todo{m_root};
        while (!todo.isEmpty()) {
            const qint64 page = todo.takeLast();
            const char kind = m_kind[static_cast<qsizetype>(page)];
            if (kind != 'L' && kind != 'I')
                return QStringLiteral("index points to chunk %1, which is none").arg(page);
            if (seen.contains(page))
                return QStringLiteral("index reaches chunk %1 twice").arg(page);
            seen.insert(page);
            todo += m_children[static_cast<qsizetype>(page)];
        }
        return QString();
    }

    QString entries() const
    {
        // Section 0 entries are offsets from the data area, so they must fit in the bytes after
        // m_dataOffset. Section 1 entries are checked in compression.
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            if (it->space == 0 && !fits(it->start, it->length, m_size - m_dataOffset))
                return QStringLiteral("%1 lies outside the file").arg(QString::fromUtf8(it.key()));
        return QString();
    }

    // chmlib turns decompression on when these three are stored uncompressed and the reset
    // table says version 2; from then on it divides by and allocates from their numbers.
    QString compression() const
    {
        const auto reset = m_entries.constFind(ResetTableName.toLower());
        const auto content = m_entries.constFind(ContentName.toLower());
        const auto control = m_entries.constFind(ControlDataName.toLower());
        // Missing tables, compressed tables, a short reset table or a version other than 2 are not
        // faults: the checks below are simply skipped.
        if (reset == m_entries.cend() || content == m_entries.cend() || control == m_entries.cend())
            return QString();
        if (reset->space != 0 || content->space != 0 || control->space != 0)
            return QString();
        if (reset->length < ResetTableLength)
            return QString();
        const quint64 table = m_dataOffset + reset->start;
        if (u32(table) != 2)
            return QString();

        // The LZXC signature at offset 4 and the three numbers read up to 0x18 all lie inside
        // ControlDataMinLength, so entries shorter than that are refused.
        if (control->length < ControlDataMinLength || control->length > ControlDataMaxLength)
            return QStringLiteral("control data of %1 bytes").arg(control->length);
        const quint64 lzxc = m_dataOffset + control->start;
        if (std::memcmp(at(lzxc + 4), "LZXC", 4) != 0)
            return QStringLiteral("no LZXC control data");
        quint32 resetInterval = u32(lzxc + 0x0c);
        quint32 windowSize = u32(lzxc + 0x10);
        const quint32 windowsPerReset = u32(lzxc + 0x14);
        if (u32(lzxc + 8) == 2) {  // counted in frames: the same 32-bit products as chmlib's
            resetInterval *= 0x8000u;
            windowSize *= 0x8000u;
        }
        // The window size must be a power of two from 0x8000 to 0x200000.
        if (windowSize < (1u << 15) || windowSize > (1u << 21) || (windowSize & (windowSize - 1)) != 0)
            return QStringLiteral("window size %1").arg(windowSize);
        // Example: counted in frames, an interval of 2 and a window of 2 each become 0x10000. Half
        // a window is 0x8000, which divides the interval twice; with one window per reset the
        // product 2 is not zero, so this passes.
        if (resetInterval == 0 || resetInterval % (windowSize / 2) != 0
            || resetInterval / (windowSize / 2) * windowsPerReset == 0)
            return QStringLiteral("reset interval %1, %2 windows").arg(resetInterval).arg(windowsPerReset);

        const quint32 blockCount = u32(table + 4);
        const quint64 tableOffset = u32(table + 0x0c);
        const quint64 uncompressed = u64(table + 0x10);
        const quint64 compressed = u64(table + 0x18);
        const quint64 frame = u64(table + 0x20);
        if (frame != LzxFrameLength)
            return QStringLiteral("frame length %1").arg(frame);
        // The table of block start offsets, 8 bytes per block, must fit inside the reset table
        // entry.
        if (blockCount == 0 || !fits(tableOffset, quint64(blockCount) * 8, reset->length))
            return QStringLiteral("reset table of %1 blocks").arg(blockCount);
        // Example: 3 blocks cover at most 3 * 0x8000 = 0x18000 uncompressed bytes.
        if (compressed > content->length || uncompressed > quint64(blockCount) * frame)
            return QStringLiteral("compressed lengths do not add up");
        quint64 previous = 0;
        // Block starts never decrease, and the last block ends at the compressed length. No block
        // may span more than 0x8000 + 6144 = 38912 bytes.
        for (quint32 b = 0; b < blockCount; ++b) {
            const quint64 startOf = u64(table + tableOffset + quint64(b) * 8);
            const quint64 endOf = b + 1 < blockCount ? u64(table + tableOffset + quint64(b + 1) * 8) : compressed;
            if (startOf < previous || endOf < startOf || endOf > compressed || endOf - startOf > frame + LzxFrameSlack)
                return QStringLiteral("compressed block %1").arg(b);
            previous = startOf;
        }
        // Once the compression tables are sound, each section 1 entry must lie within the
        // uncompressed length.
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            if (it->space == 1 && !fits(it->start, it->length, uncompressed))
                return QStringLiteral("%1 lies outside the compressed data").arg(QString::fromUtf8(it.key()));
        return QString();
    }

    const QByteArray& m_bytes;
    const quint64 m_size;
    quint64 m_dirOffset = 0;
    quint64 m_dirLength = 0;
    quint64 m_dataOffset = 0;
    quint64 m_chunkLength = 0;
    quint64 m_chunkCount = 0;
    // -1 until headers reads them; afterwards both hold chunk indexes that headers checked.
    qint64 m_root = -1;
    qint64 m_head = -1;
    QVector<char> m_kind;  // 'L' listing, 'I' index, 0 neither
    QVector<qint64> m_next;  // a listing chunk's next one
    QVector<QVector<qint64>> m_children;  // an index chunk's children
    QHash<QByteArray, Entry> m_entries;  // by lower-case name, as chmlib compares them
};
}  // namespace

// Returns an empty string when every stage passes; otherwise the first failing stage's
// description.
QString ChmLayout::Fault(const QByteArray& bytes)
{
    return Checker(bytes).Run();
}
