#pragma once

#include <QObject>
#include <QString>

class UserDefaults;

// How the main window lays out its panels: whether the sidebar column shows (for the window's
// life only), and four stored choices of the detail column: the event log and the system monitor
// shown or hidden, the event log's share of the width beside the system monitor, and the
// preview's share of the height. The toolbar's View menu and the detail panel's dividers change
// them; every assignment notifies through its property's own signal and writes its key at once.
// Ratios are stored as given: the dividers clamp them while dragged. Main thread.
class PanelLayout : public QObject {
    Q_OBJECT
    Q_PROPERTY(ColumnVisibility columnVisibility READ columnVisibility WRITE setColumnVisibility
                   NOTIFY columnVisibilityChanged)
    Q_PROPERTY(bool showLog READ showLog WRITE setShowLog NOTIFY showLogChanged)
    Q_PROPERTY(bool showSystemMonitor READ showSystemMonitor WRITE setShowSystemMonitor NOTIFY
                   showSystemMonitorChanged)
    Q_PROPERTY(double logMonitorSplitRatio READ logMonitorSplitRatio WRITE setLogMonitorSplitRatio
                   NOTIFY logMonitorSplitRatioChanged)
    Q_PROPERTY(double previewHeightRatio READ previewHeightRatio WRITE setPreviewHeightRatio NOTIFY
                   previewHeightRatioChanged)

public:
    // Both columns, or the detail column alone.
    enum class ColumnVisibility { all, detailOnly };
    Q_ENUM(ColumnVisibility)

    static const QString showLogKey;
    static const QString showSystemMonitorKey;
    static const QString logMonitorSplitRatioKey;
    static const QString previewHeightRatioKey;
    static constexpr double defaultLogMonitorSplitRatio = 0.55;
    static constexpr double defaultPreviewHeightRatio = 0.65;

    // Reads the stored choices (their defaults where none is stored); writes nothing.
    explicit PanelLayout(UserDefaults& defaults, QObject* parent = nullptr);

    ColumnVisibility columnVisibility() const { return columnVisibility_; }
    void setColumnVisibility(ColumnVisibility visibility);
    bool showLog() const { return showLog_; }
    void setShowLog(bool isShown);
    bool showSystemMonitor() const { return showSystemMonitor_; }
    void setShowSystemMonitor(bool isShown);
    double logMonitorSplitRatio() const { return logMonitorSplitRatio_; }
    void setLogMonitorSplitRatio(double ratio);
    double previewHeightRatio() const { return previewHeightRatio_; }
    void setPreviewHeightRatio(double ratio);

    // The sidebar hides when both columns show, and shows otherwise.
    void toggleSidebar();
    // Everything back as at the first start: both columns, both panels, the default ratios.
    void resetLayout();

Q_SIGNALS:
    void columnVisibilityChanged();
    void showLogChanged();
    void showSystemMonitorChanged();
    void logMonitorSplitRatioChanged();
    void previewHeightRatioChanged();

private:
    UserDefaults& defaults_;
    ColumnVisibility columnVisibility_ = ColumnVisibility::all;
    bool showLog_;
    bool showSystemMonitor_;
    double logMonitorSplitRatio_;
    double previewHeightRatio_;
};
