// The scripted platform that other tests lean on: its answers, its recordings and its page
// surface have to behave as documented, or every test built on it would prove nothing.
#include "platform/ProgramTitle.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/TestApp.h"

// Checks FakePlatform, which other tests use in place of the real platform: while one is alive,
// Platform() returns it, and its end puts back whatever was there before. Answers are queued in
// its public lists, messageAnswers, fileAnswers and printAnswers, and taken in order by the calls
// that reach it, with a fixed default once a queue is empty; each call is also recorded in
// messages or dialogCalls for later checks. FakePageSurface and the fake printer keep what is
// printed per page in drawn and TextsOnPage, convert between millimetres and twips, and count job
// and page events.
class tst_FakePlatform : public QObject {
    Q_OBJECT
private slots:
    void installsAndRestores();
    void messageAnswers_data();
    void messageAnswers();
    void messageTitleDefaultsToProgramTitle();
    void fileAnswersGoThroughCommonDialog();
    void printAnswersReadBack();
    void whileDialogOpenRuns();
    void printTextLines_data();
    void printTextLines();
    void measuresInBothUnits();
    void printerJobAndPages();
    void clipboardAndEvents();
};

void tst_FakePlatform::installsAndRestores()
{
    // Remembered so the end of the test can show the fake was removed again.
    PlatformServices* before = &Platform();
    {
        FakePlatform fake;
        QCOMPARE(&Platform(), static_cast<PlatformServices*>(&fake));
        QCOMPARE(&Platform().printer(), static_cast<Printer*>(&fake.fakePrinter));
    }
    QCOMPARE(&Platform(), before);
    // The platform left behind must not be a FakePlatform, so no fake outlives its scope.
    QVERIFY(dynamic_cast<FakePlatform*>(&Platform()) == nullptr);
}

void tst_FakePlatform::messageAnswers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<int>>("queued");
    QTest::addColumn<QList<int>>("expected");
    // With an empty queue each call returns the default for its style: 2 for 35, 7 for 36 and 1
    // for 64, as the row names say; two calls in the first row show the default repeats.
    QTest::newRow("35 default cancel") << 35 << QList<int>{} << QList<int>{2, 2};
    QTest::newRow("36 default no") << 36 << QList<int>{} << QList<int>{7};
    QTest::newRow("64 default ok") << 64 << QList<int>{} << QList<int>{1};
    // Queued answers come first and in order; the third call finds the queue empty and falls back
    // to 2.
    QTest::newRow("queue then default") << 35 << QList<int>{6, 7} << QList<int>{6, 7, 2};
}

void tst_FakePlatform::messageAnswers()
{
    QFETCH(int, style);
    QFETCH(QList<int>, queued);
    QFETCH(QList<int>, expected);
    FakePlatform fake;
    fake.messageAnswers = queued;
    QList<int> got;
    for (int i = 0; i < expected.size(); ++i)
        got.append(Platform().messageBoxes().MsgBox(nullptr, QStringLiteral("t%1").arg(i), style, QStringLiteral("x")));
    QCOMPARE(got, expected);
    QCOMPARE(fake.messages.size(), expected.size());
    QCOMPARE(fake.messages.last().style, style);
    QCOMPARE(fake.messages.first().text, QStringLiteral("t0"));
}

void tst_FakePlatform::messageTitleDefaultsToProgramTitle()
{
    FakePlatform fake;
    Platform().messageBoxes().MsgBox(nullptr, QStringLiteral("おわりにしますか？\r"), MsgStyle::YesNoQuestion,
                                     QStringLiteral("おわり"));
    Platform().messageBoxes().MsgBox(nullptr, QStringLiteral("ことばを　さがすことが　おわりました。"),
                                     MsgStyle::OkInformation);
    QCOMPARE(fake.messages[0].title, QStringLiteral("おわり"));
    QCOMPARE(fake.messages[0].text, QStringLiteral("おわりにしますか？\r"));
    // A call without a title records the program's title.
    QCOMPARE(fake.messages[1].title, ProgramTitle());
    QCOMPARE(fake.messages[1].title, QStringLiteral("フデモコ３"));
}

void tst_FakePlatform::fileAnswersGoThroughCommonDialog()
{
    FakePlatform fake;
    fake.fileAnswers = {QStringLiteral("/tmp/a.txt"), std::nullopt, QStringLiteral("/tmp/b.txt")};
    CommonDialog dialog;
    dialog.Filter = TextFileFilter;
    dialog.Flags = 0x1800;
    QVERIFY(dialog.ShowOpen(nullptr));
    QCOMPARE(dialog.FileName, QStringLiteral("/tmp/a.txt"));
    dialog.Flags = 0x806;
    QVERIFY(!dialog.ShowSave(nullptr));  // cancelled: the name stays
    QCOMPARE(dialog.FileName, QStringLiteral("/tmp/a.txt"));
    QVERIFY(dialog.ShowSave(nullptr));
    QCOMPARE(dialog.FileName, QStringLiteral("/tmp/b.txt"));
    QVERIFY(!dialog.ShowOpen(nullptr));  // empty queue: cancel

    QCOMPARE(fake.dialogCalls.size(), 4);
    QCOMPARE(fake.dialogCalls[0].kind, QStringLiteral("open"));
    // proposedFileName is FileName as it was when each call was made: empty for the first, then
    // a.txt carried over by the cancelled save.
    QCOMPARE(fake.dialogCalls[0].proposedFileName, QString());
    QCOMPARE(fake.dialogCalls[0].flags, 0x1800);
    QCOMPARE(fake.dialogCalls[0].filter, TextFileFilter);
    QCOMPARE(fake.dialogCalls[1].kind, QStringLiteral("save"));
    QCOMPARE(fake.dialogCalls[1].proposedFileName, QStringLiteral("/tmp/a.txt"));
    QCOMPARE(fake.dialogCalls[2].proposedFileName, QStringLiteral("/tmp/a.txt"));
    // The final, cancelled open still records b.txt, the name the previous save left.
    QCOMPARE(fake.dialogCalls[3].proposedFileName, QStringLiteral("/tmp/b.txt"));
    QCOMPARE(TextFileFilter, QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ(*.txt,*.doc,*.dat,*.frm,*.ini)|*.txt;*.doc;*.dat;*.frm;*.ini"));
}

void tst_FakePlatform::printAnswersReadBack()
{
    FakePlatform fake;
    // Each answer is copies and orientation; nullopt cancels the dialog.
    fake.printAnswers = {std::make_pair<int16_t, int16_t>(3, 2), std::nullopt};
    CommonDialog dialog;
    dialog.Flags = 1310724;
    QVERIFY(dialog.ShowPrinter(nullptr));
    QCOMPARE(dialog.Copies, int16_t(3));
    QCOMPARE(dialog.Orientation, int16_t(2));
    QVERIFY(!dialog.ShowPrinter(nullptr));
    QCOMPARE(dialog.Copies, int16_t(3));  // a cancel reads nothing back
    QVERIFY(dialog.ShowPrinter(nullptr));  // empty queue confirms with 1 copy, portrait
    QCOMPARE(dialog.Copies, int16_t(1));
    QCOMPARE(dialog.Orientation, int16_t(1));
    dialog.Flags = 64;
    QVERIFY(dialog.ShowPrinterSetup(nullptr));
    fake.printSetupConfirms = false;
    QVERIFY(!dialog.ShowPrinterSetup(nullptr));
    // Three print calls and two set-up calls; the cancelled set-up is recorded too, and index 3 is
    // the first set-up.
    QCOMPARE(fake.dialogCalls.size(), 5);
    QCOMPARE(fake.dialogCalls[0].kind, QStringLiteral("print"));
    QCOMPARE(fake.dialogCalls[0].flags, 1310724);
    QCOMPARE(fake.dialogCalls[3].kind, QStringLiteral("printsetup"));
    QCOMPARE(fake.dialogCalls[3].flags, 64);
}

void tst_FakePlatform::whileDialogOpenRuns()
{
    FakePlatform fake;
    int runs = 0;
    fake.whileDialogOpen = [&] {
        ++runs;
        // Each call is recorded before the hook runs, so after the n-th call the two lists
        // together hold n entries.
        QCOMPARE(fake.messages.size() + fake.dialogCalls.size(), runs);  // recorded before it runs
    };
    Platform().messageBoxes().MsgBox(nullptr, QStringLiteral("a"), MsgStyle::OkInformation);
    QString name;
    Platform().dialogs().ShowOpen(nullptr, name, QString(), 0);
    QCOMPARE(runs, 2);
}

void tst_FakePlatform::printTextLines_data()
{
    QTest::addColumn<double>("penX");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<double>("penYAfter");
    // pen starts at y = 20 mm, line height 5 mm
    QTest::newRow("one line") << 10.0 << QStringLiteral("ab") << QStringList{"ab"} << QList<double>{10} << 25.0;
    QTest::newRow("empty moves one line") << 10.0 << QString() << QStringList{""} << QList<double>{10} << 25.0;
    // CR LF ends a line and the next starts at x 0 and 5 mm lower, so "i\r\nk" draws i at (10,
    // 20), k at (0, 25) and leaves the pen at y 30.
    QTest::newRow("CR LF starts at 0") << 10.0 << QStringLiteral("i\r\nk") << QStringList{"i", "k"}
                                       << QList<double>{10, 0} << 30.0;
    // A trailing CR LF draws one more, empty, line.
    QTest::newRow("trailing CR LF") << 10.0 << QStringLiteral("ab\r\n") << QStringList{"ab", ""} << QList<double>{10, 0}
                                    << 30.0;
    // Only the CR LF pair breaks lines; a lone LF or CR stays in the drawn text.
    QTest::newRow("lone LF stays in line")
        << 15.0 << QStringLiteral("a\nb\rc") << QStringList{"a\nb\rc"} << QList<double>{15} << 25.0;
}

void tst_FakePlatform::printTextLines()
{
    QFETCH(double, penX);
    QFETCH(QString, text);
    QFETCH(QStringList, texts);
    QFETCH(QList<double>, xs);
    QFETCH(double, penYAfter);
    FakePageSurface surface;
    surface.SetScaleMode(ScaleMode::Millimeters);
    surface.SetPenX(penX);
    surface.SetPenY(20);
    surface.PrintText(text);
    QCOMPARE(surface.TextsOnPage(1), texts);
    QCOMPARE(surface.drawn.size(), xs.size());
    for (int i = 0; i < xs.size(); ++i) {
        QCOMPARE(surface.drawn[i].x, xs[i]);
        // Line i is drawn 5 mm below line i-1, starting at y 20.
        QCOMPARE(surface.drawn[i].y, 20.0 + 5.0 * i);
    }
    // After printing, the pen is at x 0 on the line below the last drawn one.
    QCOMPARE(surface.PenX(), 0.0);
    QCOMPARE(surface.PenY(), penYAfter);
}

void tst_FakePlatform::measuresInBothUnits()
{
    FakePageSurface surface;
    // Widths come from the hook: W is 8 mm and every other character 1 mm, so aWa is 1 + 8 + 1 =
    // 10 mm.
    surface.charWidthMm = [](QChar c) { return c == QLatin1Char('W') ? 8.0 : 1.0; };
    surface.SetScaleMode(ScaleMode::Millimeters);
    QCOMPARE(surface.MeasureWidth(QStringLiteral("aWa")), 10.0);
    // Each line is 5 mm high whatever its characters; three lines split by CR LF give 15 mm.
    QCOMPARE(surface.MeasureHeight(QStringLiteral("A")), 5.0);
    QCOMPARE(surface.MeasureHeight(QStringLiteral("A\r\nB\r\nC")), 15.0);
    QCOMPARE(surface.InnerWidth(), 200.0);
    QCOMPARE(surface.InnerHeight(), 287.0);

    surface.SetScaleMode(ScaleMode::Twips);
    // Twips are mm * 1440 / 25.4, so 10 mm is about 567 twips.
    QCOMPARE(surface.MeasureWidth(QStringLiteral("aWa")), 10.0 * 1440 / 25.4);
    QCOMPARE(surface.InnerWidth(), 200.0 * 1440 / 25.4);
    surface.SetPenX(1440);  // one inch
    // 567 twips is about 10.0013 mm, hence the tolerance instead of an exact compare.
    surface.SetPenY(567);
    surface.SetScaleMode(ScaleMode::Millimeters);
    QCOMPARE(surface.PenX(), 25.4);
    QVERIFY(qAbs(surface.PenY() - 10.0) < 0.01);
    surface.PrintText(QStringLiteral("x"));
    // Printing starts at the pen x set in twips and read back in millimetres.
    QCOMPARE(surface.drawn.last().x, 25.4);

    surface.SetFontName(QStringLiteral("ＭＳ 明朝"));
    surface.SetFontSize(14.25);
    QCOMPARE(surface.FontName(), QStringLiteral("ＭＳ 明朝"));
    QCOMPARE(surface.FontSize(), 14.25);
}

void tst_FakePlatform::printerJobAndPages()
{
    FakePlatform fake;
    Printer& printer = Platform().printer();
    // The job starts with the first printed text, not with the first call to the printer.
    QVERIFY(!fake.fakePrinter.jobStarted);
    printer.SetScaleMode(ScaleMode::Millimeters);
    printer.PrintText(QStringLiteral("one"));
    QVERIFY(fake.fakePrinter.jobStarted);
    printer.StartNewPage();
    printer.PrintText(QStringLiteral("two"));
    // Only StartNewPage counts as a started page; text before it lands on page 1.
    QCOMPARE(fake.fakePrinter.pagesStarted, 1);
    QCOMPARE(fake.fakePrinter.TextsOnPage(1), QStringList{"one"});
    QCOMPARE(fake.fakePrinter.TextsOnPage(2), QStringList{"two"});
    QVERIFY(printer.EndPrintJob());
    fake.fakePrinter.failEndPrintJob = true;
    QVERIFY(!printer.EndPrintJob());
    // A failing EndPrintJob still counts as an ended job.
    QCOMPARE(fake.fakePrinter.jobsEnded, 2);

    printer.SetCopies(2);
    printer.SetOrientation(2);
    QCOMPARE(printer.Copies(), int16_t(2));
    QCOMPARE(printer.Orientation(), int16_t(2));
    QCOMPARE(printer.DeviceName(), QStringLiteral("FakePrinter"));
}

void tst_FakePlatform::clipboardAndEvents()
{
    FakePlatform fake;
    Platform().clipboard().SetText(QStringLiteral("あいう"));
    QCOMPARE(Platform().clipboard().GetText(), QStringLiteral("あいう"));
    fake.clipboardHasText = false;
    // With no text on the clipboard, GetText gives an empty but non-null string.
    QCOMPARE(Platform().clipboard().GetText(), QString(""));
    QVERIFY(!Platform().clipboard().GetText().isNull());

    int seen = 0;
    // The hook sees doEventsCount already raised for the current call.
    fake.onDoEvents = [&] { seen = fake.doEventsCount; };
    Platform().eventLoop().DoEvents();
    Platform().eventLoop().DoEvents();
    QCOMPARE(seen, 2);
    Platform().eventLoop().SetWaitCursor(true);
    Platform().eventLoop().SetWaitCursor(false);
    // Every change is recorded in order, including the one that turns the cursor off.
    QCOMPARE(fake.waitCursorChanges, (QList<bool>{true, false}));

    QWidget owner;
    // HtmlHelp records the owner, file, command and data of the call and returns true.
    QVERIFY(Platform().helpViewer().HtmlHelp(&owner, QStringLiteral("fudemoko.chm"), 0, 0));
    QCOMPARE(fake.helpCalls.size(), 1);
    QCOMPARE(fake.helpCalls[0].owner, &owner);
    QCOMPARE(fake.helpCalls[0].file, QStringLiteral("fudemoko.chm"));
    QCOMPARE(fake.helpCalls[0].command, 0);
    QCOMPARE(fake.helpCalls[0].data, 0);
}

FUDEMOKO_TEST_MAIN(tst_FakePlatform)
#include "tst_FakePlatform.moc"
