#pragma once

#include "services/BundleExportCounts.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StageCallout;

// The sheet that opens before an export: the bundle's name (it only proposes the file name),
// whether to include the optimised copies of the videos, how many videos and custom shaders the
// bundle will carry, and, when songs play ISF shaders, that those are not in it. "Export"
// (Return) accepts, "Cancel" (Escape) rejects; the name is not checked, and "Export" is always
// enabled.
class BundleExportSheet : public QDialog {
    Q_OBJECT

public:
    BundleExportSheet(const QString& projectName, BundleExportCounts counts,
                      QWidget* parent = nullptr);

    QString projectName() const;
    bool includesOptimized() const;

    QLineEdit* nameField() const { return name_; }
    QCheckBox* optimizedSwitch() const { return optimized_; }
    StageCallout* optimizedNote() const { return note_; }
    QLabel* counts() const { return counts_; }
    // Null when no song plays an ISF shader.
    StageCallout* isfNotice() const { return isfNotice_; }

private:
    QLineEdit* name_;
    QCheckBox* optimized_;
    StageCallout* note_;
    QLabel* counts_;
    StageCallout* isfNotice_ = nullptr;
    QPushButton* export_;
};
