/*
 * Encodes the text with libqrencode, draws the code one pixel per module inside its white margin,
 * and only then enlarges that small picture to the asked size.
 */
#include "services/QrCodeImage.h"

#include <qrencode.h>

#include <memory>

QImage QrCodeImage::make(const QString& text, int side) {
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()),
                          reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || side <= 0)
        return {};
    // A code 21 modules wide gives 21 + 2 * 4 = 29 pixels a side; the fill below leaves the margin
    // white.
    const int modules = code->width + 2 * quietZoneModules;
    QImage image(modules, modules, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of each module's byte says whether it is dark.
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + quietZoneModules, y + quietZoneModules, qRgb(0, 0, 0));
        }
    }
    return image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
