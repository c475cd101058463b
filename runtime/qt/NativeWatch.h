// SPDX-License-Identifier: GPL-3.0-or-later
// Watches the X server's events for the destruction of native windows that
// something outside the program destroyed (a tool, a misbehaving window
// manager), so that the mirror can replace them.
#pragma once

#include <QtGui/qwindowdefs.h>
#include <QAbstractNativeEventFilter>
#include <functional>

namespace drommelby::qt {

class NativeWatch : public QAbstractNativeEventFilter {
public:
    // `destroyed` is called with the id of each native window the X server reports destroyed.
    explicit NativeWatch(std::function<void(WId)> destroyed);
    ~NativeWatch() override;
    NativeWatch(const NativeWatch&) = delete;
    NativeWatch& operator=(const NativeWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void(WId)> destroyed_;
};

}  // namespace drommelby::qt
