#pragma once
// The file dialogs' list in Japanese: Qt writes the size and the date of each file in the
// system's language (English on many systems: "5 bytes", "13 Dec 2026"); this writes them in the
// program's locale.
#include <QIdentityProxyModel>

class JapaneseFileListModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
};
