/*
 * Runs each path through the importer without replacing, and a second time with replacing if the
 * name is taken and the question is answered with yes.
 */
#include "settings-ui/ShaderImport.h"

#include <QFileInfo>

ShaderImport::ShaderImport(Importer importer, ReplaceQuestion askToReplace)
    : importer_(std::move(importer)), askToReplace_(std::move(askToReplace)) {}

QStringList ShaderImport::importFiles(const QStringList& paths) const {
    QStringList failures;
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        ShaderFolder::ImportResult result = importer_(path, ShaderFolder::Replace::no);
        // The question is asked only for a taken name. After a no the outcome stays nameTaken,
        // which is not a failure, so the file adds no line.
        if (result.outcome == ShaderFolder::ImportOutcome::nameTaken && askToReplace_(name))
            result = importer_(path, ShaderFolder::Replace::yes);
        if (result.outcome == ShaderFolder::ImportOutcome::failed)
            failures << name + QStringLiteral(": ") + result.error;
    }
    return failures;
}
