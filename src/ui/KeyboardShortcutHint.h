#pragma once

#include <QWidget>

class QLabel;

// One keyboard shortcut shown as a key cap with what it shows below it.
class KeyboardShortcutHint : public QWidget {
    Q_OBJECT

public:
    KeyboardShortcutHint(const QString& key, const QString& label, QWidget* parent = nullptr);

    QString key() const;
    QString label() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* key_;
    QLabel* label_;
};
