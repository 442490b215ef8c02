#pragma once

#include <QByteArray>
#include <QJsonObject>

// The text of a JSON document as files the user keeps are written: indented by two spaces per
// level, object keys in sorted order, whole numbers without a fraction, other numbers in their
// shortest form. Written in one pass into a buffer that grows geometrically: large documents
// (a big show is tens of megabytes) take a fraction of the time Qt's own writer needs.
QByteArray indentedJson(const QJsonObject& object);
