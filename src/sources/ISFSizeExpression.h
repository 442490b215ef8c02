#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The size of an ISF render pass, written as an arithmetic expression over the output's size and
// the shader's number inputs: "$WIDTH/2", "max($HEIGHT, 64.0)", "floor($WIDTH*$scale)".
// Numbers, + - * /, parentheses and the functions abs, ceil, floor, round, sqrt, min, max, pow;
// variables are written with a leading $. Malformed or too deeply nested text gives no value.
namespace ISFSizeExpression {

std::optional<double> evaluate(const QString& expression, const QHash<QString, double>& variables);

} // namespace ISFSizeExpression
