#pragma once

#include "sources/ISFShaderInfo.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One ISF file read: the JSON object in the comment that opens the file (name, description,
// credit, categories, typed inputs with their defaults, render passes, imported pictures) and
// the GLSL fragment
// code after it. Reading never trusts the file: a header that is missing, not JSON, too deep or
// of the wrong shape gives an error, never a partial document.
class ISFDocument {
public:
    struct Input {
        ISFInputInfo info;
        // The DEFAULT as written (a number, a boolean or a list), for the uniform's first value.
        QJsonValue defaultValue;
    };
    struct Pass {
        // The name the later passes sample this pass's picture by; empty for the output.
        QString target;
        // The picture stays from one frame to the next.
        bool isPersistent = false;
        // 32-bit float colours instead of 8-bit.
        bool isFloat = false;
        // Size expressions over $WIDTH, $HEIGHT and the inputs; empty for the output's size.
        QString width;
        QString height;
    };
    // A picture file the shader samples by name, beside the shader.
    struct ImportedImage {
        QString name;
        // Relative to the shader's folder, made of plain names only (nothing that leads out).
        QString path;
    };

    // Reads the file's bytes; the name is the document's when the header names none (the
    // file's base name). On failure no document, and *error says why.
    static std::optional<ISFDocument> parse(const QByteArray& bytes, const QString& name,
                                            QString* error);

    const QString& name() const { return name_; }
    const std::optional<QString>& description() const { return description_; }
    const std::optional<QString>& credit() const { return credit_; }
    const QStringList& categories() const { return categories_; }
    ISFShaderType type() const { return type_; }
    const QList<Input>& inputs() const { return inputs_; }
    // At least one: a file without PASSES renders once into the output.
    const QList<Pass>& passes() const { return passes_; }
    const QList<ImportedImage>& importedImages() const { return importedImages_; }
    // The GLSL code after the header.
    const QByteArray& code() const { return code_; }
    // The line of the file on which the code starts.
    int codeFirstLine() const { return codeFirstLine_; }

    QList<ISFInputInfo> inputInfos() const;

private:
    QString name_;
    std::optional<QString> description_;
    std::optional<QString> credit_;
    QStringList categories_;
    ISFShaderType type_ = ISFShaderType::source;
    QList<Input> inputs_;
    QList<Pass> passes_;
    QList<ImportedImage> importedImages_;
    QByteArray code_;
    int codeFirstLine_ = 1;
};
