#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

class JsonReader;

// A named look of the camera overlay: the processing mode and the five numeric controls of the
// camera effect. A preset carries no on switch: applying one never switches the overlay on or
// off. Equal when all eight fields are equal (floats compared exactly).
struct CameraPreset {
    QUuid id;
    QString name;
    float mode = 0;
    float threshold = 0;
    float opacity = 0;
    float param1 = 0;
    float param2 = 0;
    float flipHorizontal = 0;

    bool operator==(const CameraPreset&) const = default;

    // The eight looks that ship with the program, built once per process; their ids are made
    // afresh in each run and never stored.
    static const QList<CameraPreset>& builtInPresets();

    // An object with exactly the keys "id" (upper-case UUID text), "name", "mode", "threshold",
    // "opacity", "param1", "param2" and "flipHorizontal". Throws EncodingError for a value that
    // is not finite.
    QJsonObject toJson() const;
    // All eight keys are required, with their JSON types; other keys are ignored. Throws
    // DecodingError, naming the key at fault.
    static CameraPreset fromJson(const JsonReader& reader);
};
