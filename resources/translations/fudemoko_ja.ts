<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Qt's own words in the dialogs and menus a child meets (the text box menu, the file and print
     dialogs, message box buttons), in the program's simple Japanese. Loaded after Qt's own
     translation, so these win; whatever is not here keeps Qt's words. -->
<TS version="2.1" language="ja_JP">
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>もとに　もどす(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やりなおし(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>きりとり(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>はりつけ(&amp;P)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>けす</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>ぜんぶ　えらぶ</translation>
    </message>
    <message>
        <source>Copy &amp;Link Location</source>
        <translation>リンクの　ばしょを　コピー(&amp;L)</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>もとに　もどす(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やりなおし(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>きりとり(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>はりつけ(&amp;P)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>けす</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>ぜんぶ　えらぶ</translation>
    </message>
</context>
<context>
    <name>QScrollBar</name>
    <message>
        <source>Scroll here</source>
        <translation>ここまで　うごかす</translation>
    </message>
    <message>
        <source>Left edge</source>
        <translation>ひだりの　はし</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>いちばん　うえ</translation>
    </message>
    <message>
        <source>Right edge</source>
        <translation>みぎの　はし</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>いちばん　した</translation>
    </message>
    <message>
        <source>Page left</source>
        <translation>ひだりへ　おおきく</translation>
    </message>
    <message>
        <source>Page up</source>
        <translation>うえへ　おおきく</translation>
    </message>
    <message>
        <source>Page right</source>
        <translation>みぎへ　おおきく</translation>
    </message>
    <message>
        <source>Page down</source>
        <translation>したへ　おおきく</translation>
    </message>
    <message>
        <source>Scroll left</source>
        <translation>ひだりへ</translation>
    </message>
    <message>
        <source>Scroll up</source>
        <translation>うえへ</translation>
    </message>
    <message>
        <source>Scroll right</source>
        <translation>みぎへ</translation>
    </message>
    <message>
        <source>Scroll down</source>
        <translation>したへ</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>オーケー</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>ひらく</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ほぞん</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>とじる</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>つかう</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>はい(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>いいえ(&amp;N)</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>やめる</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>もういちど</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>そのまま</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>すてる</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>もとに　もどす</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>はじめの　せっていに　もどす</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>ぜんぶ　ほぞん</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>ぜんぶ　はい(&amp;A)</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>ぜんぶ　いいえ(&amp;O)</translation>
    </message>
</context>
<context>
    <name>QDialogButtonBox</name>
    <message>
        <source>OK</source>
        <translation>オーケー</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>OK</source>
        <translation>オーケー</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Show Details...</source>
        <translation>くわしく　みる…</translation>
    </message>
    <message>
        <source>Hide Details...</source>
        <translation>くわしい　ことを　かくす…</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>File Folder</source>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>ドライブ</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>ショートカット</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>ショートカット</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>わからない</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>なまえ</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>おおきさ</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>しゅるい</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>しゅるい</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>かえた　ひ</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>コンピュータ</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>コンピュータ</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>つかえない　なまえ</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 バイト</translation>
    </message>
    <message>
        <source>%1 byte(s)</source>
        <translation>%1 バイト</translation>
    </message>
    <message>
        <source>&lt;b&gt;The name &quot;%1&quot; cannot be used.&lt;/b&gt;&lt;p&gt;Try using another name, with fewer characters or no punctuation marks.</source>
        <translation>&lt;b&gt;「%1」と　いう　なまえは　つかえません。&lt;/b&gt;&lt;p&gt;みじかい　なまえや、きごうの　ない　なまえに　してください。</translation>
    </message>
    <message>
        <source>&lt;b&gt;The name &quot;%1&quot; can not be used.&lt;/b&gt;&lt;p&gt;Try using another name, with fewer characters or no punctuations marks.</source>
        <translation>&lt;b&gt;「%1」と　いう　なまえは　つかえません。&lt;/b&gt;&lt;p&gt;みじかい　なまえや、きごうの　ない　なまえに　してください。</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Look in:</source>
        <translation>ばしょ：</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>ファイルの　なまえ(&amp;N)：</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>ファイルの　しゅるい：</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>ひらく</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>ひらく(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>ほぞん(&amp;S)</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>なまえを　つけて　ほぞん</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>えらぶ(&amp;C)</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>もどる</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>まえの　ばしょに　もどる</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>すすむ</translation>
    </message>
    <message>
        <source>Go forward</source>
        <translation>つぎの　ばしょに　すすむ</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>ひとつ　うえの　フォルダ</translation>
    </message>
    <message>
        <source>Go to the parent directory</source>
        <translation>ひとつ　うえの　フォルダに　いく</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>あたらしい　フォルダを　つくる</translation>
    </message>
    <message>
        <source>Create a New Folder</source>
        <translation>あたらしい　フォルダを　つくる</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>あたらしい　フォルダ</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>あたらしい　フォルダ(&amp;N)</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>なまえだけ　みせる</translation>
    </message>
    <message>
        <source>Change to list view mode</source>
        <translation>なまえだけ　みせる</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>くわしく　みせる</translation>
    </message>
    <message>
        <source>Change to detail view mode</source>
        <translation>くわしく　みせる</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>ばしょの　リスト</translation>
    </message>
    <message>
        <source>List of places and bookmarks</source>
        <translation>ばしょの　リスト</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>さいきんの　ばしょ</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>けす</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>けす(&amp;D)</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>リストから　けす</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>なまえを　かえる(&amp;R)</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>かくれた　ファイルも　みせる(&amp;H)</translation>
    </message>
    <message>
        <source>Are you sure you want to delete '%1'?</source>
        <translation>「%1」を　ほんとうに　けしますか？</translation>
    </message>
    <message>
        <source>'%1' is write protected.
Do you want to delete it anyway?</source>
        <translation>「%1」は　かきかえられない　ファイルです。
それでも　けしますか？</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>フォルダを　けせませんでした。</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 は　もう　あります。
うわがき　しますか？</translation>
    </message>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
フォルダが　みつかりません。
フォルダの　なまえを　たしかめてください。</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
ファイルが　みつかりません。
ファイルの　なまえを　たしかめてください。</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>フォルダ：</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>フォルダを　えらぶ</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>すべての　ファイル (*)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>すべての　ファイル (*)</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>File Folder</source>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>ドライブ</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>ショートカット</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>ショートカット</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>わからない</translation>
    </message>
    <message>
        <source>%1 File</source>
        <translation>%1 ファイル</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>コンピュータ</translation>
    </message>
</context>
<context>
    <name>QPrintDialog</name>
    <message>
        <source>Print</source>
        <translation>いんさつ</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>いんさつ(&amp;P)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>オーケー</translation>
    </message>
    <message>
        <source>&amp;Options &gt;&gt;</source>
        <translation>せってい(&amp;O) &gt;&gt;</translation>
    </message>
    <message>
        <source>&amp;Options &lt;&lt;</source>
        <translation>せってい(&amp;O) &lt;&lt;</translation>
    </message>
    <message>
        <source>Print to File (PDF)</source>
        <translation>ファイルに　いんさつ (PDF)</translation>
    </message>
    <message>
        <source>Print To File ...</source>
        <translation>ファイルに　いんさつ…</translation>
    </message>
    <message>
        <source>Write PDF file</source>
        <translation>PDF　ファイルに　かく</translation>
    </message>
    <message>
        <source>Local file</source>
        <translation>この　コンピュータの　ファイル</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>おまかせ</translation>
    </message>
    <message>
        <source>All Pages</source>
        <translation>すべての　ページ</translation>
    </message>
    <message>
        <source>Odd Pages</source>
        <translation>きすうの　ページ</translation>
    </message>
    <message>
        <source>Even Pages</source>
        <translation>ぐうすうの　ページ</translation>
    </message>
    <message>
        <source>Left to Right, Top to Bottom</source>
        <translation>ひだりから　みぎ、うえから　した</translation>
    </message>
    <message>
        <source>Left to Right, Bottom to Top</source>
        <translation>ひだりから　みぎ、したから　うえ</translation>
    </message>
    <message>
        <source>Right to Left, Bottom to Top</source>
        <translation>みぎから　ひだり、したから　うえ</translation>
    </message>
    <message>
        <source>Right to Left, Top to Bottom</source>
        <translation>みぎから　ひだり、うえから　した</translation>
    </message>
    <message>
        <source>Bottom to Top, Left to Right</source>
        <translation>したから　うえ、ひだりから　みぎ</translation>
    </message>
    <message>
        <source>Bottom to Top, Right to Left</source>
        <translation>したから　うえ、みぎから　ひだり</translation>
    </message>
    <message>
        <source>Top to Bottom, Left to Right</source>
        <translation>うえから　した、ひだりから　みぎ</translation>
    </message>
    <message>
        <source>Top to Bottom, Right to Left</source>
        <translation>うえから　した、みぎから　ひだり</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to overwrite it?</source>
        <translation>%1 は　もう　あります。
うわがき　しますか？</translation>
    </message>
    <message>
        <source>%1 is a directory.
Please choose a different file name.</source>
        <translation>%1 は　フォルダです。
べつの　なまえに　してください。</translation>
    </message>
    <message>
        <source>File %1 is not writable.
Please choose a different file name.</source>
        <translation>%1 には　かけません。
べつの　なまえに　してください。</translation>
    </message>
    <message>
        <source>The 'From' value cannot be greater than the 'To' value.</source>
        <translation>はじめの　ページを　おわりの　ページより　まえに　してください。</translation>
    </message>
    <message>
        <source>Options 'Pages Per Sheet' and 'Page Set' cannot be used together.
Please turn one of those options off.</source>
        <translation>「１まいに　いれる　ページ」と「いんさつする　ページ」は　いっしょに　つかえません。
どちらかを　やめてください。</translation>
    </message>
    <message>
        <source>Duplex Settings Conflicts</source>
        <translation>りょうめん　いんさつの　せっていが　あいません</translation>
    </message>
    <message>
        <source>There are conflicts in duplex settings. Do you want to fix them?</source>
        <translation>りょうめん　いんさつの　せっていが　あいません。なおしますか？</translation>
    </message>
    <message>
        <source>Invalid Pages Definition</source>
        <translation>ページの　かきかたが　ちがいます</translation>
    </message>
    <message>
        <source>%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges and make sure ranges do not intersect with each other.</source>
        <translation>%1 の　かきかたが　ちがいます。「,」で　ページを　わけて、「-」で　どこから　どこまでかを　かいてください。</translation>
    </message>
</context>
<context>
    <name>QPrintWidget</name>
    <message>
        <source>Printer</source>
        <translation>プリンタ</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>なまえ(&amp;N)：</translation>
    </message>
    <message>
        <source>P&amp;roperties</source>
        <translation>くわしい　せってい(&amp;R)</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>ばしょ：</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>いんさつの　ようす</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>しゅるい：</translation>
    </message>
    <message>
        <source>Output &amp;file:</source>
        <translation>ファイル(&amp;F)：</translation>
    </message>
</context>
<context>
    <name>QPrintSettingsOutput</name>
    <message>
        <source>Copies</source>
        <translation>まいすう</translation>
    </message>
    <message>
        <source>Copies:</source>
        <translation>いんさつする　かず：</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>せってい</translation>
    </message>
    <message>
        <source>Print range</source>
        <translation>いんさつする　ところ</translation>
    </message>
    <message>
        <source>Print all</source>
        <translation>ぜんぶ</translation>
    </message>
    <message>
        <source>Pages from</source>
        <translation>はじめの　ページ</translation>
    </message>
    <message>
        <source>to</source>
        <translation>おわりの　ページ</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>ページを　えらぶ</translation>
    </message>
    <message>
        <source>Current Page</source>
        <translation>いまの　ページ</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>えらんだ　ところ</translation>
    </message>
    <message>
        <source>Collate</source>
        <translation>１ぶずつ　そろえる</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>うしろから　いんさつ</translation>
    </message>
    <message>
        <source>Output Settings</source>
        <translation>いんさつの　せってい</translation>
    </message>
    <message>
        <source>Color Mode</source>
        <translation>いろ</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>しろくろ</translation>
    </message>
    <message>
        <source>Double Sided Printing</source>
        <translation>りょうめん　いんさつ</translation>
    </message>
    <message>
        <source>Duplex Printing</source>
        <translation>りょうめん　いんさつ</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>しない</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Long side binding</source>
        <translation>ながい　ほうで　とじる</translation>
    </message>
    <message>
        <source>Short side binding</source>
        <translation>みじかい　ほうで　とじる</translation>
    </message>
    <message>
        <source>Long side</source>
        <translation>ながい　ほうで　とじる</translation>
    </message>
    <message>
        <source>Short side</source>
        <translation>みじかい　ほうで　とじる</translation>
    </message>
    <message>
        <source>Page Set:</source>
        <translation>いんさつする　ページ：</translation>
    </message>
    <message>
        <source>Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.</source>
        <translation>ページを「,」で　わけて　かきます。「-」で　どこから　どこまでかを　かきます。3,5-7,9 なら　3、5、6、7、9 ページを　いんさつします。</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesWidget</name>
    <message>
        <source>Page</source>
        <translation>ページ</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>もっと　くわしく</translation>
    </message>
    <message>
        <source>There are conflicts in some options. Please fix them.</source>
        <translation>あわない　せっていが　あります。なおしてください。</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesDialog</name>
    <message>
        <source>Printer Properties</source>
        <translation>プリンタの　せってい</translation>
    </message>
    <message>
        <source>Job Options</source>
        <translation>いんさつの　しかた</translation>
    </message>
    <message>
        <source>Advanced Option Conflicts</source>
        <translation>せっていが　あいません</translation>
    </message>
    <message>
        <source>Page Setup Conflicts</source>
        <translation>ページの　せっていが　あいません</translation>
    </message>
    <message>
        <source>There are conflicts in some advanced options. Do you want to fix them?</source>
        <translation>あわない　せっていが　あります。なおしますか？</translation>
    </message>
    <message>
        <source>There are conflicts in page setup options. Do you want to fix them?</source>
        <translation>ページの　せっていが　あいません。なおしますか？</translation>
    </message>
</context>
<context>
    <name>QPageSetupWidget</name>
    <message>
        <source>Paper</source>
        <translation>かみ</translation>
    </message>
    <message>
        <source>Page size:</source>
        <translation>かみの　おおきさ：</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>はば：</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>たかさ：</translation>
    </message>
    <message>
        <source>Paper source:</source>
        <translation>かみの　いれぐち：</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>むき</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>たて</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>よこ</translation>
    </message>
    <message>
        <source>Reverse portrait</source>
        <translation>たて（さかさま）</translation>
    </message>
    <message>
        <source>Reverse landscape</source>
        <translation>よこ（さかさま）</translation>
    </message>
    <message>
        <source>Margins</source>
        <translation>まわりの　あき</translation>
    </message>
    <message>
        <source>top margin</source>
        <translation>うえの　あき</translation>
    </message>
    <message>
        <source>bottom margin</source>
        <translation>したの　あき</translation>
    </message>
    <message>
        <source>left margin</source>
        <translation>ひだりの　あき</translation>
    </message>
    <message>
        <source>right margin</source>
        <translation>みぎの　あき</translation>
    </message>
    <message>
        <source>Page Layout</source>
        <translation>ページの　ならべかた</translation>
    </message>
    <message>
        <source>Page order:</source>
        <translation>ページの　じゅんばん：</translation>
    </message>
    <message>
        <source>Pages per sheet:</source>
        <translation>１まいに　いれる　ページ：</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>じぶんで　きめる</translation>
    </message>
    <message>
        <source>Millimeters (mm)</source>
        <translation>ミリメートル (mm)</translation>
    </message>
    <message>
        <source>Points (pt)</source>
        <translation>ポイント (pt)</translation>
    </message>
    <message>
        <source>Inches (in)</source>
        <translation>インチ (in)</translation>
    </message>
    <message>
        <source>Pica (P̸)</source>
        <translation>パイカ (pc)</translation>
    </message>
    <message>
        <source>Didot (DD)</source>
        <translation>ディドー (DD)</translation>
    </message>
    <message>
        <source>Cicero (CC)</source>
        <translation>シセロ (CC)</translation>
    </message>
</context>
<context>
    <name>QPrintPreviewDialog</name>
    <message>
        <source>Page Setup</source>
        <translation>ページの　せってい</translation>
    </message>
    <message>
        <source>Page setup</source>
        <translation>ページの　せってい</translation>
    </message>
</context>
<context>
    <name>QCupsJobWidget</name>
    <message>
        <source>Job</source>
        <translation>いんさつの　しかた</translation>
    </message>
    <message>
        <source>Job Control</source>
        <translation>いんさつの　しかた</translation>
    </message>
    <message>
        <source>Scheduled printing:</source>
        <translation>いんさつする　じかん：</translation>
    </message>
    <message>
        <source>Print Immediately</source>
        <translation>すぐに　いんさつ</translation>
    </message>
    <message>
        <source>Hold Indefinitely</source>
        <translation>まつ</translation>
    </message>
    <message>
        <source>Day (06:00 to 17:59)</source>
        <translation>ひる (06:00 から 17:59)</translation>
    </message>
    <message>
        <source>Night (18:00 to 05:59)</source>
        <translation>よる (18:00 から 05:59)</translation>
    </message>
    <message>
        <source>Second Shift (16:00 to 23:59)</source>
        <translation>ゆうがた (16:00 から 23:59)</translation>
    </message>
    <message>
        <source>Third Shift (00:00 to 07:59)</source>
        <translation>よなか (00:00 から 07:59)</translation>
    </message>
    <message>
        <source>Weekend (Saturday to Sunday)</source>
        <translation>しゅうまつ (どようびと　にちようび)</translation>
    </message>
    <message>
        <source>Specific Time</source>
        <translation>じかんを　きめる</translation>
    </message>
    <message>
        <source>Billing information:</source>
        <translation>おかねの　じょうほう：</translation>
    </message>
    <message>
        <source>Job priority:</source>
        <translation>じゅんばん：</translation>
    </message>
    <message>
        <source>Banner Pages</source>
        <translation>ひょうしの　ページ</translation>
    </message>
    <message>
        <source>Start:</source>
        <translation>はじめ：</translation>
    </message>
    <message>
        <source>End:</source>
        <translation>おわり：</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>ふつう</translation>
    </message>
    <message>
        <source>Unclassified</source>
        <translation>ひみつ　なし</translation>
    </message>
    <message>
        <source>Confidential</source>
        <translation>ないしょ</translation>
    </message>
    <message>
        <source>Classified</source>
        <translation>ひみつ</translation>
    </message>
    <message>
        <source>Secret</source>
        <translation>ひみつ</translation>
    </message>
    <message>
        <source>Top Secret</source>
        <translation>ごくひ</translation>
    </message>
</context>
<context>
    <name>QCupsPrinterSupport</name>
    <message>
        <source>Authentication Needed</source>
        <translation>パスワードが　いります</translation>
    </message>
    <message>
        <source>Authentication needed to use %1.</source>
        <translation>%1 を　つかうには　パスワードが　いります。</translation>
    </message>
    <message>
        <source>Authentication needed to use %1 on %2.</source>
        <translation>%2 の　%1 を　つかうには　パスワードが　いります。</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>ユーザーの　なまえ：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>パスワード：</translation>
    </message>
</context>
</TS>
