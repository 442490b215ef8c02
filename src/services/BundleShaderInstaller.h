#pragma once

#include <QString>
#include <QStringList>

// Puts the custom generator kernels of an unpacked bundle into the generators folder: each
// kernel source with its sidecar, where one lies beside it. A file the folder already holds is
// never replaced: the same content is passed over, and the user's different file is kept and
// the bundle's copy left out, with a line saying so.
class BundleShaderInstaller {
public:
    // The event-log lines of the kept files.
    static QStringList install(const QString& shadersFolder, const QString& generatorsFolder);
};
