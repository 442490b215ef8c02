/*
 * Picks the glow's colour and level from the output's two flags.
 */
#include "setlist-ui/LiveGlow.h"

#include "ui/StageStyle.h"

LiveGlow LiveGlow::of(bool isOutputVisible, bool isSyphonOnly) {
    return {isSyphonOnly ? StageStyle::accent : StageStyle::red, isOutputVisible ? 1.0 : 0.0};
}
