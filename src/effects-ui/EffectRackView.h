#pragma once

#include <QList>
#include <QScrollArea>
#include <QSet>
#include <QString>

class Clock;
class EffectCategorySection;
class EffectManager;
class OverlayManager;
class UserDefaults;

// The effect rack: the 26 built-in effects in their six categories, one collapsible section per
// category, every section expanded at first. It owns no effect state: it switches and tunes the
// effect manager's effects and shows their changes from wherever they come. The camera row's
// gear opens the camera sheet over the rack, on the overlay manager's camera; the store holds
// the chosen camera.
class EffectRackView : public QScrollArea {
    Q_OBJECT

public:
    EffectRackView(EffectManager& manager, OverlayManager& overlayManager, UserDefaults& store,
                   const Clock& clock, QWidget* parent = nullptr);

    // The effects a running choreography drives now; their rows show "AUTO".
    void setAutomatedEffectIDs(const QSet<QString>& effectIDs);

    const QList<EffectCategorySection*>& sections() const { return sections_; }

private:
    void openCameraSheet();
    void showDrivers();

    EffectManager& manager_;
    OverlayManager& overlayManager_;
    UserDefaults& store_;
    QSet<QString> automatedEffectIDs_;
    QList<EffectCategorySection*> sections_;
};
