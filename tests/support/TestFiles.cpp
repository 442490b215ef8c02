/*
 * Whole-file helpers over QFile in which a failed read is silent and a failed open for writing
 * fails the test.
 */
#include "support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

QByteArray TestFiles::read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TestFiles::write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}
