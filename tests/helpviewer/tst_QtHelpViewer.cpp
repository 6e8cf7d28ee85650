// The help window on real Compiled HTML Help files built here with chmcmd: the first page,
// links inside the file, pictures, reuse of the window, and a missing or broken file; the
// window in its own viewer process, reused per file, whose end leaves the program alone.
#include "helpviewer/ChmFile.h"
#include "helpviewer/HelpBrowser.h"
#include "helpviewer/HelpViewerSession.h"
#include "helpviewer/HelpViewerWindow.h"
#include "platform/QtHelpViewer.h"
#include "tests/common/TestApp.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <csignal>

namespace {
void write(const QString& path, const QByteArray& bytes)
{
    // Makes the parent folders first so that nested pages such as sub/page2.html can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Compiles `hhp` with the pages in `dir` into dir/<name>.chm.
bool compile(const QString& dir, const QString& hhpName)
{
    QProcess chmcmd;
    // Runs in the project's folder so that the relative names in its [FILES] list resolve. It
    // counts as success only if it finishes within 30 seconds with exit code 0.
    chmcmd.setWorkingDirectory(dir);
    chmcmd.start(QStringLiteral("chmcmd"), {QStringLiteral("--no-html-scan"), hhpName});
    return chmcmd.waitForFinished(30000) && chmcmd.exitCode() == 0;
}

QByteArray page(const QByteArray& body)
{
    // Wraps a body fragment in a minimal UTF-8 page titled "t"; the accessibility test reads that
    // title back as the document's name.
    return "<html><head><meta charset=\"utf-8\"><title>t</title></head><body>" + body + "</body></html>";
}

// Clicks the link whose text is `linkText` in the browser, as a child would.
bool clickLink(HelpBrowser* browser, const QString& linkText)
{
    // Finds the link text, places a cursor one character inside the match and clicks the centre of
    // that character's rectangle in the viewport, so the click lands inside the anchor. Returns
    // false without clicking when the text is not found.
    const QTextCursor found = browser->document()->find(linkText);
    if (found.isNull())
        return false;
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
    void opensTheViewerInAProcessOfItsOwn();
    void followsLinksInsideTheFile();
    void screenReaderReachesTheLinks();
    void loadsPicturesFromTheFile();
    void reusesTheWindowPerFile();
    void missingFileSaysSo();
    void brokenFileSaysSo();
    void crashedViewerLeavesTheProgramAlone();
    void requestsTravelWhole_data();
    void requestsTravelWhole();
    void defaultTopicFallbacks_data();
    void defaultTopicFallbacks();
    void fullWidthSpacesStay_data();
    void fullWidthSpacesStay();
    void searchesTheFoldersInOrder();
    void defaultFoldersStartBesideTheProgram();

private:
    // The folder lives for the whole test case: initTestCase builds every help file into helpDir
    // once, and all the tests share those files.
    QTemporaryDir dir;
    QString helpDir;
};

void tst_QtHelpViewer::initTestCase()
{
    QVERIFY(dir.isValid());
    helpDir = dir.filePath(QStringLiteral("help"));
    // start.html links down into a sub-folder and shows a picture, and page2 links back up, so
    // links are tested in both directions.
    write(helpDir + "/start.html",
          page("<p>はじめの　ページ</p><p><a href=\"sub/page2.html\">つぎへ</a></p><img src=\"pic.png\">"));
    write(helpDir + "/sub/page2.html", page("<p>にばんめの　ページ</p><p><a href=\"../start.html\">もどる</a></p>"));
    // An 8 by 6 picture; loadsPicturesFromTheFile checks that size after reading the picture back
    // out of the compiled file.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(helpDir + "/pic.png"));
    // The main project names a default topic and a title, and the tests compare both.
    write(helpDir + "/t.hhp",
          "[OPTIONS]\nCompiled file=t.chm\nDefault topic=start.html\nTitle=Test help\nLanguage=0x411\n\n"
          "[FILES]\nstart.html\nsub/page2.html\npic.png\n");
    QVERIFY(compile(helpDir, QStringLiteral("t.hhp")));

    // no default topic, but an index page
    write(helpDir + "/index.html", page("<p>index</p>"));
    // With no default topic, index.html is listed after page2, so the index fallback wins over
    // list order.
    write(helpDir + "/noindex.hhp", "[OPTIONS]\nCompiled file=noindex.chm\n\n[FILES]\nsub/page2.html\nindex.html\n");
    QVERIFY(compile(helpDir, QStringLiteral("noindex.hhp")));
    // neither: the first page
    write(helpDir + "/first.hhp", "[OPTIONS]\nCompiled file=first.chm\n\n[FILES]\npic.png\nsub/page2.html\n");
    QVERIFY(compile(helpDir, QStringLiteral("first.hhp")));
    // a file with the right name that is no help file
    write(helpDir + "/bad.chm", QByteArray("this is not a compiled help file", 32));
    // a help file cut short, as by a broken copy
    QFile whole(helpDir + "/t.chm");
    QVERIFY(whole.open(QIODevice::ReadOnly));
    // Half of the t.chm compiled above gives a file that starts like a help file but breaks off.
    write(helpDir + "/cut.chm", whole.read(whole.size() / 2));
}

void tst_QtHelpViewer::opensTheDefaultTopicInAWindowOfItsOwn()
{
    // The window as the viewer process runs it.
    HelpViewerSession session;
    // Handle runs the window inside this process, as the viewer program does. An owner of 0 stands
    // for no owner window.
    const HelpReport report = session.Handle({0, QStringLiteral("t.chm"), helpDir + "/t.chm"});
    QCOMPARE(report.state, HelpReport::State::Shown);
    QCOMPARE(report.title, QStringLiteral("Test help"));
    HelpViewerWindow* window = session.Window();
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QVERIFY(!window->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(window->IsShowingFile());
    QCOMPARE(window->windowTitle(), QStringLiteral("Test help"));
    QVERIFY2(window->Browser()->toPlainText().contains(QStringLiteral("はじめの　ページ")),
             qPrintable(window->Browser()->toPlainText()));
    // In the program itself the help window never keeps the program running; in its own
    // process, closing it is what ends the viewer.
    QVERIFY(!HelpViewerWindow().testAttribute(Qt::WA_QuitOnClose));
    QVERIFY(window->testAttribute(Qt::WA_QuitOnClose));
}

void tst_QtHelpViewer::opensTheViewerInAProcessOfItsOwn()
{
    // The owner is shown so that it has a native window id to pass to the viewer.
    QWidget owner;
    owner.show();
    QtHelpViewer viewer({helpDir});
    QVERIFY2(!viewer.DefaultViewerProgram().isEmpty(), "fudemoko-help is not built");
    QVERIFY(viewer.HtmlHelp(&owner, QStringLiteral("t.chm"), 0, 0));
    QProcess* process = viewer.ProcessFor(QStringLiteral("t.chm"));
    QVERIFY(process);
    QVERIFY(process->waitForStarted(10000));
    QCOMPARE(QFileInfo(process->program()).fileName(), QStringLiteral("fudemoko-help"));
    // It is told the file, how the program named it and the window that asked.
    const std::optional<HelpRequest> asked = HelpRequest::FromArguments(process->arguments());
    QVERIFY(asked);
    QCOMPARE(asked->path, QDir(helpDir).absoluteFilePath(QStringLiteral("t.chm")));
    QCOMPARE(asked->name, QStringLiteral("t.chm"));
    QCOMPARE(asked->owner, static_cast<quint64>(owner.winId()));
    // The viewer reports back asynchronously, and LastReport stays empty until the first report
    // arrives, hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.LastReport(QStringLiteral("t.chm")), 10000);
    QCOMPARE(viewer.LastReport(QStringLiteral("t.chm"))->state, HelpReport::State::Shown);
    QCOMPARE(viewer.LastReport(QStringLiteral("t.chm"))->title, QStringLiteral("Test help"));
    // The call returned at once, and the owner goes on working while help is open.
    QVERIFY(!QApplication::activeModalWidget());
    // Closing the owner does not end the viewer: it is still running 200 ms later.
    owner.close();
    QTest::qWait(200);
    QCOMPARE(process->state(), QProcess::Running);
}

void tst_QtHelpViewer::followsLinksInsideTheFile()
{
    HelpViewerSession session;
    session.Handle({0, QStringLiteral("t.chm"), helpDir + "/t.chm"});
    HelpViewerWindow* window = session.Window();
    // Waiting for the window to be exposed gives the browser a laid-out viewport, which clickLink
    // needs to find where to click.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    HelpBrowser* browser = window->Browser();
    QVERIFY(clickLink(browser, QStringLiteral("つぎへ")));
    QTRY_VERIFY2(browser->toPlainText().contains(QStringLiteral("にばんめの　ページ")),
                 qPrintable(browser->toPlainText()));
    // a relative link from the sub-folder back up
    QVERIFY(clickLink(browser, QStringLiteral("もどる")));
    QTRY_VERIFY(browser->toPlainText().contains(QStringLiteral("はじめの　ページ")));
    // Following the links built up a history, so going back is available.
    QVERIFY(browser->isBackwardAvailable());
    // asked again, the window keeps the page the child went to
    QVERIFY(clickLink(browser, QStringLiteral("つぎへ")));
    QTRY_VERIFY(browser->toPlainText().contains(QStringLiteral("にばんめの　ページ")));
    // A second request for the same file is reported as Shown but does not go back to the default
    // topic; the page reached by clicking stays.
    QCOMPARE(session.Handle({0, QStringLiteral("t.chm"), helpDir + "/t.chm"}).state, HelpReport::State::Shown);
    QVERIFY(browser->toPlainText().contains(QStringLiteral("にばんめの　ページ")));
}

void tst_QtHelpViewer::screenReaderReachesTheLinks()
{
    HelpViewerSession session;
    session.Handle({0, QStringLiteral("t.chm"), helpDir + "/t.chm"});
    HelpViewerWindow* window = session.Window();
    // The window must be active so that the Tab press below reaches the browser.
    QVERIFY(QTest::qWaitForWindowActive(window));
    HelpBrowser* browser = window->Browser();

    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(browser);
    QVERIFY(page);
    QCOMPARE(page->role(), QAccessible::Document);
    QVERIFY(page->state().readOnly);
    QCOMPARE(page->text(QAccessible::Name), QStringLiteral("t"));
    QAccessibleTextInterface* text = page->textInterface();
    QVERIFY(text);
    // The picture follows the text, so only the start of the text is compared.
    QVERIFY2(text->text(0, text->characterCount()).startsWith(QStringLiteral("はじめの　ページ\nつぎへ")),
             qPrintable(text->text(0, text->characterCount())));
    // start.html holds one link, so the page has exactly one child; the picture does not count as
    // a child.
    QCOMPARE(page->childCount(), 1);
    QAccessibleInterface* link = page->child(0);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), QStringLiteral("つぎへ"));
    QCOMPARE(link->parent(), page);
    QCOMPARE(page->indexOfChild(link), 0);
    QVERIFY(link->state().focusable);
    QVERIFY(!link->state().focused);
    // The link's rectangle is in screen coordinates, so it is compared with the viewport mapped to
    // the screen.
    QVERIFY(
        link->rect().intersects(QRect(browser->viewport()->mapToGlobal(QPoint(0, 0)), browser->viewport()->size())));

    // Tab goes to the link, as in a web browser; the reader sees which link has the focus.
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Tab);
    // The focus state is read from a fresh child interface after the Tab.
    QVERIFY(page->child(0)->state().focused);

    // The reader follows the link; the next page's links take its place.
    QVERIFY(link->actionInterface());
    // Pressing the link's action follows it as a click would. The children are then rebuilt from
    // page2, whose only link goes back.
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(browser->toPlainText().contains(QStringLiteral("にばんめの　ページ")));
    QCOMPARE(page->childCount(), 1);
    QCOMPARE(page->child(0)->text(QAccessible::Name), QStringLiteral("もどる"));
    page->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(browser->toPlainText().contains(QStringLiteral("はじめの　ページ")));

    // A message instead of a page has no links left behind.
    window->ShowMissing(QStringLiteral("nai.chm"));
    QCOMPARE(page->childCount(), 0);
}

void tst_QtHelpViewer::loadsPicturesFromTheFile()
{
    HelpViewerSession session;
    session.Handle({0, QStringLiteral("t.chm"), helpDir + "/t.chm"});
    HelpBrowser* browser = session.Window()->Browser();
    // loadResource reads pic.png out of the compiled file by its relative name, and the bytes
    // decode into the 8 by 6 picture.
    const QVariant bytes = browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic.png")));
    QImage image;
    QVERIFY(image.loadFromData(bytes.toByteArray()));
    QCOMPARE(image.size(), QSize(8, 6));
    // and the page really uses it
    const QVariant inDocument =
        browser->document()->resource(QTextDocument::ImageResource, HelpBrowser::UrlOf(QStringLiteral("/pic.png")));
    QVERIFY(inDocument.isValid());
    // A name that is not in the file gives an invalid QVariant.
    QVERIFY(!browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("none.png"))).isValid());
}

void tst_QtHelpViewer::reusesTheWindowPerFile()
{
    QtHelpViewer viewer({helpDir});
    QVERIFY(viewer.HtmlHelp(nullptr, QStringLiteral("t.chm"), 0, 0));
    // A QPointer lets the test check that later calls return this same process object.
    QPointer<QProcess> first = viewer.ProcessFor(QStringLiteral("t.chm"));
    QVERIFY(first && first->waitForStarted(10000));
    const qint64 firstId = first->processId();
    QTRY_VERIFY_WITH_TIMEOUT(viewer.LastReport(QStringLiteral("t.chm")), 10000);
    // A second call for the same file reuses the running process: the same object with the same
    // process id.
    QVERIFY(viewer.HtmlHelp(nullptr, QStringLiteral("t.chm"), 0, 0));
    QCOMPARE(viewer.ProcessFor(QStringLiteral("t.chm")), first.data());
    QCOMPARE(first->processId(), firstId);
    // A different file gets a process of its own, and the first one keeps running.
    QVERIFY(viewer.HtmlHelp(nullptr, QStringLiteral("noindex.chm"), 0, 0));
    QProcess* other = viewer.ProcessFor(QStringLiteral("noindex.chm"));
    QVERIFY(other && other != first.data());
    QVERIFY(other->waitForStarted(10000));
    QVERIFY(other->processId() != firstId);
    QCOMPARE(first->state(), QProcess::Running);
    // the viewer gone (its window closed, or its reader crashed): a later call opens a fresh one
    first->terminate();
    QVERIFY(first->waitForFinished(10000));
    QVERIFY(viewer.HtmlHelp(nullptr, QStringLiteral("t.chm"), 0, 0));
    QProcess* again = viewer.ProcessFor(QStringLiteral("t.chm"));
    QVERIFY(again && again->waitForStarted(10000));
    QVERIFY(again->processId() != firstId);
    QTRY_COMPARE_WITH_TIMEOUT(again->state(), QProcess::Running, 10000);
}

void tst_QtHelpViewer::missingFileSaysSo()
{
    // what the window says
    HelpViewerSession session;
    // An empty path means the name was not found. The window still appears, with a message that
    // names the file.
    QCOMPARE(session.Handle({0, QStringLiteral("fudemoko-missing.chm"), QString()}).state, HelpReport::State::Missing);
    HelpViewerWindow* window = session.Window();
    QVERIFY(window->isVisible());
    QVERIFY(!window->IsShowingFile());
    const QString text = window->Browser()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("ヘルプの　ファイルが　みつかりません。")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("fudemoko-missing.chm")));

    // through the viewer process: asking again still answers, and once the file is there the
    // same viewer shows it
    QtHelpViewer viewer({dir.filePath(QStringLiteral("nowhere")), helpDir});
    const QString name = QStringLiteral("fudemoko-missing.chm");
    // HtmlHelp returns false when the file is not found, yet a viewer still starts and reports
    // Missing, with a title that contains the name.
    QVERIFY(!viewer.HtmlHelp(nullptr, name, 0, 0));
    QTRY_VERIFY_WITH_TIMEOUT(viewer.LastReport(name), 10000);
    QCOMPARE(viewer.LastReport(name)->state, HelpReport::State::Missing);
    QVERIFY(viewer.LastReport(name)->title.contains(name));
    const qint64 id = viewer.ProcessFor(name)->processId();
    QVERIFY(!viewer.HtmlHelp(nullptr, name, 0, 0));
    // Once the file is copied in, the next call returns true and the same process, with the same
    // id, shows it. The scope guard removes the copy when the test ends, so other tests never see
    // it.
    QVERIFY(QFile::copy(helpDir + "/t.chm", helpDir + "/" + name));
    const auto removeCopy = qScopeGuard([&] { QFile::remove(helpDir + "/" + name); });
    QVERIFY(viewer.HtmlHelp(nullptr, name, 0, 0));
    QTRY_COMPARE_WITH_TIMEOUT(viewer.LastReport(name)->state, HelpReport::State::Shown, 10000);
    QCOMPARE(viewer.LastReport(name)->title, QStringLiteral("Test help"));
    QCOMPARE(viewer.ProcessFor(name)->processId(), id);
}

void tst_QtHelpViewer::brokenFileSaysSo()
{
    HelpViewerSession session;
    // bad.chm is 32 bytes of plain text. The session reports Unreadable, and the page says so and
    // names the file.
    QCOMPARE(session.Handle({0, QStringLiteral("bad.chm"), helpDir + "/bad.chm"}).state, HelpReport::State::Unreadable);
    const QString text = session.Window()->Browser()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("ヘルプの　ファイルが　よめません。")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("bad.chm")));

    // the viewer process says the same
    QtHelpViewer viewer({helpDir});
    QVERIFY(viewer.HtmlHelp(nullptr, QStringLiteral("bad.chm"), 0, 0));  // found, so a viewer opened
    QTRY_VERIFY_WITH_TIMEOUT(viewer.LastReport(QStringLiteral("bad.chm")), 10000);
    QCOMPARE(viewer.LastReport(QStringLiteral("bad.chm"))->state, HelpReport::State::Unreadable);

    // A file cut short shows what can still be read, or says it cannot be read; it never
    // takes the viewer down.
    HelpViewerSession cut;
    // Either outcome is allowed for the cut file. IsShowingFile must match the reported state, and
    // a refusal must say that the file cannot be read.
    const HelpReport report = cut.Handle({0, QStringLiteral("cut.chm"), helpDir + "/cut.chm"});
    QVERIFY(cut.Window()->isVisible());
    QCOMPARE(cut.Window()->IsShowingFile(), report.state == HelpReport::State::Shown);
    if (report.state != HelpReport::State::Shown)
        QVERIFY(cut.Window()->Browser()->toPlainText().contains(QStringLiteral("よめません")));
}

void tst_QtHelpViewer::crashedViewerLeavesTheProgramAlone()
{
    // What chmlib does on a help file damaged beyond our checks: the viewer dies of a signal.
    QWidget owner;
    owner.show();
    QtHelpViewer viewer({helpDir});
    QVERIFY(viewer.HtmlHelp(&owner, QStringLiteral("t.chm"), 0, 0));
    QProcess* process = viewer.ProcessFor(QStringLiteral("t.chm"));
    QTRY_VERIFY_WITH_TIMEOUT(viewer.LastReport(QStringLiteral("t.chm")), 10000);
    // Sending SIGSEGV makes the viewer end as a crash would, so QProcess reports CrashExit.
    QCOMPARE(::kill(static_cast<pid_t>(process->processId()), SIGSEGV), 0);
    QVERIFY(process->waitForFinished(10000));
    QCOMPARE(process->exitStatus(), QProcess::CrashExit);
    // no dialog, the owner still there, and help can be asked again
    QVERIFY(!QApplication::activeModalWidget());
    // The owner is listed exactly once among the top-level widgets, so the crash neither removed
    // it nor added another window.
    QCOMPARE(QApplication::topLevelWidgets().count(&owner), 1);
    QVERIFY(owner.isVisible());
    QVERIFY(viewer.HtmlHelp(&owner, QStringLiteral("t.chm"), 0, 0));
    QTRY_COMPARE_WITH_TIMEOUT(viewer.ProcessFor(QStringLiteral("t.chm"))->state(), QProcess::Running, 10000);
}

void tst_QtHelpViewer::requestsTravelWhole_data()
{
    QTest::addColumn<quint64>("owner");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    // The rows cover a large owner id with a real path, an empty path with owner 0, a path holding
    // a space, kana, a tab, a line break and a percent sign, and a path that looks like a
    // command-line option.
    QTest::newRow("plain") << quint64(0x2a00007) << QStringLiteral("fudemoko.chm")
                           << QStringLiteral("/usr/share/fudemoko/fudemoko.chm");
    QTest::newRow("not found, no owner") << quint64(0) << QStringLiteral("fudemoko.chm") << QString();
    QTest::newRow("spaces, kana, tab, line end, percent")
        << quint64(1) << QStringLiteral("へるぷ 1.chm") << QStringLiteral("/tmp/a b/\u3042\t%20\n-x.chm");
    QTest::newRow("path like an option") << quint64(5) << QStringLiteral("x.chm") << QStringLiteral("--owner");
}

void tst_QtHelpViewer::requestsTravelWhole()
{
    QFETCH(quint64, owner);
    QFETCH(QString, name);
    QFETCH(QString, path);
    const HelpRequest request{owner, name, path};
    // The request must come back unchanged through both encodings: as command-line arguments and
    // as a single text line.
    for (const std::optional<HelpRequest>& back :
         {HelpRequest::FromArguments(request.ToArguments()), HelpRequest::FromLine(request.ToLine())}) {
        QVERIFY(back);
        QCOMPARE(back->owner, owner);
        QCOMPARE(back->name, name);
        QCOMPARE(back->path, path);
    }
    // ToLine puts the whole request on one line that ends in a newline, so a tab or line break
    // inside the path cannot appear raw.
    QCOMPARE(request.ToLine().count('\n'), 1);
    QVERIFY(request.ToLine().endsWith('\n'));
    const HelpReport report{HelpReport::State::Unreadable, QStringLiteral("フデモコ３　ヘルプ　") + name};
    // A report round-trips the same way, with a title that contains the name. FromLine is given
    // the line with its final newline removed.
    const std::optional<HelpReport> reportBack = HelpReport::FromLine(report.ToLine().chopped(1));
    QVERIFY(reportBack);
    QCOMPARE(reportBack->state, report.state);
    QCOMPARE(reportBack->title, report.title);
}

void tst_QtHelpViewer::defaultTopicFallbacks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("topic");
    // The topic falls back in this order: the named default, then index.html, then the first page
    // listed. A file that is not a help file opens nothing and gives an empty topic.
    QTest::newRow("named default") << QStringLiteral("t.chm") << QStringLiteral("/start.html");
    QTest::newRow("index page") << QStringLiteral("noindex.chm") << QStringLiteral("/index.html");
    QTest::newRow("first page") << QStringLiteral("first.chm") << QStringLiteral("/sub/page2.html");
    QTest::newRow("not a help file") << QStringLiteral("bad.chm") << QString();
}

void tst_QtHelpViewer::defaultTopicFallbacks()
{
    QFETCH(QString, file);
    QFETCH(QString, topic);
    ChmFile chm(helpDir + "/" + file);
    // IsOpen is expected to be true exactly when a topic is expected.
    QCOMPARE(chm.IsOpen(), !topic.isEmpty());
    QCOMPARE(chm.DefaultTopic(), topic);
}

void tst_QtHelpViewer::fullWidthSpacesStay_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("title");
    // U+3000, the full-width ideographic space.
    const QString sp(QChar(0x3000));
    QTest::newRow("between words") << "<p>ことば" + sp + "さがし" + sp + sp + "です</p>"
                                   << "ことば" + sp + "さがし" + sp + sp + "です" << QString();
    // In this row the picture appears in the plain text as U+FFFC, the object replacement
    // character.
    QTest::newRow("attribute untouched") << "<p><img alt=\"a" + sp + "b\" src=\"x.png\">あ" + sp + "い</p>"
                                         << QString("\uFFFCあ" + sp + "い") << QString();
    QTest::newRow("title untouched") << "<html><head><TITLE>へるぷ" + sp + "です</TITLE></head><body>う" + sp
            + "え</body></html>"
                                     << "う" + sp + "え"
                                     << "へるぷ" + sp + "です";
}

void tst_QtHelpViewer::fullWidthSpacesStay()
{
    QFETCH(QString, html);
    QFETCH(QString, shown);
    QFETCH(QString, title);
    QTextDocument document;
    // KeepIdeographicSpaces rewrites the HTML before setHtml. The plain text must still hold every
    // U+3000 where the source had one, even two in a row, and the title must keep its space.
    document.setHtml(HelpBrowser::KeepIdeographicSpaces(html));
    QCOMPARE(document.toPlainText(), shown);
    QCOMPARE(document.metaInformation(QTextDocument::DocumentTitle), title);
    // In the attribute row, the rewritten HTML itself must keep the alt value unchanged.
    if (html.contains(QStringLiteral("alt=")))
        QVERIFY(HelpBrowser::KeepIdeographicSpaces(html).contains(QString("alt=\"a\u3000b\"")));
}

void tst_QtHelpViewer::searchesTheFoldersInOrder()
{
    QTemporaryDir first;
    QTemporaryDir second;
    // At first x.chm exists only in the second folder, so Locate falls through to it. Once the
    // first folder also holds one, the first folder wins. A missing name gives an empty string,
    // and a folder with the name is skipped.
    write(second.filePath(QStringLiteral("x.chm")), "2");
    QtHelpViewer viewer({first.path(), second.path()});
    QCOMPARE(viewer.Locate(QStringLiteral("x.chm")), QDir(second.path()).absoluteFilePath(QStringLiteral("x.chm")));
    write(first.filePath(QStringLiteral("x.chm")), "1");
    QCOMPARE(viewer.Locate(QStringLiteral("x.chm")), QDir(first.path()).absoluteFilePath(QStringLiteral("x.chm")));
    QCOMPARE(viewer.Locate(QStringLiteral("y.chm")), QString());
    QVERIFY(QDir(first.path()).mkdir(QStringLiteral("z.chm")));  // a folder is no help file
    QCOMPARE(viewer.Locate(QStringLiteral("z.chm")), QString());
}

void tst_QtHelpViewer::defaultFoldersStartBesideTheProgram()
{
    const QStringList dirs = QtHelpViewer::DefaultSearchDirs();
    // The default search list starts with the program's own folder, followed by the data folder
    // fixed at build time.
    QCOMPARE(dirs.value(0), QCoreApplication::applicationDirPath());
    QCOMPARE(dirs.value(1), QStringLiteral(FUDEMOKO_DATA_DIR));
    // the viewer program of this build, found from the test programs' folder too
    const QFileInfo program(QtHelpViewer::DefaultViewerProgram());
    QCOMPARE(program.fileName(), QStringLiteral("fudemoko-help"));
    QVERIFY(program.isExecutable());
}

FUDEMOKO_TEST_MAIN(tst_QtHelpViewer)
#include "tst_QtHelpViewer.moc"
