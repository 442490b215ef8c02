#pragma once

#include "platform/RawValueTable.h"

#include <QString>
#include <QStringList>

#include <optional>

// The kind of an ISF shader: it makes pictures of its own, changes an input picture, or blends
// from one picture to another.
enum class ISFShaderType { source, filter, transition, unknown };

template <> struct EnumRawValues<ISFShaderType> {
    static constexpr RawValueTable<ISFShaderType, 4> table{{{
        {ISFShaderType::source, "source"},
        {ISFShaderType::filter, "filter"},
        {ISFShaderType::transition, "transition"},
        {ISFShaderType::unknown, "unknown"},
    }}};
};

// The kind of a declared input.
enum class ISFInputType { float_, bool_, long_, color, point2D, image, audio, audioFFT, event };

template <> struct EnumRawValues<ISFInputType> {
    static constexpr RawValueTable<ISFInputType, 9> table{{{
        {ISFInputType::float_, "float"},
        {ISFInputType::bool_, "bool"},
        {ISFInputType::long_, "long"},
        {ISFInputType::color, "color"},
        {ISFInputType::point2D, "point2D"},
        {ISFInputType::image, "image"},
        {ISFInputType::audio, "audio"},
        {ISFInputType::audioFFT, "audioFFT"},
        {ISFInputType::event, "event"},
    }}};
};

// One declared input of an ISF shader. The values are scalar readings: a number as it is, a
// boolean as 0 or 1, a list (colour, point) by its first element, anything else 0.
struct ISFInputInfo {
    QString id;
    QString name;
    ISFInputType type = ISFInputType::float_;
    float defaultValue = 0;
    float minValue = 0;
    float maxValue = 0;
    // The labels of a pop-up input; empty when it declares none.
    QStringList labels;

    bool operator==(const ISFInputInfo&) const = default;
};

// One shader of the ISF library.
struct ISFShaderInfo {
    // The file's name with its extension ("Glow.fs"): the key by which songs, loading and
    // removal name the shader, so two files of one base name are two shaders.
    QString id;
    QString displayName;
    std::optional<QString> description;
    std::optional<QString> credit;
    QStringList categories;
    ISFShaderType isfType = ISFShaderType::unknown;
    QList<ISFInputInfo> inputs;
    // Why the shader draws nothing; absent when its trial compile and frame succeeded.
    std::optional<QString> compilationError;

    bool operator==(const ISFShaderInfo&) const = default;
};
