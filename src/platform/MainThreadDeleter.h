#pragma once

#include "platform/MainThread.h"

#include <QCoreApplication>

#include <memory>
#include <utility>

// Objects that live on the main thread are also destroyed there. Render threads may hold the
// last reference to such an object for a moment (a renderer locks its weak reference to the
// effect manager for each frame); when they let it go, the destruction is handed to the main
// thread instead of running on the render thread. Without an application (at exit) the object
// is destroyed where it is released.
struct MainThreadDeleter {
    template <class T> void operator()(T* object) const {
        if (isMainThread() || !QCoreApplication::instance())
            delete object;
        else
            runOnMainThread([object] { delete object; });
    }
};

// A shared object whose destruction always runs on the main thread.
template <class T, class... Args> std::shared_ptr<T> makeMainThreadShared(Args&&... args) {
    return std::shared_ptr<T>(new T(std::forward<Args>(args)...), MainThreadDeleter{});
}
