#pragma once

#include "ui/BottomProgressCard.h"

class ProgressSpinner;
class ProjectBundleManager;
class QLabel;
class QProgressBar;
class QToolButton;
class SymbolView;

// The card that floats over the bottom edge of its parent (the main window's content) while a
// bundle is exported or imported, as wide as the parent less 16 on each side: the operation, the
// file at hand, the phase and its progress, the error of a failed run, and a button that cancels.
// It shows what BundleCardContent works out from the manager, taken again once per turn of the
// event loop after any of the manager's changes.
class BundleProgressCard : public BottomProgressCard {
    Q_OBJECT

public:
    explicit BundleProgressCard(ProjectBundleManager& manager, QWidget* parent = nullptr);

    QLabel* title() const { return title_; }
    QLabel* filename() const { return filename_; }
    QLabel* phaseText() const { return phase_; }
    QLabel* percentage() const { return percentage_; }
    QLabel* error() const { return error_; }
    QProgressBar* bar() const { return bar_; }
    ProgressSpinner* spinner() const { return spinner_; }
    SymbolView* warning() const { return warning_; }
    QToolButton* cancelButton() const { return cancel_; }

private:
    void refresh() override;

    ProjectBundleManager& manager_;
    ProgressSpinner* spinner_;
    QLabel* title_;
    QLabel* filename_;
    QLabel* phase_;
    QLabel* percentage_;
    SymbolView* warning_;
    QToolButton* cancel_;
    QProgressBar* bar_;
    QLabel* error_;
};
