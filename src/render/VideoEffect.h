#pragma once

#include "render/EffectParameter.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <span>

namespace EffectCatalogue {
struct EffectRow;
}

// What every effect is: a holder of an on switch and a few float parameters, nominally 0…1, as
// its catalogue row lists them. Effects draw nothing; the effect shader reads their values once
// per frame. An effect whose only behaviour is holding its values is a plain VideoEffect; the
// others derive from it.
//
// Every value is a published property. An assignment first emits willChange() (synchronously,
// so a subscriber still reads the old value), then stores the value exactly as given and emits
// the value's own signal: no equality test, no clamping, one notification of each per
// assignment. Construction notifies nobody.
//
// Effects belong to the main thread, where every assignment happens. A render thread may read
// isOn() and parameterValue() at any time: each value is held in its own atomic and so is always
// read whole. Effects are shared objects (parameter bindings keep theirs alive); create them with
// makeMainThreadShared<T>() so that the last release, from any thread, destroys them on the main
// thread.
class VideoEffect : public QObject, public std::enable_shared_from_this<VideoEffect> {
    Q_OBJECT

public:
    // One parameter of an effect class: its ID, the label shown beside its slider and the value
    // it starts with and returns to on reset().
    struct ParameterDefinition {
        const char* id;
        const char* label;
        float defaultValue;
    };

    static constexpr int maximumParameterCount = 6;

    // Off, with every parameter at its default.
    explicit VideoEffect(const EffectCatalogue::EffectRow& row);

    const QString& name() const { return name_; }

    bool isOn() const { return isOn_.load(std::memory_order_relaxed); }
    void setIsOn(bool isOn);

    // A new list on every call, one record per parameter in the effect's order; the bindings
    // act on this effect and keep it alive.
    QList<EffectParameter> parameters();

    // Every parameter back to its default in list order, then the switch off: one notification
    // per parameter plus one.
    void reset();

    int parameterCount() const { return static_cast<int>(definitions_.size()); }
    // The value of the parameter at a position of the list; safe to call from any thread.
    float parameterValue(int position) const {
        return values_[position].load(std::memory_order_relaxed);
    }
    void setParameterValue(int position, float value);

Q_SIGNALS:
    // Sent before any published value of the effect changes.
    void willChange();
    // Sent after the switch, or the parameter at the position, was assigned: for the views that
    // show one value.
    void isOnChanged();
    void parameterValueChanged(int position);

private:
    const QString name_;
    const std::span<const ParameterDefinition> definitions_;
    std::atomic<bool> isOn_{false};
    std::array<std::atomic<float>, maximumParameterCount> values_{};
};
