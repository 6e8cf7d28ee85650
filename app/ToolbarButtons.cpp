/*
 * Holds the toolbar's button table and finds a button by its index with a linear search; an index
 * not in the table gets nullptr, which the main window turns into a separator.
 */
#include "app/ToolbarButtons.h"

namespace {

// An index listed twice would leave only its first entry reachable.
const ToolbarButtonEntry Buttons[] = {
    {1, "あたらしく", "あたらしく　文を　つくる", "tool01_new", ToolbarCommand::New, false},
    {2, "ひらく", "前に　つくった　文を　ひらく", "tool02_open", ToolbarCommand::Open, false},
    {3, "ほぞん", "つくった　文を　ほぞんする", "tool03_save", ToolbarCommand::Save, true},
    {5, "ようす", "いんさつの　ようすを　見る", "tool05_preview", ToolbarCommand::Preview, true},
    {6, "いんさつ", "いんさつを　はじめる", "tool06_print", ToolbarCommand::Print, true},
    {8, "きりとり", "えらんだ　ところを　きりとる", "tool08_cut", ToolbarCommand::Cut, true},
    {9, "コピー", "えらんだ　ところを　コピーする", "tool09_copy", ToolbarCommand::Copy, true},
    {10, "はりつけ", "はりつける", "tool10_paste", ToolbarCommand::Paste, true},
    {12, "おわる", "フデモコを　おわる", "tool12_exit", ToolbarCommand::Exit, false},
    {14, "バージョン", "「バージョンについて」を　見る", "tool14_about", ToolbarCommand::About, false},
};

}  // namespace

// The pointer refers into the static table, so it stays valid for the whole run; for example, 4, 0
// or 15 gives nullptr.
const ToolbarButtonEntry* FindToolbarButton(int index)
{
    for (const ToolbarButtonEntry& button : Buttons)
        if (button.index == index)
            return &button;
    return nullptr;
}
