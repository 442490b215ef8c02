#pragma once

#include <QByteArray>
#include <QString>

// Reading and writing whole files in tests.
namespace TestFiles {

// The file's bytes; empty when it cannot be read (or is not there yet).
QByteArray read(const QString& path);
// Writes the bytes as the whole file, failing the test when it cannot; the path.
QString write(const QString& path, const QByteArray& bytes);

} // namespace TestFiles
