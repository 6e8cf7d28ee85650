// Any bytes read as a help file, as the help window reads one: the layout check, then chmlib's
// opening, the default topic, the title, every stored file. Nothing may crash, read out of
// bounds or run away, and what is read back stays within the reader's size limit.
#include "FuzzCheck.h"

#include "helpviewer/ChmFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // chmlib reads only from a path, so every input becomes a real file.
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.chm"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            FuzzFail("the input can be written to a file");
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    const ChmFile chm(path);
    const QString topic = chm.DefaultTopic();
    FuzzCheck(chm.IsOpen() || topic.isEmpty(), "a file that did not open has no topic");
    (void)chm.Title();
    for (const QString& stored : chm.Paths()) {
        const std::optional<QByteArray> bytes = chm.Read(stored);
        FuzzCheck(!bytes || bytes->size() <= 64 * 1024 * 1024, "no stored file is read past the size limit");
    }
    return 0;
}
