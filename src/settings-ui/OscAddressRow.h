#pragma once

#include <QWidget>

class QLabel;

// One address the OSC listener answers: the address in the accent colour, its arguments when it
// takes any, and a short description below.
class OscAddressRow : public QWidget {
    Q_OBJECT

public:
    OscAddressRow(const QString& address, const QString& args, const QString& desc,
                  QWidget* parent = nullptr);

    QString address() const;
    // Empty when the address takes no argument (the label is then not shown).
    QString args() const;

private:
    QLabel* address_;
    QLabel* args_;
};
