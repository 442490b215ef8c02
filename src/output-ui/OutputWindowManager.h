#pragma once

#include "output/DisplayList.h"
#include "output/OutputControl.h"
#include "output/OutputLinks.h"
#include "output/QuadCorners.h"
#include "render/SurfaceMirror.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <memory>
#include <optional>

class OutputView;
class QAction;
class UserDefaults;
class VideoPlayerModel;

// Owns the projector output: one borderless window that covers the chosen display and shows the
// output view, or, when sharing is on and only one display is connected, an output rendered off
// screen for the frame share alone. It keeps the chosen display, the test-pattern and
// geometry-editing flags and the corner pin, and stores the display choice and the corners.
//
// Go Live and Stop Output (menu, toolbar, remote control) all call toggleOutput(). When the
// live output's display goes away, the manager stops the output itself and emits outputLost(),
// so it never reports a live output without a display. Main thread.
class OutputWindowManager : public QObject, public OutputControl {
    Q_OBJECT
    Q_PROPERTY(bool isOutputVisible READ isOutputVisible NOTIFY isOutputVisibleChanged)
    Q_PROPERTY(bool isSyphonOnly READ isSyphonOnly NOTIFY isSyphonOnlyChanged)
    Q_PROPERTY(bool showTestPattern READ showTestPattern WRITE setShowTestPattern NOTIFY
                   showTestPatternChanged)
    Q_PROPERTY(int selectedScreenIndex READ selectedScreenIndex WRITE setSelectedScreenIndex NOTIFY
                   selectedScreenIndexChanged)
    Q_PROPERTY(bool isGeometryEditing READ isGeometryEditing WRITE setIsGeometryEditing NOTIFY
                   isGeometryEditingChanged)

public:
    // The size of the off-screen output that feeds the frame share alone.
    static constexpr QSize syphonOnlySize{1920, 1080};
    // A deck whose opacity is above this counts as on screen.
    static constexpr double renderActivityThreshold = 0.15;
    static const QString selectedScreenIndexKey;
    static const QString cornersKey;

    // The output shows the model's decks, drawn and shared with what the links name.
    OutputWindowManager(UserDefaults& defaults, VideoPlayerModel& videoModel,
                        const OutputLinks& links = noOutputLinks(),
                        std::unique_ptr<DisplayList> displays = nullptr, QObject* parent = nullptr);
    ~OutputWindowManager() override;

    bool isOutputVisible() const override { return isOutputVisible_; }
    bool isSyphonOnly() const override { return isSyphonOnly_; }
    void observe(QObject* context, std::function<void()> changed) override;
    bool showTestPattern() const { return showTestPattern_; }
    void setShowTestPattern(bool isShown);
    int selectedScreenIndex() const { return selectedScreenIndex_; }
    // Stored under "selectedScreenIndex".
    void setSelectedScreenIndex(int index);
    bool isGeometryEditing() const { return isGeometryEditing_; }
    void setIsGeometryEditing(bool isEditing);
    const QuadCorners& corners() const { return corners_; }
    // Stored at once, every time (each drag step of an editor).
    void setCorners(const QuadCorners& corners);

    // The output window (or the off-screen output) while live, else null.
    QWidget* persistentWindow() const { return persistentWindow_; }
    OutputView* outputView() const;
    DisplayList& displayList() { return *displays_; }
    // The live output's picture, scaled down for the main window's preview; the output writes it
    // while live and a reader wants it.
    const std::shared_ptr<SurfaceMirror>& outputMirror() const { return outputMirror_; }

    // Goes live when the output is off, stops it when it is live. Going live starts the share;
    // with sharing on and one display the output feeds the share alone, and stays off when the
    // share cannot be made.
    void toggleOutput() override;

    // The display Go Live covers: the chosen one when the index names one, else the main
    // display; none without displays.
    std::optional<OutputDisplay> outputDisplay() const;
    // That rule on positions: the position in a list of `displayCount` displays.
    static std::optional<qsizetype> outputDisplayIndex(int selectedIndex, qsizetype displayCount);
    // The output (would) cover the main display.
    bool isOutputOnMainScreen() const;

    void saveCorners();
    void loadCorners();

    // Commands whose shortcuts also work while the output window has the focus.
    void setWindowActions(const QList<QAction*>& actions) { windowActions_ = actions; }

Q_SIGNALS:
    // Each published property notifies on every assignment, also for an unchanged value.
    void isOutputVisibleChanged();
    void isSyphonOnlyChanged();
    void showTestPatternChanged();
    void selectedScreenIndexChanged();
    void isGeometryEditingChanged();
    void cornersChanged();
    // The output is about to open: from now on its own view pulls the decks' pictures, so other
    // views showing them stop pulling (isOutputVisible turns true only once it is open).
    void outputWillGoLive();
    // The live output's display went away and the output was stopped.
    void outputLost();

private:
    void goLive();
    void stopOutput();
    void displaysDidChange();
    template <class T> void assign(T& field, T value, void (OutputWindowManager::*notify)()) {
        field = std::move(value);
        Q_EMIT(this->*notify)();
    }

    UserDefaults& defaults_;
    VideoPlayerModel& videoModel_;
    const OutputLinks& links_;
    std::unique_ptr<DisplayList> displays_;
    QPointer<QWidget> persistentWindow_;
    // Closed windows waiting for their deferred delete; they must not outlive the manager (their
    // views read the video player model, which goes after it).
    QList<QPointer<QWidget>> closingWindows_;
    QPointer<OutputView> outputView_;
    bool isOutputVisible_ = false;
    bool isSyphonOnly_ = false;
    bool showTestPattern_ = false;
    int selectedScreenIndex_ = 1;
    bool isGeometryEditing_ = false;
    QuadCorners corners_;
    // What Go Live used, for Stop Output and for noticing the display's removal.
    QPointer<SyphonOutputManager> liveSyphonManager_;
    QString liveDisplayName_;
    QList<QAction*> windowActions_;
    const std::shared_ptr<SurfaceMirror> outputMirror_ = std::make_shared<SurfaceMirror>();
};
