/*
 * Compares, blends and stores the four corners of the output picture. Reading is all or nothing:
 * fromJson() takes each corner through pointFromJson(), and one bad corner rejects the whole set,
 * so a caller never gets a mix of stored and default corners.
 */
#include "output/QuadCorners.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonArray pointToJson(const QPointF& point) {
    return QJsonArray{point.x(), point.y()};
}

std::optional<QPointF> pointFromJson(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    // A missing key yields an undefined value, which is no array either, so this one test covers
    // both cases.
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray pair = value.toArray();
    if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
        return std::nullopt;
    return QPointF(pair[0].toDouble(), pair[1].toDouble());
}

// t is not clamped, so values outside 0…1 extrapolate. From 0.2 to 0.6, t = 0.25 gives 0.3.
QPointF lerp(const QPointF& from, const QPointF& to, double t) {
    return {from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t};
}

bool exactlyEqual(const QPointF& a, const QPointF& b) {
    // QPointF's own == is fuzzy; the corners compare exactly.
    return a.x() == b.x() && a.y() == b.y();
}

} // namespace

bool QuadCorners::operator==(const QuadCorners& other) const {
    return exactlyEqual(tl, other.tl) && exactlyEqual(tr, other.tr) && exactlyEqual(bl, other.bl) &&
           exactlyEqual(br, other.br);
}

QuadCorners QuadCorners::interpolated(const QuadCorners& from, const QuadCorners& to, double t) {
    return {lerp(from.tl, to.tl, t), lerp(from.tr, to.tr, t), lerp(from.bl, to.bl, t),
            lerp(from.br, to.br, t)};
}

QByteArray QuadCorners::toJson() const {
    const QJsonObject object{{"tl", pointToJson(tl)},
                             {"tr", pointToJson(tr)},
                             {"bl", pointToJson(bl)},
                             {"br", pointToJson(br)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QuadCorners> QuadCorners::fromJson(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Text that cannot be parsed gives a null document, which also ends here.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const auto tl = pointFromJson(object, "tl");
    const auto tr = pointFromJson(object, "tr");
    const auto bl = pointFromJson(object, "bl");
    const auto br = pointFromJson(object, "br");
    if (!tl || !tr || !bl || !br)
        return std::nullopt;
    return QuadCorners{*tl, *tr, *bl, *br};
}
