#pragma once

class QWidget;

// One notch of the mouse wheel, away from the reader, over the middle of the widget, delivered
// as Qt delivers the mouse's: to the widget under the pointer there (a spin box's text field,
// for one), then to its parents until one takes it.
void wheelNotchOver(QWidget& widget);
