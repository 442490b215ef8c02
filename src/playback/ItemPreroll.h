#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class MediaItem;
class MediaPlayer;

// Puts a new item on a deck's player, standing, and waits until its first pictures are decoded:
// `ready` runs then, or `failed` with the reason when the file cannot play (it does not open, or
// none of its pictures decodes). One wait at a time: starting another, or cancelling, ends the
// wait for the one before, whose news is then dropped. Main thread.
class ItemPreroll : public QObject {
    Q_OBJECT

public:
    using Ready = std::function<void()>;
    using Failed = std::function<void(const QString& reason)>;

    using QObject::QObject;

    // The player stops first: a rate it had must not carry over to the new item.
    void start(const std::shared_ptr<MediaPlayer>& player, std::shared_ptr<MediaItem> item,
               Ready ready, Failed failed);
    void cancel();

private:
    void statusKnown(const std::shared_ptr<MediaPlayer>& player,
                     const std::shared_ptr<MediaItem>& item);

    QMetaObject::Connection statusConnection_;
    // Counts the waits, so that news of an ended one is dropped.
    quint64 waitNumber_ = 0;
    Ready ready_;
    Failed failed_;
};
