#pragma once

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// What is selected in the song editor: an event, one of its curves (a parameter ID) and one of
// that curve's keyframes (an index), and the event the timeline is asked to bring into view.
// The views set them; an operation that makes an event selects it and asks for it to be shown.
class EditorSelection : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<QUuid>& selectedEventID() const { return selectedEventID_; }
    void setSelectedEventID(std::optional<QUuid> eventID);
    const std::optional<int>& selectedKeyframeIndex() const { return selectedKeyframeIndex_; }
    void setSelectedKeyframeIndex(std::optional<int> index);
    const std::optional<QString>& selectedCurveID() const { return selectedCurveID_; }
    void setSelectedCurveID(std::optional<QString> curveID);
    // Asks the timeline to bring an event into view; the timeline clears it once it has.
    const std::optional<QUuid>& scrollToEventID() const { return scrollToEventID_; }
    void setScrollToEventID(std::optional<QUuid> eventID);

    // A new event: selected and brought into view; the keyframe and curve stay as they were.
    void selectNewEvent(const QUuid& eventID);
    // Nothing selected: no event, keyframe or curve, in that order.
    void clear();

Q_SIGNALS:
    void selectedEventIDChanged();
    void selectedKeyframeIndexChanged();
    void selectedCurveIDChanged();
    void scrollToEventIDChanged();

private:
    std::optional<QUuid> selectedEventID_;
    std::optional<int> selectedKeyframeIndex_;
    std::optional<QString> selectedCurveID_;
    std::optional<QUuid> scrollToEventID_;
};
