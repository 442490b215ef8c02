#include "platform/ApplicationSetup.h"

#include "platform/AppIdentity.h"
#include "platform/GpuContext.h"

#include <QCoreApplication>

void prepareApplication() {
    // No organisation name: the data folder is then $XDG_DATA_HOME/Corvanel.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("Corvanel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANEL_VERSION));
    GpuContext::prepareProcess();
}
