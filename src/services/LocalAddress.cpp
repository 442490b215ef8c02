/*
 * Picks the one IPv4 address to show for this machine. The kernel's route table names the
 * preferred interface, then the interfaces are walked once: a match returns at once, while the
 * first other usable address is kept as the fallback. An unreadable table leaves the name empty,
 * so the fallback decides.
 */
#include "services/LocalAddress.h"

#include <QFile>
#include <QNetworkInterface>

QString LocalAddress::forDashboard() {
    QFile routes(QStringLiteral("/proc/net/route"));
    const QString routeInterface = routes.open(QIODevice::ReadOnly)
                                       ? defaultRouteInterface(routes.read(64 * 1024))
                                       : QString();
    QString fallback;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            flags.testFlag(QNetworkInterface::IsLoopBack) || isVirtualInterface(interface.name()))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback())
                continue;
            if (interface.name() == routeInterface)
                return address.toString();
            if (fallback.isEmpty())
                fallback = address.toString();
        }
    }
    return fallback.isEmpty() ? QStringLiteral("127.0.0.1") : fallback;
}

// The first matching row wins. Row 0 is the column header, so the search starts at 1; a row "eth0
// 00000000 ..." gives "eth0".
QString LocalAddress::defaultRouteInterface(const QByteArray& routeTable) {
    // Columns: Iface Destination Gateway Flags …; the default route's destination is 00000000.
    const QList<QByteArray> lines = routeTable.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> columns = lines.at(i).simplified().split(' ');
        if (columns.size() > 1 && columns.at(1) == "00000000")
            return QString::fromLatin1(columns.at(0));
    }
    return {};
}

// Compares prefixes, not whole names: "docker0" and "br-1a2b" match, "br0" does not.
bool LocalAddress::isVirtualInterface(const QString& name) {
    for (const char* prefix : {"docker", "veth", "br-", "virbr", "lo"}) {
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}
