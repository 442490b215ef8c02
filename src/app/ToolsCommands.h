#pragma once

#include <QObject>

class QAction;

// The "Tools" menu: "Projector Latency…" (Ctrl+Shift+L) asks for the latency sheet.
class ToolsCommands : public QObject {
    Q_OBJECT

public:
    explicit ToolsCommands(QObject* parent = nullptr);

    QAction* projectorLatency() const { return projectorLatency_; }

private:
    QAction* projectorLatency_;
};
