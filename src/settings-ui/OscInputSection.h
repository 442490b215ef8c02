#pragma once

#include <QGroupBox>

class OscAddressRow;
class OscTriggerSource;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class QVBoxLayout;
class SymbolLabel;

// "OSC Input": the switch of the OSC listener and, while it is on, its port, the channel its
// events carry, the address prefix, the listener's state and the addresses it answers under the
// prefix. The port is taken on Return or when the field loses the focus; the prefix at each key,
// and the field shows it as the listener normalised it once the performer leaves it.
class OscInputSection : public QGroupBox {
    Q_OBJECT

public:
    explicit OscInputSection(OscTriggerSource& oscTriggerSource, QWidget* parent = nullptr);

    QAbstractButton* enableSwitch() const { return enabled_; }
    QWidget* details() const { return details_; }
    QLineEdit* portField() const { return port_; }
    QComboBox* channelPicker() const { return channel_; }
    QLineEdit* prefixField() const { return prefix_; }
    SymbolLabel* stateLabel() const { return state_; }
    QList<OscAddressRow*> addressRows() const;

private:
    QWidget* makeAddressTable();
    void showPort();
    void showPrefix();
    void showState();

    OscTriggerSource& source_;
    QAbstractButton* enabled_;
    QWidget* details_;
    QLineEdit* port_;
    QComboBox* channel_;
    QLineEdit* prefix_;
    SymbolLabel* state_;
    QWidget* addressTable_ = nullptr;
    QVBoxLayout* addressRows_ = nullptr;
};
