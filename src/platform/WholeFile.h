#pragma once

#include <QByteArray>
#include <QString>

// A file read whole into memory, for the files the program takes in at once (settings, projects,
// shaders, images). Only a regular file is read, whatever its name says: the path is opened
// without blocking and what it opened is checked, so a FIFO, a device such as /dev/zero or a
// folder is refused at once instead of stalling the caller or reading without end. At most the
// caller's size limit is read; a file that grows past it while being read is refused too.
class WholeFile {
public:
    enum class Fault {
        none,
        missing,        // nothing is at the path
        notRegularFile, // a folder, FIFO, socket or device
        tooLarge,       // more bytes than the limit
        unreadable,     // the system refused to open or read it
    };

    static WholeFile read(const QString& path, qint64 sizeLimit);

    bool isRead() const { return fault_ == Fault::none; }
    Fault fault() const { return fault_; }
    // The whole file when read; else empty.
    const QByteArray& bytes() const { return bytes_; }
    // Why the file was not read, as a sentence; empty when it was.
    const QString& error() const { return error_; }

private:
    WholeFile(QByteArray bytes) : bytes_(std::move(bytes)) {}
    WholeFile(Fault fault, QString error) : fault_(fault), error_(std::move(error)) {}

    Fault fault_ = Fault::none;
    QByteArray bytes_;
    QString error_;
};
