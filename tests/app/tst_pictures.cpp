// The program's pictures: the icon of its windows and the toolbar's image list, built into
// the program as resources. Each must load, be 32x32 and keep to the 16-colour palette.
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QtTest>

namespace {

const QStringList kPictures = {
    "fudemoko",       "tool01_new",  "tool02_open",  "tool03_save",
    "tool05_preview", "tool06_print", "tool08_cut",  "tool09_copy",
    "tool10_paste",   "tool12_exit", "tool14_about", "tool99_spare",
};

QString resourcePath(const QString& name)
{
    return QStringLiteral(":/resources/icons/%1.xpm").arg(name);
}

// The classic 16-colour VGA palette.
const QSet<QRgb> kPalette = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),     qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128),   qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),     qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255),   qRgb(255, 255, 0), qRgb(255, 255, 255),
};

QImage loadImage(const QString& name)
{
    return QPixmap(resourcePath(name)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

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
                                        .arg(colour & 0xFFFFFF, 6, 16, QChar('0')).arg(x).arg(y)));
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
};

QTEST_MAIN(tst_pictures)
#include "tst_pictures.moc"
