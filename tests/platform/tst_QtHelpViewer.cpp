// The help window on real Compiled HTML Help files built here with chmcmd: the first page,
// links inside the file, pictures, reuse of the window, and a missing or broken file.
#include "app/platform/ChmFile.h"
#include "app/platform/HelpBrowser.h"
#include "app/platform/HelpViewerWindow.h"
#include "app/platform/QtHelpViewer.h"
#include "tests/common/TestApp.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

namespace {
// Creates any missing parent folders first, so a path such as help/sub/page2.html can be written
// before its folder exists; opening write-only replaces any earlier contents.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Compiles `hhp` with the pages in `dir` into dir/<name>.chm.
bool compile(const QString& dir, const QString& hhpName)
{
    QProcess chmcmd;
    chmcmd.setWorkingDirectory(dir);
    chmcmd.start(QStringLiteral("chmcmd"), {QStringLiteral("--no-html-scan"), hhpName});
    // Gives up after 30000 ms; a timeout, a chmcmd that cannot be started and a non-zero exit code
    // all count as failure. The .chm name that the tests later open is the one set by the Compiled
    // file= line of each project.
    return chmcmd.waitForFinished(30000) && chmcmd.exitCode() == 0;
}

QByteArray page(const QByteArray& body)
{
    // Each page gets the same minimal head, with a UTF-8 declaration and the title t, around the
    // given body.
    return "<html><head><meta charset=\"utf-8\"><title>t</title></head><body>" + body + "</body></html>";
}

// Clicks the link whose text is `linkText` in the browser, as a child would.
bool clickLink(HelpBrowser* browser, const QString& linkText)
{
    const QTextCursor found = browser->document()->find(linkText);
    // A link text that is not in the document reports false instead of clicking somewhere else, so
    // the caller's QVERIFY fails.
    if (found.isNull())
        return false;
    // The caret after the first character of the match lies between two characters of the link, so
    // the centre of its rectangle lands on the link text rather than on the edge before it.
    QTextCursor inside = found;
    inside.setPosition(found.selectionStart() + 1);
    const QPoint at = browser->cursorRect(inside).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
    return true;
}
}  // namespace

class tst_QtHelpViewer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void opensTheDefaultTopicInAWindowOfItsOwn();
    void followsLinksInsideTheFile();
    void loadsPicturesFromTheFile();
    void reusesTheWindowPerFile();
    void missingFileSaysSo();
    void brokenFileSaysSo();
    void defaultTopicFallbacks_data();
    void defaultTopicFallbacks();
    void fullWidthSpacesStay_data();
    void fullWidthSpacesStay();
    void searchesTheFoldersInOrder();
    void defaultFoldersStartBesideTheProgram();

private:
    // Lives as long as the test object, so the help folder and the compiled files made once in
    // initTestCase serve every test function and are removed with the object.
    QTemporaryDir dir;
    QString helpDir;
};

void tst_QtHelpViewer::initTestCase()
{
    QVERIFY(dir.isValid());
    // The help folder gets two pages, one in a sub-folder, that link to each other by relative
    // paths, an 8 by 6 red picture, and the projects compiled from them.
    helpDir = dir.filePath(QStringLiteral("help"));
    write(helpDir + "/start.html",
          page("<p>はじめの　ページ</p><p><a href=\"sub/page2.html\">つぎへ</a></p><img src=\"pic.png\">"));
    write(helpDir + "/sub/page2.html", page("<p>にばんめの　ページ</p><p><a href=\"../start.html\">もどる</a></p>"));
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(helpDir + "/pic.png"));
    write(helpDir + "/t.hhp",
          "[OPTIONS]\nCompiled file=t.chm\nDefault topic=start.html\nTitle=Test help\nLanguage=0x411\n\n"
          "[FILES]\nstart.html\nsub/page2.html\npic.png\n");
    QVERIFY(compile(helpDir, QStringLiteral("t.hhp")));

    // no default topic, but an index page
    write(helpDir + "/index.html", page("<p>index</p>"));
    // Lists sub/page2.html before index.html, so the expected /index.html in defaultTopicFallbacks
    // shows that the index page wins over the first page.
    write(helpDir + "/noindex.hhp", "[OPTIONS]\nCompiled file=noindex.chm\n\n[FILES]\nsub/page2.html\nindex.html\n");
    QVERIFY(compile(helpDir, QStringLiteral("noindex.hhp")));
    // neither: the first page
    write(helpDir + "/first.hhp", "[OPTIONS]\nCompiled file=first.chm\n\n[FILES]\npic.png\nsub/page2.html\n");
    // The picture is listed first, so the expected /sub/page2.html shows that the first page, not
    // the first listed file, is chosen.
    QVERIFY(compile(helpDir, QStringLiteral("first.hhp")));
    // a file with the right name that is no help file
    write(helpDir + "/bad.chm", QByteArray("this is not a compiled help file", 32));
    // a help file cut short, as by a broken copy
    QFile whole(helpDir + "/t.chm");
    QVERIFY(whole.open(QIODevice::ReadOnly));
    // Keeps only the first half of the compiled t.chm, e.g. 10000 of 20000 bytes, making a file
    // that starts correctly but ends early.
    write(helpDir + "/cut.chm", whole.read(whole.size() / 2));
}

void tst_QtHelpViewer::opensTheDefaultTopicInAWindowOfItsOwn()
{
    QWidget owner;
    owner.show();
    // The viewer searches only the help folder; HtmlHelp returns true because t.chm is found there
    // and opened.
    QtHelpViewer viewer({helpDir});
    QVERIFY(viewer.HtmlHelp(&owner, QStringLiteral("t.chm"), 0, 0));
    HelpViewerWindow* window = viewer.WindowFor(QStringLiteral("t.chm"));
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    // The window is top-level and not modal, and no modal widget is active, so the rest of the
    // program still takes input while help is open.
    QVERIFY(!window->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));  // help never keeps the program running
    QVERIFY(window->IsShowingFile());
    // The title comes from the project's Title line, not from the page title t.
    QCOMPARE(window->windowTitle(), QStringLiteral("Test help"));
    QVERIFY2(window->Browser()->toPlainText().contains(QStringLiteral("はじめの　ページ")),
             qPrintable(window->Browser()->toPlainText()));
    // the owner goes on working while help is open
    owner.close();
    // Closing the owner leaves the help window visible, so help does not go away with its owner.
    QVERIFY(window->isVisible());
}

void tst_QtHelpViewer::followsLinksInsideTheFile()
{
    QtHelpViewer viewer({helpDir});
    // No owner is given here; a null owner is accepted as well.
    QVERIFY(viewer.HtmlHelp(nullptr, QStringLiteral("t.chm"), 0, 0));
    HelpViewerWindow* window = viewer.WindowFor(QStringLiteral("t.chm"));
    // clickLink needs a laid-out, exposed viewport; before that, the cursor rectangle may not
    // match what is drawn and the click could miss.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    HelpBrowser* browser = window->Browser();
    QVERIFY(clickLink(browser, QStringLiteral("つぎへ")));
    // QTRY_ polls with the event loop running, in case following the link completes only after
    // events are processed.
    QTRY_VERIFY2(browser->toPlainText().contains(QStringLiteral("にばんめの　ページ")), qPrintable(browser->toPlainText()));
    // a relative link from the sub-folder back up
    QVERIFY(clickLink(browser, QStringLiteral("もどる")));
    QTRY_VERIFY(browser->toPlainText().contains(QStringLiteral("はじめの　ページ")));
    // Two navigations leave history behind, so going back is available.
    QVERIFY(browser->isBackwardAvailable());
}

void tst_QtHelpViewer::loadsPicturesFromTheFile()
{
    QtHelpViewer viewer({helpDir});
    QVERIFY(viewer.HtmlHelp(nullptr, QStringLiteral("t.chm"), 0, 0));
    HelpBrowser* browser = viewer.WindowFor(QStringLiteral("t.chm"))->Browser();
    // Asks for the picture by the same relative name the page uses; the bytes must decode to the 8
    // by 6 picture saved in initTestCase.
    const QVariant bytes = browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic.png")));
    QImage image;
    QVERIFY(image.loadFromData(bytes.toByteArray()));
    QCOMPARE(image.size(), QSize(8, 6));
    // and the page really uses it
    const QVariant inDocument = browser->document()->resource(QTextDocument::ImageResource,
                                                              HelpBrowser::UrlOf(QStringLiteral("/pic.png")));
    // The document's own resource cache holds the picture under the path HelpBrowser::UrlOf makes
    // from /pic.png, so the page's relative src was resolved to that path when it was shown.
    QVERIFY(inDocument.isValid());
    // A name that is not in the file gives an invalid QVariant rather than empty bytes.
    QVERIFY(!browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("none.png"))).isValid());
}

void tst_QtHelpViewer::reusesTheWindowPerFile()
{
    QtHelpViewer viewer({helpDir});
    QVERIFY(viewer.HtmlHelp(nullptr, QStringLiteral("t.chm"), 0, 0));
    // QPointer turns null once the window is deleted, which the close step below depends on.
    QPointer<HelpViewerWindow> first = viewer.WindowFor(QStringLiteral("t.chm"));
    QVERIFY(viewer.HtmlHelp(nullptr, QStringLiteral("t.chm"), 0, 0));
    // A second call for the same file hands back the same window instead of making another.
    QCOMPARE(viewer.WindowFor(QStringLiteral("t.chm")), first.data());
    QVERIFY(viewer.HtmlHelp(nullptr, QStringLiteral("noindex.chm"), 0, 0));
    // A different file gets a window of its own.
    QVERIFY(viewer.WindowFor(QStringLiteral("noindex.chm")) != first.data());
    // closed by the child: a later call opens a fresh one
    first->close();
    // The closed window is deleted, possibly only once events are processed, hence the polling
    // wait.
    QTRY_VERIFY(first.isNull());
    // With the old window gone, the same call makes a new, visible one.
    QVERIFY(viewer.HtmlHelp(nullptr, QStringLiteral("t.chm"), 0, 0));
    QVERIFY(viewer.WindowFor(QStringLiteral("t.chm"))->isVisible());
}

void tst_QtHelpViewer::missingFileSaysSo()
{
    // The first search folder does not exist and must be passed over without error; the name is
    // absent from the second folder too.
    QtHelpViewer viewer({dir.filePath(QStringLiteral("nowhere")), helpDir});
    // A missing file makes HtmlHelp return false yet still opens a visible window showing the
    // not-found message together with the file name.
    QVERIFY(!viewer.HtmlHelp(nullptr, QStringLiteral("fudemoko-missing.chm"), 0, 0));
    HelpViewerWindow* window = viewer.WindowFor(QStringLiteral("fudemoko-missing.chm"));
    QVERIFY(window && window->isVisible());
    QVERIFY(!window->IsShowingFile());
    const QString text = window->Browser()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("ヘルプの　ファイルが　みつかりません。")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("fudemoko-missing.chm")));
    // asking again still answers, and once the file is there it is shown
    QVERIFY(!viewer.HtmlHelp(nullptr, QStringLiteral("fudemoko-missing.chm"), 0, 0));
    // Once a real file appears under the missing name, the same call succeeds and the very same
    // window shows its first page, so the folders are searched again on each call.
    QVERIFY(QFile::copy(helpDir + "/t.chm", helpDir + "/fudemoko-missing.chm"));
    QVERIFY(viewer.HtmlHelp(nullptr, QStringLiteral("fudemoko-missing.chm"), 0, 0));
    QVERIFY(window->Browser()->toPlainText().contains(QStringLiteral("はじめの　ページ")));
    // Removing the copy leaves the help folder as initTestCase made it for the test functions that
    // follow.
    QFile::remove(helpDir + "/fudemoko-missing.chm");
}

void tst_QtHelpViewer::brokenFileSaysSo()
{
    QtHelpViewer viewer({helpDir});
    // bad.chm is found but cannot be read, which gives the cannot-read message rather than the
    // not-found one.
    QVERIFY(!viewer.HtmlHelp(nullptr, QStringLiteral("bad.chm"), 0, 0));
    const QString text = viewer.WindowFor(QStringLiteral("bad.chm"))->Browser()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("ヘルプの　ファイルが　よめません。")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("bad.chm")));

    // A file cut short shows what can still be read, or says it cannot be read; it never
    // takes the program down.
    const bool shown = viewer.HtmlHelp(nullptr, QStringLiteral("cut.chm"), 0, 0);
    HelpViewerWindow* window = viewer.WindowFor(QStringLiteral("cut.chm"));
    QVERIFY(window && window->isVisible());
    // Whatever the outcome, the window's IsShowingFile agrees with the value HtmlHelp returned.
    QCOMPARE(window->IsShowingFile(), shown);
    if (!shown)
        QVERIFY(window->Browser()->toPlainText().contains(QStringLiteral("よめません")));
}

void tst_QtHelpViewer::defaultTopicFallbacks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("topic");
    // Topics are paths from the root of the compiled file, each starting with a slash.
    QTest::newRow("named default") << QStringLiteral("t.chm") << QStringLiteral("/start.html");
    QTest::newRow("index page") << QStringLiteral("noindex.chm") << QStringLiteral("/index.html");
    QTest::newRow("first page") << QStringLiteral("first.chm") << QStringLiteral("/sub/page2.html");
    // An empty topic marks a file that does not open; defaultTopicFallbacks checks IsOpen against
    // that.
    QTest::newRow("not a help file") << QStringLiteral("bad.chm") << QString();
}

void tst_QtHelpViewer::defaultTopicFallbacks()
{
    QFETCH(QString, file);
    QFETCH(QString, topic);
    // ChmFile is used on its own here, with no viewer or window.
    ChmFile chm(helpDir + "/" + file);
    QCOMPARE(chm.IsOpen(), !topic.isEmpty());
    QCOMPARE(chm.DefaultTopic(), topic);
}

void tst_QtHelpViewer::fullWidthSpacesStay_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("title");
    // U+3000, the ideographic (full-width) space.
    const QString sp(QChar(0x3000));
    // Two of these spaces in a row must both remain in the shown text.
    QTest::newRow("between words") << "<p>ことば" + sp + "さがし" + sp + sp + "です</p>"
                                   << "ことば" + sp + "さがし" + sp + sp + "です" << QString();
    // The image appears in the plain text as U+FFFC, the object replacement character, ahead of
    // the words.
    QTest::newRow("attribute untouched") << "<p><img alt=\"a" + sp + "b\" src=\"x.png\">あ" + sp + "い</p>"
                                         << QString("\uFFFCあ" + sp + "い") << QString();
    // An upper-case TITLE tag; the document title must keep its space exactly as written.
    QTest::newRow("title untouched") << "<html><head><TITLE>へるぷ" + sp + "です</TITLE></head><body>う" + sp + "え</body></html>"
                                     << "う" + sp + "え" << "へるぷ" + sp + "です";
}

void tst_QtHelpViewer::fullWidthSpacesStay()
{
    QFETCH(QString, html);
    QFETCH(QString, shown);
    QFETCH(QString, title);
    QTextDocument document;
    document.setHtml(HelpBrowser::KeepIdeographicSpaces(html));
    QCOMPARE(document.toPlainText(), shown);
    QCOMPARE(document.metaInformation(QTextDocument::DocumentTitle), title);
    // Only the attribute row contains alt=; there the rewritten HTML must still hold the raw
    // U+3000 inside the attribute value.
    if (html.contains(QStringLiteral("alt=")))
        QVERIFY(HelpBrowser::KeepIdeographicSpaces(html).contains(QString("alt=\"a\u3000b\"")));
}

void tst_QtHelpViewer::searchesTheFoldersInOrder()
{
    QTemporaryDir first;
    QTemporaryDir second;
    write(second.filePath(QStringLiteral("x.chm")), "2");
    QtHelpViewer viewer({first.path(), second.path()});
    // Locate returns an absolute path; with the file only in the second folder, that folder's copy
    // is found.
    QCOMPARE(viewer.Locate(QStringLiteral("x.chm")), QDir(second.path()).absoluteFilePath(QStringLiteral("x.chm")));
    write(first.filePath(QStringLiteral("x.chm")), "1");
    // Once the first folder has the file too, the first folder wins, so the folders are searched
    // in the given order on every call.
    QCOMPARE(viewer.Locate(QStringLiteral("x.chm")), QDir(first.path()).absoluteFilePath(QStringLiteral("x.chm")));
    QCOMPARE(viewer.Locate(QStringLiteral("y.chm")), QString());
    // A folder named like a help file is not returned.
    QVERIFY(QDir(first.path()).mkdir(QStringLiteral("z.chm")));  // a folder is no help file
    QCOMPARE(viewer.Locate(QStringLiteral("z.chm")), QString());
}

void tst_QtHelpViewer::defaultFoldersStartBesideTheProgram()
{
    const QStringList dirs = QtHelpViewer::DefaultSearchDirs();
    // value() gives an empty string for a missing entry, so a short list fails the comparison
    // instead of reading past its end.
    QCOMPARE(dirs.value(0), QCoreApplication::applicationDirPath());
    // The second folder is the data folder fixed at build time by FUDEMOKO_DATA_DIR.
    QCOMPARE(dirs.value(1), QStringLiteral(FUDEMOKO_DATA_DIR));
}

FUDEMOKO_TEST_MAIN(tst_QtHelpViewer)
#include "tst_QtHelpViewer.moc"
