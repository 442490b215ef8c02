#pragma once

#include <functional>

class QObject;

// The stage output as the services see it: whether it is live, whether it feeds the frame share
// alone, and the Go Live / Stop Output switch. The output window manager provides it; the
// application hands it to those who only read and switch the output. Main thread.
class OutputControl {
public:
    virtual ~OutputControl() = default;

    virtual bool isOutputVisible() const = 0;
    virtual bool isSyphonOnly() const = 0;
    // Calls `changed` at each assignment of either of the two above, as long as `context` lives.
    virtual void observe(QObject* context, std::function<void()> changed) = 0;
    // Goes live when the output is off, stops it when it is live.
    virtual void toggleOutput() = 0;
};
