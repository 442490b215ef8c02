#pragma once

#include "song-editor/model/SongDetailTab.h"

#include <QAbstractButton>

// One tab of the song editor's tab strip, 48 × 48: the tab's symbol over its title, in the
// accent colour when it is the current tab, with a dot at the symbol's corner while the tab
// holds unsaved changes. The current tab sits on an accent-tinted rounded square; another tab
// shows a faint fill while the pointer is over it.
class SidebarTabButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int side = 48;

    SidebarTabButton(SongDetailTab tab, QWidget* parent = nullptr);

    SongDetailTab tab() const { return tab_; }
    bool isSelected() const { return isSelected_; }
    void setSelected(bool isSelected);
    bool isDirty() const { return isDirty_; }
    void setDirty(bool isDirty);
    bool isHovering() const { return isHovering_; }

    static QString titleOf(SongDetailTab tab);
    static QString symbolOf(SongDetailTab tab);

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const SongDetailTab tab_;
    bool isSelected_ = false;
    bool isDirty_ = false;
    bool isHovering_ = false;
};
