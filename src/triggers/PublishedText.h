#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// A text that one thread publishes now and then and one other thread reads very often, such as
// the OSC address prefix the receive thread matches every datagram against. The reader keeps a
// copy of its own and copies again only after a publish, so reading an unchanged text costs one
// atomic load. The two threads never hold the same Qt string: Qt strings share their text by a
// count that a copy on either thread would change.
class PublishedText {
public:
    explicit PublishedText(const QString& text) { publish(text); }

    // The publishing thread.
    void publish(const QString& text);
    // The reading thread (one thread at a time): the text last published.
    const QString& read();

private:
    std::mutex mutex_;
    std::u16string published_; // under mutex_
    std::atomic<std::uint64_t> version_ = 0;
    std::uint64_t readVersion_ = 0; // the reader's alone
    QString read_;                  // the reader's alone
};
