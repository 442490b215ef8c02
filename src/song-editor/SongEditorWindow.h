#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QVBoxLayout;

// The song editor's top-level window: 1200 × 700 at first, never smaller than 900 × 500,
// centred, titled "Song Editor — " and the song's name. It hosts the editor's content (a
// placeholder until the editor's views are set) and asks its close guard before it closes.
class SongEditorWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize initialSize{1200, 700};
    static constexpr QSize minimumContentSize{900, 500};

    explicit SongEditorWindow(const QString& songName, QWidget* parent = nullptr);

    static QString titleFor(const QString& songName);

    // Replaces what the window shows; the window takes the widget.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // Asked before a close that the user started; false keeps the window open. None: closes.
    void setCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }
    // Ctrl+S in the window.
    QAction* saveAction() const { return saveAction_; }

Q_SIGNALS:
    // The window has closed (sent from within the close).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    QAction* saveAction_;
    std::function<bool()> closeGuard_;
};
