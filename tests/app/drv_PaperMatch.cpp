// Driven by cups_paper.test.sh: the editor's main window on the real platform (the system's
// default printer through CUPS) lays a text out in the preview and then prints it through the
// real print dialog. The preview's pages are written to PREVIEW_PDF, one PDF page per preview
// page, so that the test can set their lines beside those of the printout. With PAPER (a page
// size name such as "A5"), the child first chooses that paper in the printer set-up.
//     app_drv_PaperMatch PREVIEW_PDF digits|kana|mixed [PAPER]
#include "app/frmMDI.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "platform/EndProgram.h"
#include "printing/PicturePage.h"
#include "printing/PrintDocument.h"
#include "printing/frmPreview.h"
#include "tests/common/TestApp.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrintDialog>
#include <QTimer>

#include <cstdio>

namespace {

// Paragraphs long enough to wrap and to fill more than one page.
QString sampleText(const QString& kind)
{
    QString paragraph;
    if (kind == QLatin1String("digits"))
        paragraph = QStringLiteral("0123456789").repeated(23);
    else if (kind == QLatin1String("kana"))
        paragraph = QStringLiteral(
                        "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん")
                        .repeated(3);
    else
        paragraph =
            QStringLiteral(
                "きょうは　2026ねん12がつ13にち。Fudemoko で　さくぶんを　かきました。ねこが　3びき　いました。")
                .repeated(3);
    QStringList paragraphs;
    for (int i = 1; i <= 14; ++i)
        paragraphs << QString::number(i) + QLatin1Char(' ') + paragraph;
    return paragraphs.join(QStringLiteral("\r\n"));
}

// Answers the next modal dialog of type T with `act` (polling; gives up after a minute).
template <class T> void whenShown(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

bool writePreview(frmPreview& preview, const QString& path)
{
    const QSizeF twips = preview.picPreview(1)->SizeTwips();
    // The pages are replayed at the resolution they were recorded for, as on the screen.
    const int dpi = QPicture().logicalDpiX();
    const QSizeF target = twips * dpi / 1440.0;
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    writer.setPageSize(QPageSize(QSizeF(twips.width() / 20.0, twips.height() / 20.0), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int page = 1; page <= preview.PageCount(); ++page) {
        if (page > 1)
            writer.newPage();
        preview.picPreview(page)->Surface().Render(painter, QRectF(QPointF(0, 0), target));
    }
    return painter.end();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestApp::Prepare(app);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PREVIEW_PDF digits|kana|mixed [PAPER]\n", argv[0]);
        return 2;
    }
    const QString previewPdf = QString::fromLocal8Bit(argv[1]);
    const QString kind = QString::fromLocal8Bit(argv[2]);
    const QString paper = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    SetEndProgramHandler([] {});
    QTimer::singleShot(120000, [] {
        std::fprintf(stderr, "a dialog never showed\n");
        std::_Exit(1);
    });

    auto* main = new frmMDI;
    main->Load(nullptr);
    main->showMaximized();
    frmEdit* doc = main->ActiveDocument();
    doc->txtEdit->SetText(sampleText(kind));

    if (!paper.isEmpty()) {
        bool chosen = false;
        whenShown<QPageSetupDialog>([&](QPageSetupDialog* dialog) {
            if (auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))) {
                for (int i = 0; i < sizes->count(); ++i) {
                    if (sizes->itemData(i).value<QPageSize>().key() == paper) {
                        sizes->setCurrentIndex(i);
                        chosen = true;
                    }
                }
            }
            dialog->accept();
        });
        Module1::PrinterSetup(*main);
        if (!chosen) {
            std::fprintf(stderr, "the printer set-up offers no paper %s\n", qPrintable(paper));
            return 1;
        }
    }

    ShowPreview(*main);
    frmPreview* preview = frmPreview::instance();
    if (!preview) {
        std::fprintf(stderr, "no preview\n");
        return 1;
    }
    std::printf("preview: %d pages of %.1f x %.1f mm\n", preview->PageCount(),
                preview->picPreview(1)->SizeTwips().width() * 25.4 / 1440,
                preview->picPreview(1)->SizeTwips().height() * 25.4 / 1440);
    if (!writePreview(*preview, previewPdf)) {
        std::fprintf(stderr, "the preview could not be written\n");
        return 1;
    }
    preview->mnuClose->trigger();

    bool printed = false;
    whenShown<QPrintDialog>([&](QPrintDialog* dialog) {
        printed = true;
        dialog->accept();
    });
    Module1::PrintDocument(*main);
    if (!printed) {
        std::fprintf(stderr, "no print dialog was shown\n");
        return 1;
    }
    doc->txtEdit->Tag.clear();
    delete main;
    return 0;
}
