#pragma once
// The file dialogs' list in the program's Japanese: Qt writes the size and the date of each file
// in the system's language (English on many systems: "5 bytes", "13 Dec 2026") and sizes in
// KiB and MiB; this writes sizes in bytes and dates in the program's locale. As the type of a
// file it shows the name of the program's own file kind (the dialog's filter) instead of the
// system's type names ("Word ドキュメント" for a .doc the program reads as text).
#include <QIdentityProxyModel>
#include <QString>

class JapaneseFileListModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;

    // The type shown for every file; empty shows "ファイル".
    void SetFileTypeName(const QString& name);
    // "ﾃｷｽﾄﾌｧｲﾙ(*.txt,*.doc)" and Qt's "ﾃｷｽﾄﾌｧｲﾙ(*.txt,*.doc) (*.txt *.doc)" both name "ﾃｷｽﾄﾌｧｲﾙ".
    static QString FileTypeOfFilter(const QString& nameFilter);
    static QString SizeText(qint64 bytes);

private:
    QString m_fileTypeName;
};
