#pragma once

#include "output/DisplayList.h"

// Displays as a test lays them out, main display first; a test removes or adds one at will.
class FakeDisplayList final : public DisplayList {
public:
    explicit FakeDisplayList(int count = 1) {
        for (int i = 0; i < count; ++i)
            list.append(make(i));
    }

    static OutputDisplay make(int i) {
        return {QStringLiteral("DISPLAY-%1").arg(i), QRect(i * 400, 0, 320, 180)};
    }

    QList<OutputDisplay> displays() const override { return list; }

    void setDisplays(const QList<OutputDisplay>& displays) {
        list = displays;
        Q_EMIT displaysChanged();
    }

    QList<OutputDisplay> list;
};
