#pragma once

#include <QObject>
#include <QString>
#include <QVector>

// The desktop's screen saver as far as sleep prevention uses it: records each inhibition.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    static constexpr uint cookie = 4711;

    struct Inhibition {
        QString application;
        QString reason;
    };
    QVector<Inhibition> inhibitions;
    QVector<uint> releases;

public Q_SLOTS:
    uint Inhibit(const QString& application, const QString& reason) {
        inhibitions.push_back({application, reason});
        return cookie;
    }
    void UnInhibit(uint released) { releases.push_back(released); }
};
