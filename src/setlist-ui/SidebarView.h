#pragma once

#include "playback/AddedVideo.h"

#include <QScrollArea>
#include <QUuid>

#include <memory>

class CardBox;
class ChoreographyEngine;
class CustomShaderManager;
class EffectManager;
class EffectRackView;
class FileDialogs;
class FxRackDisclosure;
class ISFShaderManager;
class LiveGlowOverlay;
class MidiEffectEngine;
class MidiManager;
class OutputWindowManager;
class OverlayManager;
class QLabel;
class QUndoStack;
class QuickAddForm;
class QuickAddView;
class SetlistEditCommands;
class SetlistMenus;
class SetlistSelection;
class SetlistTableModel;
class SetlistTableView;
class SetlistToolbar;
class StatusPanel;
class SyphonOutputManager;
class TriggerRouter;
class UserDefaults;
class VideoPlayerModel;

// The main window's left column, one scrolling stack: the header, the Status card (the output's
// state, the conditions that change what the audience sees, and where the output goes), Quick Add,
// the setlist (its toolbar and table), a banner while videos need their file access granted again,
// the MIDI Effects card and the FX Rack section. It holds what Quick Add and the setlist share (the
// selection, the commands) and takes video files dropped anywhere on it. Everything it shows and
// acts on is given at construction.
class SidebarView : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int minimumWidth = 360;
    static constexpr int idealWidth = 450;
    static constexpr int maximumWidth = 700;

    struct Managers {
        VideoPlayerModel& videoModel;
        MidiManager& midiManager;
        TriggerRouter& router;
        OutputWindowManager& windowManager;
        SyphonOutputManager& syphonManager;
        EffectManager& effectManager;
        // The overlays of the decks: the camera row's sheet works on its camera.
        OverlayManager& overlayManager;
        // The running choreography: the rack's "AUTO" badges follow the effects it drives.
        ChoreographyEngine& choreographyEngine;
        MidiEffectEngine& midiEffectEngine;
        // Quick Add and the Source menus offer the performer's shaders.
        CustomShaderManager& customShaderManager;
        ISFShaderManager& isfShaderManager;
        UserDefaults& defaults;
        QUndoStack* undoStack; // the main window's history; may be absent
        std::unique_ptr<FileDialogs> fileDialogs;
    };

    explicit SidebarView(Managers managers, QWidget* parent = nullptr);
    ~SidebarView() override;

    SetlistSelection& selection() const { return *selection_; }
    SetlistEditCommands& commands() const { return *commands_; }
    QuickAddForm& quickAdd() const { return *quickAddForm_; }
    SetlistMenus& menus() const { return *menus_; }
    QuickAddView* quickAddView() const { return quickAddView_; }
    SetlistToolbar* setlistToolbar() const { return toolbar_; }
    SetlistTableView* setlistTable() const { return table_; }
    StatusPanel* statusPanel() const { return statusPanel_; }
    CardBox* statusCard() const { return statusCard_; }
    LiveGlowOverlay* liveGlow() const { return liveGlow_; }
    QWidget* accessBanner() const { return banner_; }
    FxRackDisclosure* fxRack() const { return fxRack_; }
    // The FX Rack's effect rack, its camera row's gear opening the camera sheet; made when the
    // FX Rack is first expanded, null before.
    EffectRackView* effectRack() const { return effectRack_; }
    // The MIDI Effects card, over the FX Rack: the MIDI effect manager, with a red dot in its
    // title row while fired presets play.
    CardBox* midiEffectsCard() const { return midiEffectsCard_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The setlist asks for the song editor: the toolbar's edit button and its shortcut, a
    // double-click on a row, and the row menu's two edit items (the MIDI one on the MIDI tab).
    void songEditorRequested(const QUuid& songID, bool isMidiTab);
    // Video files became songs (Video Files…, a drop) or a song's new video ("Choose Video…").
    void videosAdded(const QList<AddedVideo>& videos);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* header();
    CardBox* makeStatusCard(SyphonOutputManager& syphonManager);
    QWidget* quickAddCard();
    QWidget* setlistCard();
    QWidget* makeAccessBanner();
    QWidget* makeMidiEffectsCard(MidiEffectEngine& engine, EffectManager& effects);
    QWidget* makeFxRack(const Managers& managers);
    void refreshOutputLine();
    void refreshBanner();
    void takeLearnedNote();

    VideoPlayerModel& videoModel_;
    MidiManager& midiManager_;
    TriggerRouter& router_;
    OutputWindowManager& windowManager_;
    std::unique_ptr<FileDialogs> fileDialogs_;
    std::unique_ptr<SetlistSelection> selection_;
    std::unique_ptr<SetlistEditCommands> commands_;
    std::unique_ptr<SetlistMenus> menus_;
    std::unique_ptr<QuickAddForm> quickAddForm_;
    std::unique_ptr<SetlistTableModel> tableModel_;
    QuickAddView* quickAddView_ = nullptr;
    SetlistToolbar* toolbar_ = nullptr;
    SetlistTableView* table_ = nullptr;
    StatusPanel* statusPanel_ = nullptr;
    CardBox* statusCard_ = nullptr;
    LiveGlowOverlay* liveGlow_ = nullptr;
    QWidget* banner_ = nullptr;
    QLabel* bannerText_ = nullptr;
    FxRackDisclosure* fxRack_ = nullptr;
    EffectRackView* effectRack_ = nullptr;
    CardBox* midiEffectsCard_ = nullptr;
};
