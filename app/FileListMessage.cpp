/*
 * Writes and reads the hand-over message. Encode builds the whole message at once, while Reader
 * takes bytes in whatever pieces the socket delivers them. Reader buffers until the header and
 * then the whole payload are there, rejects as early as the bytes allow, and leaves the decoding
 * and checking of each path to finish. Once Done or Bad, a Reader keeps that state and ignores
 * further input.
 */
#include "app/FileListMessage.h"

#include <QDir>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

namespace FileListMessage {

namespace {

const QByteArray Magic("FDMK");
constexpr qsizetype HeaderBytes = 8;

bool acceptablePath(const QString& path, qsizetype utf8Bytes)
{
    // Both sides use this check. A path is refused when it is empty, longer than MaxPathBytes in
    // UTF-8, relative, or holds a NUL that would split it into two paths in the message.
    return !path.isEmpty() && utf8Bytes <= MaxPathBytes && QDir::isAbsolutePath(path) && !path.contains(QChar(0));
}

}  // namespace

QByteArray Encode(const QStringList& files)
{
    // One bad path or too many files empties the whole message, so a sender never hands over only
    // part of its list.
    if (files.isEmpty() || files.size() > MaxFiles)
        return {};
    QByteArray payload;
    for (const QString& file : files) {
        const QByteArray bytes = file.toUtf8();
        if (!acceptablePath(file, bytes.size()))
            return {};
        payload.append(bytes).append('\0');
    }
    if (payload.size() > MaxPayloadBytes)
        return {};
    char size[4];
    qToBigEndian(quint32(payload.size()), size);
    // For example, the single path "/a" gives a payload of "/a" plus a zero byte, 3 bytes. The
    // message is then "FDMK", 00 00 00 03 and that payload: eleven bytes.
    return Magic + QByteArray(size, 4) + payload;
}

Reader::State Reader::Feed(const QByteArray& bytes)
{
    if (m_state != State::NeedMore)
        return m_state;
    m_buffer.append(bytes);
    // The header is checked as soon as its bytes are there, so nothing big is ever buffered
    // for a sender that speaks another language.
    const qsizetype magicSeen = std::min(m_buffer.size(), Magic.size());
    // Only the prefix seen so far is compared: after "FD" the check passes, while after "FX" it
    // fails at once.
    if (m_buffer.left(magicSeen) != Magic.left(magicSeen))
        return m_state = State::Bad;
    if (m_payloadSize < 0 && m_buffer.size() >= HeaderBytes) {
        const quint32 size = qFromBigEndian<quint32>(m_buffer.constData() + Magic.size());
        // The declared length is bounded before any payload is kept, so the reader never waits for
        // more than MaxPayloadBytes after the header.
        if (size == 0 || size > quint32(MaxPayloadBytes))
            return m_state = State::Bad;
        m_payloadSize = qsizetype(size);
    }
    if (m_payloadSize < 0 || m_buffer.size() < HeaderBytes + m_payloadSize)
        return m_state;
    // Bytes after the message mean the sender is no start of this program.
    if (m_buffer.size() > HeaderBytes + m_payloadSize)
        return m_state = State::Bad;
    return m_state = finish();
}

Reader::State Reader::finish()
{
    // m_buffer is emptied here whatever the outcome, so a finished reader holds nothing but
    // m_files.
    const QByteArray payload = m_buffer.mid(HeaderBytes);
    m_buffer.clear();
    if (!payload.endsWith('\0'))
        return State::Bad;
    QStringList files;
    // The final zero is dropped before splitting, so "a", zero, "b", zero gives exactly "a" and
    // "b". An empty entry from two zeros in a row fails acceptablePath.
    for (const QByteArray& bytes : payload.chopped(1).split('\0')) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString path = decoder.decode(bytes);
        // Each path gets a fresh stateless decoder, so an error in one path is not carried into
        // the next. The count is checked before appending, so MaxFiles + 1 paths fail.
        if (decoder.hasError() || !acceptablePath(path, bytes.size()) || files.size() == MaxFiles)
            return State::Bad;
        files.append(path);
    }
    m_files = files;
    return State::Done;
}

}  // namespace FileListMessage
