// SPDX-License-Identifier: GPL-3.0-or-later
// The activation requests of the window mirror (see Activation.h).
#include "runtime/qt/Activation.h"

#include <algorithm>

namespace drommelby::qt {

bool Activation::want(int form) {
    // What the system last reported is what it has, unless it is still on its way to a request.
    if (requested_ < 0 && systemActive_ == form) return false;
    if (requested_ == form && requestSent_) return false;
    requested_ = form;
    requestSent_ = false;
    return true;
}

void Activation::pressed(int form, bool focused) {
    // Qt asks the system to activate a pressed window that is not its focus window: that request
    // is as good as ours. A window that is its focus window needs none.
    requested_ = focused ? -1 : form;
    requestSent_ = true;
    if (focused) systemActive_ = form;
}

Activation::Report Activation::reported(int form, int modelActive) {
    systemActive_ = form;
    const bool echoOfShow = std::erase(shownUnreported_, form) > 0;
    if (requested_ >= 0) {
        if (form != requested_) return Report::OnTheWay;
        requested_ = -1;
        return Report::Arrived;
    }
    // What we are doing, reported at once (the desktop's subwindows, the offscreen platform).
    if (applying_ || form == modelActive) return Report::Echo;
    return echoOfShow ? Report::ShowEcho : Report::Chosen;
}

void Activation::forget(int form) {
    std::erase(shownUnreported_, form);
    if (requested_ == form) requested_ = -1;
    if (systemActive_ == form) systemActive_ = -1;
}

}  // namespace drommelby::qt
