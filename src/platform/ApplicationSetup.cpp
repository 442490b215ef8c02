#include "platform/ApplicationSetup.h"

#include "platform/AppIdentity.h"
#include "platform/GpuContext.h"
#include "platform/LargeBlockPolicy.h"

#include <QCoreApplication>

void prepareApplication() {
    LargeBlockPolicy::apply();
    // No organisation name: the data folder is then $XDG_DATA_HOME/Corvanel.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("Corvanel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANEL_VERSION));
    GpuContext::prepareProcess();
    // A widget made native (a GL surface's container) leaves its siblings alien: each native
    // window is exposed and flushed on its own.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
}
