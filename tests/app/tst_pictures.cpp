// The program's pictures: the icon of its windows and the toolbar's image list, built into
// the program as resources. Each must load, be 32x32 and keep to the 16-colour palette.
// The windows' icon holds the program picture in every size of the desktop's icon theme.
#include "platform/Pictures.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QtTest>

namespace {

const QStringList kPictures = {
    "fudemoko",   "tool01_new",  "tool02_open",  "tool03_save", "tool05_preview", "tool06_print",
    "tool08_cut", "tool09_copy", "tool10_paste", "tool12_exit", "tool14_about",   "tool99_spare",
};

QString resourcePath(const QString& name)
{
    return QStringLiteral(":/resources/icons/%1.xpm").arg(name);
}

// The classic 16-colour VGA palette.
const QSet<QRgb> kPalette = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
};

QImage loadImage(const QString& name)
{
    return QPixmap(resourcePath(name)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Fully transparent pixels are equal whatever colour they hide.
QRgb visible(QRgb pixel)
{
    return qAlpha(pixel) == 0 ? 0 : pixel;
}

const QList<int> kIconSizes = {16, 32, 48, 64, 128, 256};

}  // namespace

class tst_pictures : public QObject {
    Q_OBJECT

private slots:
    void everyPictureIsPacked()
    {
        // The image list holds one picture per push button and a spare; nothing more.
        QStringList expected;
        for (const QString& name : kPictures)
            expected << name + ".xpm";
        expected.sort();
        QCOMPARE(QDir(":/resources/icons").entryList(QDir::Files, QDir::Name), expected);
    }

    void picture_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : kPictures)
            QTest::newRow(qPrintable(name)) << name;
    }

    void picture()
    {
        QFETCH(QString, name);
        QPixmap pixmap(resourcePath(name));
        QVERIFY2(!pixmap.isNull(), qPrintable(resourcePath(name)));
        QCOMPARE(pixmap.size(), QSize(32, 32));

        const QImage image = loadImage(name);
        QSet<QRgb> colours;
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                const int alpha = qAlpha(pixel);
                QVERIFY2(alpha == 0 || alpha == 255,
                         qPrintable(QString("half-transparent pixel at %1,%2").arg(x).arg(y)));
                if (alpha == 0)
                    continue;
                ++opaque;
                const QRgb colour = qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
                QVERIFY2(kPalette.contains(colour),
                         qPrintable(QString("colour #%1 at %2,%3 is not in the 16-colour palette")
                                        .arg(colour & 0xFFFFFF, 6, 16, QChar('0'))
                                        .arg(x)
                                        .arg(y)));
                colours.insert(colour);
            }
        }
        QVERIFY(colours.size() <= 16);
        // A real picture: a bold outline and at least one filling colour, covering a good
        // part of the square so that it reads at toolbar size.
        QVERIFY(colours.contains(qRgb(0, 0, 0)));
        QVERIFY2(colours.size() >= 2, "a picture needs more than one colour");
        QVERIFY2(opaque >= 32 * 32 / 3, qPrintable(QString("only %1 pixels drawn").arg(opaque)));
    }

    void picturesDifferFromEachOther()
    {
        // Every button needs a picture of its own; a copied file would make two buttons alike.
        for (int i = 0; i < kPictures.size(); ++i) {
            const QImage a = loadImage(kPictures[i]);
            for (int j = i + 1; j < kPictures.size(); ++j) {
                QVERIFY2(a != loadImage(kPictures[j]),
                         qPrintable(kPictures[i] + " looks exactly like " + kPictures[j]));
            }
        }
    }

    void programIconHasEveryThemeSize()
    {
        QList<int> sizes;
        for (const QSize& size : ProgramIcon().availableSizes()) {
            QCOMPARE(size.width(), size.height());
            sizes << size.width();
        }
        std::sort(sizes.begin(), sizes.end());
        QCOMPARE(sizes, kIconSizes);
    }

    void programIconSize_data()
    {
        QTest::addColumn<int>("size");
        for (int size : kIconSizes)
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }

    void programIconSize()
    {
        // Each size is the 32x32 picture without mixed colours: larger ones repeat its pixels
        // (nearest neighbour), the 16 px one takes each pixel from its 2x2 block.
        QFETCH(int, size);
        const QImage source = ProgramPicture().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage image = ProgramIcon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(size, size));
        int drawn = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = visible(image.pixel(x, y));
                drawn += qAlpha(pixel) != 0;
                if (size >= 32) {
                    const QRgb expected = visible(source.pixel(x * 32 / size, y * 32 / size));
                    QVERIFY2(pixel == expected, qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
                    continue;
                }
                QSet<QRgb> block;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        block << visible(source.pixel(2 * x + dx, 2 * y + dy));
                QVERIFY2(block.contains(pixel), qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
            }
        }
        // The 16 px picture keeps its outline on all four sides: the paper's corner pixels.
        if (size == 16) {
            QCOMPARE(visible(image.pixel(0, 1)), qRgb(0, 0, 0));
            QCOMPARE(visible(image.pixel(0, 15)), qRgb(0, 0, 0));
            QCOMPARE(visible(image.pixel(11, 15)), qRgb(0, 0, 0));
        }
        QVERIFY2(drawn >= size * size / 3, qPrintable(QString("only %1 pixels drawn").arg(drawn)));
    }
};

QTEST_MAIN(tst_pictures)
#include "tst_pictures.moc"
