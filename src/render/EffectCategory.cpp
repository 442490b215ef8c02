/*
 * Maps the six effect categories to their raw values, colours and effect IDs. A hand-written table
 * holds the texts and colours; the ID lists are derived from EffectCatalogue::rows. Both are
 * indexed by the numeric value of EffectCategory::Case, so table order and enum order have to
 * agree. The lists are built on first use, kept in local statics and handed out by reference.
 */
#include "render/EffectCategory.h"

#include "render/EffectCatalogue.h"

#include <algorithm>
#include <vector>

namespace {

struct CategoryDefinition {
    const char* rawValue;
    QColor color;
};

const CategoryDefinition& definition(EffectCategory::Case value) {
    // Rows stand in the order of EffectCategory::Case because the enum value is the index: impact
    // is 4 and picks "IMPACT". A new case needs its row at the matching position; there is no
    // bounds check.
    static const CategoryDefinition definitions[] = {
        {"COLOR", QColor::fromRgbF(0.9f, 0.4f, 0.7f)},
        {"DISTORTION", QColor::fromRgbF(0.4f, 0.7f, 0.95f)},
        {"STYLE", QColor::fromRgbF(0.95f, 0.7f, 0.3f)},
        {"TEMPORAL", QColor::fromRgbF(0.5f, 0.9f, 0.5f)},
        // The stage style's soft red.
        {"IMPACT", QColor::fromRgbF(1.0f, 0.3f, 0.3f)},
        {"OVERLAY", QColor::fromRgbF(0.4f, 0.85f, 1.0f)},
    };
    return definitions[value];
}

// Each category's effect IDs in display order, from the catalogue's rows.
const QStringList& effectIDsOf(EffectCategory::Case value) {
    static const std::vector<QStringList> lists = [] {
        // One slot per case up front, so that a category without catalogue rows still yields an
        // empty list.
        std::vector<QStringList> byCategory(EffectCategory::allCases().size());
        for (const EffectCategory category : EffectCategory::allCases()) {
            std::vector<const EffectCatalogue::EffectRow*> members;
            for (const EffectCatalogue::EffectRow& row : EffectCatalogue::rows)
                if (row.category == category.value())
                    members.push_back(&row);
            // Stable, so rows of equal rank keep their catalogue order: rows a, b, c with ranks 2,
            // 1, 1 come out as b, c, a.
            std::stable_sort(members.begin(), members.end(), [](const auto* a, const auto* b) {
                return a->categoryRank < b->categoryRank;
            });
            for (const EffectCatalogue::EffectRow* row : members)
                byCategory[category.value()].append(QString::fromLatin1(row->id));
        }
        return byCategory;
    }();
    return lists[value];
}

} // namespace

const QList<EffectCategory>& EffectCategory::allCases() {
    // The ID table takes its size from this list, so a case left out here would make the highest
    // enum value index past its end.
    static const QList<EffectCategory> cases = {color,    distortion, style,
                                                temporal, impact,     overlay};
    return cases;
}

std::optional<EffectCategory> EffectCategory::fromRawValue(const QString& rawValue) {
    for (const EffectCategory category : allCases())
        if (category.rawValue() == rawValue)
            return category;
    return std::nullopt;
}

QString EffectCategory::rawValue() const {
    return QString::fromLatin1(definition(value_).rawValue);
}

const QStringList& EffectCategory::effectIDs() const {
    return effectIDsOf(value_);
}

QColor EffectCategory::displayColor() const {
    return definition(value_).color;
}

QString EffectCategory::displayName(const QString& effectID) {
    for (const EffectCatalogue::EffectRow& row : EffectCatalogue::rows)
        if (effectID == QLatin1StringView(row.id))
            return QString::fromLatin1(row.name);
    return effectID;
}

EffectCategory EffectCategory::category(const QString& effectID) {
    // Goes through the same lists that effectIDs() returns, so an ID is found under the category
    // its catalogue row names.
    for (const EffectCategory category : allCases())
        if (category.effectIDs().contains(effectID))
            return category;
    return style;
}

const QStringList& EffectCategory::allEffectIDs() {
    static const QStringList ids = [] {
        QStringList joined;
        for (const EffectCategory category : allCases())
            joined += category.effectIDs();
        return joined;
    }();
    return ids;
}
