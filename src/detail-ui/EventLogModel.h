#pragma once

#include <QAbstractListModel>

class EventLog;

// The performer's event log as a list, one row per entry in the log's order (the newest first).
// The display role is the message; the time stamp and the error flag have roles of their own.
class EventLogModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { timestampRole = Qt::UserRole + 1, isErrorRole };

    explicit EventLogModel(const EventLog& log, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const EventLog& log_;
};
