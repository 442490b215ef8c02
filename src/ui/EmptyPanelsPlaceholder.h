#pragma once

#include <QWidget>

// Shown in place of panels that are not there: a symbol, "All Panels Hidden", a hint to the View
// menu and the two shortcuts that bring the event log and the system monitor back, centred in
// a faint rounded panel that fills the space it is given.
class EmptyPanelsPlaceholder : public QWidget {
    Q_OBJECT

public:
    explicit EmptyPanelsPlaceholder(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
