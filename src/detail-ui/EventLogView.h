#pragma once

#include <QWidget>

class EventLog;
class EventLogModel;
class QListView;
class QToolButton;

// The content of the Event Log card: a header with "Logs" and a "Clear" button (disabled while
// the log is empty; it empties the log at once, without asking), and the log's lines below it,
// the newest at the top. Main thread.
class EventLogView : public QWidget {
    Q_OBJECT

public:
    explicit EventLogView(EventLog& log, QWidget* parent = nullptr);

    QToolButton* clearButton() const { return clearButton_; }
    QListView* list() const { return list_; }

private:
    EventLog& log_;
    EventLogModel* model_;
    QToolButton* clearButton_;
    QListView* list_;
};
