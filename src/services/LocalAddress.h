#pragma once

#include <QString>

// The IPv4 address by which other machines on the local network reach this one: that of the
// interface that carries the default route, when it is up and is neither the loopback nor a
// virtual bridge; else the first such interface's; else "127.0.0.1".
class LocalAddress {
public:
    static QString forDashboard();
    // The name of the interface of the default route in the text of /proc/net/route; empty
    // when there is none.
    static QString defaultRouteInterface(const QByteArray& routeTable);
    static bool isVirtualInterface(const QString& name);
};
