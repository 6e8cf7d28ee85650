#pragma once
// Checks the inner layout of a Compiled HTML Help file before chmlib is let near it. chmlib
// trusts the numbers in the file: a zero window size divides by zero, a chunk's free space or a
// name length that runs past the chunk reads past its buffers, a loop between directory chunks
// never ends, a compressed block longer than a block overflows its buffer. Every such number is
// checked here against the file's size and against each other; a file that passes can still
// hold bad compressed data, which only the decompressor sees.
#include <QByteArray>
#include <QString>

class ChmLayout {
public:
    // Why the file in `bytes` is not safe to hand to chmlib, or "" when it is.
    static QString Fault(const QByteArray& bytes);

    // The longest name chmlib keeps for a stored file.
    static constexpr quint64 MaxPathLength = 512;
};
