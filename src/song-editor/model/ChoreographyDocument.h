#pragma once

#include "song-editor/model/ChoreographyHistory.h"
#include "triggers/Choreography.h"

#include <QObject>
#include <QUuid>

#include <functional>

// The choreography being edited, with its undo history and what it was when the song was opened
// or last saved. Every assignment of the choreography is an edit, also one that changes nothing:
// it marks the document dirty, records the previous choreography for undo (at most 50) and
// announces edited(), after which the track layout and a playing preview follow the new state.
// An operation that writes the choreography several times records several undo steps.
class ChoreographyDocument : public QObject {
    Q_OBJECT

public:
    // A bar of the opened choreography without beats gets 4. Opening is not an edit.
    explicit ChoreographyDocument(Choreography opened, QObject* parent = nullptr);

    const Choreography& choreography() const { return choreography_; }
    // An edit: replaces the working choreography.
    void setChoreography(const Choreography& choreography);
    bool isChoreographyDirty() const { return isChoreographyDirty_; }
    const Choreography& originalChoreography() const { return originalChoreography_; }

    const ChoreographyHistory& history() const { return history_; }
    // Back to the state before the last edit, or forward again; each leaves the document dirty.
    void undo();
    void redo();
    // The edits between these two are one undo step (a keyframe handle's whole drag).
    void beginEditGroup() { history_.beginGroup(); }
    void endEditGroup() { history_.endGroup(); }

    // The event, or its curve, in the working choreography; null when there is none. Valid until
    // the next edit.
    const ChoreographyEvent* findEvent(const QUuid& eventID) const;
    const ParameterCurve* findCurve(const QUuid& eventID, const QString& curveID) const;
    // Hands a copy of the first event with the ID (or its curve) to `change` and commits the
    // changed choreography: one edit. False, and no edit, when the event or curve is missing.
    bool changeEvent(const QUuid& eventID, const std::function<void(ChoreographyEvent&)>& change);
    bool changeCurve(const QUuid& eventID, const QString& curveID,
                     const std::function<void(ParameterCurve&)>& change);
    // The event after the others: one edit.
    void appendEvent(const ChoreographyEvent& event);

    // The working choreography is now the saved one, and clean.
    void markSaved();
    // Back to the saved choreography (one edit, so it can be undone), and clean.
    void revert();

Q_SIGNALS:
    void choreographyChanged();
    void isChoreographyDirtyChanged();
    // An edit has been recorded: what follows the choreography takes its new state.
    void edited();

private:
    void setIsChoreographyDirty(bool isDirty);

    Choreography choreography_;
    Choreography originalChoreography_;
    bool isChoreographyDirty_ = false;
    ChoreographyHistory history_;
    bool isUndoing_ = false;
};
