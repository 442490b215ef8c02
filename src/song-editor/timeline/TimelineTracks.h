#pragma once

#include "song-editor/timeline/TrackLayout.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class ChoreographyDocument;

// The timeline's track rows: one per effect that has events, grouped under their category's
// header (rebuilt after every edit), and which of them are expanded. Expansion is kept by effect,
// so it survives rebuilds and holds for every event of the effect.
class TimelineTracks : public QObject {
    Q_OBJECT

public:
    explicit TimelineTracks(const ChoreographyDocument& document, QObject* parent = nullptr);

    const QList<TrackGroup>& activeTrackLayout() const { return activeTrackLayout_; }
    // From the document's choreography; announced also when it is unchanged.
    void rebuildTrackLayout();
    const QSet<QString>& expandedTrackIDs() const { return expandedTrackIDs_; }
    void toggleTrackExpanded(const QString& effectID);
    double trackYOffset(const QString& effectID) const;
    double totalTrackHeight() const;

Q_SIGNALS:
    void activeTrackLayoutChanged();
    void expandedTrackIDsChanged();

private:
    const ChoreographyDocument& document_;
    QList<TrackGroup> activeTrackLayout_;
    QSet<QString> expandedTrackIDs_;
};
