#pragma once

#include <QMainWindow>

class ContentView;
class MenuCommands;

// The main window "main": the menu bar of the application's commands over the content view,
// titled with the application's name, 1100 × 750 at first. Closing it discards it and its
// content; the show keeps running and the application makes a new one when asked.
//
// A window starts with the boot splash alone (StartingView) and takes its commands and content
// once they exist; at launch it shows so before the application has made anything else.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultSize{1100, 750};

    // A window still starting: the boot splash, no menus, no content.
    explicit MainWindow(QWidget* parent = nullptr);

    // Puts the menu bar of the commands, the content and its toolbar in place of the splash.
    // Once only.
    void setContent(MenuCommands& commands, ContentView* content);
    // Null while the window is still starting.
    ContentView* content() const { return content_; }
    bool hasPainted() const { return hasPainted_; }
    // The content has reached the screen, painted: the performer can work.
    bool hasShownContent() const { return hasShownContent_; }

Q_SIGNALS:
    // The window reached the screen for the first time, painted.
    void firstPainted();
    // The content reached the screen for the first time, painted.
    void contentShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void watchWindowPaints();
    void notePaint();
    // Runs once the paint now under way (or the next) is done.
    void afterPaint(void (MainWindow::*done)());
    void didPaintFirst();
    void didShowContent();

    ContentView* content_ = nullptr;
    bool hasPainted_ = false;
    bool hasShownContent_ = false;
};
