// SPDX-License-Identifier: GPL-3.0-or-later
// The X event watch of the window mirror (see NativeWatch.h).
#include "runtime/qt/NativeWatch.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstring>

namespace drommelby::qt {
namespace {

// The wire layout of the X protocol's DestroyNotify event, as xcb hands it over.
constexpr std::uint8_t kDestroyNotify = 17;
struct DestroyNotify {
    std::uint8_t responseType;
    std::uint8_t pad;
    std::uint16_t sequence;
    std::uint32_t event;
    std::uint32_t window;
};

}  // namespace

NativeWatch::NativeWatch(std::function<void(WId)> destroyed) : destroyed_(std::move(destroyed)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

NativeWatch::~NativeWatch() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool NativeWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t" || !message) return false;
    DestroyNotify e{};
    std::memcpy(&e, message, sizeof e);
    if ((e.responseType & 0x7f) == kDestroyNotify && e.event == e.window) destroyed_(WId{e.window});
    return false;
}

}  // namespace drommelby::qt
