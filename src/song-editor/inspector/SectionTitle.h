#pragma once

#include <QString>

class QLabel;
class QWidget;

// The small capitals over a group of the inspector's buttons ("CURVE PRESETS", "CAMERA LOOK").
QLabel* sectionTitle(const QString& text, QWidget* parent);
