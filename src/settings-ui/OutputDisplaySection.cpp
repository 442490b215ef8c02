/*
 * Shows the connected displays in a picker and passes the performer's choice to the
 * OutputWindowManager, which keeps it. A change of the displays or of the selected index leads to
 * showDisplays(), which builds the whole list anew.
 */
#include "settings-ui/OutputDisplaySection.h"

#include "output-ui/OutputWindowManager.h"
#include "settings-ui/PickerItems.h"
#include "settings-ui/SettingsLayout.h"
#include "ui/StageCallout.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

OutputDisplaySection::OutputDisplaySection(OutputWindowManager& windowManager, QWidget* parent)
    : QGroupBox(tr("Output Display"), parent), windowManager_(windowManager),
      screens_(new QComboBox),
      singleDisplayNote_(
          new StageCallout(StageCallout::Kind::warn,
                           tr("Only 1 display detected. Output will cover your main screen."))) {
    QVBoxLayout* content = SettingsLayout::cardContent(this);
    screens_->setToolTip(tr("Select the display for the video output."));
    SettingsLayout::titledRow(content, tr("Target Screen"), screens_);
    content->addWidget(singleDisplayNote_);
    // activated fires only for a choice made by the user, so filling the picker in showDisplays()
    // cannot change the stored index.
    connect(screens_, &QComboBox::activated, &windowManager_, [this](int index) {
        windowManager_.setSelectedScreenIndex(screens_->itemData(index).toInt());
    });
    connect(&windowManager_, &OutputWindowManager::selectedScreenIndexChanged, this,
            &OutputDisplaySection::showDisplays);
    connect(&windowManager_.displayList(), &DisplayList::displaysChanged, this,
            &OutputDisplaySection::showDisplays);
    showDisplays();
}

void OutputDisplaySection::showDisplays() {
    const int count = int(windowManager_.displayList().displays().size());
    // Clearing and refilling move the current item several times; listeners to the picker are
    // spared those intermediate states.
    const QSignalBlocker quiet(screens_);
    screens_->clear();
    for (const PickerItems::Item& item : PickerItems::screens(count))
        screens_->addItem(item.label, item.value);
    // If no item carries the stored index, findData() gives -1 and the picker shows no selection.
    // With index 1 stored and one display left, the stored index stays as it was.
    screens_->setCurrentIndex(screens_->findData(windowManager_.selectedScreenIndex()));
    singleDisplayNote_->setVisible(PickerItems::warnsOfSingleDisplay(count));
}
