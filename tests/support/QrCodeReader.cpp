/*
 * A widget is drawn to a picture file, which zbarimg decodes in a separate process; its printed
 * text is the result.
 */
#include "support/QrCodeReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include <gtest/gtest.h>

QString QrCodeReader::program() {
    return QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
}

QString QrCodeReader::read(const QString& picture) {
    QProcess decoder;
    // With --raw the output is the code's content without a type prefix.
    decoder.start(program(), {QStringLiteral("--raw"), QStringLiteral("-q"), picture});
    EXPECT_TRUE(decoder.waitForFinished(10000));
    // Trimming drops the final line break, and also any spaces around the content.
    return QString::fromUtf8(decoder.readAllStandardOutput()).trimmed();
}

QString QrCodeReader::readDrawn(QWidget& widget, const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../artifacts");
    QDir().mkpath(folder);
    const QString picture = folder + QLatin1Char('/') + name;
    // The suffix of the name picks the image format.
    EXPECT_TRUE(widget.grab().save(picture)) << picture.toStdString();
    return read(picture);
}
