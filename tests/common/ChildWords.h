#pragma once
// What a young child can read on screen: kana, digits and signs, no kanji and no English words.
// Collects the words a window shows (labels, buttons, group boxes, tabs, list headers, its
// title) and finds those a child could not read.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QTextDocumentFragment>

namespace ChildWords {

// The words shown by `window` and its visible children (with `hiddenToo`, also those of its
// parts that show only for some printers). Edit fields, and the combo boxes named in
// `skipObjectNames`, are left out: they show what the child typed or the system's names.
inline QStringList VisibleTexts(QWidget* window, const QStringList& skipObjectNames = {}, bool hiddenToo = false)
{
    QStringList texts;
    auto add = [&texts](const QString& text) {
        if (!text.trimmed().isEmpty())
            texts.append(text);
    };
    add(window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : std::as_const(widgets)) {
        if ((!hiddenToo && !w->isVisibleTo(window)) || skipObjectNames.contains(w->objectName()))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            add(Qt::mightBeRichText(label->text()) ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                   : label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(button->text());
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            add(box->title());
        else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (hiddenToo || tabs->isTabVisible(i))
                    add(tabs->tabText(i));
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            if (header->model())
                for (int i = 0; i < header->count(); ++i)
                    if (!header->isSectionHidden(i))
                        add(header->model()->headerData(i, header->orientation()).toString());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (!combo->isEditable())
                add(combo->currentText());
        }
    }
    return texts;
}

// The texts of a menu's items, without their keys ("Ctrl+Z" is written on the key).
inline QStringList MenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            texts.append(action->text().section(QLatin1Char('\t'), 0, 0));  // without the key column
    return texts;
}

// The texts holding kanji (other than those in `allowedKanji`) or English words: runs of two or
// more Latin letters other than those in `allowedLatin`. File patterns ("*.txt") are file names,
// not words, and are passed over.
inline QStringList Unreadable(const QStringList& texts, const QStringList& allowedLatin = {},
                              const QString& allowedKanji = {})
{
    // The ideographs themselves: \p{Han} would take the kana's punctuation too.
    static const QRegularExpression kanji(
        QStringLiteral("[\\x{3005}\\x{3400}-\\x{4DBF}\\x{4E00}-\\x{9FFF}\\x{F900}-\\x{FAFF}\\x{20000}-\\x{2FFFF}]"));
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[A-Za-z0-9]+)?"));
    QStringList bad;
    for (const QString& text : texts) {
        QString plain = text;
        plain.remove(pattern);
        bool unreadable = false;
        for (auto it = kanji.globalMatch(plain); it.hasNext();)
            if (!allowedKanji.contains(it.next().captured()))
                unreadable = true;
        for (auto it = latinWord.globalMatch(plain); it.hasNext();)
            if (!allowedLatin.contains(it.next().captured()))
                unreadable = true;
        if (unreadable)
            bad.append(text);
    }
    return bad;
}

}  // namespace ChildWords
