#pragma once

#include "render/EffectCategory.h"

#include <QSet>
#include <QString>
#include <QWidget>

class Clock;
class EffectManager;
class EffectRow;
class QLabel;
class QToolButton;
class WidgetReveal;

// One category of the rack: a header that collapses and expands the section (with a count of
// the effects switched on while collapsed) over one effect row per effect of the category. The
// rows close and open over the kit's quick animation.
class EffectCategorySection : public QWidget {
    Q_OBJECT

public:
    EffectCategorySection(EffectCategory category, EffectManager& manager, const Clock& clock,
                          QWidget* parent = nullptr);

    EffectCategory category() const { return category_; }
    bool isExpanded() const { return isExpanded_; }
    void setExpanded(bool isExpanded);
    // The effects MIDI presets and a choreography drive now; the rows' badges follow.
    void showDrivers(const QSet<QString>& midiActiveEffectIDs,
                     const QSet<QString>& automatedEffectIDs);

    QToolButton* header() const { return header_; }
    QLabel* countBadge() const { return countBadge_; }
    const QList<QPair<QString, EffectRow*>>& rows() const { return rows_; }
    // Opens and closes the rows as the section expands and collapses.
    const WidgetReveal& bodyReveal() const { return *bodyReveal_; }

private:
    void showCount();

    EffectCategory category_;
    EffectManager& manager_;
    bool isExpanded_ = true;
    QToolButton* header_;
    QLabel* countBadge_;
    QWidget* body_;
    WidgetReveal* bodyReveal_;
    QList<QPair<QString, EffectRow*>> rows_;
};
