/*
 * Presents the event log as a Qt list without a copy of its own: rowCount and data read the
 * history at each call, and a change resets the model so that views ask again.
 */
#include "detail-ui/EventLogModel.h"

#include "playback/EventLog.h"

EventLogModel::EventLogModel(const EventLog& log, QObject* parent)
    : QAbstractListModel(parent), log_(log) {
    // The log tells only that its lines changed; a hundred rows are laid out again cheaply.
    connect(&log_, &EventLog::logHistoryChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int EventLogModel::rowCount(const QModelIndex& parent) const {
    // A flat list has no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(log_.logHistory().size());
}

QVariant EventLogModel::data(const QModelIndex& index, int role) const {
    // Turns away a row beyond the history, which at() does not accept.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LogEntry& entry = log_.logHistory().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.message;
    case timestampRole:
        return entry.timestamp;
    case isErrorRole:
        return entry.isError;
    default:
        return {};
    }
}
