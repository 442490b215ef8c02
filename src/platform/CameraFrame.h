#pragma once

#include <QImage>

#include <memory>

// The newest camera picture: RGBA 8-bit, top row first, shared by whoever holds a copy (the
// picture itself never changes). `serial` counts the pictures of the capture, so a reader can
// tell a new picture from the one it already has.
struct CameraFrame {
    std::shared_ptr<const QImage> picture;
    qint64 serial = 0;
};
