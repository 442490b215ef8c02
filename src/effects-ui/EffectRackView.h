#pragma once

#include <QList>
#include <QScrollArea>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class Clock;
class EffectCategorySection;
class EffectManager;
class OverlayManager;
class UserDefaults;

// The effect rack: the 26 built-in effects in their six categories, one collapsible section per
// category, every section expanded at first. It owns no effect state: it switches and tunes the
// effect manager's effects and shows their changes from wherever they come.
class EffectRackView : public QScrollArea {
    Q_OBJECT

public:
    EffectRackView(EffectManager& manager, const Clock& clock, QWidget* parent = nullptr);

    // The effects a running choreography drives now; their rows show "AUTO".
    void setAutomatedEffectIDs(const QSet<QString>& effectIDs);

    const QList<EffectCategorySection*>& sections() const { return sections_; }

    // Gives the camera row a gear that opens the camera sheet over the rack, with the overlay
    // manager the lookup finds at that moment (none: the gear does nothing); the store holds the
    // chosen camera.
    using OverlayManagerLookup = std::function<std::shared_ptr<OverlayManager>()>;
    void setCameraSheet(OverlayManagerLookup lookup, UserDefaults& store);

private:
    void showDrivers();

    EffectManager& manager_;
    QSet<QString> automatedEffectIDs_;
    QList<EffectCategorySection*> sections_;
};
