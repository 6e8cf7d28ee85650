#pragma once
// For the bad-input tests: a document window with unsaved typed text beside every row, which no
// bad input may touch, and the bytes of a picture to hand the program where it expects a file of
// its own.
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "tests/documents/DocumentFixture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

class BadInputWitness {
public:
    // The tag of a text box with unsaved changes.
    static inline const QString ChangeMark = QStringLiteral("CHANGE");
    static inline const QString WitnessText = QStringLiteral("まえから　ある　ぶん");

    // A PNG picture of random pixels, the same every time.
    static QByteArray pngBytes()
    {
        QImage image(96, 96, QImage::Format_ARGB32);
        QRandomGenerator random(932);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, random.generate());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

protected:
    QPointer<frmEdit> witness;

    // Starts `fixture` on a scripted platform of type `Services`, which it returns, and makes
    // the document window the start opened the witness: its text typed.
    template <class Services, class Fixture> Services* startWithWitness(Fixture& fixture)
    {
        auto services = std::make_unique<Services>();
        Services* started = services.get();
        fixture.start(std::move(services));
        takeWitness(fixture.active());
        return started;
    }

    void takeWitness(frmEdit* window)
    {
        witness = window;
        QVERIFY(witness);
        DocumentFixture::type(witness->txtEdit, WitnessText);
        QCOMPARE(witness->txtEdit->Tag, ChangeMark);
    }

    // The witness document must come through every row as it was.
    void checkWitness()
    {
        QVERIFY2(witness, "the window with unsaved text went away");
        QCOMPARE(witness->txtEdit->Text(), WitnessText);
        QCOMPARE(witness->txtEdit->Tag, ChangeMark);
        QCOMPARE(witness->Caption(), QStringLiteral("なまえ　なし"));
    }
};
