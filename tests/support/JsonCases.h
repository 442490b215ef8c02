#pragma once

#include "platform/DecodingError.h"
#include "platform/JsonReader.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <vector>

// One row of a stored-record table: a JSON text to read and what must come of it.
struct JsonCase {
    const char* name;
    const char* input;
    // The record written back after reading (compared as JSON, not as text), or nullptr when
    // reading must fail.
    const char* written;
    // When reading fails: a text the error must name (the key at fault).
    const char* errorMentions = nullptr;
};

inline QJsonObject jsonObject(const char* text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document.object();
}

// Reads a record from JSON text; throws DecodingError as the record does.
template <class Record> Record decodeRecord(const char* text) {
    return Record::fromJson(JsonReader(jsonObject(text)));
}

template <class Record> void checkJsonCases(const std::vector<JsonCase>& cases) {
    for (const JsonCase& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.written) {
            const Record record = decodeRecord<Record>(row.input);
            EXPECT_EQ(QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact),
                      QJsonDocument(jsonObject(row.written)).toJson(QJsonDocument::Compact));
        } else {
            try {
                decodeRecord<Record>(row.input);
                ADD_FAILURE() << "read without error: " << row.input;
            } catch (const DecodingError& error) {
                if (row.errorMentions) {
                    EXPECT_TRUE(error.message().contains(QLatin1String(row.errorMentions)))
                        << error.what();
                }
            }
        }
    }
}
