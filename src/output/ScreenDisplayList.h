#pragma once

#include "output/DisplayList.h"

// The system's displays as the windowing system reports them (Qt's screens), the primary one
// first.
class ScreenDisplayList final : public DisplayList {
    Q_OBJECT

public:
    explicit ScreenDisplayList(QObject* parent = nullptr);

    QList<OutputDisplay> displays() const override;
};
