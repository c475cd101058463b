// SPDX-License-Identifier: GPL-3.0-or-later
// The browser front's services.
#include "runtime/web/WebFront.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <string>

#include "runtime/Runtime.h"
#include "runtime/web/Dom.h"

namespace drommelby::web {
namespace {
WebFront* g_front = nullptr;
}

WebFront::WebFront() : start_(emscripten_get_now()) {}

void WebFront::attach(Runtime& rt) {
    rt_ = &rt;
    g_front = this;
}

std::int64_t WebFront::now() { return static_cast<std::int64_t>(std::floor((emscripten_get_now() - start_) * 1000)); }

void WebFront::wakeAt(std::int64_t us) {
    wakeAt_ = us;
    if (us < 0) return drommelby_dom_wake(-1);
    arm();
}

void WebFront::arm() {
    // To the microsecond: the page's clock never wakes before the tick is due (and if it did,
    // woken() would ask again).
    const std::int64_t wait = wakeAt_ - now();
    drommelby_dom_wake(wait <= 0 ? 0.0 : static_cast<double>(wait) / 1000.0);
}

void WebFront::woken() {
    if (wakeAt_ < 0 || !rt_) return;
    if (now() < wakeAt_) return arm();  // a tick is never early
    rt_->clockAdvanced();
}

void WebFront::messageBox(const MessageBox& box) {
    drommelby_dom_message_box(box.style, box.title.c_str(), box.text.c_str());  // the handler waits
}

void WebFront::presentFrame() {
    // The page paints while the handler waits; ticks wait, input is dropped.
    const std::int64_t deadline = pacer_.next(now());
    while (now() < deadline) {
        const int dropped = drommelby_dom_sleep(static_cast<double>(deadline - now()) / 1000.0);
        if (dropped == 0 || !rt_) continue;
        if (const std::string words(rt_->keyDropped()); !words.empty()) drommelby_dom_say(words.c_str());
    }
}

void WebFront::terminate() {
    wakeAt_ = -1;
    drommelby_dom_wake(-1);
    drommelby_dom_end();
}

}  // namespace drommelby::web

extern "C" EMSCRIPTEN_KEEPALIVE void drommelby_clock() {
    if (drommelby::web::g_front) drommelby::web::g_front->woken();
}
