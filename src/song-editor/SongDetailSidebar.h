#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class SidebarTabButton;
class SongEditorViewModel;

// The narrow strip down the left edge of the song editor, 54 wide: one button per tab (MIDI,
// then Choreography) at the top. Pressing one makes it the model's tab; each marks the tab the
// model is on and whether it holds unsaved changes (the MIDI settings, or the choreography).
class SongDetailSidebar : public QWidget {
    Q_OBJECT

public:
    static constexpr int stripWidth = 54;

    explicit SongDetailSidebar(SongEditorViewModel& model, QWidget* parent = nullptr);

    const QList<SidebarTabButton*>& buttons() const { return buttons_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showTabs();

    QPointer<SongEditorViewModel> model_;
    QList<SidebarTabButton*> buttons_;
};
