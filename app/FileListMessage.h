#pragma once
// FileListMessage: how a second start hands its files to the running program over the local
// socket. A message is the four bytes "FDMK", the payload's length as four bytes (big-endian),
// then the payload: each absolute path in UTF-8 followed by a zero byte. The running program
// answers a message it took with one byte, Accepted. The socket is open to the same user only,
// but anything may arrive on it: the reader takes whole, well-formed messages within the limits
// and nothing else.
#include <QByteArray>
#include <QStringList>

namespace FileListMessage {

constexpr int MaxFiles = 1000;
constexpr int MaxPathBytes = 4096;
constexpr int MaxPayloadBytes = 1024 * 1024;
constexpr char Accepted = '\x06';

// The message for `files`; empty when they are no absolute paths or do not fit the limits.
QByteArray Encode(const QStringList& files);

// Reads one message from the bytes as they arrive.
class Reader {
public:
    enum class State { NeedMore, Done, Bad };

    State Feed(const QByteArray& bytes);
    State Current() const { return m_state; }
    // The files of a message read to its end (State::Done).
    QStringList Files() const { return m_files; }

private:
    State finish();

    QByteArray m_buffer;
    qsizetype m_payloadSize = -1;
    State m_state = State::NeedMore;
    QStringList m_files;
};

}  // namespace FileListMessage
