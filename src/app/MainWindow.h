#pragma once

#include <QMainWindow>

class ContentView;
class MenuCommands;

// The main window "main": the menu bar of the application's commands over the content view,
// titled with the application's name, 1100 × 750 at first. Closing it discards it and its
// content; the show keeps running and the application makes a new one when asked.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultSize{1100, 750};

    MainWindow(MenuCommands& commands, ContentView* content, QWidget* parent = nullptr);

    ContentView* content() const { return content_; }
    bool hasPainted() const { return hasPainted_; }

Q_SIGNALS:
    // The window reached the screen for the first time, painted.
    void firstPainted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ContentView* content_;
    bool hasPainted_ = false;
};
