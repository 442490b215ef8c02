#pragma once

#include <QImage>
#include <QString>

// A QR code of a text (its UTF-8 bytes, error correction level M) as a black-on-white picture
// with the standard quiet zone of four modules, scaled without smoothing to `side` pixels
// square. A null image when the text cannot be encoded.
class QrCodeImage {
public:
    static constexpr int quietZoneModules = 4;

    static QImage make(const QString& text, int side);
};
