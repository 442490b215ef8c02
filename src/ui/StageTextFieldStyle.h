#pragma once

#include <Qt>

#include <optional>

class QLineEdit;

// The compact stage input field: bold monospaced 11-pixel text, 8 pixels of padding left and
// right and 5 above and below, a faint fill and a hairline outline on rounded corners of 5.
// Without a width the field keeps its natural width.
class StageTextFieldStyle {
public:
    static constexpr int horizontalPadding = 8;
    static constexpr int verticalPadding = 5;

    static void apply(QLineEdit* field, std::optional<int> width, Qt::Alignment alignment);
};
