#pragma once

#include <QWidget>

class DashboardAddressView;
class HealthServer;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The remote dashboard panel: the switch and port of the health server, its state and, while it
// listens, the dashboard's address as a QR code to scan and, under it, as text to read or copy,
// with a button that makes a new access code. It keeps no state of its own and shows the server
// anew on each of its signals.
class HealthDashboardPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int qrSide = 140;

    explicit HealthDashboardPanel(HealthServer& server, QWidget* parent = nullptr);

    // Opens the panel as a popup under the widget (the main toolbar's button), as tall as its
    // content whenever that changes.
    static void showBelow(HealthServer& server, QWidget* anchor);

    QString shownUrl() const;
    QImage shownQrCode() const;

private:
    void fitHeight();
    void refresh();
    void commitPort();

    HealthServer& server_;
    QCheckBox* enabled_;
    QWidget* details_;
    QLineEdit* port_;
    QLabel* qrCode_;
    DashboardAddressView* url_;
    QLabel* state_;
    QPushButton* renewToken_;
};
