#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

// Numbers as stored records write them. JSON has no form for infinities and NaN: both writers
// throw EncodingError for them, so that a document is never written with a value it cannot
// read back.
QJsonValue jsonDouble(double value);

// A 32-bit float as its shortest decimal text that reads back as the same float (0.1f is written
// 0.1, not 0.10000000149011612).
QJsonValue jsonFloat(float value);

// A map from text to 32-bit float as a JSON object.
QJsonObject jsonFloatMap(const QMap<QString, float>& values);
