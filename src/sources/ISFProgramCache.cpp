/*
 * Stores linked shader programs on disk and loads them back in place of compiling. build() derives
 * the entry's path from the sources and the current driver, tries the stored binary and falls back
 * to compiling. It does not write what it compiled: the caller does that with keep(), once it is
 * satisfied with the program. Both go through entryPath(), so they need the same driver's context
 * and the same sources in the same order to meet at one entry.
 */
#include "sources/ISFProgramCache.h"

#include "platform/AtomicFile.h"
#include "platform/GpuContext.h"
#include "platform/WholeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QOpenGLFunctions_4_3_Core>
#include <QtEndian>

namespace {

const QByteArray entryMagic = QByteArrayLiteral("CorvanelProgramBinary1\n");

QByteArray glText(QOpenGLFunctions_4_3_Core* gl, GLenum name) {
    return gl ? QByteArray(reinterpret_cast<const char*>(gl->glGetString(name))) : QByteArray();
}

// An entry is the 23 bytes of the magic text, the binary format as 4 little-endian bytes, then the
// driver's bytes from offset 27 on.
QByteArray entryBytes(const ShaderProgram::Binary& binary) {
    QByteArray format(4, '\0');
    qToLittleEndian<quint32>(binary.format, format.data());
    return entryMagic + format + binary.bytes;
}

std::optional<ShaderProgram::Binary> readEntry(const QString& path) {
    const WholeFile file = WholeFile::read(path, ISFProgramCache::entrySizeLimit);
    const qsizetype headerSize = entryMagic.size() + 4;
    // A file of 27 bytes or fewer has a header at most and no program, so it counts as no entry.
    if (!file.isRead() || file.bytes().size() <= headerSize || !file.bytes().startsWith(entryMagic))
        return std::nullopt;
    ShaderProgram::Binary binary;
    binary.format = qFromLittleEndian<quint32>(file.bytes().constData() + entryMagic.size());
    binary.bytes = file.bytes().mid(headerSize);
    return binary;
}

} // namespace

ISFProgramCache::ISFProgramCache(QString folder) : folder_(std::move(folder)) {}

QString ISFProgramCache::entryPath(const std::vector<ShaderProgram::Source>& sources) const {
    auto* gl = GpuContext::functions();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The zero bytes keep neighbouring texts apart: without them "ab" and "c" would hash like "a"
    // and "bc".
    hash.addData(glText(gl, GL_RENDERER) + '\0' + glText(gl, GL_VERSION) + '\0');
    for (const ShaderProgram::Source& source : sources) {
        hash.addData(QByteArray::number(source.stage) + '\0' + source.text + '\0');
    }
    return QDir(folder_).filePath(QString::fromLatin1(hash.result().toHex()) +
                                  QStringLiteral(".bin"));
}

ISFProgramCache::Built ISFProgramCache::build(const std::vector<ShaderProgram::Source>& sources,
                                              QString* error) const {
    const QString path = entryPath(sources);
    if (const auto binary = readEntry(path)) {
        // A binary the driver refuses falls through to compiling.
        if (auto program = ShaderProgram::fromBinary(*binary))
            return {std::move(program), true};
    }
    return {ShaderProgram::build(sources, error), false};
}

bool ISFProgramCache::keep(const std::vector<ShaderProgram::Source>& sources,
                           const ShaderProgram& program) const {
    const auto binary = program.binary();
    if (!binary)
        return false;
    QDir().mkpath(folder_);
    QString ignored;
    return AtomicFile::write(entryPath(sources), entryBytes(*binary), &ignored);
}
