/*
 * A plain top-level shell around one replaceable content widget. It knows nothing of songs beyond
 * the title: its owner sets the content, connects the save action and supplies the guard that may
 * refuse a close.
 */
#include "song-editor/SongEditorWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

SongEditorWindow::SongEditorWindow(const QString& songName, QWidget* parent)
    : QWidget(parent, Qt::Window), layout_(new QVBoxLayout(this)),
      saveAction_(new QAction(QStringLiteral("Save"), this)) {
    setObjectName(QStringLiteral("SongEditorWindow"));
    setWindowTitle(titleFor(songName));
    setMinimumSize(minimumContentSize);
    resize(initialSize);
    // Needs the size set above. On a free area of 1920 × 1040 at the origin the centres are (959,
    // 519) and (599, 349), so the window goes to (360, 170).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    layout_->setContentsMargins(0, 0, 0, 0);
    auto* placeholder = new QLabel(QStringLiteral("Song Editor"), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setContent(placeholder);
    saveAction_->setShortcut(QKeySequence::Save);
    saveAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(saveAction_);
}

QString SongEditorWindow::titleFor(const QString& songName) {
    return QStringLiteral("Song Editor — ") + songName;
}

void SongEditorWindow::setContent(QWidget* content) {
    if (content_) {
        layout_->removeWidget(content_);
        content_->deleteLater();
    }
    content_ = content;
    layout_->addWidget(content_);
}

void SongEditorWindow::closeEvent(QCloseEvent* event) {
    // A close() from code passes here too, so an owner that must not be refused clears the guard
    // first.
    if (closeGuard_ && !closeGuard_()) {
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT closed();
}
