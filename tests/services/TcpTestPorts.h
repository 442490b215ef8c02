#pragma once

#include <QHostAddress>
#include <QTcpServer>

// A TCP port that was free a moment ago, picked by the system.
inline quint16 freeTcpPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}
