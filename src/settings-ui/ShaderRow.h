#pragma once

#include "settings-ui/ShaderRowTexts.h"

#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;

// One shader of a Shaders tab list: a green check or a warning triangle, the name (with the ISF
// type badge when there is one), the detail below it, and a trash button. Name and detail take
// one and at most two lines of the width the row is given, cut short with an ellipsis.
class ShaderRow : public QWidget {
    Q_OBJECT
public:
    ShaderRow(const QString& name, bool hasError, const std::optional<QString>& badge,
              const std::optional<ShaderRowDetail>& detail, QWidget* parent = nullptr);

    QLabel* nameLabel() const { return name_; }
    // Absent without a detail line.
    QLabel* detailLabel() const { return detail_; }
    QAbstractButton* removeButton() const { return remove_; }

Q_SIGNALS:
    void removeRequested();

private:
    QLabel* name_;
    QLabel* detail_ = nullptr;
    QAbstractButton* remove_;
};
