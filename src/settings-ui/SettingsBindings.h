#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>

// Ties a control to one property of a manager: the control shows the property now and after each
// of its notifications (from this window or from anywhere else), and the performer's edits go
// straight to the property's setter. The manager keeps and stores the value; the control holds
// nothing of its own.
namespace SettingsBindings {

template <class Manager, class Notify>
void bindSwitch(QAbstractButton* button, Manager& manager, bool (Manager::*get)() const,
                void (Manager::*set)(bool), Notify notify) {
    auto show = [button, &manager, get] {
        const QSignalBlocker quiet(button);
        button->setChecked((manager.*get)());
    };
    show();
    QObject::connect(button, &QAbstractButton::toggled, &manager,
                     [&manager, set](bool isOn) { (manager.*set)(isOn); });
    QObject::connect(&manager, notify, button, show);
}

// The picker's items carry their values as item data; a value no item has selects nothing.
template <class Manager, class Notify>
void bindChoice(QComboBox* picker, Manager& manager, int (Manager::*get)() const,
                void (Manager::*set)(int), Notify notify) {
    auto show = [picker, &manager, get] {
        const QSignalBlocker quiet(picker);
        picker->setCurrentIndex(picker->findData((manager.*get)()));
    };
    show();
    QObject::connect(picker, &QComboBox::activated, &manager, [picker, &manager, set](int index) {
        (manager.*set)(picker->itemData(index).toInt());
    });
    QObject::connect(&manager, notify, picker, show);
}

} // namespace SettingsBindings
