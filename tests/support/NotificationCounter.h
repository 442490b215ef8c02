#pragma once

#include <QObject>

#include <initializer_list>
#include <vector>

// Counts every notification that a set of objects sends, whichever of their signals it is: for
// tests that check how often an operation notifies at all, or that it notifies nothing.
class NotificationCounter : public QObject {
    Q_OBJECT

public:
    explicit NotificationCounter(const std::vector<const QObject*>& objects);

    int count() const { return count_; }
    void clear() { count_ = 0; }

private Q_SLOTS:
    void notified() { ++count_; }

private:
    int count_ = 0;
};
