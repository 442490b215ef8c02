/*
 * Splits a shader file into its opening JSON comment and the GLSL code behind it, and turns the
 * JSON into typed inputs, passes and pictures. parse() works in stages: size, comment bounds, JSON
 * syntax, then the fields, each stage relying on the one before. The small readers above it check
 * one kind of value each and throw a HeaderFault on a wrong shape, which parse() alone catches and
 * turns into its error text. Once the fields are read, the shader's type is worked out from the
 * names and types of its inputs.
 */
#include "sources/ISFDocument.h"

#include "sources/ShaderFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// More would be no real shader, only work for the GPU.
constexpr qsizetype maxInputs = 256;
constexpr qsizetype maxPasses = 32;
constexpr qsizetype maxImportedImages = 16;

// Names that become GLSL identifiers in the translated code.
bool isIdentifier(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// Reduces a value to one number: true gives 1, and a list gives its first element, read by the
// same rule, so [0.2, 0.5] gives 0.2. A text, an empty list or a missing value gives 0.
float scalarReading(const QJsonValue& value) {
    if (value.isDouble())
        return float(value.toDouble());
    if (value.isBool())
        return value.toBool() ? 1.0f : 0.0f;
    if (value.isArray() && !value.toArray().isEmpty())
        return scalarReading(value.toArray().first());
    return 0.0f;
}

// Thrown while reading; parse() turns it into the error.
struct HeaderFault {
    QString message;
};

// A missing key and an explicit null both count as not given. An empty text does count as given,
// so a NAME of "" is kept and the caller's fallback is not used.
std::optional<QString> optionalText(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw HeaderFault{QStringLiteral("%1 must be a text.").arg(key)};
    return value.toString();
}

QStringList texts(const QJsonValue& value, const QString& what) {
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw HeaderFault{QStringLiteral("%1 must be a list of texts.").arg(what)};
    QStringList list;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString())
            throw HeaderFault{QStringLiteral("%1 must be a list of texts.").arg(what)};
        list << element.toString();
    }
    return list;
}

// Every element is checked before the array is returned, so callers can use toObject() on each
// without testing it. The limit is tested first, which keeps an oversized list from being walked
// at all.
QJsonArray objects(const QJsonValue& value, const QString& what, qsizetype limit) {
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw HeaderFault{QStringLiteral("%1 must be a list of objects.").arg(what)};
    const QJsonArray array = value.toArray();
    if (array.size() > limit)
        throw HeaderFault{QStringLiteral("%1 has more than %2 entries.").arg(what).arg(limit)};
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            throw HeaderFault{QStringLiteral("%1 must be a list of objects.").arg(what)};
    }
    return array;
}

ISFDocument::Input readInput(const QJsonObject& object) {
    ISFDocument::Input input;
    const QJsonValue name = object.value(QStringLiteral("NAME"));
    if (!name.isString() || !isIdentifier(name.toString()))
        throw HeaderFault{QStringLiteral("Every input needs a NAME made of letters, digits and "
                                         "underscores.")};
    input.info.id = input.info.name = name.toString();
    // A type the format does not know is read as a number.
    input.info.type = fromRawValue<ISFInputType>(object.value(QStringLiteral("TYPE")).toString())
                          .value_or(ISFInputType::float_);
    // Kept as written beside the single number below, because that reading drops all but the first
    // element: a colour [1, 0, 0, 1] becomes just 1.
    input.defaultValue = object.value(QStringLiteral("DEFAULT"));
    input.info.defaultValue = scalarReading(input.defaultValue);
    input.info.minValue = scalarReading(object.value(QStringLiteral("MIN")));
    input.info.maxValue = scalarReading(object.value(QStringLiteral("MAX")));
    input.info.labels = texts(object.value(QStringLiteral("LABELS")),
                              QStringLiteral("LABELS of %1").arg(input.info.name));
    return input;
}

// A size given as a number or as an expression text.
QString sizeExpression(const QJsonValue& value) {
    if (value.isDouble())
        return QString::number(value.toDouble());
    if (value.isString())
        return value.toString();
    // Anything else, a missing key included, leaves the text empty, which stands for the output's
    // size.
    return {};
}

ISFDocument::Pass readPass(const QJsonObject& object) {
    ISFDocument::Pass pass;
    if (const auto target = optionalText(object, QStringLiteral("TARGET"))) {
        if (!isIdentifier(*target))
            throw HeaderFault{QStringLiteral("A pass TARGET must be made of letters, digits and "
                                             "underscores.")};
        pass.target = *target;
    }
    // Older files write the flags as numbers.
    pass.isPersistent = object.value(QStringLiteral("PERSISTENT")).toVariant().toBool();
    // A missing flag converts to false, while true and 1 both convert to true.
    pass.isFloat = object.value(QStringLiteral("FLOAT")).toVariant().toBool();
    pass.width = sizeExpression(object.value(QStringLiteral("WIDTH")));
    pass.height = sizeExpression(object.value(QStringLiteral("HEIGHT")));
    return pass;
}

// A path of plain names below the shader's folder: no root, no "." or "..", no hidden files.
bool isPathInsideFolder(const QString& path) {
    // The split below knows only "/", but Windows also takes a backslash as a separator, so a path
    // holding one is refused outright.
    if (path.isEmpty() || path.contains(QLatin1Char('\\')))
        return false;
    // Empty parts are kept by the split: "/a.png" gives "" and "a.png", and each part has to pass
    // the name test by itself.
    const QStringList parts = path.split(QLatin1Char('/'));
    return std::all_of(parts.begin(), parts.end(), ShaderFolder::isPlainFileName);
}

ISFDocument::ImportedImage readImportedImage(const QString& name, const QJsonValue& value) {
    if (!isIdentifier(name))
        throw HeaderFault{QStringLiteral("Every imported picture needs a NAME made of letters, "
                                         "digits and underscores.")};
    // An entry that is not an object reads as an empty one here, so it has no PATH and ends in the
    // same fault as a bad path.
    const QJsonValue path = value.toObject().value(QStringLiteral("PATH"));
    if (!path.isString() || !isPathInsideFolder(path.toString()))
        throw HeaderFault{QStringLiteral("The imported picture \"%1\" must have a PATH to a file "
                                         "in the shader's folder.")
                              .arg(name)};
    return {name, path.toString()};
}

// Written either as an object of named entries or, in the first version, as a list.
QList<ISFDocument::ImportedImage> readImportedImages(const QJsonValue& value) {
    QList<ISFDocument::ImportedImage> images;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // objects() applies the limit only to lists, so the object form needs its own check.
        if (object.size() > maxImportedImages)
            throw HeaderFault{
                QStringLiteral("IMPORTED has more than %1 entries.").arg(maxImportedImages)};
        // The key serves as the picture's name. Entries come out sorted by key, not in the order
        // of the file.
        for (auto entry = object.begin(); entry != object.end(); ++entry)
            images << readImportedImage(entry.key(), entry.value());
    } else {
        // A missing IMPORTED also takes this branch, and objects() then returns an empty array, so
        // there are no pictures.
        for (const QJsonValue entry : objects(value, QStringLiteral("IMPORTED"), maxImportedImages))
            images << readImportedImage(entry.toObject().value(QStringLiteral("NAME")).toString(),
                                        entry);
    }
    return images;
}

bool hasImageInput(const QList<ISFDocument::Input>& inputs, const QString& name) {
    return std::any_of(inputs.begin(), inputs.end(), [&name](const ISFDocument::Input& input) {
        return input.info.name == name && input.info.type == ISFInputType::image;
    });
}

// Unlike hasImageInput(), accepts an input of any type under that name.
bool hasInput(const QList<ISFDocument::Input>& inputs, const QString& name) {
    return std::any_of(inputs.begin(), inputs.end(), [&name](const ISFDocument::Input& input) {
        return input.info.name == name;
    });
}

} // namespace

std::optional<ISFDocument> ISFDocument::parse(const QByteArray& bytes, const QString& name,
                                              QString* error) {
    // Tested before anything else, so an oversized file is neither searched nor parsed.
    if (bytes.size() > ShaderFolder::fileSizeLimit) {
        *error =
            QStringLiteral("The file is larger than %1 bytes.").arg(ShaderFolder::fileSizeLimit);
        return std::nullopt;
    }
    const qsizetype start = bytes.indexOf("/*");
    const qsizetype end = start < 0 ? -1 : bytes.indexOf("*/", start + 2);
    // Only white space may stand before the comment; code in front of it means the comment is not
    // a header.
    if (start < 0 || !bytes.left(start).trimmed().isEmpty() || end < 0) {
        *error = QStringLiteral("The file does not open with an ISF header (/*{ … }*/).");
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument header =
        QJsonDocument::fromJson(bytes.mid(start + 2, end - start - 2), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("The ISF header is not JSON: %1 (at character %2).")
                     .arg(parseError.errorString())
                     .arg(parseError.offset);
        return std::nullopt;
    }
    if (!header.isObject()) {
        *error = QStringLiteral("The ISF header is not a JSON object.");
        return std::nullopt;
    }

    const QJsonObject object = header.object();
    ISFDocument document;
    // The document is filled in place, but a fault from any reader leaves through the catch below,
    // so a half-filled one is dropped and not returned.
    try {
        document.name_ = optionalText(object, QStringLiteral("NAME")).value_or(name);
        document.description_ = optionalText(object, QStringLiteral("DESCRIPTION"));
        document.credit_ = optionalText(object, QStringLiteral("CREDIT"));
        document.categories_ =
            texts(object.value(QStringLiteral("CATEGORIES")), QStringLiteral("CATEGORIES"));
        for (const QJsonValue input :
             objects(object.value(QStringLiteral("INPUTS")), QStringLiteral("INPUTS"), maxInputs))
            document.inputs_ << readInput(input.toObject());
        for (const QJsonValue pass :
             objects(object.value(QStringLiteral("PASSES")), QStringLiteral("PASSES"), maxPasses))
            document.passes_ << readPass(pass.toObject());
        // The first version of the format named its persistent targets apart from the passes.
        const QJsonValue persistent = object.value(QStringLiteral("PERSISTENT_BUFFERS"));
        // Either form gives a list of target names: the keys of an object, or the texts of a list.
        const QStringList persistentNames =
            persistent.isObject() ? persistent.toObject().keys()
                                  : texts(persistent, QStringLiteral("PERSISTENT_BUFFERS"));
        // Only ever turns the flag on, so a pass marked PERSISTENT stays so when the list does not
        // name it. A listed name that matches no pass has no effect.
        for (Pass& pass : document.passes_)
            pass.isPersistent = pass.isPersistent || persistentNames.contains(pass.target);
        document.importedImages_ = readImportedImages(object.value(QStringLiteral("IMPORTED")));
    } catch (const HeaderFault& fault) {
        *error = fault.message;
        return std::nullopt;
    }
    if (document.passes_.isEmpty())
        document.passes_ << Pass{};

    // The transition test comes first, so a shader that has inputImage besides these three is
    // still a transition. One that meets neither test keeps the default type, source.
    if (hasImageInput(document.inputs_, QStringLiteral("startImage")) &&
        hasImageInput(document.inputs_, QStringLiteral("endImage")) &&
        hasInput(document.inputs_, QStringLiteral("progress")))
        document.type_ = ISFShaderType::transition;
    else if (hasImageInput(document.inputs_, QStringLiteral("inputImage")))
        document.type_ = ISFShaderType::filter;
    // Begins right behind the closing mark, so the rest of that line, its line break included,
    // belongs to the code.
    document.code_ = bytes.mid(end + 2);
    document.codeFirstLine_ = int(bytes.left(end + 2).count('\n')) + 1;
    return document;
}

// Builds a new list on each call, in the order of the header, leaving out the defaults as written.
QList<ISFInputInfo> ISFDocument::inputInfos() const {
    QList<ISFInputInfo> infos;
    for (const Input& input : inputs_)
        infos << input.info;
    return infos;
}
