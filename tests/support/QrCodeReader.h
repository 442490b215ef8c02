#pragma once

#include <QString>

class QWidget;

// Reads the QR code in a picture with zbarimg (zbar-tools, which scripts/install-deps installs).
class QrCodeReader {
public:
    // The reader's program; empty when it is not installed.
    static QString program();
    // What the reader finds in the picture file; empty when it finds no code.
    static QString read(const QString& picture);
    // Reads the widget as it is drawn. The picture is kept beside the test programs, in
    // "artifacts/<name>", for a person to look at.
    static QString readDrawn(QWidget& widget, const QString& name);
};
